#pragma once
// The payload: the client travels as one embedded package (resource "APP" 112) whose SHA-256
// the build stores beside it (resource "APPHASH" 112, 64 hexadecimal digits). The first install
// step checks it, writes the package into the work folder and unpacks it into "app\".
#include <windows.h>

#include <stddef.h>

#include "base/handles.h"
#include "core/package_format.h"
#include "core/package_stream.h"
#include "core/package_unpack.h"

const int kPackageResourceId = 112;
extern const wchar_t kPackageResourceType[];      // "APP"
extern const wchar_t kPackageHashResourceType[];  // "APPHASH"

// Install step 1: checks the embedded package against its digest, then writes it into the
// work folder while unpacking the checked bytes into "<work folder>\app\". Returns 1 when both
// succeeded; failures post their text and code 5 (a package file that cannot be written fails
// with the extraction text, also when it is noticed after unpacking).
int ExtractPayload(HWND window, const wchar_t* workFolder);
// The same with the resources of module, so that tests can hand it any package.
int ExtractPayloadFrom(HMODULE module, HWND window, const wchar_t* workFolder);

// Bytes of record contents the unpacking in this process has written to files since its last
// Decompress began; folder is not looked at (the shape is the extraction monitor's probe's).
// Readable from any thread while unpacking runs. Always 1.
int UnpackedByteCount(const wchar_t* folder, unsigned long long* size);

// Writes one resource of module to target (replacing it). 1 on success.
int WriteResourceToFile(HMODULE module, const wchar_t* typeName, int id, const wchar_t* target);

// Writes the package resource of module to target only if its SHA-256 matches the digest
// resource; a missing digest counts as a mismatch. 1 on success.
int WriteVerifiedPackage(HMODULE module, const wchar_t* target);

// The read-only view of a package file while it is decoded.
struct PackageMapping {
    MappedView view;
    DWORD size = 0;
    KernelHandle mapping;
};

// Maps the package file read-only under the fixed name "_MAP_NAME_". Fails when an object of
// that name already exists: the bytes behind it would not be the file's.
int MapPackage(const wchar_t* path, PackageMapping* mapping);
void UnmapPackage(PackageMapping* mapping);

class CISCompressor {
public:
    CISCompressor();
    virtual ~CISCompressor();
    CISCompressor(const CISCompressor&) = delete;
    CISCompressor& operator=(const CISCompressor&) = delete;

    // Unpacks the package file at packagePath into outputFolder (ending with "\"), decoding as
    // it writes. 1 only when the whole stream decoded and every record was written inside the
    // output folder.
    int Decompress(const wchar_t* packagePath, const wchar_t* outputFolder);
    // The same for a package already in memory (mapped): size bytes from package.
    int DecompressBytes(const unsigned char* package, DWORD size, const wchar_t* outputFolder);

    PackageMapping mapping;
    DWORD propertiesSize;  // set to 5 before use
    BYTE properties[kLzmaPropertiesSize];
    UnpackReport report;

private:
    int DecodeBytes(const unsigned char* bytes, DWORD size, const wchar_t* outputFolder);
};

// Writes the records of a decoded area below outputFolder. 1 when the area ended cleanly and
// every record was written; 0 when the walk stopped (a hostile or cut-off record, a file that
// could not be written).
int WritePackageRecords(const wchar_t* outputFolder, const unsigned char* area, size_t length);
