#include <gtest/gtest.h>

#include "base/text.h"

TEST(TextTest, CopyCutsToCapacityAndTerminates) {
    wchar_t buffer[5];
    EXPECT_EQ(CopyText(buffer, L"abcdefgh"), 4u);
    EXPECT_STREQ(buffer, L"abcd");
    EXPECT_EQ(CopyText(buffer, nullptr), 0u);
    EXPECT_STREQ(buffer, L"");
}

TEST(TextTest, AppendReportsCutting) {
    wchar_t buffer[6] = L"ab";
    EXPECT_EQ(AppendText(buffer, L"cd"), 1);
    EXPECT_STREQ(buffer, L"abcd");
    EXPECT_EQ(AppendText(buffer, L"ef"), 0);
    EXPECT_STREQ(buffer, L"abcde");
}

TEST(TextTest, FormatUsesWideStringsAndReportsCutting) {
    wchar_t buffer[16];
    EXPECT_EQ(FormatText(buffer, 16, L"%ls\\%ls", L"C:\\x", L"澄溪"), 1);
    EXPECT_STREQ(buffer, L"C:\\x\\澄溪");
    EXPECT_EQ(FormatText(buffer, 4, L"%d", 123456), 0);
    EXPECT_STREQ(buffer, L"123");
    EXPECT_EQ(FormatText(buffer, 4, L"%d", 1234), 0) << "a result exactly filling the buffer leaves no room for the terminator";
    EXPECT_STREQ(buffer, L"123");
}
