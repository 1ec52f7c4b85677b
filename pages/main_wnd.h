#pragma once
// CMainWnd: the installer's one top-level window. It keeps the user's choices between the
// input page and the install worker and turns the worker's reports into page changes.
#include <windows.h>

#include "engine/options.h"
#include "ui/window.h"

class CShowView;
class CErrorView;
class CInputView;
class CSetupView;
class CEndView;

class CMainWnd : public CUIWindow {
public:
    CMainWnd();
    ~CMainWnd() override;

    LRESULT OnCreate(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSetupNotify(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam) override;
    // A left click nobody else took drags the borderless window.
    int OnLButtonDown(int keys, int x, int y) override;

protected:
    InstallOptions installOptions;
    CShowView* bannerPage;     // owned
    CErrorView* errorStrip;    // owned
    CInputView* inputPage;     // owned
    CSetupView* progressPage;  // owned
    CEndView* finishPage;      // owned
};
