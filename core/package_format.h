#pragma once
// The payload package and its record area, as plain decisions over bytes: no file system, no
// decoder. The installer, the payload tool and the tests all read records through
// CRecordParser, so every reader applies the same rules.
//
// Package: decoded size (u32 LE), 5 LZMA properties bytes, one raw LZMA1 stream without end
// marker that decodes to exactly the decoded size. Record area: records end to end, each
// name length (u8, even), marker (u8, ignored), reserved (u16, ignored), data length (u32 LE),
// the name (UTF-16LE, relative, "\" between folders, no terminator), then the data.
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

const size_t kPackageHeaderSize = 9;
const size_t kLzmaPropertiesSize = 5;
const size_t kRecordHeaderSize = 8;
const size_t kMaxRecordNameChars = 127;  // the 8-bit byte count allows no more
const size_t kMaxJoinedPathChars = 259;  // an output folder plus a name, without terminator

// lc 3, lp 0, pb 2, dictionary 16 MiB.
extern const unsigned char kPackageProperties[kLzmaPropertiesSize];

// The format's 32-bit fields (sizes, the properties' dictionary size) are little-endian.
uint32_t LoadLittleEndian(const unsigned char* p);
void StoreLittleEndian(uint32_t value, unsigned char* p);

struct PackageHeader {
    uint32_t decodedSize;
    unsigned char properties[kLzmaPropertiesSize];
};

// Returns 0 when size is too small to hold the header.
int ReadPackageHeader(const unsigned char* bytes, size_t size, PackageHeader* header);
void WritePackageHeader(uint32_t decodedSize, unsigned char out[kPackageHeaderSize]);

struct RecordHeader {
    uint32_t nameBytes;
    uint32_t dataLength;
};

RecordHeader ReadRecordHeader(const unsigned char bytes[kRecordHeaderSize]);
// Writes a header with marker 1 and reserved 0.
void WriteRecordHeader(uint32_t nameBytes, uint32_t dataLength, unsigned char out[kRecordHeaderSize]);

enum NameVerdict {
    kNameOk,
    kNameEmpty,           // no characters
    kNameOddLength,       // a byte count that is not whole UTF-16 units
    kNameTooLong,         // more than kMaxRecordNameChars
    kNameBadCharacter,    // a control character or one of < > : " / | ? *, so no drive or stream
    kNameAbsolute,        // starts with "\"
    kNameEmptyComponent,  // "\\" inside or a trailing "\"
    kNameDotComponent,    // ".", ".." or a component the platform would trim (trailing dot or space)
    kNameReservedDevice,  // CON, NUL, COM1, ... which open a device instead of a file
};

// Decides whether a record name stays inside the folder it is joined to. length is in
// characters; the name needs no terminator.
NameVerdict CheckRecordName(const wchar_t* name, size_t length);
const char* DescribeNameVerdict(NameVerdict verdict);

// Joins folder (ending with "\") and a checked name into path (capacity characters).
// Returns 0 when the result would exceed kMaxJoinedPathChars or capacity.
int JoinRecordPath(const wchar_t* folder, const wchar_t* name, wchar_t* path, size_t capacity);

// Receives the records of an area in order. A zero result from any call stops the walk.
class CRecordSink {
public:
    // name is checked and terminated; it stays valid until EndRecord.
    virtual int BeginRecord(const wchar_t* name, uint32_t dataLength) = 0;
    virtual int RecordData(const unsigned char* bytes, size_t count) = 0;
    virtual int EndRecord() = 0;

protected:
    ~CRecordSink() {}
};

enum ParseFault {
    kParseOk,
    kParseBadName,      // see nameVerdict()
    kParseTruncated,    // the area ended inside a record's name or data
    kParseSinkRefused,  // the sink could not take a record (for a file writer: a failed write)
};

// Walks a record area handed over in pieces of any size, as a streaming decoder produces it.
// A record is read only when at least one byte follows its header, so up to 8 bytes after the
// last complete record end the area cleanly.
class CRecordParser {
public:
    explicit CRecordParser(CRecordSink* sink);  // sink: not owned

    // Returns 0 once the walk has stopped; later calls do nothing and return 0.
    int Feed(const unsigned char* bytes, size_t count);
    // Called at the end of the area: 1 when it ended cleanly, 0 when a record was cut off or
    // the walk had stopped.
    int Finish();

    ParseFault fault() const { return fault_; }
    NameVerdict nameVerdict() const { return nameVerdict_; }
    uint32_t recordsDone() const { return recordsDone_; }
    // Bytes after the last complete record that did not make a record (at most 8 at a clean end).
    size_t pendingBytes() const { return state_ == kHeader || state_ == kHeaderReady ? have_ : 0; }

private:
    enum State { kHeader, kHeaderReady, kName, kData, kStopped };

    int Stop(ParseFault fault);
    int StartName();
    int EndName();

    CRecordSink* sink_;  // not owned
    State state_;
    ParseFault fault_;
    NameVerdict nameVerdict_;
    RecordHeader header_;
    unsigned char headerBytes_[kRecordHeaderSize];
    unsigned char nameBytes_[2 * kMaxRecordNameChars + 2];
    size_t have_;         // bytes of the header or name collected so far
    uint32_t dataLeft_;   // bytes of the current record's data still to come
    uint32_t recordsDone_;
};
