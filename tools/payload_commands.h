#pragma once
// The payload tool's command line, the same for payload.exe and the build host's packer:
//   payload pack DIR OUT | list PKG | unpack PKG DIR | verify PKG
// Returns the process exit code: 0 on success, 1 on failure, 2 for a wrong command line.
int RunPayloadCommand(int argc, const wchar_t* const* argv);
