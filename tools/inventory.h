#pragma once
// Reads a package through the installer's own decoder and record parser without writing
// anything: for listing its records and for checking that it is well-formed.

// Prints each record's size and name, then the count and the total of the data lengths.
int ListPackage(const wchar_t* packagePath);
// Decodes the whole package and checks the record area: every record whole, no bytes after
// the last one, no name twice. Prints the count and total on success.
int VerifyPackage(const wchar_t* packagePath);
// Unpacks as the installer does (UnpackPackageBytes over the package's mapped bytes).
int UnpackPackage(const wchar_t* packagePath, const wchar_t* folder);
