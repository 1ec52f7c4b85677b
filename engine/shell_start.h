#pragma once
// Starting a program or a shell verb from the install worker.

// Carries out verb on file through the shell (parameters and folder may be null). The shell
// shows no error box of its own when it fails: on the worker thread nobody could answer it.
// 1 when the shell reports success.
int StartQuietly(const wchar_t* verb, const wchar_t* file, const wchar_t* parameters, const wchar_t* folder,
                 int showCommand);
