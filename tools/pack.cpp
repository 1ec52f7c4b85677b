#include "tools/pack.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LzmaEnc.h"
#include "core/core_files.h"
#include "core/package_format.h"
#include "tools/case_clash.h"
#include "tools/console.h"
#include "tools/tool_platform.h"

namespace {

struct PackEntry {
    std::wstring name;  // relative, "\" between folders
    uint32_t size;
    FolderEntry listed;  // as the folder listed it, to check the file that is opened against
};

void* AllocateBlock(void*, size_t size) { return size ? malloc(size) : nullptr; }
void FreeBlock(void*, void* address) { free(address); }
ISzAlloc g_allocator = {AllocateBlock, FreeBlock};

// The encoder hands a stream's address back to its callbacks; the owner sits right behind it.
template <typename Stream, typename Owner>
struct StreamThunk {
    Stream stream;
    Owner* owner;  // not owned: the object holding this thunk
};

const char* DescribeEntryKind(EntryKind kind) {
    switch (kind) {
    case kEntryLink: return "a symbolic link or junction";
    case kEntrySpecial: return "not a file or folder (a FIFO, socket or device)";
    default: return "a file or folder";
    }
}

// Collects the files below root + relative. Empty folders cannot be records; they are named
// so the vendor knows they will not arrive. Anything but files and folders is refused.
bool CollectFiles(const std::wstring& root, const std::wstring& relative, std::vector<PackEntry>* entries) {
    std::vector<FolderEntry> found;
    if (!ListFolder(root, relative, &found)) {
        PrintError(L"cannot read the folder \"%ls\"", (root + L"\\" + relative).c_str());
        return false;
    }
    for (const FolderEntry& entry : found) {
        std::wstring name = relative + entry.name;
        if (entry.kind == kEntryLink || entry.kind == kEntrySpecial) {
            PrintError(L"\"%ls\" is %hs; only files and folders are packed", name.c_str(), DescribeEntryKind(entry.kind));
            return false;
        }
        if (entry.kind == kEntryFolder) {
            if (!CollectFiles(root, name + L"\\", entries)) return false;
            continue;
        }
        if (entry.size > 0xFFFFFFFFull) {
            PrintError(L"\"%ls\" is 4 GiB or larger; a record holds less", name.c_str());
            return false;
        }
        entries->push_back(PackEntry{name, static_cast<uint32_t>(entry.size), entry});
    }
    if (found.empty() && !relative.empty()) PrintError(L"warning: the empty folder \"%ls\" is not packed", relative.c_str());
    return true;
}

bool CheckNames(std::vector<PackEntry>* entries) {
    for (const PackEntry& entry : *entries) {
        NameVerdict verdict = CheckRecordName(entry.name.c_str(), entry.name.size());
        if (verdict != kNameOk) {
            PrintError(L"\"%ls\" cannot be packed: %hs", entry.name.c_str(), DescribeNameVerdict(verdict));
            return false;
        }
    }
    std::vector<std::wstring> names;
    for (const PackEntry& entry : *entries) names.push_back(entry.name);
    size_t first, second;
    if (FindCaseClash(names, &first, &second)) {
        PrintError(L"\"%ls\" and \"%ls\" differ only in case", names[first].c_str(), names[second].c_str());
        return false;
    }
    std::sort(entries->begin(), entries->end(),
              [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
    return true;
}

// Produces the record area on demand, file by file, so the whole area never sits in memory.
class CRecordSource {
public:
    CRecordSource(const std::wstring& root, const std::vector<PackEntry>& entries) : root_(root), entries_(entries) {
        thunk_.stream.Read = &CRecordSource::Read;
        thunk_.owner = this;
    }

    ISeqInStream* stream() { return &thunk_.stream; }
    bool failed() const { return failed_; }
    uint64_t produced() const { return produced_; }

private:
    static SRes Read(void* p, void* buffer, size_t* size) {
        CRecordSource* self = static_cast<StreamThunk<ISeqInStream, CRecordSource>*>(p)->owner;
        size_t filled = 0;
        bool ok = self->Fill(static_cast<unsigned char*>(buffer), *size, &filled);
        *size = filled;
        self->produced_ += filled;
        if (!ok) {
            self->failed_ = true;
            return SZ_ERROR_READ;
        }
        return SZ_OK;
    }

    bool Fill(unsigned char* out, size_t capacity, size_t* filled) {
        while (*filled < capacity) {
            if (pendingAt_ < pending_.size()) {
                size_t take = std::min(capacity - *filled, pending_.size() - pendingAt_);
                memcpy(out + *filled, pending_.data() + pendingAt_, take);
                pendingAt_ += take;
                *filled += take;
                continue;
            }
            if (file_.IsOpen()) {
                if (!ReadData(out, capacity, filled)) return false;
                continue;
            }
            if (next_ == entries_.size()) return true;
            if (!StartRecord(entries_[next_++])) return false;
        }
        return true;
    }

    bool StartRecord(const PackEntry& entry) {
        size_t nameBytes = entry.name.size() * 2;
        pending_.assign(kRecordHeaderSize + nameBytes, 0);
        WriteRecordHeader(static_cast<uint32_t>(nameBytes), entry.size, pending_.data());
        for (size_t i = 0; i < entry.name.size(); ++i) {
            pending_[kRecordHeaderSize + 2 * i] = static_cast<unsigned char>(entry.name[i] & 0xFF);
            pending_[kRecordHeaderSize + 2 * i + 1] = static_cast<unsigned char>(entry.name[i] >> 8);
        }
        pendingAt_ = 0;
        current_ = &entry;
        dataLeft_ = entry.size;
        switch (file_.Open(root_, entry.name, entry.listed)) {
        case CListedFile::kOpened: return true;
        case CListedFile::kChanged:
            PrintError(L"\"%ls\" is no longer the file that was listed (now a link, not a file, or another file)",
                       entry.name.c_str());
            return false;
        default:
            PrintError(L"cannot open \"%ls\"", (root_ + L"\\" + entry.name).c_str());
            return false;
        }
    }

    // Copies the current file's bytes after its header and name; a file whose size changed
    // since the folder was read would make the area disagree with its declared size.
    bool ReadData(unsigned char* out, size_t capacity, size_t* filled) {
        if (dataLeft_ > 0) {
            size_t want = std::min<size_t>(capacity - *filled, dataLeft_);
            size_t got = 0;
            if (!file_.Read(out + *filled, want, &got) || got == 0) {
                PrintError(L"\"%ls\" became shorter while it was packed", current_->name.c_str());
                return false;
            }
            *filled += got;
            dataLeft_ -= static_cast<uint32_t>(got);
            return true;
        }
        unsigned char extra;
        size_t got = 0;
        if (file_.Read(&extra, 1, &got) && got != 0) {
            PrintError(L"\"%ls\" grew while it was packed", current_->name.c_str());
            return false;
        }
        file_.Close();
        return true;
    }

    StreamThunk<ISeqInStream, CRecordSource> thunk_;
    std::wstring root_;
    const std::vector<PackEntry>& entries_;  // not owned: PackFolder's list, alive while encoding
    size_t next_ = 0;
    std::vector<unsigned char> pending_;  // the current record's header and name
    size_t pendingAt_ = 0;
    const PackEntry* current_ = nullptr;  // not owned: an element of entries_
    CListedFile file_;
    uint32_t dataLeft_ = 0;
    uint64_t produced_ = 0;
    bool failed_ = false;
};

class CFileSink {
public:
    explicit CFileSink(CCoreFile* file) : file_(file) {
        thunk_.stream.Write = &CFileSink::Write;
        thunk_.owner = this;
    }
    ISeqOutStream* stream() { return &thunk_.stream; }

private:
    static size_t Write(void* p, const void* buffer, size_t size) {
        CFileSink* self = static_cast<StreamThunk<ISeqOutStream, CFileSink>*>(p)->owner;
        return self->file_->Write(buffer, size) ? size : 0;
    }

    StreamThunk<ISeqOutStream, CFileSink> thunk_;
    CCoreFile* file_;  // not owned: the package file PackFolder holds
};

// With --progress, "progress DONE TOTAL" lines on stdout (record-area bytes read so far), one
// per MiB read and one at the end, for the build to show how far packing has come. Counting
// bytes rather than time keeps the report free of clocks and the same on every run.
class CProgressReport {
public:
    explicit CProgressReport(uint64_t total) : total_(total) {
        thunk_.stream.Progress = &CProgressReport::Progress;
        thunk_.owner = this;
    }
    ICompressProgress* stream() { return &thunk_.stream; }
    void Finish() { PrintLine(L"progress %llu %llu", total_, total_); }

private:
    static SRes Progress(void* p, UInt64 inSize, UInt64) {
        CProgressReport* self = static_cast<StreamThunk<ICompressProgress, CProgressReport>*>(p)->owner;
        if (inSize != static_cast<UInt64>(-1) && inSize >> 20 != self->reportedMiB_) {
            self->reportedMiB_ = inSize >> 20;
            PrintLine(L"progress %llu %llu", static_cast<unsigned long long>(inSize), self->total_);
        }
        return SZ_OK;
    }

    StreamThunk<ICompressProgress, CProgressReport> thunk_;
    unsigned long long total_;
    UInt64 reportedMiB_ = 0;
};

bool Encode(const std::wstring& root, const std::vector<PackEntry>& entries, uint32_t decodedSize, CCoreFile* out,
            bool reportProgress) {
    CLzmaEncHandle encoder = LzmaEnc_Create(&g_allocator);
    if (!encoder) {
        PrintError(L"not enough memory for the encoder");
        return false;
    }
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.dictSize = 1u << 24;
    props.lc = 3;
    props.lp = 0;
    props.pb = 2;
    props.writeEndMark = 0;
    props.numThreads = 1;
    unsigned char written[LZMA_PROPS_SIZE];
    SizeT writtenSize = sizeof written;
    bool ok = LzmaEnc_SetProps(encoder, &props) == SZ_OK &&
              LzmaEnc_WriteProperties(encoder, written, &writtenSize) == SZ_OK &&
              writtenSize == kLzmaPropertiesSize && !memcmp(written, kPackageProperties, kLzmaPropertiesSize);
    if (!ok) {
        PrintError(L"the encoder does not take the package's properties");
        LzmaEnc_Destroy(encoder, &g_allocator, &g_allocator);
        return false;
    }
    CRecordSource source(root, entries);
    CFileSink sink(out);
    CProgressReport progress(decodedSize);
    SRes result = LzmaEnc_Encode(encoder, sink.stream(), source.stream(), reportProgress ? progress.stream() : nullptr,
                                 &g_allocator, &g_allocator);
    LzmaEnc_Destroy(encoder, &g_allocator, &g_allocator);
    if (source.failed()) return false;
    if (result != SZ_OK) {
        PrintError(result == SZ_ERROR_WRITE ? L"cannot write the package" : L"encoding failed (error %d)", result);
        return false;
    }
    if (source.produced() != decodedSize) {
        PrintError(L"the folder changed while it was packed");
        return false;
    }
    if (reportProgress) progress.Finish();
    return true;
}

}  // namespace

int PackFolder(const wchar_t* folder, const wchar_t* packagePath, bool reportProgress) {
    std::wstring root;
    if (!ResolveFullPath(folder, &root)) {
        PrintError(L"cannot resolve the folder \"%ls\"", folder);
        return 0;
    }
    while (root.size() > 3 && (root.back() == L'\\' || root.back() == L'/')) root.pop_back();
    if (!CoreIsExistingFolder(root.c_str())) {
        PrintError(L"\"%ls\" is not a folder", folder);
        return 0;
    }
    if (!root.empty() && root.back() == L'\\') root.pop_back();
    std::vector<PackEntry> entries;
    if (!CollectFiles(root, L"", &entries) || !CheckNames(&entries)) return 0;

    uint64_t decodedSize = 0;
    for (const PackEntry& entry : entries) decodedSize += kRecordHeaderSize + 2 * entry.name.size() + entry.size;
    if (decodedSize > 0xFFFFFFFFull) {
        PrintError(L"the record area would be %llu bytes; a package holds at most 4 GiB - 1", decodedSize);
        return 0;
    }

    CCoreFile out;
    if (!out.CreateAlways(packagePath)) {
        PrintError(L"cannot create \"%ls\"", packagePath);
        return 0;
    }
    unsigned char header[kPackageHeaderSize];
    WritePackageHeader(static_cast<uint32_t>(decodedSize), header);
    bool ok = out.Write(header, sizeof header);
    if (!ok) PrintError(L"cannot write \"%ls\"", packagePath);
    ok = ok && Encode(root, entries, static_cast<uint32_t>(decodedSize), &out, reportProgress);
    if (!out.Close() && ok) {
        PrintError(L"cannot write \"%ls\"", packagePath);
        ok = false;
    }
    if (!ok) {
        DeleteFileAt(packagePath);
        return 0;
    }
    return 1;
}
