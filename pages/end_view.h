#pragma once
// CEndView: the finish page. Its one button starts the installed client when the user asked
// for it on the input page, and ends the installer.
#include <memory>

#include "base/handles.h"
#include "pages/page_kit.h"
#include "ui/button.h"
#include "ui/styles.h"
#include "ui/handlers.h"
#include "ui/view.h"

class CMainWnd;

class CEndView : public CUIView, public CUIButtonHandler {
public:
    explicit CEndView(CMainWnd* owner = nullptr);
    ~CEndView() override;

    int OnCreate() override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;
    int OnScaleChanged() override;
    int OnClick(CUIControl* control) override;

    // Launches the client when the stored options ask for it, then closes the window.
    int Finish();

private:
    void Release();
    void MakeLook();
    void FinishStyle(ButtonStyle& style);

    CMainWnd* owner;  // not owned: the window that owns this page
    PageControlList ownedControls;
    PageControl<CUIButton> finishButton{ownedControls};
    PageImage buttonImage;
    GdiObject pageFont;
    PagePanel panel;
};
