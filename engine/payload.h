#pragma once
#include <windows.h>

// Install step 1: writes the embedded package into the work folder and unpacks it into
// "<work folder>\app\".
int ExtractPayload(HWND window, const wchar_t* workFolder);
