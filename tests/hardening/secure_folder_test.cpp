// The work folder's access list, read back from the file system: only SYSTEM, the
// Administrators group and (for an unelevated installer) the installing user may write, and
// nothing is inherited from the temporary folder around it.
#include <windows.h>
#include <aclapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/handles.h"
#include "engine/filesystem/folders.h"
#include "engine/filesystem/secure_folder.h"
#include "engine/setup_thread.h"
#include "tests/support/test_paths.h"

namespace {

std::vector<BYTE> Sid(WELL_KNOWN_SID_TYPE type) {
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    EXPECT_TRUE(CreateWellKnownSid(type, nullptr, sid.data(), &size));
    return sid;
}

std::vector<BYTE> CurrentUserSid() {
    KernelHandle token;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.receive()));
    BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    EXPECT_TRUE(GetTokenInformation(token.get(), TokenUser, buffer, sizeof(buffer), &size));
    PSID sid = reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid;
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(bytes, bytes + GetLengthSid(sid));
}

struct Entry {
    BYTE type;
    BYTE flags;
    ACCESS_MASK mask;
    std::vector<BYTE> sid;
};

std::vector<Entry> Entries(PACL acl) {
    std::vector<Entry> entries;
    if (!acl) return entries;
    for (DWORD i = 0; i < acl->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!GetAce(acl, i, reinterpret_cast<void**>(&header))) continue;
        Entry entry = {header->AceType, header->AceFlags, 0, {}};
        if (header->AceType == ACCESS_ALLOWED_ACE_TYPE || header->AceType == ACCESS_DENIED_ACE_TYPE) {
            ACCESS_ALLOWED_ACE* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
            PSID sid = &ace->SidStart;
            const BYTE* bytes = static_cast<const BYTE*>(sid);
            entry.mask = ace->Mask;
            entry.sid.assign(bytes, bytes + GetLengthSid(sid));
        }
        entries.push_back(entry);
    }
    return entries;
}

bool SameSid(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    return !a.empty() && !b.empty() && EqualSid(const_cast<BYTE*>(a.data()), const_cast<BYTE*>(b.data()));
}

bool Contains(const std::vector<std::vector<BYTE>>& sids, const std::vector<BYTE>& sid) {
    for (const auto& s : sids)
        if (SameSid(s, sid)) return true;
    return false;
}

// Every entry allows (never denies to leave gaps), and names one of the expected writers;
// every expected writer has full control.
void ExpectOnlyWriters(PACL acl, const std::vector<std::vector<BYTE>>& writers, BYTE requiredFlags) {
    std::vector<Entry> entries = Entries(acl);
    ASSERT_FALSE(entries.empty());
    for (const Entry& entry : entries) {
        EXPECT_EQ(entry.type, ACCESS_ALLOWED_ACE_TYPE);
        EXPECT_TRUE(Contains(writers, entry.sid)) << "an entry for someone else";
        EXPECT_EQ(entry.flags & requiredFlags, requiredFlags);
    }
    for (const auto& writer : writers) {
        bool found = false;
        for (const Entry& entry : entries)
            if (SameSid(entry.sid, writer) && (entry.mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS) found = true;
        EXPECT_TRUE(found) << "a writer without full control";
    }
}

// What survives a read-back on Wine as on Windows: every allowed entry holding any of rights
// belongs to SYSTEM, the Administrators group or the installing user.
void ExpectNoOneElseHolds(PACL acl, ACCESS_MASK rights) {
    std::vector<std::vector<BYTE>> allowed = {Sid(WinLocalSystemSid), Sid(WinBuiltinAdministratorsSid), CurrentUserSid()};
    for (const Entry& entry : Entries(acl)) {
        if (entry.type != ACCESS_ALLOWED_ACE_TYPE || !(entry.mask & rights)) continue;
        EXPECT_TRUE(Contains(allowed, entry.sid)) << "an entry for someone else, mask " << std::hex << entry.mask;
    }
}

struct Descriptor {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL dacl = nullptr;
    ~Descriptor() { LocalFree(descriptor); }
    DWORD Read(const std::wstring& path) {
        return GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                     nullptr, &dacl, nullptr, &descriptor);
    }
};

class SecureFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = ScratchFolder(L"secure_folder_test");
        ASSERT_FALSE(root_.empty());
        folder_ = root_ + L"\\work";
    }
    void TearDown() override { DeleteFolderWithContents(root_.c_str()); }

    std::wstring root_;
    std::wstring folder_;
};

TEST(WorkFolderWritersTest, TheUserIsAddedOnlyWhenNotAdministrator) {
    struct Case {
        bool administrator;
        bool user;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        FolderWriters writers = WorkFolderWriters(c.administrator);
        EXPECT_TRUE(writers.system);
        EXPECT_TRUE(writers.administrators);
        EXPECT_EQ(writers.currentUser, c.user) << "administrator: " << c.administrator;
    }
}

