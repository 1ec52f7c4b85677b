#pragma once
// Starting a program as the user signed in at the desktop, from a process that runs above
// that user's rights. The shell that shows the desktop runs with the user's own token; a
// program it starts gets that token and that user's profile, not this process's.

// Asks the desktop's shell to open file, working in folder, shown with showCommand. 1 when a
// desktop shell answered and was asked (a refusal of the request itself is only traced: the
// shell had its say); 0 when none answered (no shell, a shell that offers no desktop window, or
// one of the interfaces on the way refused), with the refusing call traced for a debugger. The
// shell starts the program in its own time; this does not wait for it.
int StartAsDesktopUser(const wchar_t* file, const wchar_t* folder, int showCommand);
