#pragma once
// CSetupView: the progress page. Creating it starts the installation: while it builds itself
// it hides the window's close button and starts the install worker with the confirmed options.
// Afterwards the main window forwards each status text to it and sets its bar.
#include <memory>

#include "base/handles.h"
#include "pages/page_kit.h"
#include "ui/progress.h"
#include "ui/styles.h"
#include "ui/text.h"
#include "ui/view.h"

class CMainWnd;

class CSetupView : public CUIView {
public:
    explicit CSetupView(CMainWnd* owner = nullptr);
    ~CSetupView() override;

    int OnCreate() override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;
    // New fonts, images and places; the status text, the bar's value and the worker stay.
    int OnScaleChanged() override;

    // Replaces the status text with a copy of text. 0 without the text control.
    int ShowStatusText(const wchar_t* text);
    CUIProgress* GetProgressBar() const { return progressBar.get(); }
    CUIText* GetStatusText() const { return statusText.get(); }
    // Whether the worker was started while the page was created.
    int InstallStarted() const { return installStarted; }

private:
    void StartInstallation();
    void Release();
    void MakeLook();
    void BarStyle(ProgressStyle& style);
    void LabelStyle(TextStyle& style, const wchar_t* text);

    CMainWnd* owner;  // not owned: the window that owns this page
    // The controls, in the order the page takes them away.
    PageControlList ownedControls;
    PageControl<CUIProgress> progressBar{ownedControls};
    PageControl<CUIText> statusText{ownedControls};
    PageControl<CUIText> labelText{ownedControls};
    PageImage trackImage;
    PageImage fillImage;
    GdiObject font;
    GdiObject barFont;  // the stock font drawn larger on a scaled screen; empty at 96 DPI
    PagePanel panel;
    int installStarted;
};
