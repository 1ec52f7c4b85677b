#include "engine/filesystem/nt_files.h"

#include <winternl.h>

namespace {

typedef NTSTATUS(NTAPI* NtCreateFileFn)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER,
                                        ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
typedef NTSTATUS(NTAPI* NtSetInformationFileFn)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);
typedef NTSTATUS(NTAPI* NtQueryInformationFileFn)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);
typedef BOOLEAN(NTAPI* DosPathToNtPathFn)(PCWSTR, PUNICODE_STRING, PCWSTR*, PVOID);
typedef VOID(NTAPI* FreeUnicodeStringFn)(PUNICODE_STRING);
typedef ULONG(NTAPI* StatusToErrorFn)(NTSTATUS);

const ULONG kFileDispositionInformation = 13;
const ULONG kFileAttributeTagInformation = 35;
const ULONG kFileCreate = 2;                 // FILE_CREATE: fail when the name exists
const ULONG kFileDirectoryFile = 0x00000001;
const ULONG kFileSynchronousIoNonalert = 0x00000020;
const ULONG kFileOpenForBackupIntent = 0x00004000;
const ULONG kFileOpenReparsePoint = 0x00200000;

struct DispositionInformation {
    BOOLEAN deleteFile;
};
struct AttributeTagInformation {
    ULONG attributes;
    ULONG reparseTag;
};

FARPROC Ntdll(const char* name) { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name); }

void SetErrorFromStatus(NTSTATUS status) {
    StatusToErrorFn toError = reinterpret_cast<StatusToErrorFn>(Ntdll("RtlNtStatusToDosError"));
    SetLastError(toError ? toError(status) : ERROR_GEN_FAILURE);
}

}  // namespace

int CreateFolderHeld(const wchar_t* path, SECURITY_ATTRIBUTES* security, FileHandle* held) {
    if (!path || !*path || !held) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    NtCreateFileFn create = reinterpret_cast<NtCreateFileFn>(Ntdll("NtCreateFile"));
    DosPathToNtPathFn toNt = reinterpret_cast<DosPathToNtPathFn>(Ntdll("RtlDosPathNameToNtPathName_U"));
    FreeUnicodeStringFn freeString = reinterpret_cast<FreeUnicodeStringFn>(Ntdll("RtlFreeUnicodeString"));
    if (!create || !toNt || !freeString) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return 0;
    }
    UNICODE_STRING ntPath = {};
    if (!toNt(path, &ntPath, nullptr, nullptr)) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &ntPath, OBJ_CASE_INSENSITIVE, nullptr,
                               security ? security->lpSecurityDescriptor : nullptr);
    IO_STATUS_BLOCK io = {};
    HANDLE handle = nullptr;
    NTSTATUS status = create(&handle, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL |
                                          SYNCHRONIZE,
                             &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             kFileCreate,
                             kFileDirectoryFile | kFileSynchronousIoNonalert | kFileOpenForBackupIntent |
                                 kFileOpenReparsePoint,
                             nullptr, 0);
    freeString(&ntPath);
    if (status < 0) {
        SetErrorFromStatus(status);
        return 0;
    }
    held->attach(handle);
    return 1;
}

int DeleteThroughHandle(HANDLE handle) {
    NtSetInformationFileFn set = reinterpret_cast<NtSetInformationFileFn>(Ntdll("NtSetInformationFile"));
    if (!set) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return 0;
    }
    DispositionInformation disposition = {TRUE};
    IO_STATUS_BLOCK io = {};
    NTSTATUS status = set(handle, &io, &disposition, sizeof disposition, kFileDispositionInformation);
    if (status < 0) {
        SetErrorFromStatus(status);
        return 0;
    }
    return 1;
}

int DeleteIfStillTheSame(const wchar_t* path, const BY_HANDLE_FILE_INFORMATION& expected) {
    FileHandle handle(CreateFileW(path, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                  nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!handle || !GetFileInformationByHandle(handle.get(), &information)) return 0;
    if (information.dwVolumeSerialNumber != expected.dwVolumeSerialNumber ||
        information.nFileIndexHigh != expected.nFileIndexHigh || information.nFileIndexLow != expected.nFileIndexLow) {
        SetLastError(ERROR_REPARSE_ATTRIBUTE_CONFLICT);
        return 0;
    }
    return DeleteThroughHandle(handle.get());
}

DWORD ReparseTagOfHandle(HANDLE handle) {
    NtQueryInformationFileFn query = reinterpret_cast<NtQueryInformationFileFn>(Ntdll("NtQueryInformationFile"));
    if (!query) return 0;
    AttributeTagInformation information = {};
    IO_STATUS_BLOCK io = {};
    if (query(handle, &io, &information, sizeof information, kFileAttributeTagInformation) < 0) return 0;
    return (information.attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? information.reparseTag : 0;
}
