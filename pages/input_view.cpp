#include "pages/input_view.h"

#include <objbase.h>
#include <shlobj.h>

#include "base/com_scopes.h"
#include "base/text.h"
#include "engine/filesystem/folders.h"
#include "engine/product.h"
#include "pages/error_view.h"
#include "pages/install_folder.h"
#include "pages/main_wnd.h"
#include "pages/page_texts.h"
#include "res/resource_ids.h"
#include "ui/button.h"
#include "ui/check.h"
#include "ui/edit.h"
#include "ui/text.h"

static const int kAgreementLinkId = 200;
static const int kFolderLabelId = 201;
static const int kFolderEditId = 202;
static const int kCancelButtonId = 203;
static const int kInstallButtonId = 204;
static const int kBrowseButtonId = 205;
static const int kAgreementCheckId = 206;
static const int kStartMenuCheckId = 207;
static const int kTaskbarCheckId = 208;
static const int kLaunchCheckId = 209;

static const UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_NEWDIALOGSTYLE;

CInputView::CInputView(CMainWnd* ownerWindow) : owner(ownerWindow) {}

CInputView::~CInputView() { Release(); }

void CInputView::MakeLook() {
    const UIScale scale = PageScale(this);
    pageFont.attach(CreatePageFont(scale, 18, 15));
    panel.Create(scale);
    LoadPageImage(scale, IDR_PNG_EDIT, &editImage);
    LoadPageImage(scale, IDR_PNG_BUTTON, &buttonImage);
    LoadPageImage(scale, IDR_PNG_CHECK_OFF, &checkOffImage);
    LoadPageImage(scale, IDR_PNG_CHECK_ON, &checkOnImage);
}

// One look for the four boxes; only the caption changes. The box alone takes clicks.
void CInputView::BoxStyle(CheckStyle& box, const wchar_t* caption, CUICheckHandler* handler) {
    const UIScale scale = PageScale(this);
    for (int state = 0; state < kStateCount; ++state) {
        box.fonts[state] = static_cast<HFONT>(pageFont.get());
        box.textRects[state] = scale.Edges(RECT{18, 0, 130, 13});  // the caption right of the 13 x 13 box
        box.imageRects[state] = scale.Edges(RECT{0, 0, 13, 13});
    }
    box.uncheckedImage = checkOffImage.get();
    box.checkedImage = checkOnImage.get();
    box.text.Assign(caption);
    box.handler = handler;
}

void CInputView::PushStyle(ButtonStyle& button, const wchar_t* caption, RECT textRect) {
    SetButtonLook(button, static_cast<HFONT>(pageFont.get()), PageScale(this).Edges(textRect), buttonImage.get(), this);
    button.text.Assign(caption);
}

void CInputView::LabelStyle(TextStyle& label) {
    label.text.Assign(kFolderLabelText);
    SetTextLook(label, 0x5A5A5A, static_cast<HFONT>(pageFont.get()));
}

void CInputView::LinkStyle(TextStyle& link) {
    link.text.Assign(kAgreementText);
    const COLORREF linkColors[kStateCount] = {0xC97E16, 0xE79C20, 0xB56A02, 0xCCCCCC};
    for (int state = 0; state < kStateCount; ++state) {
        link.textColors[state] = linkColors[state];
        link.fonts[state] = static_cast<HFONT>(pageFont.get());
    }
    link.handler = this;
}

RECT CInputView::EditMargins() {
    const UIScale scale = PageScale(this);
    return RECT{scale.Px(5), scale.Px(4), scale.Px(5), scale.Px(4)};
}

// The browse button's caption, centred on its 26 x 24 face; the others' on 65 x 25.
static const RECT kBrowseCaption = {8, 0, 18, 24};
static const RECT kActionCaption = {18, 4, 65, 25};

