#pragma once
// Ending the programs of an installed client before its files are replaced.

// Terminates every process whose program file is path (compared without regard to case).
// 1 when at least one was terminated.
int KillProcessByPath(const wchar_t* path);
