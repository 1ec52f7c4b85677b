#pragma once
// Packs a folder into a payload package: every file below it becomes one record, in ordinal
// order of its relative name, encoded as one raw LZMA stream without end marker.

// Returns 0 after printing one error line. reportProgress prints "progress DONE TOTAL" lines on
// stdout while encoding.
int PackFolder(const wchar_t* folder, const wchar_t* packagePath, bool reportProgress = false);
