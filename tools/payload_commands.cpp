#include "tools/payload_commands.h"

#include <wchar.h>

#include "tools/console.h"
#include "tools/inventory.h"
#include "tools/pack.h"

namespace {

int Usage() {
    PrintError(L"usage: payload pack DIR OUT [--progress] | list PKG | unpack PKG DIR | verify PKG");
    return 2;
}

}  // namespace

int RunPayloadCommand(int argc, const wchar_t* const* argv) {
    if (argc < 2) return Usage();
    const wchar_t* command = argv[1];
    if (!wcscmp(command, L"pack") && argc == 4) return PackFolder(argv[2], argv[3]) ? 0 : 1;
    if (!wcscmp(command, L"pack") && argc == 5 && !wcscmp(argv[4], L"--progress"))
        return PackFolder(argv[2], argv[3], true) ? 0 : 1;
    if (!wcscmp(command, L"list") && argc == 3) return ListPackage(argv[2]) ? 0 : 1;
    if (!wcscmp(command, L"unpack") && argc == 4) return UnpackPackage(argv[2], argv[3]) ? 0 : 1;
    if (!wcscmp(command, L"verify") && argc == 3) return VerifyPackage(argv[2]) ? 0 : 1;
    return Usage();
}
