#include "engine/filesystem/folder_access.h"

#include <aclapi.h>

#include <new>

#include "base/handles.h"
#include "base/text.h"
#include "engine/filesystem/folder_entries.h"
#include "engine/filesystem/held_names.h"
#include "engine/filesystem/links.h"
#include "engine/filesystem/nt_files.h"

namespace {

const DWORD kListAccess = READ_CONTROL | WRITE_DAC;
const BYTE kPassedOn = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

// By its well-known identity rather than its name: the group is not called "Users" in every
// language of the platform.
bool MakeUsersSid(BYTE (&sid)[SECURITY_MAX_SID_SIZE]) {
    DWORD size = sizeof sid;
    return CreateWellKnownSid(WinBuiltinUsersSid, nullptr, sid, &size) != FALSE;
}

// One of the entries InheritUsersFullAccess writes, from an earlier install.
bool IsInheritedUsersEntry(const ACE_HEADER* header, PSID users) {
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || !(header->AceFlags & INHERITED_ACE)) return false;
    const ACCESS_ALLOWED_ACE* ace = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
    if (!EqualSid(const_cast<DWORD*>(&ace->SidStart), users)) return false;
    return ace->Mask == FILE_ALL_ACCESS || ace->Mask == GENERIC_ALL;
}

// Writes list as the object's own list, through handle only: unlike the by-name and by-handle
// security calls of the access-control library, this hands nothing on to existing children.
int WriteOwnList(HANDLE handle, PACL list) {
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE) ||
        !SetSecurityDescriptorControl(&descriptor, SE_DACL_AUTO_INHERITED, SE_DACL_AUTO_INHERITED))
        return 0;
    return SetKernelObjectSecurity(handle, DACL_SECURITY_INFORMATION, &descriptor) ? 1 : 0;
}

// Reads the list of the object behind handle, changes it with change, writes it back through
// the same handle.
template <typename Change>
int ChangeListThroughHandle(HANDLE handle, Change change) {
    PACL current = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &current, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return 0;
    LocalMemory descriptorMemory(descriptor);
    PACL merged = nullptr;
    if (!change(current, &merged)) return 0;
    LocalMemory mergedMemory(merged);
    return WriteOwnList(handle, merged);
}

// Gives the inherited entry to what lies below the folder at path (ending with "\"), each item
// through its own handle, checked, and for a folder held while its items are done.
void PassOnBelow(const wchar_t* folder) {
    CFolderEntries entries(folder);
    while (entries.Next()) {
        if (entries.IsLink()) continue;
        wchar_t path[MAX_PATH];
        if (!entries.FormPath(path, false)) continue;
        bool container = entries.IsFolder();
        DWORD access = kListAccess | FILE_READ_ATTRIBUTES | (container ? FILE_LIST_DIRECTORY : 0);
        FileHandle item(CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        BY_HANDLE_FILE_INFORMATION information;
        if (!item || !GetFileInformationByHandle(item.get(), &information)) continue;
        DWORD attributes = information.dwFileAttributes;
        DWORD tag = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? ReparseTagOfHandle(item.get()) : 0;
        if (!ReceivesInheritedAccess(attributes, tag, information.nNumberOfLinks)) continue;
        // What the listing said must still hold for what was opened.
        if (container != ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) continue;
        ChangeListThroughHandle(item.get(), [container](PACL current, PACL* merged) {
            return InheritUsersFullAccess(current, container, merged);
        });
        wchar_t below[MAX_PATH];
        if (container && entries.FormPath(below, true)) PassOnBelow(below);
    }
}

}  // namespace

int MergeUsersFullAccess(PACL current, PACL* merged) {
    if (!merged) return 0;
    *merged = nullptr;
    BYTE users[SECURITY_MAX_SID_SIZE];
    if (!MakeUsersSid(users)) return 0;
    EXPLICIT_ACCESSW entry = {};
    entry.grfAccessPermissions = GENERIC_ALL;
    entry.grfAccessMode = SET_ACCESS;
    entry.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    BuildTrusteeWithSidW(&entry.Trustee, users);
    return SetEntriesInAclW(1, &entry, current, merged) == ERROR_SUCCESS;
}

int InheritUsersFullAccess(PACL current, bool container, PACL* merged) {
    if (!merged) return 0;
    *merged = nullptr;
    BYTE users[SECURITY_MAX_SID_SIZE];
    if (!MakeUsersSid(users)) return 0;
    DWORD entrySize = sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(users);
    DWORD size = sizeof(ACL) + 2 * entrySize;
    for (DWORD i = 0; current && i < current->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (GetAce(current, i, reinterpret_cast<void**>(&header))) size += header->AceSize;
    }
    LocalMemory memory(LocalAlloc(LPTR, size));
    if (!memory) return 0;
    PACL list = static_cast<PACL>(memory.get());
    if (!InitializeAcl(list, size, ACL_REVISION)) return 0;
    // The item's own entries first, then what it inherited before, then the new inherited ones:
    // entries set on an item come before inherited ones.
    for (DWORD i = 0; current && i < current->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!GetAce(current, i, reinterpret_cast<void**>(&header))) return 0;
        if (IsInheritedUsersEntry(header, users)) continue;
        if (!AddAce(list, ACL_REVISION, MAXDWORD, header, header->AceSize)) return 0;
    }
    if (!AddAccessAllowedAceEx(list, ACL_REVISION, INHERITED_ACE, FILE_ALL_ACCESS, users)) return 0;
    if (container &&
        !AddAccessAllowedAceEx(list, ACL_REVISION, INHERITED_ACE | INHERIT_ONLY_ACE | kPassedOn, GENERIC_ALL, users))
        return 0;
    *merged = static_cast<PACL>(memory.detach());
    return 1;
}

bool ReceivesInheritedAccess(DWORD attributes, DWORD reparseTag, DWORD nameCount) {
    if (IsLinkReparse(attributes, reparseTag)) return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
    return nameCount == 1;
}

int GrantUsersFullAccessTo(const CHeldFolder& folder) {
    if (!folder.held()) return 0;
    // The folder was checked not to be a link when it was taken; its list is read and written
    // through that same handle.
    if (!ChangeListThroughHandle(folder.handle(), &MergeUsersFullAccess)) return 0;
    PassOnBelow(folder.path());
    return 1;
}

int GrantUsersFullAccess(const wchar_t* folder) {
    if (IsEmptyText(folder)) return 0;
    CHeldFolder held;
    if (!held.Hold(folder, kListAccess)) return 0;
    return GrantUsersFullAccessTo(held);
}
