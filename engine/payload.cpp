#include "engine/payload.h"

#include <string.h>

#include <atomic>
#include <utility>

#include "base/debug_trace.h"
#include "base/text.h"
#include "core/core_thread.h"
#include "engine/filesystem/folders.h"
#include "engine/notify.h"
#include "engine/product.h"
#include "core/sha256.h"
#include "engine/step_texts.h"

const wchar_t kPackageResourceType[] = L"APP";
const wchar_t kPackageHashResourceType[] = L"APPHASH";

namespace {

const wchar_t kMappingName[] = L"_MAP_NAME_";

// The decoded area's size is a 32-bit count, so its contents fit in 32 bits.
std::atomic<uint32_t> g_unpackedBytes{0};

struct ResourceBytes {
    const unsigned char* bytes;  // not owned: part of the loaded module
    DWORD size;
};

int FindResourceBytes(HMODULE module, const wchar_t* typeName, int id, ResourceBytes* out) {
    if (!module || IsEmptyText(typeName)) return 0;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), typeName);
    if (!found) return 0;
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) return 0;
    out->bytes = static_cast<const unsigned char*>(LockResource(loaded));
    out->size = SizeofResource(module, found);
    return out->bytes && out->size;
}

int WriteBytesToFile(const wchar_t* target, const unsigned char* bytes, DWORD size) {
    if (IsEmptyText(target)) return 0;
    FileHandle file(CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return 0;
    DWORD written = 0;
    return WriteFile(file.get(), bytes, size, &written, nullptr) && written == size;
}

void PostProductText(HWND window, const wchar_t* format) {
    wchar_t text[MAX_PATH];
    FormatText(text, MAX_PATH, format, CurrentProductName());
    PostStatusText(window, text);
}

void PostFailure(HWND window, const wchar_t* format) {
    PostProductText(window, format);
    PostStepFailed(window);
}

// The package resource of module, only if its SHA-256 matches the digest resource.
int FindVerifiedPackage(HMODULE module, ResourceBytes* package) {
    ResourceBytes digestText;
    if (!FindResourceBytes(module, kPackageResourceType, kPackageResourceId, package)) return 0;
    if (!FindResourceBytes(module, kPackageHashResourceType, kPackageResourceId, &digestText)) return 0;
    unsigned char expected[kSha256Size], actual[kSha256Size];
    if (!ParseSha256Hex(reinterpret_cast<const char*>(digestText.bytes), digestText.size, expected)) return 0;
    Sha256(package->bytes, package->size, actual);
    return memcmp(expected, actual, kSha256Size) == 0;
}

// Writes the package file on a thread of its own while the same, already verified, bytes are
// unpacked: unpacking need not wait for 50 MB to reach the disk first. The file is created
// before anything is unpacked, so a folder that cannot take it still fails the step at once.
// The thread is the package core's plain one (CCoreThread), not a CNTThread: it needs no
// start-up handshake, stop event or message loop, only to run one write and be joined.
class CPackageFileWriter {
public:
    ~CPackageFileWriter() { Finish(); }

    int Create(const wchar_t* target) {
        file_.attach(CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file_) error_ = GetLastError();
        return file_.valid();
    }

    void Start(const ResourceBytes& bytes) {
        bytes_ = bytes;
        if (!thread_.Start(&CPackageFileWriter::Run, this)) Write();  // no thread to spare: write it now
    }

    // Waits for the writing to end. 1 when every byte reached the file and it closed.
    int Finish() {
        thread_.Join();
        if (file_ && !CloseHandle(file_.detach())) {
            written_ = false;
            error_ = GetLastError();
        }
        return written_;
    }
    // Why the file could not be created or written.
    DWORD Error() const { return error_; }

private:
    static void Run(void* self) { static_cast<CPackageFileWriter*>(self)->Write(); }
    void Write() {
        DWORD written = 0;
        written_ = WriteFile(file_.get(), bytes_.bytes, bytes_.size, &written, nullptr) && written == bytes_.size;
        if (!written_) error_ = GetLastError();
    }

    FileHandle file_;
    ResourceBytes bytes_ = {nullptr, 0};
    bool written_ = false;
    DWORD error_ = ERROR_SUCCESS;
    CCoreThread thread_;  // last: joined before the rest goes
};

}  // namespace

int ExtractPayload(HWND window, const wchar_t* workFolder) {
    return ExtractPayloadFrom(GetModuleHandleW(nullptr), window, workFolder);
}

