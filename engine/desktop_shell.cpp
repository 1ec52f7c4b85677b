#include "engine/desktop_shell.h"

#include <windows.h>
#include <exdisp.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "base/com_scopes.h"
#include "base/debug_trace.h"
#include "base/handles.h"

namespace {

int Refused(const wchar_t* call, const wchar_t* file, HRESULT result) {
    TraceFailedCall(call, file, static_cast<DWORD>(result));
    return 0;
}

template <typename Interface>
HRESULT Query(IUnknown* object, REFIID id, ComInterface<Interface>& out) {
    return object->QueryInterface(id, reinterpret_cast<void**>(out.receive()));
}

// The automation object of the shell that owns the desktop window: the desktop's folder view
// hands out its shell application, which lives in the shell's process.
int FindDesktopShell(const wchar_t* file, ComInterface<IShellDispatch2>& shell) {
    ComInterface<IShellWindows> windows;
    HRESULT result = CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                      reinterpret_cast<void**>(windows.receive()));
    if (FAILED(result)) return Refused(L"CoCreateInstance(ShellWindows)", file, result);

    ComVariant desktop;
    desktop.SetInt(CSIDL_DESKTOP);
    ComVariant noRoot;
    LONG desktopWindow = 0;
    ComInterface<IDispatch> found;
    result = windows.get()->FindWindowSW(desktop.address(), noRoot.address(), SWC_DESKTOP, &desktopWindow,
                                         SWFO_NEEDDISPATCH, found.receive());
    // S_FALSE: no desktop window is registered, whatever the out-parameter holds.
    if (result != S_OK || !found) return Refused(L"IShellWindows::FindWindowSW", file, result);

    ComInterface<IServiceProvider> services;
    ComInterface<IShellBrowser> browser;
    ComInterface<IShellView> view;
    ComInterface<IDispatch> background;
    ComInterface<IShellFolderViewDual> folderView;
    ComInterface<IDispatch> application;
    if (FAILED(result = Query(found.get(), IID_IServiceProvider, services)))
        return Refused(L"QueryInterface(IServiceProvider)", file, result);
    if (FAILED(result = services.get()->QueryService(SID_STopLevelBrowser, IID_IShellBrowser,
                                                     reinterpret_cast<void**>(browser.receive()))))
        return Refused(L"IServiceProvider::QueryService(SID_STopLevelBrowser)", file, result);
    if (FAILED(result = browser.get()->QueryActiveShellView(view.receive())))
        return Refused(L"IShellBrowser::QueryActiveShellView", file, result);
    if (FAILED(result = view.get()->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch,
                                                  reinterpret_cast<void**>(background.receive()))))
        return Refused(L"IShellView::GetItemObject", file, result);
    if (FAILED(result = Query(background.get(), IID_IShellFolderViewDual, folderView)))
        return Refused(L"QueryInterface(IShellFolderViewDual)", file, result);
    if (FAILED(result = folderView.get()->get_Application(application.receive())) || !application)
        return Refused(L"IShellFolderViewDual::get_Application", file, result);
    if (FAILED(result = Query(application.get(), IID_IShellDispatch2, shell)))
        return Refused(L"QueryInterface(IShellDispatch2)", file, result);
    return 1;
}

}  // namespace

int StartAsDesktopUser(const wchar_t* file, const wchar_t* folder, int showCommand) {
    if (!file) return 0;
    ComInitialization com;
    if (!com.usable()) return Refused(L"CoInitializeEx", file, com.result());
    ComInterface<IShellDispatch2> shell;
    if (!FindDesktopShell(file, shell)) return 0;

    // Every argument given, an empty text where there is none: the shell reads each as text.
    ComString fileText(SysAllocString(file));
    ComVariant parameters;
    ComVariant workingFolder;
    ComVariant verb;
    ComVariant show;
    show.SetInt(showCommand);
    if (!fileText || !parameters.SetText(L"") || !workingFolder.SetText(folder ? folder : L"") ||
        !verb.SetText(L"open"))
        return Refused(L"SysAllocString", file, E_OUTOFMEMORY);
    HRESULT result =
        shell.get()->ShellExecute(fileText.get(), parameters.get(), workingFolder.get(), verb.get(), show.get());
    // The shell answered: what it makes of the request is its own affair. Starting the file here
    // after it refused would give the program the rights it was meant not to have.
    if (FAILED(result)) TraceFailedCall(L"IShellDispatch2::ShellExecute", file, static_cast<DWORD>(result));
    return 1;
}
