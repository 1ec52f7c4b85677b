#pragma once
// Which names lead somewhere else than they say. Junctions, mount points and symbolic links
// are name surrogates: their reparse tag says so. Files the platform compresses (CompactOS,
// "compact /exe"), deduplicates or keeps as cloud placeholders are reparse points too, but
// they are ordinary files and folders that are read and written where they stand.
#include <windows.h>

// True for a name surrogate, and for a reparse point whose tag could not be read (0): what
// cannot be told apart from a link is treated as one.
bool IsLinkReparse(DWORD attributes, DWORD reparseTag);
