// Tries to rename each folder given on its command line, as another process of the user would,
// and puts back whatever it could rename. Its exit code is how many renames succeeded; each
// refusal's error code is printed.
#include <windows.h>

#include <stdio.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    int moved = 0;
    for (int i = 1; i < argc; ++i) {
        std::wstring aside = std::wstring(argv[i]) + L".swapped";
        if (MoveFileExW(argv[i], aside.c_str(), 0)) {
            ++moved;
            MoveFileExW(aside.c_str(), argv[i], 0);
        } else {
            printf("%lu\n", GetLastError());
        }
    }
    return moved;
}
