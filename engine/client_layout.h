#pragma once
// The client folder's names as the installer relies on them, one constant per entry of
// client_layout.def: a folder's or file's own name, without the folders above it.
#define CLIENT_FOLDER(id, name) inline constexpr wchar_t id[] = L"" name;
#define CLIENT_FILE(id, folder, name) inline constexpr wchar_t id[] = L"" name;
#include "engine/client_layout.def"
#undef CLIENT_FOLDER
#undef CLIENT_FILE
