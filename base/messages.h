#pragma once
// Window messages that cross from one part of the program to another: the install worker
// posts them, the toolkit routes them, the installer's window acts on them.
#include <windows.h>

// The install worker's report message; its codes and payloads are in engine/notify.h.
#define WM_SETUP_NOTIFY (WM_APP + 20)  // 32788
