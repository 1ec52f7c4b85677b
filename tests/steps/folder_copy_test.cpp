// Copying, deleting and opening folders on the real file system.
#include <aclapi.h>
#include <gtest/gtest.h>

#include "base/handles.h"
#include "engine/deploy.h"
#include "engine/filesystem/folder_access.h"
#include "engine/filesystem/folders.h"
#include "engine/filesystem/hard_links.h"
#include "steps_support.h"

namespace {

struct CopyCall {
    int kind;
    std::wstring source;
    std::wstring target;
    std::wstring name;
};

struct CallLog {
    std::vector<CopyCall> calls;
    std::wstring skip;  // a name the callback refuses
};

int LogCall(int kind, const wchar_t* source, const wchar_t* target, const wchar_t* name, void* data) {
    CallLog* log = static_cast<CallLog*>(data);
    log->calls.push_back({kind, source, target, name});
    return log->skip != name;
}

class FolderCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = FreshFolder(std::wstring(name.begin(), name.end()));
        source_ = root_ + L"\\source";
        target_ = root_ + L"\\target";
        CreateFolderChain((source_ + L"\\bin\\plugins\\").c_str());
        WriteBytes(source_ + L"\\zephyn.exe", "new program");
        WriteBytes(source_ + L"\\.config", "hidden");
        WriteBytes(source_ + L"\\bin\\core.dll", "new core");
        WriteBytes(source_ + L"\\bin\\plugins\\a.dll", "plugin");
        CreateFolderChain((source_ + L"\\.git\\").c_str());
        WriteBytes(source_ + L"\\.git\\HEAD", "ref");
    }
    // An empty folder beside source and target, for links to lead to.
    std::wstring Elsewhere() {
        std::wstring elsewhere = root_ + L"\\elsewhere";
        CreateFolderChain((elsewhere + L"\\").c_str());
        return elsewhere;
    }
    int Copy(CallLog* log = nullptr) {
        return CopyFolderTree((source_ + L"\\").c_str(), (target_ + L"\\").c_str(), log ? &LogCall : nullptr, log);
    }
    std::wstring root_, source_, target_;
};

}  // namespace

TEST_F(FolderCopyTest, CopiesTheTreeAndLeavesDotNamesAlone) {
    CallLog log;
    ASSERT_EQ(1, Copy(&log));
    EXPECT_EQ((std::vector<std::wstring>{L"bin", L"zephyn.exe"}), ListFolder(target_));
    EXPECT_EQ("new core", ReadBytes(target_ + L"\\bin\\core.dll"));
    EXPECT_EQ("plugin", ReadBytes(target_ + L"\\bin\\plugins\\a.dll"));

    ASSERT_EQ(5u, log.calls.size());  // bin, plugins, a.dll, core.dll, zephyn.exe
    for (const CopyCall& call : log.calls) {
        EXPECT_NE(L'.', call.name[0]);
        EXPECT_EQ(L'\\', call.source.back());
        EXPECT_EQ(L'\\', call.target.back());
        bool isFolder = call.name == L"bin" || call.name == L"plugins";
        EXPECT_EQ(isFolder ? 0 : 1, call.kind) << call.name;
        if (call.name == L"a.dll") {
            EXPECT_EQ(source_ + L"\\bin\\plugins\\", call.source);
            EXPECT_EQ(target_ + L"\\bin\\plugins\\", call.target);
        }
    }
}

