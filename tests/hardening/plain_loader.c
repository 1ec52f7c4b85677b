/* The control: loads each DLL named on its command line by bare name, with no protection, as a
   program does that leaves the search order as the platform sets it. */
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    for (int i = 1; i < argc; ++i) LoadLibraryW(argv[i]);
    return 0;
}
