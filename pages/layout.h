#pragma once
// Where everything stands in the installer's window, in pixels: the window's size at each
// stage of the page flow, each page's rectangle in the window's client area, and each
// control's rectangle in its page. The pages are built from it, their tests aim at it, and
// the end-to-end walk reads it (scripts/walk-installer parses the lines below: keep each
// constant on one line, in the form they have).

struct LayoutRect {
    int x;
    int y;
    int width;
    int height;
};

namespace layout {

// The window: as wide as the banner; as tall as the pages on show.
constexpr int kWindowWidth = 460;
constexpr int kChoosingHeight = 400;       // banner and input page
constexpr int kChoosingErrorHeight = 420;  // the error strip under the grown input page
constexpr int kInstallingHeight = 350;     // banner and progress or finish page

// The pages in the window.
constexpr LayoutRect kBannerPage = {0, 0, 460, 230};
constexpr LayoutRect kInputPage = {0, 230, 460, 170};
constexpr int kInputPageErrorHeight = 190;  // grown, with the error strip over its bottom
constexpr LayoutRect kErrorStrip = {1, 394, 458, 25};
constexpr LayoutRect kProgressPage = {0, 230, 460, 120};
constexpr LayoutRect kFinishPage = {0, 230, 460, 120};

// Banner page.
constexpr LayoutRect kBannerImage = {0, 0, 460, 230};
constexpr LayoutRect kMinimizeButton = {396, 0, 32, 20};
constexpr int kMinimizeAloneX = 428;  // where the minimise button moves while the close button is hidden
constexpr LayoutRect kCloseButton = {428, 0, 32, 20};
constexpr LayoutRect kVersionText = {420, 195, 30, 30};

// Input page.
constexpr LayoutRect kFolderLabel = {30, 24, 55, 20};
constexpr LayoutRect kFolderEdit = {85, 20, 310, 24};
constexpr LayoutRect kBrowseButton = {404, 20, 26, 24};
constexpr LayoutRect kStartMenuCheck = {30, 65, 13, 13};
constexpr LayoutRect kTaskbarCheck = {175, 65, 13, 13};
constexpr LayoutRect kLaunchCheck = {315, 65, 13, 13};
constexpr LayoutRect kAgreementCheck = {30, 125, 13, 13};
constexpr LayoutRect kAgreementLink = {48, 123, 80, 20};
constexpr LayoutRect kInstallButton = {270, 120, 65, 25};
constexpr LayoutRect kCancelButton = {365, 120, 65, 25};

// Error strip.
constexpr LayoutRect kStripCloseIcon = {5, 4, 16, 16};
constexpr LayoutRect kStripMessage = {26, 4, 420, 16};

// Progress page.
constexpr LayoutRect kProgressLabel = {30, 24, 60, 20};
constexpr LayoutRect kStatusText = {90, 24, 340, 20};
constexpr LayoutRect kProgressBar = {30, 60, 400, 16};

// Finish page.
constexpr LayoutRect kFinishButton = {130, 40, 200, 40};

}  // namespace layout
