#pragma once
// Unpacking a package held in memory into a folder: the streaming decoder, the record parser
// and a writer that makes each record a file as its bytes arrive. No window and no Windows:
// the installer, the payload tool, the build host's packer and the fuzzer all unpack this way.
#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "core/core_files.h"
#include "core/package_format.h"
#include "core/package_stream.h"

// Why an unpacking failed, for the payload tool's messages.
struct UnpackReport {
    DecodeFault decodeFault = kDecodeOk;
    ParseFault parseFault = kParseOk;
    NameVerdict nameVerdict = kNameOk;
    unsigned long records = 0;  // records written completely
};

// Writes each record as a file below the output folder while its bytes arrive. Names reach it
// already checked by the parser, so a joined path cannot leave the folder.
class CRecordFileWriter : public CRecordSink {
public:
    // writtenBytes (may be null, not owned) counts the record bytes written, for a reader on
    // another thread.
    explicit CRecordFileWriter(std::atomic<uint32_t>* writtenBytes = nullptr) : writtenBytes_(writtenBytes) {}

    // Makes the output folder if it is missing. 1 when it exists afterwards.
    int Begin(const wchar_t* outputFolder);

    int BeginRecord(const wchar_t* name, uint32_t dataLength) override;
    int RecordData(const unsigned char* bytes, size_t count) override;
    int EndRecord() override;

private:
    wchar_t folder_[kMaxJoinedPathChars + 2] = {};  // ends with "\"
    // The folder the last record went into, known to exist: the records of a folder come
    // together, and asking the file system about the folder again for each of its files costs
    // a tenth of writing a small file.
    wchar_t madeFolder_[kMaxJoinedPathChars + 1] = {};
    CCoreFile file_;
    std::atomic<uint32_t>* writtenBytes_;
};

struct UnpackOptions {
    size_t pieceSize = 0;                          // see DecodeRecordArea
    std::atomic<uint32_t>* writtenBytes = nullptr;  // see CRecordFileWriter
    bool parserThread = true;                       // see DecodeRecordArea
};

// Unpacks size bytes of package into outputFolder. 1 only when the whole stream decoded and
// every record was written inside the folder; report (may be null) says why not.
int UnpackPackageBytes(const unsigned char* package, size_t size, const wchar_t* outputFolder, UnpackReport* report,
                       const UnpackOptions& options = UnpackOptions());
// The same walk into any sink (the fuzzer keeps the files in memory); options.writtenBytes is
// the caller's sink's business and not looked at.
int UnpackPackageInto(const unsigned char* package, size_t size, CRecordSink* sink, UnpackReport* report,
                      const UnpackOptions& options = UnpackOptions());
