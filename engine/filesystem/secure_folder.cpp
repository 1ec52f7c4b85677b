#include "engine/filesystem/secure_folder.h"

#include <objbase.h>

#include <utility>

#include "base/debug_trace.h"
#include "base/handles.h"
#include "base/text.h"
#include "engine/filesystem/held_names.h"
#include "engine/filesystem/nt_files.h"

namespace {

const DWORD kInheritToAll = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

struct WellKnownSid {
    BYTE bytes[SECURITY_MAX_SID_SIZE];
    PSID get() { return bytes; }
    bool make(WELL_KNOWN_SID_TYPE type) {
        DWORD size = sizeof(bytes);
        return CreateWellKnownSid(type, nullptr, bytes, &size) != FALSE;
    }
};

// The current process's user SID, in a caller-owned buffer.
struct TokenUserSid {
    BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    PSID get() { return reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid; }
    bool load() {
        KernelHandle token;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.receive())) return false;
        DWORD size = 0;
        return GetTokenInformation(token.get(), TokenUser, buffer, sizeof(buffer), &size) != FALSE;
    }
};

}  // namespace

FolderWriters WorkFolderWriters(bool tokenIsAdministrator) {
    FolderWriters writers;
    writers.system = true;
    writers.administrators = true;
    writers.currentUser = !tokenIsAdministrator;
    return writers;
}

bool TokenIsAdministrator() {
    WellKnownSid admins;
    if (!admins.make(WinBuiltinAdministratorsSid)) return false;
    BOOL member = FALSE;
    return CheckTokenMembership(nullptr, admins.get(), &member) && member;
}

int BuildWritersAcl(const FolderWriters& writers, PSID user, PACL* acl) {
    if (!acl) return 0;
    *acl = nullptr;
    WellKnownSid system, admins;
    PSID sids[3];
    int count = 0;
    if (writers.system) {
        if (!system.make(WinLocalSystemSid)) return 0;
        sids[count++] = system.get();
    }
    if (writers.administrators) {
        if (!admins.make(WinBuiltinAdministratorsSid)) return 0;
        sids[count++] = admins.get();
    }
    if (writers.currentUser) {
        if (!user || !IsValidSid(user)) return 0;
        sids[count++] = user;
    }
    DWORD size = sizeof(ACL);
    for (int i = 0; i < count; ++i)
        size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(sids[i]);
    LocalMemory memory(LocalAlloc(LPTR, size));
    if (!memory) return 0;
    PACL list = static_cast<PACL>(memory.get());
    if (!InitializeAcl(list, size, ACL_REVISION)) return 0;
    for (int i = 0; i < count; ++i) {
        if (!AddAccessAllowedAceEx(list, ACL_REVISION, kInheritToAll, FILE_ALL_ACCESS, sids[i])) return 0;
    }
    *acl = static_cast<PACL>(memory.detach());
    return 1;
}

CFolderSecurity::~CFolderSecurity() { LocalFree(acl_); }

int CFolderSecurity::Build(const FolderWriters& writers, PSID user, bool ownerAdministrators) {
    LocalFree(acl_);
    acl_ = nullptr;
    if (!BuildWritersAcl(writers, user, &acl_)) return 0;
    if (!InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION)) return 0;
    if (!SetSecurityDescriptorDacl(&descriptor_, TRUE, acl_, FALSE)) return 0;
    if (!SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) return 0;
    if (!ownerAdministrators) return 1;
    DWORD size = sizeof(owner_);
    if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, owner_, &size)) return 0;
    return SetSecurityDescriptorOwner(&descriptor_, owner_, FALSE) ? 1 : 0;
}

void CFolderSecurity::DropOwner() { SetSecurityDescriptorOwner(&descriptor_, nullptr, FALSE); }

int CreateSecureFolderHeld(const wchar_t* path, CHeldFolder* held) {
    if (!path || !*path || !held) return 0;
    bool administrator = TokenIsAdministrator();
    FolderWriters writers = WorkFolderWriters(administrator);
    TokenUserSid user;
    if (writers.currentUser && !user.load()) return 0;
    CFolderSecurity security;
    if (!security.Build(writers, writers.currentUser ? user.get() : nullptr, administrator)) return 0;

    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), security.descriptor(), FALSE};
    // The creation fails on anything already there, so a folder we return is ours.
    FileHandle handle;
    if (CreateFolderHeld(path, &attributes, &handle)) return held->Adopt(path, std::move(handle));
    if (administrator && GetLastError() == ERROR_INVALID_OWNER) {
        // The list itself is what keeps unelevated writers out; the owner only hardens it.
        security.DropOwner();
        if (CreateFolderHeld(path, &attributes, &handle)) return held->Adopt(path, std::move(handle));
    }
    TraceFailedCall(L"NtCreateFile (a new folder)", path, GetLastError());
    return 0;
}

int CreateSecureFolder(const wchar_t* path) {
    CHeldFolder held;
    return CreateSecureFolderHeld(path, &held);
}

int CreatePrivateTempFolder(CHeldFolder* held) {
    if (!held) return 0;
    GUID guid;
    if (FAILED(CoCreateGuid(&guid))) return 0;
    wchar_t name[64];
    if (!StringFromGUID2(guid, name, 64)) return 0;
    wchar_t temp[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, temp);
    if (length == 0 || length >= MAX_PATH) return 0;
    wchar_t path[MAX_PATH];
    if (!FormatText(path, MAX_PATH, L"%ls%ls", temp, name)) return 0;
    return CreateSecureFolderHeld(path, held);
}
