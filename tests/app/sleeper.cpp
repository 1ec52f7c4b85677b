// A program that only waits: tests start copies of it under the names of client programs.
// It signals the event named on its command line once it runs, then sleeps until it is
// terminated (or gives up after a minute, so a failed test leaves nothing behind for long).
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    if (commandLine && *commandLine) {
        HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, commandLine);
        if (ready) {
            SetEvent(ready);
            CloseHandle(ready);
        }
    }
    Sleep(60000);
    return 3;
}
