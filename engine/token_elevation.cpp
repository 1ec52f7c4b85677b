#include "engine/token_elevation.h"

#include <windows.h>

#include "base/handles.h"

ElevationKind QueryProcessElevation() {
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.receive())) return kElevationUnknown;
    // The information class is newer than XP, the call is not: XP refuses the class
    // (ERROR_INVALID_PARAMETER), which is the answer "cannot say".
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD size = 0;
    if (!GetTokenInformation(token.get(), TokenElevationType, &type, sizeof type, &size) || size != sizeof type)
        return kElevationUnknown;
    switch (type) {
        case TokenElevationTypeDefault:
            return kElevationDefault;
        case TokenElevationTypeFull:
            return kElevationFull;
        case TokenElevationTypeLimited:
            return kElevationLimited;
    }
    return kElevationUnknown;
}
