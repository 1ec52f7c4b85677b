#pragma once
// Names a standard user controls, and how the elevated installer uses them.
//
// The installer runs as administrator in two places an ordinary user can change under it: the
// user's temporary folder (the parent of the work folder) and, after a first install, the
// shared data folder with everything in it. Whoever may delete children of a folder may rename
// them, whatever the child's own access list says, so a name there can mean something else a
// moment after it was checked. The rules:
//
// 1. What must stay put is held. A folder a step checks and then works in is a CHeldFolder from
//    the check to the last use: opened without delete sharing, so no process can rename or
//    replace it or any folder above it, and checked through that very handle to be a folder
//    and not a link. The run holds the work folder from its creation to its removal, and the
//    folders below it the later steps reopen by name ("app", "app\zephyn", "app\appdata");
//    the copy holds each source and target folder while it works in it; the configuration
//    step holds the shared data folder and "configure" from the check to the last write.
//    A path that runs only through held folders resolves to them, so a name inside a held
//    folder is as good as a name relative to its handle.
// 2. A file under a user-controlled folder is checked and used through one handle: opened not
//    following a link at its name (a link there is refused), and read and written through that
//    same handle (OpenOwnFile, ReadWholeFile, ReplaceFileBytes). Its name is never reopened
//    after the check.
// 3. A file is never read through a name that has other names (a hard link to a file the user
//    may not read): that name is removed and the file made anew. A file the copy writes is
//    created new and exclusively, so a name that appears in between fails the copy instead of
//    being written through.
// 4. Only name surrogates are links (links.h); other reparse points are ordinary files.
// 5. Deleting goes through handles too: a folder is opened, checked and deleted through the
//    same handle, and a link met on the way loses only itself.
#include <windows.h>

#include <memory>

#include "base/handles.h"

class CHeldFolder {
public:
    CHeldFolder() = default;
    CHeldFolder(const CHeldFolder&) = delete;
    CHeldFolder& operator=(const CHeldFolder&) = delete;

    // Holds the existing folder at path (a trailing "\" is optional). extraAccess adds rights
    // to the held handle (READ_CONTROL | WRITE_DAC to work on its access list). 0 when it is
    // missing, not a folder, or a link (GetLastError: ERROR_REPARSE_ATTRIBUTE_CONFLICT).
    int Hold(const wchar_t* path, DWORD extraAccess = 0);
    // Creates the folder when it is missing, then holds it.
    int CreateAndHold(const wchar_t* path, DWORD extraAccess = 0);
    // Takes over a folder that was created held (CreateFolderHeld).
    int Adopt(const wchar_t* path, FileHandle held);
    void Release();

    bool held() const { return handle_.valid(); }
    HANDLE handle() const { return handle_.get(); }
    // The folder's path with a trailing "\".
    const wchar_t* path() const { return path_; }
    // The path of name inside the folder. 0 when it does not fit.
    int FormPath(const wchar_t* name, wchar_t (&out)[MAX_PATH]) const;

    // Deletes everything inside (read-only items too, links only themselves), then the folder
    // itself through a handle checked to be the one held. What fails is tried again, up to
    // attempts times, pauseMs apart: an item may still be in use (the removed version's
    // uninstaller, started from the work folder, may still be ending), or a user's program may
    // hold or move the emptied folder for a moment. 1 when all of it went; the folder is
    // released either way.
    int RemoveWithContents(int attempts = kRemoveAttempts, DWORD pauseMs = kRemoveRetryMs);
    static const int kRemoveAttempts = 20;
    static const DWORD kRemoveRetryMs = 250;

private:
    int TakeHandle(FileHandle handle, const wchar_t* bare);

    FileHandle handle_;
    wchar_t path_[MAX_PATH] = {};
    DWORD volume_ = 0;
    DWORD indexHigh_ = 0;
    DWORD indexLow_ = 0;
};

// Opens the file name in folder for reading and writing (creating it empty when missing),
// shared for reading only, so nobody can rename, replace or write it while the handle is open.
// Refuses a link at the name and a folder (0, GetLastError ERROR_REPARSE_ATTRIBUTE_CONFLICT for
// a link). A file with other names is not opened for its bytes: this name is removed and a new
// empty file created in its place (exclusively: a name that reappears meanwhile fails).
int OpenOwnFile(const CHeldFolder& folder, const wchar_t* name, FileHandle* file);

// All bytes of file from its start. 0 on any read error: never a short result.
int ReadWholeFile(HANDLE file, std::unique_ptr<char[]>* bytes, DWORD* size);
// Makes file hold exactly bytes. 0 on any write error.
int ReplaceFileBytes(HANDLE file, const char* bytes, DWORD size);
