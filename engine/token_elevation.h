#pragma once
// How this process's rights stand to those of the user signed in at the desktop. Under
// account control an administrator's logon holds two tokens: a filtered one the desktop and
// everything the user starts run with, and the full one a "runas" restart is given.

enum ElevationKind {
    kElevationUnknown,  // the platform cannot say (before account control: XP, 2000, 2003)
    kElevationDefault,  // no second token: account control off, a standard user, an unfiltered administrator
    kElevationFull,     // the full half of a split token: this process runs above the desktop's rights
    kElevationLimited,  // the filtered half: the same rights as the desktop
};

// The kind of this process's token; kElevationUnknown when it cannot be asked.
ElevationKind QueryProcessElevation();
