#pragma once
// How the progress page starts the installation without knowing the application object: the
// application registers itself as the host while it runs.
#include "engine/options.h"

class CInstallHost {
public:
    // Starts the install worker once per process; 1 when it runs.
    virtual int StartInstall(const StartRecord* record) = 0;

protected:
    ~CInstallHost() = default;
};

// The running application; null while none is registered.
CInstallHost* CurrentInstallHost();
void SetCurrentInstallHost(CInstallHost* host);

// Starts the installation through the current host; 0 when there is none.
inline int StartInstall(const StartRecord* record) {
    CInstallHost* host = CurrentInstallHost();
    return host ? host->StartInstall(record) : 0;
}
