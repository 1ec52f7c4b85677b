#pragma once
// Builds payload packages byte by byte for the tests: any names, any header fields, any
// damage, compressed with the same LZMA encoder the payload tool uses.
#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

struct TestRecord {
    Bytes name;          // the name's bytes as stored (UTF-16LE for a sound name)
    Bytes data;
    unsigned char marker = 1;
};

Bytes NameBytes(const std::wstring& name);
TestRecord Record(const std::wstring& name, const std::string& data);

// Records laid end to end, as the decoder produces them.
Bytes RecordArea(const std::vector<TestRecord>& records);
// A raw LZMA stream of area without end marker (dictionary 64 KiB, enough for test areas).
Bytes CompressArea(const Bytes& area);
// Header (decoded size = the area's size, properties 5D 00 00 00 01) and the stream.
Bytes MakePackage(const Bytes& area);
void SetDecodedSize(Bytes* package, uint32_t size);

// The SHA-256 digest of size bytes at data, as 64 lower-case hexadecimal digits.
std::string DigestText(const void* data, size_t size);

bool WriteBytes(const std::wstring& path, const Bytes& bytes);
Bytes ReadBytes(const std::wstring& path);

// A fresh folder below the temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing "\".
    const std::wstring& path() const { return path_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + name; }

private:
    std::wstring path_;
};

// Every file and folder below folder (ending with "\"), relative, "\" between names, folders
// with a trailing "\", sorted.
std::vector<std::wstring> ListTree(const std::wstring& folder);
