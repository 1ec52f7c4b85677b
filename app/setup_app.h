#pragma once
// CSetupApp: the installer's one application object. It loads the product's data, shows the
// main window, and owns the install worker.
#include <windows.h>

#include <memory>

#include "app/ui_app.h"
#include "base/handles.h"
#include "engine/install_host.h"
#include "engine/product.h"
#include "engine/setup_thread.h"

class CMainWnd;

class CSetupApp : public CUIApp, public CInstallHost {
public:
    CSetupApp();
    ~CSetupApp() override;

    int InitInstance(HINSTANCE instance, wchar_t** args, int argCount, int showCommand) override;
    int ExitInstance(HINSTANCE instance, wchar_t** args, int argCount, int showCommand) override;
    // Creates and starts the install worker, once per process. 1 when it runs.
    int StartInstall(const StartRecord* record) override;

    const ProductInfo& GetProductInfo() const { return productInfo; }
    // The steps a worker started afterwards runs; the shipped ones unless replaced.
    void SetInstallSteps(const InstallSteps& steps) { installSteps = &steps; }

protected:
    ProductInfo productInfo;
    // Declared before the window, so the window goes first when the object does; the
    // destructor stops the worker before either.
    std::unique_ptr<CSetupThread> setupThread;  // null until the installation starts
    IconHandle icon;
    std::unique_ptr<CMainWnd> mainWnd;

private:
    // Ends the installation before the next step and waits for the worker, so that nothing it
    // reads goes away under it.
    void StopWorker();
    void ReleaseWindow();

    const InstallSteps* installSteps;  // not owned: a table that outlives the application
};

// The one application object while the process entry runs it; null before and after.
extern CSetupApp* g_pSetupApp;
