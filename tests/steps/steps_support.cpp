/*
 * Builds what the install-step tests share: one fixed product record, scratch folders, raw file
 * and registry reads, shell links read back through COM, and expected values to compare against
 * what the installer leaves. Folder links are planted first as mount-point reparse points through
 * DeviceIoControl. Where that fails, the code falls back to a host symbolic link made by starting
 * the host's ln under Wine, and it only knows the link is there by polling for it. FreshFolder
 * removes any planted links below a folder before ScratchFolder empties and remakes it, so the
 * walk never enters a link's target.
 */
#include "steps_support.h"

#include <shlobj.h>
#include <winioctl.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "base/handles.h"
#include "engine/filesystem/folders.h"

namespace {

// Fills a zeroed record one field at a time with wcscpy, so each literal must fit the array
// ProductInfo gives it. TestProduct keeps the result, and ExpectedInfoFile reads its version and
// publisher fields.
ProductInfo MakeProduct() {
    ProductInfo info = {};
    wcscpy(info.productGuid, L"{5A1C0E93-7B24-4F6D-9C3E-2B8A61D04F57}");
    wcscpy(info.productName, L"澄溪视联");
    wcscpy(info.versionedName, L"澄溪视联2.2");
    info.installSize = 147234502;
    wcscpy(info.majorVersion, L"2");
    wcscpy(info.minorVersion, L"2");
    wcscpy(info.fullVersion, L"2.2.0.0.0");
    wcscpy(info.displayName, L"澄溪视联客户端");
    wcscpy(info.publisher, L"澄溪科技");
    wcscpy(info.publisherUrl, L"https://www.corvane.example/help");
    return info;
}

// A mount-point reparse buffer: the junction the platform's own tools make.
struct JunctionBuffer {
    // Header: the tag, then dataLength, which counts the bytes after these first 8, then a
    // reserved word.
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    // Offsets and lengths are in bytes, counted from the start of paths, and lengths leave out the
    // terminating null; substituteOffset stays 0 because the substitute name comes first.
    WORD substituteOffset;
    WORD substituteLength;
    WORD printOffset;
    WORD printLength;
    // Both names go here with their terminators: 2 x target + 6 characters, so a target of up to
    // MAX_PATH characters fits.
    wchar_t paths[2 * MAX_PATH + 8];
};

// link must not exist yet: CreateDirectoryW fails on an existing name, and the function then
// returns false without touching it.
bool PlantJunction(const std::wstring& link, const std::wstring& target) {
    if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
    // FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder at all; FILE_FLAG_OPEN_REPARSE_POINT
    // opens the link itself rather than what it points to.
    FileHandle handle(CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    bool planted = false;
    if (handle) {
        // The substitute name is the NT form of the path, so target is taken as an absolute path
        // such as C:\t.
        std::wstring substitute = L"\\??\\" + target;
        JunctionBuffer buffer = {};
        buffer.tag = IO_REPARSE_TAG_MOUNT_POINT;
        buffer.substituteLength = static_cast<WORD>(substitute.size() * 2);
        // The print name starts right after the substitute name's null, hence the + 2 bytes.
        buffer.printOffset = static_cast<WORD>(buffer.substituteLength + 2);
        buffer.printLength = static_cast<WORD>(target.size() * 2);
        // Each copy includes the null, hence size x 2 + 2 bytes.
        memcpy(buffer.paths, substitute.c_str(), substitute.size() * 2 + 2);
        memcpy(reinterpret_cast<char*>(buffer.paths) + buffer.printOffset, target.c_str(), target.size() * 2 + 2);
        // For target C:\t: the substitute is 8 characters, so substituteLength is 16, printOffset
        // 18 and printLength 8, and dataLength = 8 + 18 + 8 + 2 = 36.
        buffer.dataLength = static_cast<WORD>(8 + buffer.printOffset + buffer.printLength + 2);
        DWORD returned = 0;
        // The size handed over adds the 8 header bytes that dataLength leaves out: 44 for the
        // example above.
        planted = DeviceIoControl(handle.get(), FSCTL_SET_REPARSE_POINT, &buffer, buffer.dataLength + 8, nullptr, 0,
                                  &returned, nullptr);
    }
    // The folder was opened with no sharing, so it is closed before it can be removed.
    handle.reset();
    // A failed plant leaves no empty folder behind, so the name is free for the fallback to use.
    if (!planted) RemoveDirectoryW(link.c_str());
    return planted;
}

// Wine's own name of a Windows path on the host, or "" outside Wine.
std::string HostPath(const std::wstring& path) {
    // wine_get_unix_file_name is looked up at run time, so the same program also runs on Windows,
    // where the lookup gives null and the result is an empty string.
    typedef char*(CDECL * UnixName)(const wchar_t*);
    HMODULE kernel = GetModuleHandleW(L"kernel32");
    UnixName unixName = reinterpret_cast<UnixName>(GetProcAddress(kernel, "wine_get_unix_file_name"));
    char* name = unixName ? unixName(path.c_str()) : nullptr;
    if (!name) return "";
    std::string host(name);
    // The name is copied into host and then freed from the process heap.
    HeapFree(GetProcessHeap(), 0, name);
    return host;
}

// Starts a host program under Wine. Wine does not let a Windows program wait for it, and may
// start it more than once: the callers look for its effect instead, and ask only for what
// holds however often it is done.
bool StartHostProgram(const wchar_t* program, const std::string& commandLine) {
    // CreateProcessW needs a writable command line, hence the vector with its own terminator. Each
    // char is widened on its own, not decoded.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Both handles are closed at once, so nothing here ever waits on the process.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Polls the attributes of path until present says yes (or a generous guard time passed).
bool AwaitAttributes(const std::wstring& path, bool present) {
    // 500 tries 20 ms apart allow about 10 seconds. With present false the loop waits for the path
    // to vanish instead, which is how RemoveLink uses it.
    for (int i = 0; i < 500; ++i) {
        if ((GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) == present) return true;
        Sleep(20);
    }
    return false;
}

// Wine keeps no reparse data of its own (up to 8.0 at least) but shows a host symbolic link to
// a folder as a reparse point, as Windows shows a junction: make one with the host's "ln".
bool PlantHostSymlink(const std::wstring& link, const std::wstring& target) {
    // The link does not exist yet: name its folder and append the last part.
    size_t slash = link.find_last_of(L'\\');
    // An empty host name means the code is not running under Wine; the check below then fails the
    // fallback before anything is started.
    std::string hostTarget = HostPath(target);
    std::string hostParent = HostPath(link.substr(0, slash));
    if (hostTarget.empty() || hostParent.empty()) return false;
    // The parent is already in host form; the last part is narrowed through the ANSI code page.
    std::string hostLink = hostParent + "/" + Narrow(link.substr(slash + 1));
    // -s makes a symbolic link, and -n stops ln from descending into hostLink if that is already a
    // link to a folder. Both paths are quoted so that spaces survive.
    if (!StartHostProgram(L"Z:\\bin\\ln", "/bin/ln -sn \"" + hostTarget + "\" \"" + hostLink + "\"")) return false;
    // The link counts as planted only when it has appeared and carries the reparse-point
    // attribute.
    return AwaitAttributes(link, true) && (GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
}


}  // namespace

// Built on the first call as a function-local static and handed out by reference, so every caller
// sees the same record.
const ProductInfo& TestProduct() {
    static const ProductInfo product = MakeProduct();
    return product;
}

// SetCurrentProductInfo gets the address of that static, which lives for the rest of the run.
void UseTestProduct() { SetCurrentProductInfo(&TestProduct()); }

namespace {

// Removes the links a test planted below folder, so that a fresh folder can be made there.
void RemoveLinksBelow(const std::wstring& folder) {
    // Walks depth first. A link is removed rather than entered, so nothing in a link's target is
    // visited. A folder that cannot be listed yields no names and ends that branch.
    for (const std::wstring& name : ListFolder(folder)) {
        std::wstring path = folder + L"\\" + name;
        DWORD attributes = GetFileAttributesW(path.c_str());
        // INVALID_FILE_ATTRIBUTES has every bit set, so a name that vanished after listing also
        // takes this branch.
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            RemoveLink(path);
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveLinksBelow(path);
        }
    }
}

}  // namespace

std::wstring FreshFolder(const std::wstring& name) {
    // TempPath ends in a backslash, so the name is appended directly. Links go first, then
    // ScratchFolder deletes what is left and makes the folder again; the result is empty if that
    // fails.
    RemoveLinksBelow(TempPath() + L"zephyn-steps\\" + name);
    return ScratchFolder(L"zephyn-steps\\" + name);
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS truncates an existing file, so an empty bytes leaves an empty file. Success
    // needs the handle, the write and a full byte count.
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

std::string ReadBytes(const std::wstring& path) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // A file that cannot be opened reads as the marker "<missing>", so a comparison against
    // expected contents fails with a readable value.
    if (!file) return "<missing>";
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got) bytes.append(chunk, got);
    return bytes;
}

// A folder that cannot be listed gives an empty list. Sorting makes comparisons independent of the
// enumeration order.
std::vector<std::wstring> ListFolder(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (!find) return names;
    do {
        std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find.get(), &entry));
    std::sort(names.begin(), names.end());
    return names;
}

