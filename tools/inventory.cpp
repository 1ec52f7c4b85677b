#include "tools/inventory.h"

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "engine/package_format.h"
#include "engine/package_stream.h"
#include "engine/payload.h"
#include "tools/case_clash.h"
#include "tools/console.h"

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
    PackageMapping mapping;
    if (!MapPackage(packagePath, &mapping)) {
        PrintError(L"cannot open \"%ls\" (missing, empty, or mapped by another unpacking)", packagePath);
        return 0;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(mapping.view.get());
    PackageHeader header;
    if (!ReadPackageHeader(bytes, mapping.size, &header)) {
        PrintError(L"\"%ls\" is shorter than a package header", packagePath);
        return 0;
    }
    DecodeFault fault;
    int ok = DecodeRecordArea(header.properties, kLzmaPropertiesSize, bytes + kPackageHeaderSize,
                              mapping.size - kPackageHeaderSize, header.decodedSize, parser, &fault);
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
    wchar_t output[MAX_PATH];
    DWORD length = GetFullPathNameW(folder, MAX_PATH - 1, output, nullptr);
    if (length == 0 || length >= MAX_PATH - 1) {
        PrintError(L"cannot resolve the folder \"%ls\"", folder);
        return 0;
    }
    if (output[length - 1] != L'\\') {
        output[length++] = L'\\';
        output[length] = L'\0';
    }
    CISCompressor compressor;
    compressor.propertiesSize = kLzmaPropertiesSize;
    if (compressor.Decompress(packagePath, output)) {
        PrintLine(L"%lu files unpacked into %ls", compressor.report.records, output);
        return 1;
    }
    const UnpackReport& report = compressor.report;
    if (report.decodeFault == kDecodeOk)
        PrintError(L"cannot open \"%ls\" or create \"%ls\"", packagePath, output);
    else
        PrintDecodeError(packagePath, report.decodeFault, report.parseFault, report.nameVerdict, report.records);
    return 0;
}