TEST(BuildWritersAclTest, ListsExactlyTheWritersWithInheritedFullControl) {
    std::vector<BYTE> user = CurrentUserSid();
    std::vector<BYTE> system = Sid(WinLocalSystemSid), admins = Sid(WinBuiltinAdministratorsSid);
    struct Case {
        FolderWriters writers;
        std::vector<std::vector<BYTE>> expected;
    } cases[] = {
        {{true, true, false}, {system, admins}},
        {{true, true, true}, {system, admins, user}},
    };
    for (const Case& c : cases) {
        PACL acl = nullptr;
        ASSERT_TRUE(BuildWritersAcl(c.writers, user.data(), &acl));
        EXPECT_EQ(acl->AceCount, c.expected.size());
        ExpectOnlyWriters(acl, c.expected, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
        LocalFree(acl);
    }
}

TEST(BuildWritersAclTest, RefusesAUserEntryWithoutAUser) {
    PACL acl = reinterpret_cast<PACL>(1);
    EXPECT_FALSE(BuildWritersAcl({true, true, true}, nullptr, &acl));
    EXPECT_EQ(acl, nullptr);
}

TEST(FolderSecurityTest, DescriptorIsProtectedListsTheWritersAndNamesTheOwner) {
    std::vector<BYTE> user = CurrentUserSid();
    std::vector<BYTE> system = Sid(WinLocalSystemSid), admins = Sid(WinBuiltinAdministratorsSid);
    struct Case {
        bool administrator;
        std::vector<std::vector<BYTE>> writers;
    } cases[] = {{true, {system, admins}}, {false, {system, admins, user}}};
    for (const Case& c : cases) {
        CFolderSecurity security;
        ASSERT_TRUE(security.Build(WorkFolderWriters(c.administrator), user.data(), c.administrator));
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        ASSERT_TRUE(GetSecurityDescriptorControl(security.descriptor(), &control, &revision));
        EXPECT_TRUE(control & SE_DACL_PROTECTED) << "the temporary folder's entries must not flow in";
        BOOL present = FALSE, defaulted = FALSE;
        PACL dacl = nullptr;
        ASSERT_TRUE(GetSecurityDescriptorDacl(security.descriptor(), &present, &dacl, &defaulted));
        ASSERT_TRUE(present);
        ASSERT_NE(dacl, nullptr) << "a null list would let everyone in";
        EXPECT_EQ(dacl->AceCount, c.writers.size());
        ExpectOnlyWriters(dacl, c.writers, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
        PSID owner = nullptr;
        ASSERT_TRUE(GetSecurityDescriptorOwner(security.descriptor(), &owner, &defaulted));
        if (c.administrator) {
            ASSERT_NE(owner, nullptr);
            EXPECT_TRUE(EqualSid(owner, admins.data())) << "the user's unelevated processes must not own it";
        } else {
            EXPECT_EQ(owner, nullptr) << "an unelevated installer keeps its own default owner";
        }
    }
}

// Read back from the file system. Wine keeps no access lists of its own (it maps them onto
// Unix mode bits), so what is checked here is what survives on both: no one but SYSTEM, the
// Administrators group and the installing user holds any right to the folder, and no one else
// may write below it.
TEST_F(SecureFolderTest, ReadBackTheFolderGivesNoOneElseAnyRight) {
    ASSERT_TRUE(CreateSecureFolder(folder_.c_str()));
    Descriptor read;
    ASSERT_EQ(read.Read(folder_), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_NE(read.dacl, nullptr) << "a null list would let everyone in";
    ExpectNoOneElseHolds(read.dacl, ~ACCESS_MASK(0));
}

TEST_F(SecureFolderTest, ReadBackWhatIsCreatedInsideGivesNoOneElseWriteAccess) {
    ASSERT_TRUE(CreateSecureFolder(folder_.c_str()));
    std::wstring sub = folder_ + L"\\app";
    ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
    std::wstring file = sub + L"\\Uninstall.exe";
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    const ACCESS_MASK kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                                     FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
    for (const std::wstring& path : {sub, file}) {
        Descriptor read;
        ASSERT_EQ(read.Read(path), static_cast<DWORD>(ERROR_SUCCESS));
        ASSERT_NE(read.dacl, nullptr);
        ExpectNoOneElseHolds(read.dacl, kWriteRights);
    }
}

TEST(WorkFolderTest, TheWorkersFolderReadsBackWithTheWritersOnly) {
    wchar_t work[MAX_PATH];
    ASSERT_EQ(1, MakeWorkFolder(work));
    Descriptor read;
    ASSERT_EQ(read.Read(work), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_NE(read.dacl, nullptr);
    ExpectNoOneElseHolds(read.dacl, ~ACCESS_MASK(0));
    RemoveDirectoryW(work);
}

TEST_F(SecureFolderTest, AnExistingFolderIsNeverAdopted) {
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    Descriptor before;
    ASSERT_EQ(before.Read(folder_), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(CreateSecureFolder(folder_.c_str()));
    EXPECT_FALSE(CreateSecureFolder(L""));
    EXPECT_FALSE(CreateSecureFolder(nullptr));
}

}  // namespace
