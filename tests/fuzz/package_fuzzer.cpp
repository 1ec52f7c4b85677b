// libFuzzer target over the installer's whole unpacking path: package bytes -> decoder ->
// record walk -> files. Built for the build host with AddressSanitizer and
// UndefinedBehaviorSanitizer (host/CMakeLists.txt); scripts/fuzz-package runs it.
//
// Every input is unpacked twice, the decoded area reaching the record walk in two different
// piece sizes. The input passes when
//   - both unpackings give the same verdict, the same report and the same tree of files, and
//   - the verdict is the one an independent reading predicts: the area decoded in one call
//     and walked by the plain loop below; and
//   - after a success the output holds exactly the files that reading names, each with its
//     bytes, and nothing else.
// Anything else aborts, which libFuzzer records as a finding.
//
// The files go to a sink that keeps them in memory and refuses what a file system would (a
// file where a folder must go, a folder where a file must go): the disk would cost a hundred
// times the decoding. With ZEPHYN_FUZZ_ON_DISK=1 they go through the core's own file writer
// into a scratch folder instead, the reading then also predicts the host file system's limits,
// and nothing may appear outside the output folder: scripts/fuzz-package --on-disk replays the
// corpus that way, as the slow check of the writer itself.
//
// A custom mutator decodes the area, mutates it and compresses it again, so that mutations
// reach the records and names and not only the compressed bytes; a quarter of the mutations
// work on the package bytes as they are.
#include <dirent.h>
#include <ftw.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LzmaDec.h"
#include "LzmaEnc.h"
#include "core/package_format.h"
#include "core/package_unpack.h"
#include "core/host_path.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using Bytes = std::vector<unsigned char>;

// Areas the stream would decode beyond this are not unpacked: they would only cost time.
const size_t kLargestArea = 1u << 20;
// Inputs whose decoder would need a larger dictionary (the smaller of the properties' and the
// declared size) are not unpacked either: the shipped 16 MiB is the largest worth the time.
const uint32_t kLargestDictionary = 16u << 20;
// The host file system's limit on one name, in bytes.
const size_t kLargestHostName = 255;

// Whether the files go to disk (the slow check) rather than to memory.
bool OnDisk() {
    static const bool onDisk = [] {
        const char* value = getenv("ZEPHYN_FUZZ_ON_DISK");
        return value && *value && *value != '0';
    }();
    return onDisk;
}

void* AllocateBlock(void*, size_t size) { return size ? malloc(size) : nullptr; }
void FreeBlock(void*, void* address) { free(address); }
ISzAlloc g_allocator = {AllocateBlock, FreeBlock};

[[noreturn]] void Finding(const char* what, const std::string& detail = std::string()) {
    fprintf(stderr, "package_fuzzer: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    abort();
}

// What a plain, one-call reading of a package says it holds.
struct Reading {
    bool tooLarge = false;  // the stream yields more than kLargestArea: not checked
    bool sound = false;     // the core must succeed
    std::map<std::string, Bytes> files;  // host path below the output folder -> contents
    std::set<std::string> folders;       // host paths, without a trailing "/"
};

// Decodes up to limit bytes of the area in one call. Returns the bytes produced; *whole is
// true when the stream yielded all of wanted without an error.
Bytes DecodeInOneCall(const unsigned char* package, size_t size, size_t wanted, size_t limit, bool* whole) {
    *whole = false;
    Bytes area;
    if (size < kPackageHeaderSize) return area;
    size_t capacity = wanted < limit ? wanted : limit;
    std::unique_ptr<unsigned char[]> output(new unsigned char[capacity ? capacity : 1]);
    SizeT produced = capacity;
    SizeT consumed = size - kPackageHeaderSize;
    ELzmaStatus status;
    SRes result = LzmaDecode(output.get(), &produced, package + kPackageHeaderSize, &consumed, package + 4,
                             kLzmaPropertiesSize, LZMA_FINISH_ANY, &status, &g_allocator);
    if (produced > capacity) Finding("the one-call decoder overran its output");
    area.assign(output.get(), output.get() + produced);
    *whole = result == SZ_OK && produced == wanted;
    return area;
}

bool ValidProperties(const unsigned char* properties) {
    CLzmaProps props;
    return LzmaProps_Decode(&props, properties, kLzmaPropertiesSize) == SZ_OK;
}

uint32_t Load32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// The host path of a record name, or "" when the output cannot hold it as a file.
std::string HostName(const std::wstring& name) {
    std::string path = HostPathFromCore(name.c_str());
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        std::string component = path.substr(start, i - start);
        if (component.empty() || component == "." || component == ".." ||
            (OnDisk() && component.size() > kLargestHostName))
            return std::string();
        start = i + 1;
    }
    return path;
}