void RemoveLink(const std::wstring& link) {
    // A folder link goes with RemoveDirectoryW and a file link with DeleteFileW. Only when both
    // fail is the host's rm started under Wine, and then the path is polled until it is gone; rm
    // -f without -r removes the link, not its target.
    if (RemoveDirectoryW(link.c_str()) || DeleteFileW(link.c_str())) return;
    std::string host = HostPath(link);
    if (!host.empty() && StartHostProgram(L"Z:\\bin\\rm", "/bin/rm -f \"" + host + "\"")) AwaitAttributes(link, false);
}

bool PlantFolderLink(const std::wstring& link, const std::wstring& target) {
    // The junction is tried first, and the host symbolic link only if that fails.
    return PlantJunction(link, target) || PlantHostSymlink(link, target);
}

RegValue ReadRegValue(HKEY root, const wchar_t* key, const wchar_t* name) {
    RegValue value;
    RegKey opened;
    // found stays false on any failure, with type and bytes as far as the calls got.
    if (RegOpenKeyExW(root, key, 0, KEY_READ, opened.receive()) != ERROR_SUCCESS) return value;
    DWORD size = 0;
    // The first query passes a null buffer, which only reports the type and the size.
    if (RegQueryValueExW(opened.get(), name, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS) return value;
    value.bytes.resize(size);
    if (RegQueryValueExW(opened.get(), name, nullptr, &value.type,
                         reinterpret_cast<BYTE*>(value.bytes.empty() ? nullptr : &value.bytes[0]),
                         &size) != ERROR_SUCCESS)
        return value;
    // The second query reports the bytes actually stored, and the buffer is cut to that count.
    value.bytes.resize(size);
    value.found = true;
    return value;
}

std::string StringBytes(const std::wstring& text) {
    // Raw UTF-16 bytes, two per character, with no terminator: L"ab" gives 4 bytes.
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// The 4 bytes of value in memory order, which on x86 is the little-endian layout of REG_DWORD.
std::string DwordBytes(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

// Any failure, such as a missing key, is ignored.
void DeleteRegTree(HKEY root, const wchar_t* key) { RegDeleteTreeW(root, key); }

ShellLinkInfo ReadShellLink(const std::wstring& linkPath) {
    ShellLinkInfo info;
    // COM is started for this read only. The inner block makes the interface wrappers go before
    // CoUninitialize runs.
    CoInitialize(nullptr);
    {
        ComInterface<IShellLinkW> link;
        ComInterface<IPersistFile> file;
        if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                       reinterpret_cast<void**>(link.receive()))) &&
            SUCCEEDED(link.get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.receive()))) &&
            SUCCEEDED(file.get()->Load(linkPath.c_str(), STGM_READ))) {
            wchar_t text[1024];
            // loaded is set only once the .lnk file has loaded. Each text field is filled only if
            // its getter succeeds, and all of them share the 1024-character buffer in turn.
            info.loaded = true;
            // SLGP_RAWPATH returns the target as stored, without expanding environment strings.
            if (SUCCEEDED(link.get()->GetPath(text, 1024, nullptr, SLGP_RAWPATH))) info.target = text;
            if (SUCCEEDED(link.get()->GetWorkingDirectory(text, 1024))) info.workingFolder = text;
            if (SUCCEEDED(link.get()->GetDescription(text, 1024))) info.description = text;
            if (SUCCEEDED(link.get()->GetArguments(text, 1024))) info.arguments = text;
            // Show command and hotkey are read unchecked. hotkey starts at 0xFFFF, so a read that
            // wrote nothing differs from "no hotkey", which is 0.
            link.get()->GetShowCmd(&info.showCommand);
            link.get()->GetHotkey(&info.hotkey);
        }
    }
    CoUninitialize();
    return info;
}

