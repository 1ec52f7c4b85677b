#include <aclapi.h>

#include "base/handles.h"
#include "base/text.h"
#include "engine/folder_access.h"
#include "engine/folders.h"

int MergeUsersFullAccess(PACL current, PACL* merged) {
    if (!merged) return 0;
    *merged = nullptr;
    // By its well-known identity rather than its name: the group is not called "Users" in every
    // language of the platform.
    BYTE users[SECURITY_MAX_SID_SIZE];
    DWORD usersSize = sizeof users;
    if (!CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &usersSize)) return 0;

    EXPLICIT_ACCESSW entry = {};
    entry.grfAccessPermissions = GENERIC_ALL;
    entry.grfAccessMode = SET_ACCESS;
    entry.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    BuildTrusteeWithSidW(&entry.Trustee, users);
    return SetEntriesInAclW(1, &entry, current, merged) == ERROR_SUCCESS;
}

int GrantUsersFullAccess(const wchar_t* folder) {
    if (IsEmptyText(folder) || IsReparsePoint(folder)) return 0;
    PACL current = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(folder, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &current,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return 0;
    LocalMemory descriptorMemory(descriptor);
    PACL merged = nullptr;
    if (!MergeUsersFullAccess(current, &merged)) return 0;
    LocalMemory mergedMemory(merged);
    return SetNamedSecurityInfoW(const_cast<wchar_t*>(folder), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                 nullptr, merged, nullptr) == ERROR_SUCCESS;
}
