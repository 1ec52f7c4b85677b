#pragma once
// The texts the pages show and the names screen readers hear, in one place.

// Captions.
inline constexpr wchar_t kFolderLabelText[] = L"安装目录";
inline constexpr wchar_t kFolderCueText[] = L"请输入安装目录";
inline constexpr wchar_t kStartMenuOptionText[] = L"创建开始菜单快捷";
inline constexpr wchar_t kTaskbarOptionText[] = L"创建快速启动快捷";
inline constexpr wchar_t kLaunchOptionText[] = L"安装完成立即启动";
inline constexpr wchar_t kAgreementText[] = L"同意协议";
inline constexpr wchar_t kInstallButtonText[] = L"安 装";
inline constexpr wchar_t kCancelButtonText[] = L"取 消";
inline constexpr wchar_t kProgressLabelText[] = L"安装状态：";
inline constexpr wchar_t kFinishButtonText[] = L"完 成 安 装";

// The folder picker's title; the product name goes in.
inline constexpr wchar_t kBrowseTitleFormat[] = L"请选择\"%ls\"的安装目录";

// The error strip's complaints about the folder.
inline constexpr wchar_t kEmptyFolderMessage[] = L"错误提示：安装目录不能为空，请输入正确的安装目录后再进行安装！";
inline constexpr wchar_t kMissingDriveMessage[] = L"错误提示：安装目录所在分区不存在，请输入正确的安装目录后再进行安装！";

// Names for screen readers where a control shows no caption, or another one.
inline constexpr wchar_t kFolderEditName[] = L"安装目录";
inline constexpr wchar_t kBrowseButtonName[] = L"浏览";
inline constexpr wchar_t kMinimizeButtonName[] = L"最小化";
inline constexpr wchar_t kCloseButtonName[] = L"关闭";
inline constexpr wchar_t kProgressBarName[] = L"安装进度";

// The face every page's font asks for.
inline constexpr wchar_t kPageFontFace[] = L"微软雅黑";
