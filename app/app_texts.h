#pragma once
// The texts of the application shell, in one place.

// The main window's title; the product name goes in.
inline constexpr wchar_t kWindowTitleFormat[] = L"%ls安装";

// The one message box: a standard user on Windows XP cannot install.
inline constexpr wchar_t kXpStandardUserRefusal[] = L"XP系统，非管理员用户，无法安装zephyn!";
inline constexpr wchar_t kRefusalCaption[] = L"Error";
