// The sample client's other programs (zephyn.exe, UnInit00.exe, download.exe, update_part.exe,
// QXR.exe, update_all.exe) are this one program under several names: it runs with a hidden
// window until it is closed, terminated or a minute has passed, so tests can find running
// client programs and end them.
#include <windows.h>

#include "sample/sample_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return RunSampleWindow(instance, L"ZephynSampleProgram", L"zephyn sample program", false, 60000);
}
