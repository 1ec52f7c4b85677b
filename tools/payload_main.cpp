// payload.exe: packs a client folder into the installer's package and reads packages back
// with the installer's own code.
#include "tools/payload_commands.h"

int wmain(int argc, wchar_t** argv) { return RunPayloadCommand(argc, argv); }
