#pragma once
// CShowView: the banner across the top of the window for its whole life: the product picture,
// the version number, and the window's own minimise and close buttons (the window has no frame).
#include <memory>

#include "base/handles.h"
#include "pages/page_kit.h"
#include "ui/handlers.h"
#include "ui/view.h"

class CMainWnd;
class CUIButton;
class CUIImage;
class CUIText;

class CShowView : public CUIView, public CUIButtonHandler {
public:
    explicit CShowView(CMainWnd* owner = nullptr);
    ~CShowView() override;

    int OnCreate() override;
    int OnDestroy() override;
    int OnClick(CUIControl* control) override;
    // Esc does what the close button does, while the close button is shown.
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;

    // The main window moves the minimise button and hides or shows the close button.
    CUIButton* GetMinimizeButton() const { return minimizeButton.get(); }
    CUIButton* GetCloseButton() const { return closeButton.get(); }
    CUIText* GetVersionText() const { return versionText.get(); }

private:
    void Release();

    PageImage bannerPicture;
    std::unique_ptr<CUIImage> bannerImage;
    PageImage minimizeStrip;
    std::unique_ptr<CUIButton> minimizeButton;
    PageImage closeStrip;
    std::unique_ptr<CUIButton> closeButton;
    std::unique_ptr<CUIText> versionText;       // absent without a running application
    GdiObject bannerFont;
};
