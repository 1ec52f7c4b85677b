/*
 * Writes each record as a file under one output folder and drives the unpack. Begin fixes the
 * folder once, ending it in a backslash; the parser then calls BeginRecord, RecordData and
 * EndRecord for each record. UnpackPackageInto reads the header, runs DecodeRecordArea with a
 * CRecordParser over the sink, and copies the parser's state into the report. UnpackPackageBytes
 * makes the folder before any of this.
 */
#include "core/package_unpack.h"

#include <wchar.h>

// Example: "C:\out" (6 chars) gets a backslash, giving 7, which must not exceed
// kMaxJoinedPathChars; folder_ holds two more for the backslash and terminator. The final
// existence check decides the result, so a create that claims success without leaving a folder
// still fails.
int CRecordFileWriter::Begin(const wchar_t* outputFolder) {
    if (!outputFolder || !*outputFolder) return 0;
    size_t length = wcslen(outputFolder);
    bool slash = outputFolder[length - 1] == L'\\';
    if (length + (slash ? 0 : 1) > kMaxJoinedPathChars) return 0;
    wmemcpy(folder_, outputFolder, length);
    if (!slash) folder_[length++] = L'\\';
    folder_[length] = L'\0';
    if (!CoreIsExistingFolder(folder_) && !CoreCreateFolderChain(folder_)) return 0;
    return CoreIsExistingFolder(folder_);
}

// dataLength is unused. fileFolder is the first chars of the joined path up to the name's last
// backslash: folder "C:\out\" (7) and name "a\b.txt" (slash at 1) give 7+1+1 = 9 chars,
// "C:\out\a\". madeFolder_ changes only when the folder exists or was made, so a failed folder is
// tried again for the next record.
int CRecordFileWriter::BeginRecord(const wchar_t* name, uint32_t) {
    wchar_t path[kMaxJoinedPathChars + 1];
    if (!JoinRecordPath(folder_, name, path, kMaxJoinedPathChars + 1)) return 0;
    const wchar_t* lastSlash = wcsrchr(name, L'\\');
    if (lastSlash) {
        wchar_t fileFolder[kMaxJoinedPathChars + 1];
        size_t folderLength = wcslen(folder_) + (lastSlash - name) + 1;
        wmemcpy(fileFolder, path, folderLength);
        fileFolder[folderLength] = L'\0';
        // A folder that cannot be made shows up as the file that cannot be created.
        if (wcscmp(fileFolder, madeFolder_) != 0 &&
            (CoreIsExistingFolder(fileFolder) || CoreCreateFolderChain(fileFolder)))
            wmemcpy(madeFolder_, fileFolder, folderLength + 1);
    }
    // Replaces an existing file whole: a name met twice leaves no tail of the longer one.
    return file_.CreateAlways(path);
}

// Relaxed order is enough: the counter is read only as a number and orders nothing else.
int CRecordFileWriter::RecordData(const unsigned char* bytes, size_t count) {
    if (!file_.Write(bytes, count)) return 0;
    if (writtenBytes_) writtenBytes_->fetch_add(static_cast<uint32_t>(count), std::memory_order_relaxed);
    return 1;
}

int CRecordFileWriter::EndRecord() { return file_.Close(); }

// The report is reset first, so fields from an earlier call never survive. The parser's fault,
// name verdict and record count are copied even when decoding fails, showing how far it got.
int UnpackPackageInto(const unsigned char* package, size_t size, CRecordSink* sink, UnpackReport* report,
                      const UnpackOptions& options) {
    UnpackReport ignored;
    if (!report) report = &ignored;
    *report = UnpackReport();
    PackageHeader header;
    if (!ReadPackageHeader(package, size, &header)) {
        report->decodeFault = kDecodeNoHeader;
        return 0;
    }
    CRecordParser parser(sink);
    int ok = DecodeRecordArea(header.properties, kLzmaPropertiesSize, package + kPackageHeaderSize,
                              size - kPackageHeaderSize, header.decodedSize, &parser, &report->decodeFault,
                              options.pieceSize, options.parserThread);
    report->parseFault = parser.fault();
    report->nameVerdict = parser.nameVerdict();
    report->records = parser.recordsDone();
    return ok;
}

// When Begin fails, the report is left at its reset values and 0 is returned.
int UnpackPackageBytes(const unsigned char* package, size_t size, const wchar_t* outputFolder, UnpackReport* report,
                       const UnpackOptions& options) {
    CRecordFileWriter writer(options.writtenBytes);
    // A package too short for its header is refused before the folder is made.
    if (package && size >= kPackageHeaderSize && !writer.Begin(outputFolder)) {
        if (report) *report = UnpackReport();
        return 0;
    }
    return UnpackPackageInto(package, size, &writer, report, options);
}
