// WritePackageRecords: the decoded records become files below the output folder, and nothing
// a record says can put a file anywhere else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/handles.h"
#include "engine/payload.h"
#include "tests/payload/package_builder.h"

namespace {

// A work folder holding the output folder "app\" and a bystander file beside it.
class RecordsTest : public testing::Test {
protected:
    // The bystander sits beside "app\", so a record that reaches out of the output folder could
    // overwrite it or appear next to it.
    void SetUp() override { ASSERT_TRUE(WriteBytes(temp_ / L"bystander.txt", Bytes{'b'})); }

    // "app\" is not created in advance; WritePackageRecords makes it itself.
    std::wstring output() const { return temp_ / L"app\\"; }

    // Passes the area straight to WritePackageRecords, skipping compression, and returns its 1 or
    // 0.
    int Write(const std::vector<TestRecord>& records) {
        Bytes area = RecordArea(records);
        return WritePackageRecords(output().c_str(), area.data(), area.size());
    }

    // Everything in the work folder apart from the output folder and the bystander.
    std::vector<std::wstring> Outside() const {
        std::vector<std::wstring> outside;
        for (const std::wstring& name : ListTree(temp_.path()))
            if (name != L"bystander.txt" && name.compare(0, 4, L"app\\") != 0) outside.push_back(name);
        return outside;
    }

