/* A program importing a function Windows XP lacks: the import-table check must refuse it. */
#include <windows.h>

int main(void) { return (int)(GetTickCount64() & 1); }