// Walks the area record by record as the format describes it, predicting what a file
// writer on this host can and cannot do.
void WalkArea(const Bytes& area, Reading* reading) {
    size_t at = 0;
    while (at + kRecordHeaderSize < area.size()) {
        size_t nameBytes = area[at];
        uint64_t dataLength = Load32(&area[at + 4]);
        if (nameBytes == 0 || nameBytes % 2) return;
        size_t nameAt = at + kRecordHeaderSize;
        if (nameAt + nameBytes > area.size()) return;
        std::wstring name;
        for (size_t i = 0; i < nameBytes; i += 2)
            name.push_back(static_cast<wchar_t>(area[nameAt + i] | (area[nameAt + i + 1] << 8)));
        if (CheckRecordName(name.c_str(), name.size()) != kNameOk) return;
        uint64_t dataAt = nameAt + nameBytes;
        if (dataAt + dataLength > area.size()) return;
        std::string path = HostName(name);
        if (path.empty()) return;
        if (reading->folders.count(path)) return;  // a folder stands where the file goes
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            std::string folder = path.substr(0, slash);
            if (reading->files.count(folder)) return;  // a file stands where a folder goes
            reading->folders.insert(folder);
        }
        reading->files[path] = Bytes(area.begin() + dataAt, area.begin() + dataAt + dataLength);
        at = dataAt + dataLength;
    }
    reading->sound = true;
}

Reading ReadIndependently(const unsigned char* package, size_t size) {
    Reading reading;
    if (size < kPackageHeaderSize || !ValidProperties(package + 4)) return reading;
    uint32_t decodedSize = Load32(package);
    uint32_t dictionary = Load32(package + 5);
    if (decodedSize > kLargestDictionary && dictionary > kLargestDictionary) {
        reading.tooLarge = true;
        return reading;
    }
    if (decodedSize == 0) {
        reading.sound = true;  // nothing to decode: the stream is never looked at
        return reading;
    }
    bool whole = false;
    Bytes area = DecodeInOneCall(package, size, decodedSize, kLargestArea + 1, &whole);
    if (area.size() > kLargestArea) {
        reading.tooLarge = true;
        return reading;
    }
    if (whole) WalkArea(area, &reading);
    return reading;
}

