#pragma once
// The progress scale of a run, in step order. The extraction monitor turns the unpacked bytes
// into 0 to the extraction share; after it each stage adds its share, the steps themselves or
// the driver between them. The shares live in this one table beside the step order, and the
// build refuses a table that does not fill the scale to exactly 100.

struct ProgressShares {
    short extraction;      // the monitor's last value, when the payload is unpacked
    short removal;         // RemovePreviousInstall
    short clientCopy;      // DeployFiles, once the client program folder is in place
    short dataCopy;        // DeployFiles, once the shared data is in place
    short config;          // WriteConfigFiles
    short afterConfig;     // the driver, after the configuration files (one value at a time)
    short registry;        // WriteRegistry
    short afterRegistry;   // the driver, after the registry
    short shortcuts;       // CreateShortcuts
    short uninstallEntry;  // WriteUninstallEntry
};

inline constexpr ProgressShares kProgressShares = {89, 1, 1, 1, 1, 3, 1, 1, 1, 1};

constexpr int ProgressTotal(const ProgressShares& shares) {
    return shares.extraction + shares.removal + shares.clientCopy + shares.dataCopy + shares.config +
           shares.afterConfig + shares.registry + shares.afterRegistry + shares.shortcuts + shares.uninstallEntry;
}

static_assert(ProgressTotal(kProgressShares) == 100, "a successful run must end at exactly 100");
