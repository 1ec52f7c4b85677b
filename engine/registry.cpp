#include "engine/registry.h"

#include "base/text.h"
#include "engine/filesystem/folders.h"
#include "engine/installed_client.h"
#include "engine/notify.h"
#include "engine/progress_shares.h"
#include "engine/product.h"
#include "engine/register.h"
#include "engine/step_texts.h"

namespace {

const wchar_t kUninstallKeyFormat[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%ls";

// Posts a failure text whose first argument is the product name.
void PostFailure(HWND window, const wchar_t* format, const wchar_t* what) {
    wchar_t text[200];
    FormatText(text, 200, format, CurrentProductName(), what);
    PostStatusText(window, text);
}

void PostKeyFailure(HWND window, const wchar_t* key) {
    PostFailure(window, kKeyFailedFormat, key);
}

struct ClientValue {
    const wchar_t* name;   // null: the default value
    const wchar_t* label;  // how the texts name it
    const wchar_t* data;   // not owned; null when it could not be formed
};

void WriteClientKey(HWND window, const InstallOptions& options) {
    wchar_t launcher[MAX_PATH];
    wchar_t dataFolder[MAX_PATH];
    wchar_t menu[12];
    wchar_t task[12];
    bool launcherFits = FormatClientLauncher(options.installDir, launcher);
    bool dataResolved = GetSharedDataFolder(dataFolder);
    FormatText(menu, 12, L"%d", options.startMenuOption);
    FormatText(task, 12, L"%d", options.taskbarOption);
    const ProductInfo* product = CurrentProductInfo();
    const ClientValue values[] = {
        {nullptr, kDefaultValueLabel, kClientKeyDefaultValue},
        {L"version", L"version", product ? product->fullVersion : nullptr},
        {L"path", L"path", launcherFits ? launcher : nullptr},
        {L"work", L"work", options.installDir},
        {L"data", L"data", dataResolved ? dataFolder : nullptr},
        {L"menu", L"menu", menu},
        {L"task", L"task", task},
    };

    PostStatusText(window, kCreatingClientKeyText);
    CISRegister key;
    if (!key.Create(HKEY_CURRENT_USER, kClientSettingsKey)) {
        PostKeyFailure(window, kClientKeyLabel);
        return;
    }
    for (const ClientValue& value : values) {
        wchar_t status[64];
        FormatText(status, 64, kWritingValueFormat, value.label);
        PostStatusText(window, status);
        if (!value.data || !key.SetString(value.name, value.data)) {
            PostFailure(window, kValueFailedFormat, value.label);
            return;
        }
    }
}

int FailProtocol(HWND window) {
    PostStepFailed(window);
    return 0;
}

int RegisterUrlProtocol(HWND window, const wchar_t* installDir) {
    CISRegister root;
    if (!root.Create(HKEY_CLASSES_ROOT, L"QXClient")) {
        PostKeyFailure(window, L"QXClient");
        return FailProtocol(window);
    }
    if (!root.SetString(nullptr, L"QXClient")) return FailProtocol(window);
    PostStatusText(window, kWritingUrlProtocolText);
    if (!root.SetString(L"URL Protocol", L"")) return FailProtocol(window);

    CISRegister shell;
    if (shell.Create(HKEY_CLASSES_ROOT, L"QXClient\\DefaultIcon")) {
        PostStatusText(window, kWritingTestValueText);
        shell.SetString(L"TEST", kClientLauncherName);
        shell.Close();
    }
    if (!shell.Create(HKEY_CLASSES_ROOT, L"QXClient\\Shell")) {
        PostKeyFailure(window, L"QXClient\\Shell");
        return FailProtocol(window);
    }
    CISRegister open;
    if (!open.Create(HKEY_CLASSES_ROOT, L"QXClient\\Shell\\open")) {
        PostKeyFailure(window, L"QXClient\\Shell\\open");
        return FailProtocol(window);
    }
    CISRegister command;
    if (!command.Create(HKEY_CLASSES_ROOT, L"QXClient\\Shell\\open\\command")) {
        PostKeyFailure(window, L"QXClient\\Shell\\open\\command");
        return FailProtocol(window);
    }
    PostStatusText(window, kWritingCommandText);
    wchar_t commandLine[MAX_PATH + 32];
    if (!FormatText(commandLine, MAX_PATH + 32, L"%ls\\%ls %%1", installDir, kClientLauncherName) ||
        !command.SetString(nullptr, commandLine))
        return FailProtocol(window);
    command.Close();
    open.Close();
    shell.Close();
    root.Close();
    return 1;
}

}  // namespace

int WriteRegistry(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options) {
    if (!window || IsEmptyText(workFolder)) return 0;
    WriteClientKey(window, options);
    if (!RegisterUrlProtocol(window, options.installDir)) return 0;
    RaiseProgressBy(window, counter, kProgressShares.registry);
    return 1;
}

int WriteUninstallValues(const wchar_t* productGuid, const wchar_t* displayName, const wchar_t* iconPath,
                         const wchar_t* version, const wchar_t* installLocation, const wchar_t* uninstallCommand,
                         long long sizeBytes, const wchar_t* publisher, const wchar_t* majorVersion,
                         const wchar_t* minorVersion, const wchar_t* helpLink) {
    // An empty GUID would name the list's own key, and one with a "\\" a key below another
    // program's entry: the values must land in this product's key or nowhere.
    if (IsEmptyText(productGuid) || wcschr(productGuid, L'\\') || IsEmptyText(displayName) ||
        IsEmptyText(iconPath) || IsEmptyText(version) || IsEmptyText(installLocation) ||
        IsEmptyText(uninstallCommand) || sizeBytes == 0)
        return 0;
    wchar_t keyPath[MAX_PATH];
    if (!FormatText(keyPath, MAX_PATH, kUninstallKeyFormat, productGuid)) return 0;
    CISRegister key;
    if (!key.Create(HKEY_LOCAL_MACHINE, keyPath)) return 0;

    key.SetString(L"DisplayName", displayName);
    key.SetString(L"DisplayIcon", iconPath);
    key.SetString(L"DisplayVersion", version);
    key.SetString(L"InstallLocation", installLocation);
    key.SetString(L"UninstallString", uninstallCommand);
    DWORD kibibytes = static_cast<DWORD>(static_cast<unsigned long long>(sizeBytes)) >> 10;
    key.SetValue(L"EstimatedSize", REG_DWORD, &kibibytes, sizeof kibibytes);
    if (publisher) key.SetString(L"Publisher", publisher);
    if (majorVersion) key.SetString(L"VersionMajor", majorVersion);
    if (minorVersion) key.SetString(L"VersionMinor", minorVersion);
    if (helpLink) key.SetString(L"HelpLink", helpLink);
    key.Close();
    return 1;
}

int WriteUninstallEntry(HWND window, short* counter, InstallOptions options) {
    const ProductInfo* product = CurrentProductInfo();
    if (!product) return 0;
    wchar_t launcher[MAX_PATH];
    wchar_t uninstaller[MAX_PATH];
    if (!FormatClientLauncher(options.installDir, launcher) || !FormatClientUninstaller(options.installDir, uninstaller))
        return 0;
    if (!WriteUninstallValues(product->productGuid, product->versionedName, launcher, product->fullVersion,
                              options.installDir, uninstaller, product->installSize, product->publisher,
                              product->majorVersion, product->minorVersion, product->publisherUrl))
        return 0;
    RaiseProgressBy(window, counter, kProgressShares.uninstallEntry);
    return 1;
}
