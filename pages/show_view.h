#pragma once
// CShowView: the banner across the top of the window for its whole life: the product picture,
// the version number, and the window's own minimise and close buttons (the window has no frame).
#include <memory>

#include "base/handles.h"
#include "pages/page_kit.h"
#include "ui/button.h"
#include "ui/styles.h"
#include "ui/handlers.h"
#include "ui/image.h"
#include "ui/text.h"
#include "ui/view.h"

class CMainWnd;

// Where the minimise button stands while the close button is hidden: in the close button's place.
inline LayoutRect MinimizeAlonePlace() {
    return LayoutRect{layout::kMinimizeAloneX, layout::kMinimizeButton.y, layout::kMinimizeButton.width,
                      layout::kMinimizeButton.height};
}

class CShowView : public CUIView, public CUIButtonHandler {
public:
    explicit CShowView(CMainWnd* owner = nullptr);
    ~CShowView() override;

    int OnCreate() override;
    int OnDestroy() override;
    int OnScaleChanged() override;
    int OnClick(CUIControl* control) override;
    // Esc does what the close button does, while the close button is shown.
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;

    // The main window moves the minimise button and hides or shows the close button.
    CUIButton* GetMinimizeButton() const { return minimizeButton.get(); }
    CUIButton* GetCloseButton() const { return closeButton.get(); }
    CUIText* GetVersionText() const { return versionText.get(); }

private:
    void Release();
    // The fonts and images at the window's scale, and the styles made of them.
    void MakeLook();
    void CaptionStyle(ButtonStyle& style, UIImage* strip);
    void VersionStyle(TextStyle& style);
    void PictureStyle(ImageStyle& style);

    // The controls, in the order the page takes them away.
    PageControlList ownedControls;
    PageControl<CUIImage> bannerImage{ownedControls};
    PageControl<CUIButton> closeButton{ownedControls};
    PageControl<CUIButton> minimizeButton{ownedControls};
    PageControl<CUIText> versionText{ownedControls};  // absent without a running application
    PageImage bannerPicture;
    PageImage minimizeStrip;
    PageImage closeStrip;
    GdiObject bannerFont;
};
