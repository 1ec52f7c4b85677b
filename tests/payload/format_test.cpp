// The record rules as plain decisions: which names may be written, and how a record area is
// walked when it arrives in pieces of any size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/package_format.h"
#include "tests/payload/package_builder.h"

namespace {

// One row: a record name and the verdict CheckRecordName must give it.
struct NameCase {
    const wchar_t* name;
    NameVerdict verdict;
};

// Where a name breaks several rules, its row fixes which verdict wins. For example,
// zephyn/../../evil.txt is refused for its slash rather than its dot components. aux .txt counts
// as a reserved device, while com10, nul0 and console.txt do not.
const NameCase kNameCases[] = {
    {L"update_all.exe", kNameOk},
    {L"zephyn\\locales\\zh-CN.pak", kNameOk},
    {L"zephyn\\澄溪视联操作手册.doc", kNameOk},
    {L"zephyn\\.config", kNameOk},
    {L"a..b\\c...d.txt", kNameOk},
    {L"", kNameEmpty},
    {L"\\Windows\\evil.dll", kNameAbsolute},
    {L"\\\\server\\share\\x", kNameAbsolute},
    {L"C:\\evil.txt", kNameBadCharacter},
    {L"C:evil.txt", kNameBadCharacter},
    {L"zephyn\\file.txt:stream", kNameBadCharacter},
    {L"zephyn/../../evil.txt", kNameBadCharacter},
    {L"a\tb", kNameBadCharacter},
    {L"what?.txt", kNameBadCharacter},
    {L"star*.txt", kNameBadCharacter},
    {L"..\\evil.txt", kNameDotComponent},
    {L"zephyn\\..\\..\\evil.txt", kNameDotComponent},
    {L"zephyn\\.\\x", kNameDotComponent},
    {L"..", kNameDotComponent},
    {L"zephyn\\...\\x", kNameDotComponent},
    {L"folder.\\x", kNameDotComponent},
    {L"name \\x", kNameDotComponent},
    {L"zephyn\\\\x", kNameEmptyComponent},
    {L"zephyn\\", kNameEmptyComponent},
    {L"CON", kNameReservedDevice},
    {L"zephyn\\nul.txt", kNameReservedDevice},
    {L"com1", kNameReservedDevice},
    {L"LPT9.log", kNameReservedDevice},
    {L"aux .txt", kNameReservedDevice},
    {L"CONOUT$", kNameReservedDevice},
    {L"console.txt", kNameOk},
    {L"com10", kNameOk},
    {L"nul0", kNameOk},
};

// The length is passed separately from wcslen, so the terminator is never part of the name
// checked.
TEST(RecordNameTest, EachNameGetsItsVerdict) {
    for (const NameCase& c : kNameCases)
        EXPECT_EQ(CheckRecordName(c.name, wcslen(c.name)), c.verdict) << "name: " << testing::PrintToString(std::wstring(c.name));
}

// 127 characters pass; the 128th gives kNameTooLong.
TEST(RecordNameTest, LongestNameIs127Characters) {
    std::wstring name(127, L'n');
    EXPECT_EQ(CheckRecordName(name.c_str(), name.size()), kNameOk);
    name += L'n';
    EXPECT_EQ(CheckRecordName(name.c_str(), name.size()), kNameTooLong);
}

TEST(RecordNameTest, JoinedPathStopsAt259Characters) {
    std::wstring folder = L"C:\\" + std::wstring(200, L'f') + L"\\";
    std::wstring fits(259 - folder.size(), L'n');
    wchar_t path[MAX_PATH];
    EXPECT_EQ(JoinRecordPath(folder.c_str(), fits.c_str(), path, MAX_PATH), 1);
    EXPECT_EQ(wcslen(path), 259u);
    std::wstring tooLong = fits + L"n";
    EXPECT_EQ(JoinRecordPath(folder.c_str(), tooLong.c_str(), path, MAX_PATH), 0);
}

// Remembers what the parser handed over, as "name:data" per record.
class RecordingSink : public CRecordSink {
public:
    // Each record starts a new "name:" entry. Its data bytes are then widened one at a time onto
    // the end of that entry.
    int BeginRecord(const wchar_t* name, uint32_t) override {
        records.push_back(std::wstring(name) + L":");
        return 1;
    }
    int RecordData(const unsigned char* bytes, size_t count) override {
        for (size_t i = 0; i < count; ++i) records.back() += static_cast<wchar_t>(bytes[i]);
        return 1;
    }
    int EndRecord() override {
        ++ended;
        return 1;
    }

