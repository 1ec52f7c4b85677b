#include "tools/inventory.h"

#include <stdint.h>

#include <string>
#include <vector>

#include "core/package_format.h"
#include "core/package_stream.h"
#include "core/package_unpack.h"
#include "tools/case_clash.h"
#include "tools/console.h"
#include "tools/tool_platform.h"

namespace {

struct InventoryEntry {
    std::wstring name;
    uint32_t size;
};

class CInventorySink : public CRecordSink {
public:
    int BeginRecord(const wchar_t* name, uint32_t dataLength) override {
        entries_.push_back(InventoryEntry{name, dataLength});
        return 1;
    }
    int RecordData(const unsigned char*, size_t) override { return 1; }
    int EndRecord() override { return 1; }

    const std::vector<InventoryEntry>& entries() const { return entries_; }

private:
    std::vector<InventoryEntry> entries_;
};

// One line for why a package could not be read; records is the count read completely.
void PrintDecodeError(const wchar_t* packagePath, DecodeFault fault, ParseFault parseFault, NameVerdict verdict,
                      unsigned long records) {
    if (fault != kDecodeRecords) {
        PrintError(L"\"%ls\": %hs", packagePath, DescribeDecodeFault(fault));
    } else if (parseFault == kParseBadName) {
        PrintError(L"\"%ls\": record %lu has %hs", packagePath, records + 1, DescribeNameVerdict(verdict));
    } else if (parseFault == kParseTruncated) {
        PrintError(L"\"%ls\": record %lu runs past the end of the record area", packagePath, records + 1);
    } else {
        PrintError(L"\"%ls\": record %lu could not be written", packagePath, records + 1);
    }
}

// Decodes the package through parser into its sink; prints the error and returns 0 when it cannot.
int ReadPackage(const wchar_t* packagePath, CRecordParser* parser) {
    CPackageView package;
    if (!package.Open(packagePath)) {
        PrintError(L"cannot open \"%ls\" (missing, empty, or mapped by another unpacking)", packagePath);
        return 0;
    }
    PackageHeader header;
    if (!ReadPackageHeader(package.bytes(), package.size(), &header)) {
        PrintError(L"\"%ls\" is shorter than a package header", packagePath);
        return 0;
    }
    DecodeFault fault;
    int ok = DecodeRecordArea(header.properties, kLzmaPropertiesSize, package.bytes() + kPackageHeaderSize,
                              package.size() - kPackageHeaderSize, header.decodedSize, parser, &fault);
    if (!ok) PrintDecodeError(packagePath, fault, parser->fault(), parser->nameVerdict(), parser->recordsDone());
    return ok;
}

unsigned long long TotalSize(const std::vector<InventoryEntry>& entries) {
    unsigned long long total = 0;
    for (const InventoryEntry& entry : entries) total += entry.size;
    return total;
}

void PrintSummary(const std::vector<InventoryEntry>& entries) {
    PrintLine(L"%lu files, %llu bytes", static_cast<unsigned long>(entries.size()), TotalSize(entries));
}

}  // namespace

int ListPackage(const wchar_t* packagePath) {
    CInventorySink sink;
    CRecordParser parser(&sink);
    if (!ReadPackage(packagePath, &parser)) return 0;
    for (const InventoryEntry& entry : sink.entries()) PrintLine(L"%10lu  %ls", static_cast<unsigned long>(entry.size), entry.name.c_str());
    PrintSummary(sink.entries());
    return 1;
}

int VerifyPackage(const wchar_t* packagePath) {
    CInventorySink sink;
    CRecordParser parser(&sink);
    if (!ReadPackage(packagePath, &parser)) return 0;
    if (parser.pendingBytes() != 0) {
        PrintError(L"\"%ls\": %lu bytes after the last record", packagePath, static_cast<unsigned long>(parser.pendingBytes()));
        return 0;
    }
    std::vector<std::wstring> names;
    for (const InventoryEntry& entry : sink.entries()) names.push_back(entry.name);
    size_t first, second;
    if (FindCaseClash(names, &first, &second)) {
        PrintError(L"\"%ls\": \"%ls\" occurs more than once", packagePath, names[second].c_str());
        return 0;
    }
    PrintSummary(sink.entries());
    return 1;
}

int UnpackPackage(const wchar_t* packagePath, const wchar_t* folder) {
    std::wstring output;
    if (!ResolveFullPath(folder, &output) || output.size() + 1 > kMaxJoinedPathChars) {
        PrintError(L"cannot resolve the folder \"%ls\"", folder);
        return 0;
    }
    // The folder's own separator: a host path's "/" on the build host.
    bool hostPath = output.find(L'\\') == std::wstring::npos && output.find(L'/') != std::wstring::npos;
    if (output.back() != L'\\' && output.back() != L'/') output += hostPath ? L'/' : L'\\';
    CPackageView package;
    UnpackReport report;
    if (package.Open(packagePath) && UnpackPackageBytes(package.bytes(), package.size(), output.c_str(), &report)) {
        PrintLine(L"%lu files unpacked into %ls", report.records, output.c_str());
        return 1;
    }
    if (report.decodeFault == kDecodeOk)
        PrintError(L"cannot open \"%ls\" or create \"%ls\"", packagePath, output.c_str());
    else
        PrintDecodeError(packagePath, report.decodeFault, report.parseFault, report.nameVerdict, report.records);
    return 0;
}
