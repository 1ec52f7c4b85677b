/*
 * Implements the package and record formats as pure checks over bytes and strings. The header
 * helpers pack little-endian sizes and the fixed LZMA properties. CheckRecordName screens a name's
 * characters, then each "\"-separated component for emptiness, trailing dots or spaces, and device
 * names. CRecordParser is a state machine: it collects each 8-byte header, then the name, then
 * streams the data to the sink, so pieces may split anywhere. Feed advances the shared state, and
 * Finish judges where the walk was left.
 */
#include "core/package_format.h"

#include <string.h>

const unsigned char kPackageProperties[kLzmaPropertiesSize] = {0x5D, 0x00, 0x00, 0x00, 0x01};

uint32_t LoadLittleEndian(const unsigned char* p) {
    // For example, the bytes 10 00 00 00 load as 16.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void StoreLittleEndian(uint32_t value, unsigned char* p) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

namespace {

bool IsForbiddenCharacter(wchar_t c) {
    return c < 0x20 || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'/' || c == L'|' ||
           c == L'?' || c == L'*';
}

// Only a to z are folded, so comparisons with the device words ignore case for ASCII letters
// alone.
wchar_t Upper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool SameLetters(const wchar_t* text, size_t length, const char* word) {
    size_t i = 0;
    for (; i < length && word[i]; ++i)
        if (Upper(text[i]) != static_cast<wchar_t>(word[i])) return false;
    // The match holds only when both strings end together. "con" matches "CON", but "CONX" and
    // "CO" do not.
    return i == length && !word[i];
}

bool IsDeviceDigit(wchar_t c) {
// Only the DEVICE_DIGIT entries of device_names.def expand to code here; the name entries expand
// to nothing.
#define DEVICE_NAME(name)
#define NUMBERED_DEVICE(name)
#define DEVICE_DIGIT(digit) if (c == digit) return true;
#include "core/device_names.def"
#undef DEVICE_NAME
#undef NUMBERED_DEVICE
#undef DEVICE_DIGIT
    return false;
}

// The platform opens these names as devices in any folder, with or without an extension.
bool IsReservedDevice(const wchar_t* component, size_t length) {
    // base stops at the first dot, then trailing spaces are dropped. So "con.txt" and "CON .log"
    // both compare as "CON".
    size_t base = 0;
    while (base < length && component[base] != L'.') ++base;
    while (base > 0 && component[base - 1] == L' ') --base;
#define DEVICE_NAME(name) if (SameLetters(component, base, name)) return true;
// sizeof counts the terminator, so it equals the word's letters plus one digit. For "COM", sizeof
// is 4, so "com1" has base 4, and its last character is tested as the digit.
#define NUMBERED_DEVICE(name) \
    if (base == sizeof(name) && IsDeviceDigit(component[base - 1]) && SameLetters(component, base - 1, name)) return true;
#define DEVICE_DIGIT(digit)
#include "core/device_names.def"
#undef DEVICE_NAME
#undef NUMBERED_DEVICE
#undef DEVICE_DIGIT
    return false;
}

NameVerdict CheckComponent(const wchar_t* component, size_t length) {
    if (length == 0) return kNameEmptyComponent;
    wchar_t last = component[length - 1];
    // A trailing dot also covers "." and "..".
    if (last == L'.' || last == L' ') return kNameDotComponent;
    if (IsReservedDevice(component, length)) return kNameReservedDevice;
    return kNameOk;
}

}  // namespace

int ReadPackageHeader(const unsigned char* bytes, size_t size, PackageHeader* header) {
    // Null pointers or fewer than 9 bytes return 0. Bytes beyond the first 9 are ignored.
    if (!bytes || !header || size < kPackageHeaderSize) return 0;
    header->decodedSize = LoadLittleEndian(bytes);
    // The properties sit at offset 4, right after the 4-byte size.
    memcpy(header->properties, bytes + 4, kLzmaPropertiesSize);
    return 1;
}

void WritePackageHeader(uint32_t decodedSize, unsigned char out[kPackageHeaderSize]) {
    StoreLittleEndian(decodedSize, out);
    memcpy(out + 4, kPackageProperties, kLzmaPropertiesSize);
}

RecordHeader ReadRecordHeader(const unsigned char bytes[kRecordHeaderSize]) {
    RecordHeader header;
    // Only byte 0 holds the name length, and bytes 1 to 3 are skipped, so nameBytes never exceeds
    // 255.
    header.nameBytes = bytes[0];
    header.dataLength = LoadLittleEndian(bytes + 4);
    return header;
}

void WriteRecordHeader(uint32_t nameBytes, uint32_t dataLength, unsigned char out[kRecordHeaderSize]) {
    out[0] = static_cast<unsigned char>(nameBytes);
    out[1] = 1;
    out[2] = 0;
    out[3] = 0;
    StoreLittleEndian(dataLength, out + 4);
}

NameVerdict CheckRecordName(const wchar_t* name, size_t length) {
    if (!name || length == 0) return kNameEmpty;
    if (length > kMaxRecordNameChars) return kNameTooLong;
    // Characters are screened before structure, so a name containing both "/" and ".." reports
    // kNameBadCharacter.
    for (size_t i = 0; i < length; ++i)
        if (IsForbiddenCharacter(name[i])) return kNameBadCharacter;
    // With ":" already refused, a leading "\" is the one remaining way to root the name.
    if (name[0] == L'\\') return kNameAbsolute;
    size_t start = 0;
    // Letting i reach length treats the end as a final separator. So "dir\file.txt" checks "dir"
    // and then "file.txt", while "a\" and "a\\b" each produce an empty component.
    for (size_t i = 0; i <= length; ++i) {
        if (i < length && name[i] != L'\\') continue;
        NameVerdict verdict = CheckComponent(name + start, i - start);
        if (verdict != kNameOk) return verdict;
        start = i + 1;
    }
    return kNameOk;
}

const char* DescribeNameVerdict(NameVerdict verdict) {
    switch (verdict) {
    case kNameOk: return "a valid name";
    case kNameEmpty: return "an empty name";
    case kNameOddLength: return "a name length that is not whole UTF-16 characters";
    case kNameTooLong: return "a name longer than 127 characters";
    case kNameBadCharacter: return "a name with a control character or one of < > : \" / | ? *";
    case kNameAbsolute: return "a name starting with \"\\\"";
    case kNameEmptyComponent: return "a name with an empty folder or file name";
    case kNameDotComponent: return "a name with \".\", \"..\" or a part ending with a dot or space";
    case kNameReservedDevice: return "a name that is a device (CON, NUL, COM1, ...)";
    }
    // Reached only for a value outside the enum, since each enumerator returns above.
    return "an invalid name";
}

int JoinRecordPath(const wchar_t* folder, const wchar_t* name, wchar_t* path, size_t capacity) {
    if (!folder || !name || !path || capacity == 0) return 0;
    size_t folderLength = wcslen(folder);
    size_t nameLength = wcslen(name);
    size_t total = folderLength + nameLength;
    // The result must fit both the format limit and capacity, with room for the terminator. For
    // example, capacity 260 allows at most 259 characters.
    if (total > kMaxJoinedPathChars || total + 1 > capacity) return 0;
    wmemcpy(path, folder, folderLength);
    wmemcpy(path + folderLength, name, nameLength);
    path[total] = L'\0';
    return 1;
}

CRecordParser::CRecordParser(CRecordSink* sink)
    : sink_(sink),
      state_(kHeader),
      fault_(kParseOk),
      nameVerdict_(kNameOk),
      header_(),
      headerBytes_(),
      nameBytes_(),
      have_(0),
      dataLeft_(0),
      recordsDone_(0) {}

int CRecordParser::Stop(ParseFault fault) {
    // Nothing in the class leaves kStopped again, so every later Feed and Finish returns 0.
    state_ = kStopped;
    fault_ = fault;
    return 0;
}

int CRecordParser::StartName() {
    // A zero or odd byte count is refused before any name byte is read, because nameBytes / 2 must
    // be a whole number of units.
    if (header_.nameBytes == 0) {
        nameVerdict_ = kNameEmpty;
        return Stop(kParseBadName);
    }
    if (header_.nameBytes % 2) {
        nameVerdict_ = kNameOddLength;
        return Stop(kParseBadName);
    }
    state_ = kName;
    // have_ now counts name bytes instead of header bytes.
    have_ = 0;
    return 1;
}

int CRecordParser::EndName() {
    // An even nameBytes of at most 255 is at most 254, so length is at most 127 and fits both name
    // and nameBytes_.
    wchar_t name[kMaxRecordNameChars + 1];
    size_t length = header_.nameBytes / 2;
    for (size_t i = 0; i < length; ++i)
        name[i] = static_cast<wchar_t>(nameBytes_[2 * i] | (nameBytes_[2 * i + 1] << 8));
    name[length] = L'\0';
    nameVerdict_ = CheckRecordName(name, length);
    if (nameVerdict_ != kNameOk) return Stop(kParseBadName);
    // A missing sink or a refusal stops the walk as kParseSinkRefused.
    if (!sink_ || !sink_->BeginRecord(name, header_.dataLength)) return Stop(kParseSinkRefused);
    dataLeft_ = header_.dataLength;
    state_ = kData;
    return 1;
}

int CRecordParser::Feed(const unsigned char* bytes, size_t count) {
    if (state_ == kStopped) return 0;
    // Null bytes are accepted only as an empty piece: count 0 returns 1, and any other count
    // returns 0 without stopping the walk.
    if (!bytes) return count == 0;
    // Each case consumes what it can and breaks back into the loop to handle the next state. The
    // loop ends only by returning: 1 when the piece runs out in a state that needs more bytes, 0
    // on a stop.
    while (true) {
        switch (state_) {
        case kHeader: {
            if (count == 0) return 1;
            // For example, with 3 header bytes held and 10 offered, take is 5, which leaves 5
            // bytes for the name.
            size_t take = kRecordHeaderSize - have_ < count ? kRecordHeaderSize - have_ : count;
            memcpy(headerBytes_ + have_, bytes, take);
            have_ += take;
            bytes += take;
            count -= take;
            if (have_ == kRecordHeaderSize) {
                header_ = ReadRecordHeader(headerBytes_);
                state_ = kHeaderReady;
            }
            break;
        }
        case kHeaderReady:
            // The header only counts once a byte follows it.
            if (count == 0) return 1;
            if (!StartName()) return 0;
            break;
        case kName: {
            if (count == 0) return 1;
            size_t take = header_.nameBytes - have_ < count ? header_.nameBytes - have_ : count;
            memcpy(nameBytes_ + have_, bytes, take);
            have_ += take;
            bytes += take;
            count -= take;
            if (have_ == header_.nameBytes && !EndName()) return 0;
            break;
        }
        case kData: {
            // A zero-length record goes straight to EndRecord, needing no data byte.
            if (dataLeft_ > 0) {
                if (count == 0) return 1;
                size_t take = dataLeft_ < count ? dataLeft_ : count;
                if (!sink_->RecordData(bytes, take)) return Stop(kParseSinkRefused);
                // take never exceeds dataLeft_, so the cast to 32 bits loses nothing.
                dataLeft_ -= static_cast<uint32_t>(take);
                bytes += take;
                count -= take;
            }
            if (dataLeft_ == 0) {
                if (!sink_->EndRecord()) return Stop(kParseSinkRefused);
                ++recordsDone_;
                state_ = kHeader;
                // Resetting have_ makes the next header collect from its first byte.
                have_ = 0;
            }
            break;
        }
        case kStopped:
            return 0;
        }
    }
}

int CRecordParser::Finish() {
    switch (state_) {
    // A partial or complete header with no byte after it counts as a clean end; those bytes show
    // in pendingBytes.
    case kHeader:
    case kHeaderReady:
        return 1;
    case kName:
    case kData:
        return Stop(kParseTruncated);
    case kStopped:
        // The fault recorded by the first stop stays unchanged.
        return 0;
    }
    // Reached only for a state outside the enum.
    return 0;
}
