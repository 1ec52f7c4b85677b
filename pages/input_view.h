#pragma once
// CInputView: the page on which the user chooses the installation folder and the three options
// and starts the installation. It checks the folder, puts its complaints into the error strip,
// and hands the confirmed options to the main window.
#include "base/handles.h"
#include "engine/options.h"
#include "pages/page_kit.h"
#include "ui/edit_handler.h"
#include "ui/handlers.h"
#include "ui/view.h"

class CMainWnd;
class CUIButton;
class CUICheck;
class CUIEdit;
class CUIText;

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

    CUIEdit* GetFolderEdit() const { return folderEdit; }
    CUICheck* GetStartMenuCheck() const { return startMenuCheck; }
    CUICheck* GetTaskbarCheck() const { return taskbarCheck; }
    CUICheck* GetLaunchCheck() const { return launchCheck; }

private:
    void Release();

    CMainWnd* owner;  // not owned: the window that owns this page
    CUIText* folderLabel;      // owned
    CUIText* agreementLink;    // owned
    PageImage editImage;
    CUIEdit* folderEdit;       // owned
    PageImage buttonImage;
    CUIButton* browseButton;   // owned
    CUIButton* installButton;  // owned
    CUIButton* cancelButton;   // owned
    PageImage checkOffImage;
    PageImage checkOnImage;
    CUICheck* startMenuCheck;  // owned
    CUICheck* taskbarCheck;    // owned
    CUICheck* launchCheck;     // owned
    CUICheck* agreementCheck;  // owned
    GdiObject pageFont;
    PagePanel panel;
};