int CInputView::OnCreate() {
    MakeLook();
    CheckStyle box;
    BoxStyle(box, kLaunchOptionText, nullptr);
    CreatePageControl(launchCheck, this, kLaunchCheckId, layout::kLaunchCheck, box);
    BoxStyle(box, kTaskbarOptionText, nullptr);
    CreatePageControl(taskbarCheck, this, kTaskbarCheckId, layout::kTaskbarCheck, box);
    BoxStyle(box, kStartMenuOptionText, nullptr);
    CreatePageControl(startMenuCheck, this, kStartMenuCheckId, layout::kStartMenuCheck, box);
    BoxStyle(box, nullptr, this);
    CreatePageControl(agreementCheck, this, kAgreementCheckId, layout::kAgreementCheck, box);
    if (agreementCheck) agreementCheck->Hide();
    if (launchCheck) launchCheck->SetCheck(1);
    if (taskbarCheck) taskbarCheck->SetCheck(1);
    if (startMenuCheck) startMenuCheck->SetCheck(1);

    ButtonStyle button;
    PushStyle(button, L"...", kBrowseCaption);
    CreatePageControl(browseButton, this, kBrowseButtonId, layout::kBrowseButton, button);
    if (browseButton) browseButton->SetAccessName(kBrowseButtonName);
    PushStyle(button, kInstallButtonText, kActionCaption);
    CreatePageControl(installButton, this, kInstallButtonId, layout::kInstallButton, button);
    PushStyle(button, kCancelButtonText, kActionCaption);
    CreatePageControl(cancelButton, this, kCancelButtonId, layout::kCancelButton, button);

    EditStyle edit;
    wchar_t programFiles[MAX_PATH] = L"";
    wchar_t folder[MAX_PATH];
    if (!GetSpecialFolderPath(CSIDL_PROGRAM_FILES, programFiles)) programFiles[0] = 0;
    DefaultInstallFolder(programFiles, folder, MAX_PATH);
    edit.cueText.Assign(kFolderCueText);
    edit.text.Assign(folder);
    edit.font = static_cast<HFONT>(pageFont.get());
    edit.margins = EditMargins();
    edit.image = editImage.get();
    edit.handler = this;
    CreatePageControl(folderEdit, this, kFolderEditId, layout::kFolderEdit, edit);
    // The box is named by the label beside it.
    if (folderEdit) folderEdit->SetAccessName(kFolderEditName);

    TextStyle text;
    LabelStyle(text);
    CreatePageControl(folderLabel, this, kFolderLabelId, layout::kFolderLabel, text);
    LinkStyle(text);
    CreatePageControl(agreementLink, this, kAgreementLinkId, layout::kAgreementLink, text);
    if (agreementLink) agreementLink->Hide();
    return 1;
}

int CInputView::OnScaleChanged() {
    MakeLook();
    CheckStyle box;
    BoxStyle(box, kLaunchOptionText, nullptr);
    RescalePageControl(launchCheck, layout::kLaunchCheck, box);
    BoxStyle(box, kTaskbarOptionText, nullptr);
    RescalePageControl(taskbarCheck, layout::kTaskbarCheck, box);
    BoxStyle(box, kStartMenuOptionText, nullptr);
    RescalePageControl(startMenuCheck, layout::kStartMenuCheck, box);
    BoxStyle(box, nullptr, this);
    RescalePageControl(agreementCheck, layout::kAgreementCheck, box);
    ButtonStyle button;
    PushStyle(button, L"...", kBrowseCaption);
    RescalePageControl(browseButton, layout::kBrowseButton, button);
    PushStyle(button, kInstallButtonText, kActionCaption);
    RescalePageControl(installButton, layout::kInstallButton, button);
    PushStyle(button, kCancelButtonText, kActionCaption);
    RescalePageControl(cancelButton, layout::kCancelButton, button);
    TextStyle text;
    LabelStyle(text);
    RescalePageControl(folderLabel, layout::kFolderLabel, text);
    LinkStyle(text);
    RescalePageControl(agreementLink, layout::kAgreementLink, text);
    if (folderEdit) {
        // Its style would start the text again: only the scaled parts change; the text, the
        // caret and the selection stay.
        const RECT margins = EditMargins();
        folderEdit->SetFont(static_cast<HFONT>(pageFont.get()));
        folderEdit->SetMargins(margins.left, margins.top, margins.right, margins.bottom);
        folderEdit->SetImage(editImage.get());
        const LayoutRect at = ScaleLayout(PageScale(this), layout::kFolderEdit);
        folderEdit->SetRect(at.x, at.y, at.width, at.height);
    }
    return 1;
}