void ExpectString(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& text) {
    RegValue value = ReadRegValue(root, key, name);
    const wchar_t* label = name ? name : L"(default)";
    // ASSERT_TRUE returns from this helper only, so the calling test goes on after a missing
    // value.
    ASSERT_TRUE(value.found) << key << " " << label;
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), value.type) << key << " " << label;
    // An empty text expects no bytes at all; any other text expects its characters plus a two-byte
    // null: L"ab" compares against 6 bytes.
    std::string stored = text.empty() ? std::string() : StringBytes(text) + std::string(2, '\0');
    EXPECT_EQ(stored, value.bytes) << key << " " << label;
}

void ExpectLink(const std::wstring& path, const std::wstring& target, const std::wstring& description) {
    ShellLinkInfo link = ReadShellLink(path);
    ASSERT_TRUE(link.loaded) << path;
    EXPECT_EQ(target, link.target) << path;
    // The working folder is the target up to its last backslash: C:\app\run.exe gives C:\app.
    EXPECT_EQ(target.substr(0, target.find_last_of(L'\\')), link.workingFolder) << path;
    EXPECT_EQ(description, link.description) << path;
    EXPECT_EQ(L"", link.arguments) << path;
    EXPECT_EQ(SW_SHOWNORMAL, link.showCommand) << path;
    EXPECT_EQ(0, link.hotkey) << path;
}

