#pragma once
// The user's choices, filled by the input page, kept by the main window, copied by the worker
// and handed by value to every install step.
#include <windows.h>

struct InstallOptions {
    int startMenuOption;  // "创建开始菜单快捷"
    int taskbarOption;    // "创建快速启动快捷"
    int launchOption;     // "安装完成立即启动"; read by the finish page only
    wchar_t installDir[MAX_PATH];  // the chosen folder with "zephyn" appended
};

// Copies options into *target with the folder always terminated: whoever keeps a copy keeps
// one that holds no more than its buffer. The one way the options are copied between owners.
inline void CopyInstallOptions(const InstallOptions& options, InstallOptions* target) {
    *target = options;
    target->installDir[MAX_PATH - 1] = L'\0';
}

// What the progress page hands to StartInstall. Both must be non-null.
struct StartRecord {
    const InstallOptions* options;  // not owned: the main window's
    HWND window;
};
