#pragma once
// CUIApp: the process-wide user-interface state and the message loop. A subclass builds its
// windows in InitInstance and releases them in ExitInstance.
#include <windows.h>

class CUIWindow;

class CUIApp {
public:
    CUIApp() = default;
    virtual ~CUIApp();
    CUIApp(const CUIApp&) = delete;
    CUIApp& operator=(const CUIApp&) = delete;

    // Starts GDI+, calls InitInstance, runs the message loop until the quit message and shuts
    // down. The quit code, or -1 when start-up or shut-down failed.
    virtual int Run(HINSTANCE instance, const wchar_t* commandLine, int showCommand);
    // Asks the main window to close; 1 when it is gone afterwards.
    virtual int CloseMainWindow();
    virtual void SetMainWindow(CUIWindow* window);
    virtual CUIWindow** GetMainWindowPtr();
    virtual void SetShowCommand(int showCommand);
    virtual int GetShowCommand();
    virtual void SetCommandLine(const wchar_t* commandLine);
    virtual int GetArgCount();
    // Copies the first count argument pointers; count when 0 < count <= GetArgCount().
    virtual int GetArgs(wchar_t** out, int count);
    virtual int LoadAccelerators(HINSTANCE instance, int resourceId);
    virtual HACCEL* GetAcceleratorsPtr();
    virtual DWORD GetThreadId();
    virtual HANDLE GetThread();
    virtual DWORD GetProcessId();
    virtual HANDLE GetProcess();
    virtual HINSTANCE* GetInstancePtr();
    virtual int InitInstance(HINSTANCE instance, wchar_t** args, int argCount, int showCommand);
    virtual int ExitInstance(HINSTANCE instance, wchar_t** args, int argCount, int showCommand);

protected:
    CUIWindow* mainWindow = nullptr;  // not owned: the subclass owns its window
    int showCommand = 0;
    int argCount = 0;
    wchar_t** args = nullptr;     // one block from CommandLineToArgvW, released with LocalFree
    HACCEL accelerators = nullptr;  // a resource of the module; nothing to release
    HINSTANCE instance = nullptr;   // not owned
    ULONG_PTR gdiplusToken = 0;

private:
    int Initialize(HINSTANCE givenInstance, const wchar_t* commandLine, int givenShowCommand);
    int MessageLoop();
    void FreeArgs();
};
