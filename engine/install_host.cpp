#include "engine/install_host.h"

namespace {
CInstallHost* g_installHost = nullptr;  // not owned: the application object
}

CInstallHost* CurrentInstallHost() { return g_installHost; }
void SetCurrentInstallHost(CInstallHost* host) { g_installHost = host; }