int CInputView::OnPaint(UIGraphics* graphics, int x, int y, int width, int height) {
    return panel.Paint(graphics, x, y, width, height);
}

int CInputView::OnDestroy() {
    Release();
    return 1;
}

void CInputView::Release() {
    ownedControls.DestroyAll();
    panel.Release();
    pageFont.reset();
    editImage.reset();
    buttonImage.reset();
    checkOffImage.reset();
    checkOnImage.reset();
}

int CInputView::OnClick(CUIControl* control) {
    switch (ControlId(control)) {
    case kCancelButtonId:
        return window ? window->DestroyNativeWindow() : 0;
    case kInstallButtonId:
        return Install();
    case kBrowseButtonId:
        return Browse();
    default:
        return 0;
    }
}

int CInputView::OnTextChanged(CUIEdit* edit) {
    if (ControlId(edit) != kFolderEditId || !owner) return 0;
    return owner->HideErrorStrip();
}

int CInputView::OnEnter(CUIEdit*) { return 0; }

void CInputView::CollectOptions(InstallOptions* options) {
    if (!options) return;
    if (startMenuCheck) startMenuCheck->GetCheck(&options->startMenuOption);
    if (taskbarCheck) taskbarCheck->GetCheck(&options->taskbarOption);
    if (launchCheck) launchCheck->GetCheck(&options->launchOption);
    if (folderEdit) folderEdit->GetText(options->installDir, MAX_PATH);
}

int CInputView::Install() {
    if (!window || !owner) return 0;
    InstallOptions options = {};
    CollectOptions(&options);
    // Judge the whole text, not the part that fitted into the options.
    const wchar_t* folder = folderEdit ? folderEdit->Text() : L"";
    InstallFolderVerdict verdict = CheckInstallFolder(folder, DriveOfPathExists, options.installDir, MAX_PATH);
    if (verdict != kFolderAccepted) {
        // Shown first: the message then changes on screen, and a screen reader reads it out,
        // also when the same complaint comes again.
        owner->ShowErrorStrip();
        if (CErrorView* strip = owner->GetErrorStrip()) strip->SetMessage(InstallFolderComplaint(verdict));
        return 1;
    }
    // The last call destroys this page.
    CMainWnd* mainWindow = owner;
    mainWindow->StoreInstallOptions(options);
    mainWindow->CreateProgressPage();
    mainWindow->DestroyErrorStrip();
    mainWindow->DestroyInputPage();
    return 1;
}

int CInputView::Browse() {
    const ProductInfo* product = CurrentProductInfo();
    if (!window || !product) return 0;
    wchar_t title[MAX_PATH];
    FormatText(title, MAX_PATH, kBrowseTitleFormat, product->productName);

    // The new dialog style needs the component library on this thread.
    ComInitialization com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    BROWSEINFOW browse = {};
    browse.hwndOwner = window->GetHandle();
    browse.lpszTitle = title;
    browse.ulFlags = kBrowseFlags;
    wchar_t path[MAX_PATH] = L"";
    // The picker runs a message loop of its own, and whatever it dispatches (another program's
    // WM_CLOSE, a posted message) may take this page away: from here on the page is touched
    // only while it is still the window's input page.
    CMainWnd* mainWindow = owner;
    CoTaskMemory<ITEMIDLIST> picked(SHBrowseForFolderW(&browse));
    if (!mainWindow || mainWindow->GetInputPage() != this) return 0;
    if (!picked || !SHGetPathFromIDListW(picked.get(), path) || !path[0] || !folderEdit) return 0;
    return folderEdit->SetText(path);
}
