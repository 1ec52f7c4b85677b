// Stand-ins for the folder utilities that are not built yet.
#include "engine/folders.h"

int IsExistingAbsolutePath(const wchar_t*) { return 0; }
int DriveOfPathExists(const wchar_t*) { return 0; }
int CopyFolder(const wchar_t*, const wchar_t*, HWND) { return 0; }
void CopyFolderTree(const wchar_t*, const wchar_t*, CopyItemCallback, void*) {}
int GrantUsersFullAccess(const wchar_t*) { return 0; }
