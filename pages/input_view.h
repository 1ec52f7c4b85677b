#pragma once
// CInputView: the page on which the user chooses the installation folder and the three options
// and starts the installation. It checks the folder, puts its complaints into the error strip,
// and hands the confirmed options to the main window.
#include <memory>

#include "base/handles.h"
#include "engine/options.h"
#include "pages/page_kit.h"
#include "ui/button.h"
#include "ui/check.h"
#include "ui/edit.h"
#include "ui/edit_handler.h"
#include "ui/handlers.h"
#include "ui/styles.h"
#include "ui/text.h"
#include "ui/view.h"

class CMainWnd;

class CInputView : public CUIView,
                   public CUIButtonHandler,
                   public CUIEditHandler,
                   public CUICheckHandler,
                   public CUITextHandler {
public:
    explicit CInputView(CMainWnd* owner = nullptr);
    ~CInputView() override;

    int OnCreate() override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;
    int OnScaleChanged() override;
    // Buttons (and the hidden agreement link, which never reports).
    int OnClick(CUIControl* control) override;
    int OnTextChanged(CUIEdit* edit) override;
    // Enter in the folder edit does not start the installation.
    int OnEnter(CUIEdit* edit) override;

    // The check boxes' states and the folder text (cut to installDir) into options.
    void CollectOptions(InstallOptions* options);
    // Checks the folder: a complaint goes to the error strip; a good folder is handed over and
    // this page is destroyed (nothing may touch it after this returns 1 that way).
    int Install();
    // Lets the user pick the folder with the platform's folder picker.
    int Browse();

    CUIEdit* GetFolderEdit() const { return folderEdit.get(); }
    CUICheck* GetStartMenuCheck() const { return startMenuCheck.get(); }
    CUICheck* GetTaskbarCheck() const { return taskbarCheck.get(); }
    CUICheck* GetLaunchCheck() const { return launchCheck.get(); }

private:
    void Release();
    // The font, images and panel at the window's scale, and the styles made of them.
    void MakeLook();
    void BoxStyle(CheckStyle& style, const wchar_t* caption, CUICheckHandler* handler);
    void PushStyle(ButtonStyle& style, const wchar_t* caption, RECT textRect);
    void LabelStyle(TextStyle& style);
    void LinkStyle(TextStyle& style);
    RECT EditMargins();

    CMainWnd* owner;  // not owned: the window that owns this page
    // The controls, in the order the page takes them away.
    PageControlList ownedControls;
    PageControl<CUICheck> agreementCheck{ownedControls};
    PageControl<CUIButton> browseButton{ownedControls};
    PageControl<CUIButton> installButton{ownedControls};
    PageControl<CUIButton> cancelButton{ownedControls};
    PageControl<CUICheck> launchCheck{ownedControls};
    PageControl<CUICheck> taskbarCheck{ownedControls};
    PageControl<CUICheck> startMenuCheck{ownedControls};
    PageControl<CUIEdit> folderEdit{ownedControls};
    PageControl<CUIText> agreementLink{ownedControls};
    PageControl<CUIText> folderLabel{ownedControls};
    PageImage editImage;
    PageImage buttonImage;
    PageImage checkOffImage;
    PageImage checkOnImage;
    GdiObject pageFont;
    PagePanel panel;
};
