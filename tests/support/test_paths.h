#pragma once
// Where the test programs find their companions and make their scratch folders.
#include <windows.h>

#include <string>

// The folder of the running test program (with a trailing "\"); the build puts every program
// and module there.
std::wstring ProgramFolder();
// The temporary folder with a trailing "\".
std::wstring TempPath();
// The folder name below the temporary folder (its parents made as needed), emptied if it was
// there, no trailing "\"; empty when it cannot be made.
std::wstring ScratchFolder(const std::wstring& name);
// Whether a file or folder of that name exists.
bool Exists(const std::wstring& path);
