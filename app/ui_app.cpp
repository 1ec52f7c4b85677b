#include "app/ui_app.h"

#include <shellapi.h>

#include "ui/gdiplus_types.h"
#include "ui/window.h"

CUIApp::~CUIApp() {
    FreeArgs();
    mainWindow = nullptr;
    showCommand = 0;
    accelerators = nullptr;
    instance = nullptr;
    gdiplusToken = 0;
}

int CUIApp::Initialize(HINSTANCE givenInstance, const wchar_t* commandLine, int givenShowCommand) {
    if (instance || !givenInstance) return 0;
    instance = givenInstance;
    if (commandLine) SetCommandLine(commandLine);
    showCommand = givenShowCommand;

    Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread
    if (Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr) == Gdiplus::Ok) {
        if (InitInstance(instance, args, argCount, showCommand)) return 1;
        Gdiplus::GdiplusShutdown(gdiplusToken);
    }
    gdiplusToken = 0;
    showCommand = 0;
    FreeArgs();
    instance = nullptr;
    return 0;
}

int CUIApp::MessageLoop() {
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) return -1;
        if (accelerators) TranslateAcceleratorW(message.hwnd, accelerators, &message);
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

int CUIApp::Run(HINSTANCE givenInstance, const wchar_t* commandLine, int givenShowCommand) {
    if (!Initialize(givenInstance, commandLine, givenShowCommand)) return -1;
    int quitCode = MessageLoop();
    int exited = ExitInstance(instance, args, argCount, showCommand);
    mainWindow = nullptr;
    instance = nullptr;
    FreeArgs();
    accelerators = nullptr;
    showCommand = 0;
    Gdiplus::GdiplusShutdown(gdiplusToken);
    gdiplusToken = 0;
    return exited ? quitCode : -1;
}

int CUIApp::CloseMainWindow() {
    if (!mainWindow || !mainWindow->GetHandle()) return 0;
    // A close request, which the window may refuse (while the installation runs); a sent
    // WM_DESTROY would only be a message the window ignores. Success means the window is gone.
    HWND window = mainWindow->GetHandle();
    SendMessageW(window, WM_CLOSE, 0, 0);
    return !IsWindow(window);
}

void CUIApp::SetMainWindow(CUIWindow* window) { mainWindow = window; }
CUIWindow** CUIApp::GetMainWindowPtr() { return &mainWindow; }
void CUIApp::SetShowCommand(int value) { showCommand = value; }
int CUIApp::GetShowCommand() { return showCommand; }

void CUIApp::SetCommandLine(const wchar_t* commandLine) {
    FreeArgs();
    if (commandLine) args = CommandLineToArgvW(commandLine, &argCount);
    if (!args) argCount = 0;
}

int CUIApp::GetArgCount() { return argCount; }

int CUIApp::GetArgs(wchar_t** out, int count) {
    if (!args || !out || count <= 0 || count > argCount) return 0;
    for (int i = 0; i < count; ++i) out[i] = args[i];
    return count;
}

int CUIApp::LoadAccelerators(HINSTANCE from, int resourceId) {
    HACCEL loaded = ::LoadAcceleratorsW(from, MAKEINTRESOURCEW(resourceId));
    if (!loaded) return 0;
    accelerators = loaded;
    return 1;
}

HACCEL* CUIApp::GetAcceleratorsPtr() { return &accelerators; }
DWORD CUIApp::GetThreadId() { return GetCurrentThreadId(); }
HANDLE CUIApp::GetThread() { return GetCurrentThread(); }
DWORD CUIApp::GetProcessId() { return GetCurrentProcessId(); }
HANDLE CUIApp::GetProcess() { return GetCurrentProcess(); }
HINSTANCE* CUIApp::GetInstancePtr() { return &instance; }
int CUIApp::InitInstance(HINSTANCE, wchar_t**, int, int) { return 1; }
int CUIApp::ExitInstance(HINSTANCE, wchar_t**, int, int) { return 1; }

void CUIApp::FreeArgs() {
    if (args) LocalFree(args);
    args = nullptr;
    argCount = 0;
}
