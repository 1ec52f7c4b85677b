#pragma once
// Folders the installer later starts programs from (the work folder with the unpacked client,
// its uninstaller among them) must not be writable by anything that runs without elevation:
// otherwise a standard process could swap a program between our copy and our start, and we
// would run its code with administrator rights. Such a folder gets a protected access list of
// its own instead of inheriting the temporary folder's.
#include <windows.h>

// Who may change what lies in such a folder.
struct FolderWriters {
    bool system;
    bool administrators;
    bool currentUser;  // the account the installer runs as, by its own user SID
};

// SYSTEM and the Administrators group always. The installing user only when the installer's
// token is not an administrator's: then it needs the right itself, and it has no more rights
// than that user anyway.
FolderWriters WorkFolderWriters(bool tokenIsAdministrator);

// True when the calling thread's token is a member of the built-in Administrators group (a
// filtered token under user-account control is not).
bool TokenIsAdministrator();

// Builds an access list granting full control, inherited by sub-folders and files, to the
// writers and to no one else. user is the current user's SID (needed only for currentUser).
// The list is allocated with LocalAlloc; the caller frees it with LocalFree. Returns 0 when a
// SID cannot be made or the list does not fit.
int BuildWritersAcl(const FolderWriters& writers, PSID user, PACL* acl);

// The security descriptor such a folder is created with: the writers' list, protected from
// the parent's inherited entries, and (when ownerAdministrators) the Administrators group as
// owner, so that the user's unelevated processes do not get the owner's right to rewrite it.
class CFolderSecurity {
public:
    CFolderSecurity() = default;
    ~CFolderSecurity();
    CFolderSecurity(const CFolderSecurity&) = delete;
    CFolderSecurity& operator=(const CFolderSecurity&) = delete;

    int Build(const FolderWriters& writers, PSID user, bool ownerAdministrators);
    // Keeps the creator's default owner (for a token that may not name the group as owner).
    void DropOwner();
    PSECURITY_DESCRIPTOR descriptor() { return &descriptor_; }

private:
    SECURITY_DESCRIPTOR descriptor_ = {};
    PACL acl_ = nullptr;  // owned, LocalAlloc
    BYTE owner_[SECURITY_MAX_SID_SIZE] = {};
};

class CHeldFolder;

// Creates path as a new folder carrying that list, protected from the parent's inherited
// entries, with WorkFolderWriters(TokenIsAdministrator()) as writers. When the token is an
// administrator's, the Administrators group becomes the owner, so the user's unelevated
// processes do not get the owner's right to rewrite the list. Fails (0) when anything already
// exists at path: a folder made by someone else may carry their access list and their
// ownership, so it is never adopted.
int CreateSecureFolder(const wchar_t* path);
// The same, and the new folder comes back held (held_names.h): it is created and opened in one
// call, so there is no moment in which another process could rename it and put its own folder
// in its place.
int CreateSecureFolderHeld(const wchar_t* path, CHeldFolder* held);

// Makes such a folder, held, named like a new braced GUID directly inside the temporary folder:
// a name nobody can guess and that is created exclusively.
int CreatePrivateTempFolder(CHeldFolder* held);
