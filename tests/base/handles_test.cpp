#include <gtest/gtest.h>

#include "base/handles.h"

TEST(HandlesTest, KernelHandleClosesOnReset) {
    KernelHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    HANDLE raw = event.get();
    event.reset();
    EXPECT_FALSE(event);
    DWORD flags;
    EXPECT_FALSE(GetHandleInformation(raw, &flags)) << "the handle must be closed";
}

TEST(HandlesTest, DetachGivesUpOwnership) {
    KernelHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE raw = event.detach();
    EXPECT_FALSE(event);
    DWORD flags;
    EXPECT_TRUE(GetHandleInformation(raw, &flags));
    CloseHandle(raw);
}

TEST(HandlesTest, FileHandleTreatsInvalidValueAsEmpty) {
    FileHandle file(CreateFileW(L"Z:\\no\\such\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(file);
    EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);
}