int ExtractPayloadFrom(HMODULE module, HWND window, const wchar_t* workFolder) {
    if (IsEmptyText(workFolder)) return 0;
    g_unpackedBytes = 0;
    PostProductText(window, kExtractingFormat);
    wchar_t packagePath[MAX_PATH] = L"";
    ResourceBytes package;
    CPackageFileWriter packageFile;
    // Each failure is traced with its own call and code, before anything else can change it.
    const wchar_t* failedCall = nullptr;
    DWORD failedCode = ERROR_SUCCESS;
    if (!FormatText(packagePath, MAX_PATH, L"%ls\\app.7z", workFolder)) {
        failedCall = L"FormatText (the package path)";
        failedCode = ERROR_FILENAME_EXCED_RANGE;
    } else if (!FindVerifiedPackage(module, &package)) {
        failedCall = L"FindResourceW/Sha256 (the verified package)";
        failedCode = ERROR_INVALID_DATA;
    } else if (!packageFile.Create(packagePath)) {
        failedCall = L"CreateFileW (the package file)";
        failedCode = packageFile.Error();
    }
    if (failedCall) {
        TraceFailedCall(failedCall, packagePath, failedCode);
        PostFailure(window, kExtractFailedFormat);
        return 0;
    }
    // Unpacked from the verified bytes themselves, not from the copy on disk, which is written
    // meanwhile and which nothing after the check could have changed, either.
    packageFile.Start(package);
    PostProductText(window, kUnpackingFormat);
    wchar_t outputFolder[MAX_PATH];
    int unpacked = 0;
    if (FormatText(outputFolder, MAX_PATH, L"%ls\\app\\", workFolder)) {
        CISCompressor compressor;
        compressor.propertiesSize = kLzmaPropertiesSize;
        unpacked = compressor.DecompressBytes(package.bytes, package.size, outputFolder);
    }
    if (!packageFile.Finish()) {
        TraceFailedCall(L"WriteFile", packagePath, packageFile.Error());
        PostFailure(window, kExtractFailedFormat);
        return 0;
    }
    if (!unpacked) {
        TraceFailedCall(L"CISCompressor::DecompressBytes", outputFolder, ERROR_INVALID_DATA);
        PostFailure(window, kUnpackFailedFormat);
        return 0;
    }
    return 1;
}

int WriteResourceToFile(HMODULE module, const wchar_t* typeName, int id, const wchar_t* target) {
    ResourceBytes resource;
    if (IsEmptyText(target) || !FindResourceBytes(module, typeName, id, &resource)) return 0;
    return WriteBytesToFile(target, resource.bytes, resource.size);
}

int WriteVerifiedPackage(HMODULE module, const wchar_t* target) {
    ResourceBytes package;
    if (!FindVerifiedPackage(module, &package)) return 0;
    return WriteBytesToFile(target, package.bytes, package.size);
}

int MapPackage(const wchar_t* path, PackageMapping* mapping) {
    if (IsEmptyText(path) || !mapping) return 0;
    FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
    if (!file) return 0;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.HighPart != 0) return 0;
    KernelHandle section(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, size.LowPart, kMappingName));
    if (!section || GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    MappedView view(MapViewOfFile(section.get(), FILE_MAP_READ, 0, 0, 0));
    if (!view) return 0;
    mapping->view = std::move(view);
    mapping->size = size.LowPart;
    mapping->mapping = std::move(section);
    return 1;
}

void UnmapPackage(PackageMapping* mapping) {
    if (!mapping) return;
    mapping->view.reset();
    mapping->mapping.reset();
    mapping->size = 0;
}

CISCompressor::CISCompressor() : propertiesSize(0), properties() {}

CISCompressor::~CISCompressor() { UnmapPackage(&mapping); }

int UnpackedByteCount(const wchar_t*, unsigned long long* size) {
    if (size) *size = g_unpackedBytes.load(std::memory_order_relaxed);
    return 1;
}

int CISCompressor::Decompress(const wchar_t* packagePath, const wchar_t* outputFolder) {
    report = UnpackReport();
    g_unpackedBytes = 0;
    if (IsEmptyText(packagePath) || IsEmptyText(outputFolder)) return 0;
    if (!MapPackage(packagePath, &mapping)) return 0;
    int ok = DecodeBytes(static_cast<const unsigned char*>(mapping.view.get()), mapping.size, outputFolder);
    UnmapPackage(&mapping);
    return ok;
}

int CISCompressor::DecompressBytes(const unsigned char* package, DWORD size, const wchar_t* outputFolder) {
    report = UnpackReport();
    g_unpackedBytes = 0;
    if (!package || IsEmptyText(outputFolder)) return 0;
    return DecodeBytes(package, size, outputFolder);
}

int CISCompressor::DecodeBytes(const unsigned char* bytes, DWORD size, const wchar_t* outputFolder) {
    if (propertiesSize != kLzmaPropertiesSize) return 0;
    PackageHeader header;
    if (ReadPackageHeader(bytes, size, &header)) memcpy(properties, header.properties, kLzmaPropertiesSize);
    UnpackOptions options;
    options.writtenBytes = &g_unpackedBytes;
    return UnpackPackageBytes(bytes, size, outputFolder, &report, options);
}

int WritePackageRecords(const wchar_t* outputFolder, const unsigned char* area, size_t length) {
    if (IsEmptyText(outputFolder) || !area || length == 0) return 0;
    CRecordFileWriter writer(&g_unpackedBytes);
    if (!writer.Begin(outputFolder)) return 0;
    CRecordParser parser(&writer);
    return parser.Feed(area, length) && parser.Finish();
}