TEST_F(FolderCopyTest, ReplacesFilesOfTheSameNameAndKeepsOthers) {
    CreateFolderChain((target_ + L"\\bin\\").c_str());
    WriteBytes(target_ + L"\\zephyn.exe", "old program, longer than the new one");
    WriteBytes(target_ + L"\\bin\\core.dll", "old core");
    SetFileAttributesW((target_ + L"\\bin\\core.dll").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteBytes(target_ + L"\\user.dat", "kept");
    WriteBytes(target_ + L"\\.config", "the target's own");

    ASSERT_EQ(1, Copy());
    EXPECT_EQ("new program", ReadBytes(target_ + L"\\zephyn.exe"));
    EXPECT_EQ("new core", ReadBytes(target_ + L"\\bin\\core.dll"));
    EXPECT_EQ("kept", ReadBytes(target_ + L"\\user.dat"));
    EXPECT_EQ("the target's own", ReadBytes(target_ + L"\\.config"));
}

TEST_F(FolderCopyTest, CallbackThatRefusesSkipsTheItem) {
    CallLog log;
    log.skip = L"bin";
    ASSERT_EQ(1, Copy(&log));
    EXPECT_EQ((std::vector<std::wstring>{L"zephyn.exe"}), ListFolder(target_));
}

TEST_F(FolderCopyTest, CopyFolderNeedsASourceThatExists) {
    EXPECT_EQ(0, CopyFolder(nullptr, target_.c_str(), nullptr));
    EXPECT_EQ(0, CopyFolder(source_.c_str(), L"", nullptr));
    EXPECT_EQ(0, CopyFolder((root_ + L"\\missing").c_str(), target_.c_str(), nullptr));
    EXPECT_FALSE(Exists(target_));
    EXPECT_EQ(1, CopyFolder(source_.c_str(), target_.c_str(), nullptr));
    EXPECT_EQ("new program", ReadBytes(target_ + L"\\zephyn.exe"));
}

// Faults while copying end the copy with 0, so the step can say so instead of reporting an
// incomplete installation as done.
TEST_F(FolderCopyTest, LockedTargetFileFailsTheCopy) {
    CreateFolderChain((target_ + L"\\").c_str());
    WriteBytes(target_ + L"\\zephyn.exe", "running");
    FileHandle lock(CreateFileW((target_ + L"\\zephyn.exe").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock.valid());
    EXPECT_EQ(0, Copy());
    lock.reset();
    EXPECT_EQ("running", ReadBytes(target_ + L"\\zephyn.exe"));
}

TEST_F(FolderCopyTest, SomethingInTheWayFailsTheCopy) {
    // A folder where a file goes.
    CreateFolderChain((target_ + L"\\zephyn.exe\\").c_str());
    EXPECT_EQ(0, Copy());
    DeleteFolderWithContents(target_.c_str());
    // A file where a folder goes.
    CreateFolderChain((target_ + L"\\").c_str());
    WriteBytes(target_ + L"\\bin", "a file");
    EXPECT_EQ(0, Copy());
}

TEST_F(FolderCopyTest, PathsLongerThanTheLimitFailWithoutOverflow) {
    // The target folder leaves room for "zephyn.exe" but not for "bin\plugins\a.dll".
    std::wstring deep = root_ + L"\\" + std::wstring(259 - root_.size() - 1 - 12, L'd');
    ASSERT_LE(deep.size() + 12, 259u);
    ASSERT_TRUE(CreateFolderChain((deep + L"\\").c_str()));
    EXPECT_EQ(0, CopyFolderTree((source_ + L"\\").c_str(), (deep + L"\\").c_str(), nullptr, nullptr));
    EXPECT_EQ(0, CopyFolder(source_.c_str(), (deep + std::wstring(300, L'x')).c_str(), nullptr));
}

TEST_F(FolderCopyTest, NeverWritesThroughALink) {
    std::wstring elsewhere = Elsewhere();
    // The target itself is a link.
    ASSERT_TRUE(PlantFolderLink(target_, elsewhere));
    EXPECT_EQ(1, IsReparsePoint(target_.c_str()));
    EXPECT_EQ(1, IsReparsePoint((target_ + L"\\").c_str()));
    EXPECT_EQ(0, Copy());
    EXPECT_TRUE(ListFolder(elsewhere).empty());
    // A folder below the target is a link.
    std::wstring target2 = root_ + L"\\target2";
    CreateFolderChain((target2 + L"\\").c_str());
    ASSERT_TRUE(PlantFolderLink(target2 + L"\\bin", elsewhere));
    EXPECT_EQ(0, CopyFolderTree((source_ + L"\\").c_str(), (target2 + L"\\").c_str(), nullptr, nullptr));
    EXPECT_TRUE(ListFolder(elsewhere).empty());
    EXPECT_EQ(0, IsReparsePoint(source_.c_str()));
    EXPECT_EQ(0, IsReparsePoint((root_ + L"\\missing").c_str()));
}

TEST_F(FolderCopyTest, DeleteFolderTreeLeavesDotNames) {
    ASSERT_EQ(1, Copy());
    WriteBytes(target_ + L"\\bin\\.keep", "dot");
    DeleteFolderTree((target_ + L"\\").c_str());
    EXPECT_EQ((std::vector<std::wstring>{L"bin"}), ListFolder(target_));
    EXPECT_EQ((std::vector<std::wstring>{L".keep"}), ListFolder(target_ + L"\\bin"));
}

TEST_F(FolderCopyTest, DeleteFolderTreeRemovesALinkWithoutEmptyingWhereItLeads) {
    std::wstring elsewhere = Elsewhere();
    WriteBytes(elsewhere + L"\\keep.txt", "not ours");
    CreateFolderChain((target_ + L"\\").c_str());
    ASSERT_TRUE(PlantFolderLink(target_ + L"\\bin", elsewhere));
    DeleteFolderTree((target_ + L"\\").c_str());
    // Whether the link itself could go depends on its kind (Wine cannot remove a host link
    // through the file API); what it leads to must be untouched either way.
    EXPECT_EQ("not ours", ReadBytes(elsewhere + L"\\keep.txt"));
}

// A user who owns the parent of a folder the installer deletes (the work folder in the user's
// temporary folder, say) can swap the folder for a link: each delete then takes the link
// only and leaves what it leads to as it was.
TEST_F(FolderCopyTest, AFolderThatIsItselfALinkLosesOnlyTheLink) {
    std::wstring elsewhere = Elsewhere();
    CreateFolderChain((elsewhere + L"\\sub\\").c_str());
    WriteBytes(elsewhere + L"\\keep.txt", "not ours");
    WriteBytes(elsewhere + L"\\sub\\deep.txt", "not ours either");
    struct Delete {
        const char* name;
        void (*run)(const std::wstring& folder);
    };
    const Delete deletes[] = {
        {"DeleteFolderTree", [](const std::wstring& f) { DeleteFolderTree((f + L"\\").c_str()); }},
        {"DeleteFolderWithContents", [](const std::wstring& f) { DeleteFolderWithContents(f.c_str()); }},
        {"PrepareFolder mode 1", [](const std::wstring& f) { PrepareFolder(f.c_str(), 1); }},
    };
    for (const Delete& del : deletes) {
        std::wstring link = root_ + L"\\work";
        ASSERT_TRUE(PlantFolderLink(link, elsewhere)) << del.name;
        del.run(link);
        EXPECT_EQ("not ours", ReadBytes(elsewhere + L"\\keep.txt")) << del.name;
        EXPECT_EQ("not ours either", ReadBytes(elsewhere + L"\\sub\\deep.txt")) << del.name;
        // Wine shows a host symbolic link as a reparse point but cannot remove one through the
        // file API; a junction on Windows goes.
        if (IsReparsePoint(link.c_str()))
            EXPECT_TRUE(GetProcAddress(GetModuleHandleW(L"ntdll"), "wine_get_version")) << del.name << ": the link stays";
        RemoveLink(link);
        RemoveDirectoryW(link.c_str());
    }
}

// A file below a folder any user may write can be given a second name elsewhere; copying over
// it must make a new file rather than write through to the other name.
TEST_F(FolderCopyTest, CopyingOverAFileWithAnotherNameLeavesTheOtherNameAlone) {
    ASSERT_EQ(1, Copy());
    std::wstring outside = root_ + L"\\outside.dll";
    WriteBytes(outside, "someone else's");
    std::wstring target = target_ + L"\\bin\\core.dll";
    ASSERT_TRUE(DeleteFileW(target.c_str()));
    ASSERT_TRUE(CreateHardLinkW(target.c_str(), outside.c_str(), nullptr));
    ASSERT_EQ(2u, CountFileNames(target.c_str()));
    ASSERT_EQ(1, Copy());
    EXPECT_EQ("new core", ReadBytes(target));
    EXPECT_EQ("someone else's", ReadBytes(outside));
    EXPECT_EQ(1u, CountFileNames(outside.c_str()));
}

// Attributes belong to the file, not to a name: a read-only target that is a second name of
// another file fails the copy instead of having the other file's read-only mark cleared.
TEST_F(FolderCopyTest, AReadOnlySecondNameFailsTheCopyAndLeavesTheOtherFileAsItWas) {
    ASSERT_EQ(1, Copy());
    std::wstring outside = root_ + L"\\outside-readonly.dll";
    WriteBytes(outside, "someone else's, read-only");
    ASSERT_TRUE(SetFileAttributesW(outside.c_str(), FILE_ATTRIBUTE_READONLY));
    std::wstring target = target_ + L"\\bin\\core.dll";
    ASSERT_TRUE(DeleteFileW(target.c_str()));
    ASSERT_TRUE(CreateHardLinkW(target.c_str(), outside.c_str(), nullptr));
    EXPECT_EQ(0, Copy());
    EXPECT_EQ("someone else's, read-only", ReadBytes(outside));
    EXPECT_TRUE(GetFileAttributesW(outside.c_str()) & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(outside.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FolderCopyTest, PrepareFolderModes) {
    ASSERT_EQ(1, Copy());
    EXPECT_EQ(0, PrepareFolder(target_.c_str(), 0));
    EXPECT_EQ("new program", ReadBytes(target_ + L"\\zephyn.exe"));
    EXPECT_EQ(1, PrepareFolder(target_.c_str(), 1));
    EXPECT_TRUE(Exists(target_));
    EXPECT_TRUE(ListFolder(target_).empty());
}

namespace {

// The allowing entries of an access list that name the local users group.
std::vector<ACCESS_ALLOWED_ACE> UsersEntries(PACL acl) {
    std::vector<ACCESS_ALLOWED_ACE> entries;
    BYTE users[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof users;
    CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &size);
    for (DWORD i = 0; acl && i < acl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        if (!GetAce(acl, i, reinterpret_cast<void**>(&ace)) || ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        if (EqualSid(&ace->SidStart, users)) entries.push_back(*ace);
    }
    return entries;
}

}  // namespace

// Wine 8 does not keep access lists of files, so the list is checked as it is handed to the
// platform; on Windows the folder's own list reads back the same.
TEST_F(FolderCopyTest, UsersGetOneInheritedFullControlEntry) {
    PACL current = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
              GetNamedSecurityInfoW(source_.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    &current, nullptr, &descriptor));
    LocalMemory descriptorMemory(descriptor);
    PACL merged = nullptr;
    ASSERT_EQ(1, MergeUsersFullAccess(current, &merged));
    LocalMemory mergedMemory(merged);
    PACL again = nullptr;
    ASSERT_EQ(1, MergeUsersFullAccess(merged, &again));  // replaces, does not pile up
    LocalMemory againMemory(again);

    for (PACL acl : {merged, again}) {
        std::vector<ACCESS_ALLOWED_ACE> entries = UsersEntries(acl);
        ASSERT_EQ(1u, entries.size());
        EXPECT_EQ(static_cast<DWORD>(GENERIC_ALL), entries[0].Mask);
        EXPECT_EQ(OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
                  entries[0].Header.AceFlags & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERIT_ONLY_ACE));
    }
    // The entries that were there stay.
    EXPECT_EQ(current->AceCount + 1u, again->AceCount);

    EXPECT_EQ(1, GrantUsersFullAccess(source_.c_str()));
    EXPECT_EQ(0, GrantUsersFullAccess((root_ + L"\\missing").c_str()));
    EXPECT_EQ(0, GrantUsersFullAccess(L""));
}

TEST_F(FolderCopyTest, GrantUsersFullAccessRefusesALink) {
    std::wstring elsewhere = Elsewhere();
    ASSERT_TRUE(PlantFolderLink(target_, elsewhere));
    EXPECT_EQ(0, GrantUsersFullAccess(target_.c_str()));
    EXPECT_EQ(0, GrantUsersFullAccess((target_ + L"\\").c_str()));
}

namespace {

// From inside the copy's own callback (which on the real step waits for the window), a user's
// program tries what a review did: rename a folder the copy works in to put its own in place,
// and give a target file a second name that leads to another program's file.
struct SwapAttempts {
    std::wstring targetBin, sourceBin, outside;
    std::vector<DWORD> renameErrors;
    bool linked = false;
};

int SwapFromTheCallback(int kind, const wchar_t*, const wchar_t*, const wchar_t* name, void* data) {
    SwapAttempts* swap = static_cast<SwapAttempts*>(data);
    if (kind != 1 || std::wstring(name) != L"core.dll") return 1;
    for (const std::wstring& folder : {swap->targetBin, swap->sourceBin}) {
        std::wstring aside = folder + L".swapped";
        if (MoveFileExW(folder.c_str(), aside.c_str(), 0)) {
            swap->renameErrors.push_back(ERROR_SUCCESS);
            MoveFileExW(aside.c_str(), folder.c_str(), 0);
        } else {
            swap->renameErrors.push_back(GetLastError());
        }
    }
    std::wstring target = swap->targetBin + L"\\core.dll";
    DeleteFileW(target.c_str());
    swap->linked = CreateHardLinkW(target.c_str(), swap->outside.c_str(), nullptr) != FALSE;
    return 1;
}

}  // namespace

TEST_F(FolderCopyTest, FoldersAreHeldAndFilesCreatedNewWhileTheCallbackWaits) {
    ASSERT_EQ(1, Copy());
    SwapAttempts swap;
    swap.targetBin = target_ + L"\\bin";
    swap.sourceBin = source_ + L"\\bin";
    swap.outside = root_ + L"\\outside.dll";
    WriteBytes(swap.outside, "another program's");
    ASSERT_EQ(1, CopyFolderTree((source_ + L"\\").c_str(), (target_ + L"\\").c_str(), &SwapFromTheCallback, &swap));
    EXPECT_EQ((std::vector<DWORD>{ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION}), swap.renameErrors);
    ASSERT_TRUE(swap.linked);
    EXPECT_EQ("new core", ReadBytes(target_ + L"\\bin\\core.dll"));
    EXPECT_EQ("another program's", ReadBytes(swap.outside));
    EXPECT_EQ(1u, CountFileNames(swap.outside.c_str()));
}

