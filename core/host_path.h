#pragma once
// The build host's side of the core's paths: the core speaks UTF-16 units (one per wchar_t
// element, whatever wchar_t's width) and joins names with "\"; the host file system takes
// UTF-8 bytes with "/". A host path brought into the core keeps its "/" (the core only ever
// adds "\"), and both become "/" on the way out. A lone surrogate, which Windows allows in a
// name, becomes its three-byte form (as WTF-8 does), so distinct names stay distinct and
// convert back unchanged.
#include <string>

// UTF-16 units as UTF-8, characters unchanged.
std::string Utf8FromCore(const wchar_t* text);
// The same with every "\" made "/".
std::string HostPathFromCore(const wchar_t* path);
// 0 when path is not valid UTF-8 (or WTF-8).
int CorePathFromHost(const char* path, std::wstring* out);
