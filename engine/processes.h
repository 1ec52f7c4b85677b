#pragma once
// Ending the programs of an installed client before its files are replaced.

// Terminates every process whose program file is one of paths (count of them, compared without
// regard to case; null or empty ones match nothing). The running processes are listed and
// looked at once; those found are ended in the order of paths. 1 when at least one was
// terminated.
int KillProcessesByPaths(const wchar_t* const* paths, int count);

// KillProcessesByPaths for one program file.
int KillProcessByPath(const wchar_t* path);
