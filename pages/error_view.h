#pragma once
// CErrorView: the one-line message bar under the input page, with a close icon. Created hidden;
// the input page puts its folder complaints into it and the main window shows and hides it.
#include <memory>

#include "base/handles.h"
#include "pages/page_kit.h"
#include "ui/button.h"
#include "ui/styles.h"
#include "ui/handlers.h"
#include "ui/text.h"
#include "ui/view.h"

class CMainWnd;

class CErrorView : public CUIView, public CUIButtonHandler {
public:
    explicit CErrorView(CMainWnd* owner = nullptr);
    ~CErrorView() override;

    int OnCreate() override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;
    int OnScaleChanged() override;
    int OnClick(CUIControl* control) override;

    // Replaces the message; it stays while the strip is hidden. 0 without the text control.
    int SetMessage(const wchar_t* text);
    CUIText* GetMessageText() const { return messageText.get(); }

private:
    void Release();
    void MakeLook();
    void IconStyle(ButtonStyle& style);
    void MessageStyle(TextStyle& style, const wchar_t* text);

    CMainWnd* owner;  // not owned: the window that owns this page
    // The controls, in the order the page takes them away.
    PageControlList ownedControls;
    PageControl<CUIText> messageText{ownedControls};
    PageControl<CUIButton> closeIcon{ownedControls};
    PageImage iconStrip;
    GdiObject stripFont;
    PageImage stripPicture;
};