    std::vector<std::wstring> records;
    // Counted apart from records, so a record that began but never ended shows up as an entry with
    // no matching end.
    int ended = 0;
};

const std::vector<TestRecord> kThreeRecords = {
    Record(L"update_all.exe", "top level"),
    Record(L"zephyn\\plugins\\empty.dat", ""),
    Record(L"zephyn\\locales\\zh-CN.pak", "deep"),
};
// What RecordingSink must hold after walking kThreeRecords, including the empty record with
// nothing after its colon.
const std::vector<std::wstring> kThreeWalked = {
    L"update_all.exe:top level", L"zephyn\\plugins\\empty.dat:", L"zephyn\\locales\\zh-CN.pak:deep"};

// Pieces of 8 and 9 bytes end just at and just past the 8-byte record header. A piece of 1 splits
// every header and name, and the last size feeds the area whole.
TEST(RecordParserTest, PiecesOfAnySizeGiveTheSameRecords) {
    Bytes area = RecordArea(kThreeRecords);
    for (size_t piece : {size_t(1), size_t(3), size_t(8), size_t(9), area.size()}) {
        RecordingSink sink;
        CRecordParser parser(&sink);
        // The last piece takes whatever is left, so the bytes fed always sum to the area's size.
        for (size_t at = 0; at < area.size(); at += piece)
            ASSERT_EQ(parser.Feed(area.data() + at, std::min(piece, area.size() - at)), 1) << "piece " << piece;
        EXPECT_EQ(parser.Finish(), 1);
        EXPECT_EQ(sink.records, kThreeWalked) << "piece " << piece;
        EXPECT_EQ(sink.ended, 3);
        EXPECT_EQ(parser.recordsDone(), 3u);
    }
}

// A marker of 0 or 0xFF and changed reserved bytes must not alter which records are handed over,
// or their names and data.
TEST(RecordParserTest, MarkerAndReservedBytesAreIgnored) {
    std::vector<TestRecord> records = kThreeRecords;
    records[0].marker = 0;
    records[1].marker = 0xFF;
    Bytes area = RecordArea(records);
    area[2] = 0x55;  // reserved bytes of the first record
    area[3] = 0xAA;
    RecordingSink sink;
    CRecordParser parser(&sink);
    EXPECT_EQ(parser.Feed(area.data(), area.size()), 1);
    EXPECT_EQ(parser.Finish(), 1);
    EXPECT_EQ(sink.records, kThreeWalked);
}

// Up to eight bytes after the last record cannot hold a record and end the area quietly;
// a ninth byte means a record was meant and is cut off.
TEST(RecordParserTest, TrailingBytesShorterThanARecordEndTheWalkCleanly) {
    // The tail is the first 0 to 10 bytes of one more record. Finish accepts 0 through 8 and
    // reports kParseTruncated for 9 and 10. In every case exactly the three whole records reach
    // the sink.
    for (size_t trailing = 0; trailing <= 10; ++trailing) {
        Bytes area = RecordArea(kThreeRecords);
        Bytes tail = RecordArea({Record(L"zz", "data")});
        area.insert(area.end(), tail.begin(), tail.begin() + trailing);
        RecordingSink sink;
        CRecordParser parser(&sink);
        // Feed's result is not checked here; the verdict that matters is the one Finish gives.
        parser.Feed(area.data(), area.size());
        EXPECT_EQ(parser.Finish(), trailing <= kRecordHeaderSize ? 1 : 0) << trailing << " trailing bytes";
        EXPECT_EQ(sink.records.size(), 3u) << trailing << " trailing bytes";
        if (trailing > kRecordHeaderSize) EXPECT_EQ(parser.fault(), kParseTruncated);
    }
}

// An all-zero header ends the area and is never read as a record. The parser holds it as 8 pending
// bytes, and Finish accepts.
TEST(RecordParserTest, HeaderWithNothingAfterItIsNotARecord) {
    Bytes area = RecordArea(kThreeRecords);
    unsigned char empty[kRecordHeaderSize] = {};  // name length 0 would be refused if read
    area.insert(area.end(), empty, empty + kRecordHeaderSize);
    RecordingSink sink;
    CRecordParser parser(&sink);
    EXPECT_EQ(parser.Feed(area.data(), area.size()), 1);
    EXPECT_EQ(parser.Finish(), 1);
    EXPECT_EQ(parser.pendingBytes(), kRecordHeaderSize);
}

struct BadAreaCase {
    const char* what;
    Bytes area;
    ParseFault fault;
    NameVerdict verdict;
};

TEST(RecordParserTest, MalformedRecordsStopTheWalk) {
    TestRecord odd = Record(L"odd", "x");
    // Dropping one byte of the UTF-16 name leaves its length odd.
    odd.name.pop_back();
    TestRecord empty = Record(L"", "x");
    Bytes dataPastEnd = RecordArea({Record(L"big.bin", "0123456789")});
    // Cuts the last 3 of the record's 10 data bytes.
    dataPastEnd.resize(dataPastEnd.size() - 3);
    Bytes namePastEnd = RecordArea({Record(L"long-name.bin", "")});
    // Keeps the header and only 5 of the 26 bytes that the 13-character name takes.
    namePastEnd.resize(kRecordHeaderSize + 5);
    const BadAreaCase cases[] = {
        {"odd name length", RecordArea({odd}), kParseBadName, kNameOddLength},
        {"zero name length", RecordArea({empty}), kParseBadName, kNameEmpty},
        {"escaping name", RecordArea({Record(L"..\\evil", "x")}), kParseBadName, kNameDotComponent},
        {"data past the end", dataPastEnd, kParseTruncated, kNameOk},
        {"name past the end", namePastEnd, kParseTruncated, kNameOk},
    };
    for (const BadAreaCase& c : cases) {
        RecordingSink sink;
        CRecordParser parser(&sink);
        int fed = parser.Feed(c.area.data(), c.area.size());
        // A fault may show up in Feed or, for a cut-off record, only in Finish. The && calls
        // Finish only when Feed succeeded.
        EXPECT_EQ(fed && parser.Finish(), 0) << c.what;
        EXPECT_EQ(parser.fault(), c.fault) << c.what;
        EXPECT_EQ(parser.nameVerdict(), c.verdict) << c.what;
        // No malformed record reaches EndRecord, so the sink never sees a record as complete.
        EXPECT_EQ(sink.ended, 0) << c.what;
        // After a fault, any further Feed returns 0, even for one byte.
        EXPECT_EQ(parser.Feed(c.area.data(), 1), 0) << c.what << ": a stopped walk stays stopped";
    }
}

// Takes record starts but refuses every byte of data.
class RefusingSink : public RecordingSink {
public:
    int RecordData(const unsigned char*, size_t) override { return 0; }
};

TEST(RecordParserTest, SinkThatCannotTakeDataStopsTheWalk) {
    Bytes area = RecordArea(kThreeRecords);
    RefusingSink sink;
    CRecordParser parser(&sink);
    EXPECT_EQ(parser.Feed(area.data(), area.size()), 0);
    EXPECT_EQ(parser.fault(), kParseSinkRefused);
    EXPECT_EQ(parser.Finish(), 0);
    // Only the first record began before its data was refused; the walk went no further.
    EXPECT_EQ(sink.records.size(), 1u);
}

}  // namespace
