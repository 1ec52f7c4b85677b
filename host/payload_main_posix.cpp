// payload on the build host: the packer and reader built natively from the installer's own
// core, with payload.exe's command line (tools/payload_commands.h); paths are host paths.
#include <locale.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "core/host_path.h"
#include "tools/payload_commands.h"

int main(int argc, char** argv) {
    // Case folding for the duplicate-name check (towupper) needs a Unicode locale.
    setlocale(LC_CTYPE, "C.UTF-8");
    std::vector<std::wstring> arguments(argc);
    std::vector<const wchar_t*> pointers(argc);
    for (int i = 0; i < argc; ++i) {
        if (!CorePathFromHost(argv[i], &arguments[i])) {
            fprintf(stderr, "payload: \"%s\" is not UTF-8\n", argv[i]);
            return 2;
        }
        pointers[i] = arguments[i].c_str();
    }
    return RunPayloadCommand(argc, pointers.data());
}