std::wstring SpecialFolder(int csidl) {
    wchar_t path[MAX_PATH] = L"";
    // FALSE means the folder is not created. A folder that cannot be found leaves path empty, so
    // the result is an empty string.
    SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE);
    return path;
}

std::wstring SharedDataFolder() { return SpecialFolder(CSIDL_COMMON_APPDATA) + L"\\zephyn"; }

InstallOptions MakeOptions(const std::wstring& installDir, int startMenu, int taskbar) {
    // The record is zeroed first, so a copy that stops at MAX_PATH - 1 characters still ends in a
    // null.
    InstallOptions options = {};
    options.startMenuOption = startMenu;
    options.taskbarOption = taskbar;
    wcsncpy(options.installDir, installDir.c_str(), MAX_PATH - 1);
    return options;
}

std::string Narrow(const std::wstring& text) {
    // The first call measures and the second converts. The length passed leaves out the null, so
    // the string carries none; characters with no ANSI form become the code page's default
    // character.
    int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &narrow[0], size, nullptr, nullptr);
    return narrow;
}

std::string ExpectedInfoFile(const ProductInfo& product, const std::wstring& installDir) {
    // Three sections in this order with CRLF line ends, every value narrowed as Narrow does. The
    // launcher is installDir plus \qxlauncher.exe, and the Key line is fixed.
    return "[Path]\r\ndata=" + Narrow(SharedDataFolder()) + "\r\nwork=" + Narrow(installDir) +
           "\r\nlauncher=" + Narrow(installDir) + "\\qxlauncher.exe\r\n"
           "[Version]\r\ncore=" + Narrow(product.fullVersion) + "\r\nmajor=" + Narrow(product.majorVersion) +
           "\r\nminor=" + Narrow(product.minorVersion) + "\r\n"
           "[Other]\r\nDepict=" + Narrow(product.displayName) + "\r\npublish=" + Narrow(product.publisher) +
           "\r\nhelplink=" + Narrow(product.publisherUrl) + "\r\nKey=?key=0\r\n";
}
