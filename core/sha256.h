#pragma once
// SHA-256 (FIPS 180-4), small and self-contained: the installer checks its embedded package
// against the digest the build stored beside it before it unpacks anything.
#include <stddef.h>
#include <stdint.h>

const size_t kSha256Size = 32;

// Where the processor has the SHA extensions, the blocks are hashed with them: the 50 MB
// package is checked in a few hundredths of a second instead of a few tenths, time the user
// would otherwise spend looking at a bar that does not move yet.
bool Sha256ProcessorExtensionsPresent();

class CSha256 {
public:
    // allowExtensions false keeps to the portable code (tests compare the two).
    explicit CSha256(bool allowExtensions = true);
    void Update(const void* data, size_t size);
    // Writes the digest; the object must be reset (or discarded) before further use.
    void Final(unsigned char digest[kSha256Size]);

private:
    void Blocks(const unsigned char* blocks, size_t count);

    bool useExtensions_;
    uint32_t state_[8];
    uint64_t length_;  // bytes hashed so far
    unsigned char buffer_[64];
    size_t buffered_;
};

void Sha256(const void* data, size_t size, unsigned char digest[kSha256Size]);

// Reads 64 hexadecimal digits (either case) into digest; surrounding white space is allowed.
// Returns 0 when text holds anything else.
int ParseSha256Hex(const char* text, size_t length, unsigned char digest[kSha256Size]);
// Writes 64 lower-case digits and a terminator into text.
void FormatSha256Hex(const unsigned char digest[kSha256Size], char text[2 * kSha256Size + 1]);
