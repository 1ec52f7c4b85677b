/*
 * Builds test packages and the file helpers around them. Record turns a name into UTF-16LE bytes
 * with NameBytes, RecordArea lays records end to end behind their headers, and MakePackage puts
 * the package header in front of CompressArea's LZMA stream of that area. SetDecodedSize then
 * rewrites the header's size field alone. WriteBytes and ReadBytes move whole files, TempFolder
 * gives each test a folder of its own, and ListTree returns a sorted listing the tests compare
 * against expected vectors.
 */
#include "tests/payload/package_builder.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "LzmaEnc.h"
#include "base/handles.h"
#include "core/package_format.h"
#include "core/sha256.h"
#include "engine/filesystem/folders.h"

namespace {

// A zero-size request gets null without calling malloc; free ignores null, so FreeBlock needs no
// check.
void* AllocateBlock(void*, size_t size) { return size ? malloc(size) : nullptr; }
void FreeBlock(void*, void* address) { free(address); }
ISzAlloc g_allocator = {AllocateBlock, FreeBlock};

// Lists each folder with a trailing "\" before its contents; "." and ".." are skipped so the
// recursion never revisits a folder, and a folder that cannot be opened adds nothing.
void ListInto(const std::wstring& folder, const std::wstring& relative, std::vector<std::wstring>* names) {
    WIN32_FIND_DATAW found;
    FindHandle find(FindFirstFileW((folder + relative + L"*").c_str(), &found));
    if (!find) return;
    do {
        if (!wcscmp(found.cFileName, L".") || !wcscmp(found.cFileName, L"..")) continue;
        std::wstring name = relative + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            names->push_back(name + L"\\");
            ListInto(folder, name + L"\\", names);
        } else {
            names->push_back(name);
        }
    } while (FindNextFileW(find.get(), &found));
}

}  // namespace

// Each unit goes low byte first, which makes UTF-16LE for Windows' 16-bit wchar_t; "ab" becomes 61
// 00 62 00. Units are copied as they are, whether or not they are valid.
Bytes NameBytes(const std::wstring& name) {
    Bytes bytes;
    for (wchar_t c : name) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
    return bytes;
}

TestRecord Record(const std::wstring& name, const std::string& data) {
    TestRecord record;
    record.name = NameBytes(name);
    record.data.assign(data.begin(), data.end());
    return record;
}

Bytes RecordArea(const std::vector<TestRecord>& records) {
    Bytes area;
    for (const TestRecord& record : records) {
        unsigned char header[kRecordHeaderSize];
        WriteRecordHeader(static_cast<uint32_t>(record.name.size()), static_cast<uint32_t>(record.data.size()), header);
        // WriteRecordHeader fills the lengths, then byte 1 is replaced by the record's marker, so
        // a test can store a marker other than the default 1.
        header[1] = record.marker;
        area.insert(area.end(), header, header + kRecordHeaderSize);
        area.insert(area.end(), record.name.begin(), record.name.end());
        area.insert(area.end(), record.data.begin(), record.data.end());
    }
    return area;
}

Bytes CompressArea(const Bytes& area) {
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = 1;
    props.dictSize = 1 << 16;
    props.lc = 3;
    props.lp = 0;
    props.pb = 2;
    props.numThreads = 1;
    props.writeEndMark = 0;
    // Leaves half again the input plus 1024 bytes, room for data that does not compress; a
    // 3000-byte area gets 5524. LzmaEncode then lowers capacity to the bytes it actually wrote.
    SizeT capacity = area.size() + area.size() / 2 + 1024;
    Bytes stream(capacity);
    unsigned char written[LZMA_PROPS_SIZE];
    // With lc 3, lp 0 and pb 2 the encoder's property byte is (2*5+0)*9+3 = 93 (0x5D); the
    // properties it writes are not kept, since the package header comes from WritePackageHeader.
    SizeT writtenSize = LZMA_PROPS_SIZE;
    // Gives the encoder a valid pointer when the area is empty, because data() of an empty vector
    // may be null.
    static const unsigned char kEmpty = 0;
    if (LzmaEncode(stream.data(), &capacity, area.empty() ? &kEmpty : area.data(), area.size(), &props, written,
                   &writtenSize, 0, nullptr, &g_allocator, &g_allocator) != SZ_OK)
        return Bytes();
    stream.resize(capacity);
    return stream;
}

Bytes MakePackage(const Bytes& area) {
    Bytes package(kPackageHeaderSize);
    // The header records the area's uncompressed size, and the stream follows straight after it.
    WritePackageHeader(static_cast<uint32_t>(area.size()), package.data());
    Bytes stream = CompressArea(area);
    package.insert(package.end(), stream.begin(), stream.end());
    return package;
}

void SetDecodedSize(Bytes* package, uint32_t size) {
    // Rewrites bytes 0 to 3, low byte first; the package must already hold at least four bytes.
    for (int i = 0; i < 4; ++i) (*package)[i] = static_cast<unsigned char>(size >> (8 * i));
}

std::string DigestText(const void* data, size_t size) {
    unsigned char digest[kSha256Size];
    Sha256(data, size, digest);
    // 64 hexadecimal digits plus the terminating null.
    char text[2 * kSha256Size + 1];
    FormatSha256Hex(digest, text);
    return text;
}

bool WriteBytes(const std::wstring& path, const Bytes& bytes) {
    // CREATE_ALWAYS cuts an existing file to nothing first; empty bytes leave an empty file and
    // return true without calling WriteFile.
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return bytes.empty() ||
           (WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size());
}

Bytes ReadBytes(const std::wstring& path) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    Bytes bytes;
    if (!file) return bytes;
    // A missing file and an empty one both return no bytes, and after a failed read the buffer
    // shrinks to what was actually read.
    bytes.resize(GetFileSize(file.get(), nullptr));
    DWORD read = 0;
    if (!bytes.empty()) ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    return bytes;
}

TempFolder::TempFolder() {
    static LONG counter = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id and an interlocked counter make the name unique across parallel test
    // processes and across folders made in one process.
    path_ = std::wstring(temp) + L"zephyn-payload-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(InterlockedIncrement(&counter)) + L"\\";
    // Clears anything left from an earlier process that had the same id.
    DeleteFolderWithContents(path_.c_str());
    CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() { DeleteFolderWithContents(path_.c_str()); }

std::vector<std::wstring> ListTree(const std::wstring& folder) {
    std::vector<std::wstring> names;
    ListInto(folder, L"", &names);
    // Sorting makes comparisons independent of the order FindFirstFileW returns entries in.
    std::sort(names.begin(), names.end());
    return names;
}
