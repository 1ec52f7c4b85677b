#pragma once
// The texts the install steps show on the progress page, in one place: what a step is doing,
// and the failure text that ends a run. A failure text names the product in ASCII double
// quotes (the "%ls" first) and ends by asking for a new installation.

// File deployment.
inline constexpr wchar_t kCopyingItemFormat[] = L"正在把\"%ls\"文件复制到\"%ls\"文件夹";  // item, target folder
inline constexpr wchar_t kCopyFailedFormat[] = L"\"%ls\"安装程序复制文件失败，请重新进行安装！";

// Configuration files.
inline constexpr wchar_t kConfigRefusedFormat[] = L"\"%ls\"安装程序写配置文件失败，请重新进行安装！";

// Registry: the client key and the URL protocol.
inline constexpr wchar_t kCreatingClientKeyText[] = L"正在创建\"HKEY_CURRENT_USER\\Software\\zephyn\"键";
inline constexpr wchar_t kClientKeyLabel[] = L"HKEY_CURRENT_USER\\Software\\zephyn";
inline constexpr wchar_t kClientKeyDefaultValue[] = L"澄溪视联客户端";
inline constexpr wchar_t kDefaultValueLabel[] = L"默认";
inline constexpr wchar_t kWritingValueFormat[] = L"正在写\"%ls\"值";  // value label
inline constexpr wchar_t kWritingUrlProtocolText[] = L"正在写\"URL Protocol\"值";
inline constexpr wchar_t kWritingTestValueText[] = L"正在写\"TEST\"值";
inline constexpr wchar_t kWritingCommandText[] = L"正在写\"默认值\"值";
inline constexpr wchar_t kKeyFailedFormat[] = L"\"%ls\"安装程序创建\"%ls\"键失败，请重新进行安装！";    // key
inline constexpr wchar_t kValueFailedFormat[] = L"\"%ls\"安装程序写\"%ls\"值失败，请重新进行安装！";  // value label

// Shortcuts.
inline constexpr wchar_t kAddingDesktopShortcutFormat[] = L"正在添加\"%ls\"的桌面快捷方式";
inline constexpr wchar_t kAddingStartMenuShortcutsFormat[] = L"正在添加\"%ls\"的开始菜单快捷方式";
inline constexpr wchar_t kAddingQuickLaunchShortcutFormat[] = L"正在添加\"%ls\"的快速任务栏快捷方式";
inline constexpr wchar_t kManualFileFormat[] = L"%ls\\澄溪视联操作手册.doc";  // installation folder
inline constexpr wchar_t kLaunchLinkName[] = L"启动澄溪视联";
inline constexpr wchar_t kLaunchLinkDescription[] = L"启动澄溪视联客户端";
inline constexpr wchar_t kUninstallLinkName[] = L"卸装澄溪视联";
inline constexpr wchar_t kUninstallLinkDescription[] = L"卸装澄溪视联客户端";
inline constexpr wchar_t kManualLinkName[] = L"澄溪视联操作手册";
