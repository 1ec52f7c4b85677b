#include <gtest/gtest.h>

#include "engine/notify.h"
#include "notify_recorder.h"

TEST(NotifyTest, APostedTextStaysValidAfterTheSenderReusesItsBuffer) {
    NotifyRecorder recorder;
    wchar_t text[] = L"正在提取";
    PostStatusText(recorder.window(), text);
    text[0] = L'X';
    recorder.Drain();
    EXPECT_EQ((std::vector<std::wstring>{L"3:正在提取"}), recorder.Lines());
}

TEST(NotifyTest, CodeThreeWithAPointerThisProcessDidNotPostIsNeitherReadNorFreed) {
    // Any program that can post to the window can send code 3 with any value.
    wchar_t notPosted[] = L"forged";
    EXPECT_EQ(nullptr, PostedStatusText(reinterpret_cast<LPARAM>(notPosted)));
    ReleasePostedStatusText(reinterpret_cast<LPARAM>(notPosted));  // must not free stack memory
    EXPECT_STREQ(L"forged", notPosted);
    EXPECT_EQ(nullptr, PostedStatusText(0x1234));
    ReleasePostedStatusText(0x1234);

    NotifyRecorder recorder;
    PostMessageW(recorder.window(), WM_SETUP_NOTIFY, kNotifyStatusText, reinterpret_cast<LPARAM>(notPosted));
    recorder.Drain();
    EXPECT_EQ((std::vector<std::wstring>{L"3:(not a posted text)"}), recorder.Lines());
}

TEST(NotifyTest, AReleasedTextIsNotAPostedTextAnyMore) {
    NotifyRecorder recorder;
    LPARAM captured = 0;
    // Catch the message before the recorder releases it.
    PostStatusText(recorder.window(), L"once");
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, recorder.window(), WM_SETUP_NOTIFY, WM_SETUP_NOTIFY, PM_REMOVE));
    captured = message.lParam;
    ASSERT_NE(nullptr, PostedStatusText(captured));
    EXPECT_STREQ(L"once", PostedStatusText(captured));
    ReleasePostedStatusText(captured);
    EXPECT_EQ(nullptr, PostedStatusText(captured));
    ReleasePostedStatusText(captured);  // a second release of the same value does nothing
}
