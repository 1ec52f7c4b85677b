#pragma once
// CMainWnd: the installer's one top-level window. It owns the five pages, decides which are on
// screen and how tall the window is, keeps the user's choices between the input page and the
// install worker, and turns the worker's reports into page changes.
#include <windows.h>

#include <memory>

#include "engine/options.h"
#include "pages/layout.h"
#include "ui/window.h"

class CShowView;
class CErrorView;
class CInputView;
class CSetupView;
class CEndView;

class CMainWnd : public CUIWindow {
public:
    // Page ids; the sizes and places are in pages/layout.h.
    enum PageId {
        kBannerPageId = 1,
        kErrorStripId = 2,
        kInputPageId = 3,
        kProgressPageId = 4,
        kFinishPageId = 5,
    };

    CMainWnd();
    // Deletes the pages still there (without their Destroy).
    ~CMainWnd() override;

    LRESULT OnCreate(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSetupNotify(WPARAM wParam, LPARAM lParam) override;
    // Refused while the install worker runs: its steps must never outlive the window's process.
    LRESULT OnClose(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam) override;
    // A move to a screen of another DPI: the pages at their layout places at the new scale,
    // their fonts and images made again; what they hold and the worker are untouched.
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnGetDpiScaledSize(WPARAM wParam, LPARAM lParam) override;
    // A left click nobody else took drags the borderless window.
    int OnLButtonDown(int keys, int x, int y) override;

    // Page operations: 1 for success, 0 otherwise (also when the page already exists, or does
    // not exist for the destroying ones).
    int CreateBannerPage();
    int CreateErrorStrip();
    int CreateInputPage();
    // Shrinks the window to the installing height, then creates the page (which starts the
    // worker). The window keeps the new size even when the page fails.
    int CreateProgressPage();
    int CreateFinishPage();
    int DestroyErrorStrip();
    int DestroyInputPage();
    int ShowErrorStrip();
    int HideErrorStrip();
    // Refuses options with an empty folder.
    int StoreInstallOptions(const InstallOptions& options);
    // 0 while no folder was confirmed.
    int GetInstallOptions(InstallOptions* options);
    void SetStatusText(const wchar_t* text);
    void SetProgress(short value);
    void HideCloseButton();
    void RestoreCloseButton();
    void ShowFinishPage();
    void DestroyAllPages();

    // Whether the install worker runs: from its start on the progress page until it reports
    // the end (or a failed step).
    int IsInstalling() const { return installing; }

    CShowView* GetBannerPage() const { return bannerPage.get(); }
    CErrorView* GetErrorStrip() const { return errorStrip.get(); }
    CInputView* GetInputPage() const { return inputPage.get(); }
    CSetupView* GetProgressPage() const { return progressPage.get(); }
    CEndView* GetFinishPage() const { return finishPage.get(); }

protected:
    // Sizes the window for the stage of the page flow whose 96-DPI height is given.
    void SetLayoutHeight(int height);
    // The input page's rectangle: grown while the error strip shows.
    LayoutRect InputPagePlace() const;

    InstallOptions installOptions;
    std::unique_ptr<CShowView> bannerPage;
    std::unique_ptr<CErrorView> errorStrip;
    std::unique_ptr<CInputView> inputPage;
    std::unique_ptr<CSetupView> progressPage;
    std::unique_ptr<CEndView> finishPage;
    int installing;
    int layoutHeight_ = 0;  // the window's height at 96 DPI for the current stage
};