// The files and folders below a host folder, relative, folders ending with "/".
void ListTree(const std::string& folder, const std::string& relative, std::map<std::string, Bytes>* tree) {
    DIR* dir = opendir((folder + relative).c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = relative + name;
        struct stat info;
        if (lstat((folder + path).c_str(), &info) != 0) Finding("cannot look at", path);
        if (S_ISDIR(info.st_mode)) {
            (*tree)[path + "/"] = Bytes();
            ListTree(folder, path + "/", tree);
        } else if (S_ISREG(info.st_mode)) {
            Bytes contents(static_cast<size_t>(info.st_size));
            FILE* file = fopen((folder + path).c_str(), "rb");
            if (!file || fread(contents.data(), 1, contents.size(), file) != contents.size()) Finding("cannot read", path);
            fclose(file);
            (*tree)[path] = contents;
        } else {
            Finding("the unpacking made something that is neither file nor folder", path);
        }
    }
    closedir(dir);
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

void RemoveTree(const std::string& folder) { nftw(folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

// The scratch folder of this process: a/ and b/ for the two unpackings, nothing else.
const std::string& ScratchFolder() {
    static std::string folder = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp");
        std::string path = std::string(base) + "/zephyn-fuzz-" + std::to_string(getpid()) + "/";
        RemoveTree(path);
        if (mkdir(path.c_str(), 0700) != 0) Finding("cannot make the scratch folder", path);
        atexit([] { RemoveTree(ScratchFolder()); });
        return path;
    }();
    return folder;
}

struct Unpacking {
    int result = 0;
    UnpackReport report;
    std::map<std::string, Bytes> tree;
};

// Keeps each record as a file of a tree in memory, keyed as ListTree keys a folder on disk,
// and refuses a record where a file system would refuse to create its file.
class CMemoryTree : public CRecordSink {
public:
    explicit CMemoryTree(std::map<std::string, Bytes>* tree) : tree_(tree) {}

    int BeginRecord(const wchar_t* name, uint32_t) override {
        std::string path = HostPathFromCore(name);
        if (tree_->count(path + "/")) return 0;  // a folder stands where the file goes
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
            if (tree_->count(path.substr(0, slash))) return 0;  // a file stands where a folder goes
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
            (*tree_)[path.substr(0, slash + 1)];
        current_ = &(*tree_)[path];
        current_->clear();  // a name met twice keeps no tail of the longer file
        return 1;
    }
    int RecordData(const unsigned char* bytes, size_t count) override {
        current_->insert(current_->end(), bytes, bytes + count);
        return 1;
    }
    int EndRecord() override { return 1; }

private:
    std::map<std::string, Bytes>* tree_;  // not owned: the unpacking's tree
    Bytes* current_ = nullptr;             // not owned: an element of tree_
};

Unpacking Unpack(const unsigned char* package, size_t size, const std::string& output, size_t pieceSize) {
    Unpacking unpacking;
    if (!OnDisk()) {
        CMemoryTree tree(&unpacking.tree);
        UnpackOptions options;
        options.pieceSize = pieceSize;
        options.parserThread = false;
        unpacking.result = UnpackPackageInto(package, size, &tree, &unpacking.report, options);
        return unpacking;
    }
    std::wstring folder;
    if (!CorePathFromHost(output.c_str(), &folder)) Finding("scratch folder not UTF-8", output);
    UnpackOptions options;
    options.pieceSize = pieceSize;
    unpacking.result = UnpackPackageBytes(package, size, folder.c_str(), &unpacking.report, options);
    ListTree(output, "", &unpacking.tree);
    return unpacking;
}

std::string Describe(const Unpacking& u) {
    char text[160];
    snprintf(text, sizeof text, "result %d, decode fault %d, parse fault %d, name verdict %d, records %lu, %zu entries",
             u.result, u.report.decodeFault, u.report.parseFault, u.report.nameVerdict, u.report.records, u.tree.size());
    return text;
}

void CheckAgainstReading(const Unpacking& unpacking, const Reading& reading) {
    if (unpacking.result != (reading.sound ? 1 : 0))
        Finding(reading.sound ? "a sound package was refused" : "an unsound package was accepted", Describe(unpacking));
    if (unpacking.result != (unpacking.report.decodeFault == kDecodeOk ? 1 : 0))
        Finding("the verdict and the report disagree", Describe(unpacking));
    if (!reading.sound) return;
    std::map<std::string, Bytes> expected;
    for (const auto& file : reading.files) expected[file.first] = file.second;
    for (const std::string& folder : reading.folders) expected[folder + "/"] = Bytes();
    for (const auto& entry : unpacking.tree) {
        auto found = expected.find(entry.first);
        if (found == expected.end()) Finding("unpacked a file the area does not name", entry.first);
        if (found->second != entry.second) Finding("a file's bytes differ from its record", entry.first);
    }
    for (const auto& entry : expected)
        if (!unpacking.tree.count(entry.first)) Finding("a record's file is missing", entry.first);
}

void CheckSame(const Unpacking& a, const Unpacking& b) {
    if (a.result != b.result || a.report.decodeFault != b.report.decodeFault ||
        a.report.parseFault != b.report.parseFault || a.report.nameVerdict != b.report.nameVerdict ||
        a.report.records != b.report.records)
        Finding("the piece size changed the outcome", Describe(a) + " / " + Describe(b));
    if (a.tree != b.tree) Finding("the piece size changed the files", Describe(a) + " / " + Describe(b));
}

void CheckNothingElse(const std::string& scratch) {
    std::map<std::string, Bytes> tree;
    ListTree(scratch, "", &tree);
    for (const auto& entry : tree)
        if (entry.first.compare(0, 2, "a/") != 0 && entry.first.compare(0, 2, "b/") != 0)
            Finding("something was written outside the output folder", entry.first);
}

// A second piece size that varies with the input but stays small enough to cut records,
// names and headers at every kind of place.
size_t SmallPieceSize(const uint8_t* data, size_t size, uint32_t decodedSize) {
    if (decodedSize > (1u << 20)) return 4093;
    return size ? 1 + data[size / 2] % 23 : 1;
}

// Compresses area as a package: lc 3, lp 0, pb 2, the fastest level. One encoder for the
// whole run: a fresh one per mutation spends more on allocating and clearing its match finder
// than on encoding.
size_t Compress(const Bytes& area, uint8_t* out, size_t capacity) {
    static CLzmaEncHandle encoder = [] {
        CLzmaEncHandle made = LzmaEnc_Create(&g_allocator);
        CLzmaEncProps props;
        LzmaEncProps_Init(&props);
        props.level = 0;
        props.dictSize = 1 << 16;
        props.lc = 3;
        props.lp = 0;
        props.pb = 2;
        props.writeEndMark = 0;
        if (!made || LzmaEnc_SetProps(made, &props) != SZ_OK) Finding("the mutator's encoder cannot be made");
        return made;
    }();
    if (capacity < kPackageHeaderSize) return 0;
    SizeT encodedSize = kLzmaPropertiesSize;
    if (LzmaEnc_WriteProperties(encoder, out + 4, &encodedSize) != SZ_OK) return 0;
    SizeT streamSize = capacity - kPackageHeaderSize;
    if (LzmaEnc_MemEncode(encoder, out + kPackageHeaderSize, &streamSize, area.data(), area.size(), 0, nullptr,
                          &g_allocator, &g_allocator) != SZ_OK)
        return 0;
    StoreLittleEndian(static_cast<uint32_t>(area.size()), out);
    return kPackageHeaderSize + streamSize;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reading reading = ReadIndependently(data, size);
    if (reading.tooLarge) return 0;
    const std::string scratch = OnDisk() ? ScratchFolder() : std::string();
    uint32_t decodedSize = size >= 4 ? Load32(data) : 0;
    Unpacking a = Unpack(data, size, scratch + "a/", 0);
    Unpacking b = Unpack(data, size, scratch + "b/", SmallPieceSize(data, size, decodedSize));
    if (OnDisk()) CheckNothingElse(scratch);
    CheckSame(a, b);
    CheckAgainstReading(a, reading);
    if (OnDisk()) {
        RemoveTree(scratch + "a/");
        RemoveTree(scratch + "b/");
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    if (seed % 4 == 0 || size < kPackageHeaderSize) return LLVMFuzzerMutate(data, size, maxSize);
    bool whole = false;
    uint32_t decodedSize = Load32(data);
    Bytes area = DecodeInOneCall(data, size, decodedSize, 1 << 18, &whole);
    if (area.empty()) return LLVMFuzzerMutate(data, size, maxSize);
    size_t areaSize = area.size();
    area.resize(areaSize * 2 + 64);
    area.resize(LLVMFuzzerMutate(area.data(), areaSize, area.size()));
    static Bytes package;
    package.resize(maxSize);
    size_t packed = Compress(area, package.data(), package.size());
    if (packed == 0) return LLVMFuzzerMutate(data, size, maxSize);
    memcpy(data, package.data(), packed);
    // Now and then a declared size that does not match what the stream yields.
    if (seed % 16 == 1) StoreLittleEndian(static_cast<uint32_t>(area.size() + (seed >> 8) % 9) - 4, data);
    return packed;
}