    TempFolder temp_;
};

TEST_F(RecordsTest, WritesEmptyTopLevelAndDeepFiles) {
    ASSERT_EQ(Write({Record(L"update_all.exe", "top"), Record(L"zephyn\\plugins\\empty.dat", ""),
                     Record(L"zephyn\\locales\\zh-CN.pak", "deep"), Record(L"zephyn\\澄溪视联操作手册.doc", "doc"),
                     Record(L"zephyn\\.config", "dot")}),
              1);
    // Folders that no record names still appear, each with a trailing "\"; ".config" sorts before
    // "locales" because '.' comes before 'l'.
    std::vector<std::wstring> expected = {L"update_all.exe", L"zephyn\\", L"zephyn\\.config", L"zephyn\\locales\\",
                                          L"zephyn\\locales\\zh-CN.pak", L"zephyn\\plugins\\",
                                          L"zephyn\\plugins\\empty.dat", L"zephyn\\澄溪视联操作手册.doc"};
    EXPECT_EQ(ListTree(output()), expected);
    EXPECT_EQ(ReadBytes(output() + L"update_all.exe"), (Bytes{'t', 'o', 'p'}));
    EXPECT_EQ(ReadBytes(output() + L"zephyn\\locales\\zh-CN.pak"), (Bytes{'d', 'e', 'e', 'p'}));
    EXPECT_TRUE(ReadBytes(output() + L"zephyn\\plugins\\empty.dat").empty());
    EXPECT_TRUE(Outside().empty());
}

TEST_F(RecordsTest, CreatesAMissingOutputFolder) {
    // Three levels of the output path are missing at the start.
    std::wstring nested = temp_ / L"app\\one\\two\\";
    Bytes area = RecordArea({Record(L"x.txt", "x")});
    ASSERT_EQ(WritePackageRecords(nested.c_str(), area.data(), area.size()), 1);
    EXPECT_EQ(ReadBytes(nested + L"x.txt"), Bytes{'x'});
}

TEST_F(RecordsTest, NameMetTwiceKeepsOnlyTheLastContents) {
    // On Windows' case-insensitive file names "TWICE.txt" opens the same file, and reading back
    // exactly five bytes shows the longer first contents were cut away, not overwritten in place.
    ASSERT_EQ(Write({Record(L"twice.txt", "the longer first contents"), Record(L"TWICE.txt", "short")}), 1);
    EXPECT_EQ(ReadBytes(output() + L"twice.txt"), (Bytes{'s', 'h', 'o', 'r', 't'}));
}

TEST_F(RecordsTest, AbsentArgumentsWriteNothing) {
    Bytes area = RecordArea({Record(L"x.txt", "x")});
    // Each case gives 0: a null folder, an empty folder, a null area and a zero size.
    EXPECT_EQ(WritePackageRecords(nullptr, area.data(), area.size()), 0);
    EXPECT_EQ(WritePackageRecords(L"", area.data(), area.size()), 0);
    EXPECT_EQ(WritePackageRecords(output().c_str(), nullptr, area.size()), 0);
    EXPECT_EQ(WritePackageRecords(output().c_str(), area.data(), 0), 0);
    EXPECT_TRUE(Outside().empty());
}

// Each hostile name stops the walk: the record before it is written, the one after it is not,
// and nothing appears outside the output folder.
TEST_F(RecordsTest, HostileNamesAreRefusedWithNothingWrittenOutside) {
    std::wstring bystanderAbsolute = temp_ / L"bystander.txt";
    std::wstring escapeAbsolute = temp_ / L"escaped.txt";
    std::wstring escapeDriveRelative = escapeAbsolute.substr(0, 2) + L"escaped.txt";     // "C:escaped.txt"
    std::wstring escapeRooted = escapeAbsolute.substr(2);                                // "\users\...\escaped.txt"
    TestRecord odd = Record(L"odd.txt", "x");
    // One extra byte gives the name an odd byte count, so its last UTF-16 unit is incomplete.
    odd.name.push_back('!');
    const std::vector<TestRecord> hostile = {
        Record(L"..\\escaped.txt", "x"),
        Record(L"zephyn\\..\\..\\escaped.txt", "x"),
        Record(L"..\\bystander.txt", "overwritten"),
        Record(escapeRooted, "x"),
        Record(escapeAbsolute, "x"),
        Record(escapeDriveRelative, "x"),
        Record(L"../escaped.txt", "x"),
        Record(L"zephyn/../../escaped.txt", "x"),
        Record(L"first.txt:stream", "x"),
        Record(L"..", "x"),
        Record(L"NUL", "x"),
        Record(L"zephyn\\con.txt", "x"),
        Record(L"", "x"),
        odd,
    };
    // Each hostile record sits between two sound ones in a new folder, so the expected tree shows
    // the record before it was written and the walk stopped there.
    for (const TestRecord& record : hostile) {
        TempFolder fresh;
        std::wstring out = fresh / L"app\\";
        Bytes area = RecordArea({Record(L"first.txt", "1"), record, Record(L"after.txt", "2")});
        EXPECT_EQ(WritePackageRecords(out.c_str(), area.data(), area.size()), 0)
            << testing::PrintToString(std::wstring(record.name.begin(), record.name.end()));
        std::vector<std::wstring> tree = ListTree(fresh.path());
        EXPECT_EQ(tree, (std::vector<std::wstring>{L"app\\", L"app\\first.txt"}));
    }
    // The bystander still holds its one byte, and no escaped.txt exists in the work folder.
    EXPECT_EQ(ReadBytes(bystanderAbsolute), Bytes{'b'});
    EXPECT_EQ(GetFileAttributesW(escapeAbsolute.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(RecordsTest, JoinedPathOver259CharactersIsRefused) {
    ASSERT_LT(temp_.path().size(), 190u);
    // Padding with 'o' makes out exactly 201 characters, 200 plus the "\".
    std::wstring out = temp_.path() + std::wstring(200 - temp_.path().size(), L'o') + L"\\";
    // 2 + (259 - 201 - 2) = 58 characters, so out + fits is exactly 259.
    std::wstring fits = L"d\\" + std::wstring(259 - out.size() - 2, L'f');
    Bytes area = RecordArea({Record(fits, "x")});
    ASSERT_EQ(WritePackageRecords(out.c_str(), area.data(), area.size()), 1);
    EXPECT_EQ(ReadBytes(out + fits), Bytes{'x'});

    // One more character makes 260, which is refused after first.txt has already been written.
    std::wstring tooLong = fits + L"f";
    area = RecordArea({Record(L"first.txt", "1"), Record(tooLong, "x")});
    EXPECT_EQ(WritePackageRecords(out.c_str(), area.data(), area.size()), 0);
    // The file from the accepted write stays, and first.txt shows the walk wrote the records
    // before the refused one.
    EXPECT_EQ(ListTree(out), (std::vector<std::wstring>{L"d\\", L"d\\" + fits.substr(2), L"first.txt"}));
}

// A record whose file cannot be made fails the walk instead of being skipped.
TEST_F(RecordsTest, FileThatCannotBeWrittenFailsTheWalk) {
    // Creates the folder "zephyn\" holding the file x.txt, which the next three writes run into.
    ASSERT_EQ(Write({Record(L"zephyn\\x.txt", "x")}), 1);
    EXPECT_EQ(Write({Record(L"zephyn", "a folder is in the way")}), 0);
    EXPECT_EQ(Write({Record(L"zephyn\\x.txt\\y.txt", "a file is in the way")}), 0);
    // Share mode 0 keeps other opens of x.txt from succeeding while locked is held.
    FileHandle locked(CreateFileW((output() + L"zephyn\\x.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                  nullptr));
    ASSERT_TRUE(locked);
    EXPECT_EQ(Write({Record(L"zephyn\\x.txt", "a file another program holds")}), 0);
}

}  // namespace
