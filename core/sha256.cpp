/*
 * Hashes bytes with SHA-256. CSha256 collects input into 64-byte blocks and hands whole blocks to
 * Blocks, which sends them to ExtensionBlocks when the processor check allowed it at construction,
 * or else to PortableBlock one at a time; both update the same eight-word state. Final pads,
 * appends the length in bits through Update, then writes the state out big-endian. Sha256 is a
 * one-shot wrapper, and ParseSha256Hex and FormatSha256Hex convert digests to and from text.
 */
#include "core/sha256.h"

#include <cpuid.h>
#include <immintrin.h>
#include <string.h>

namespace {

// One word per round: PortableBlock adds kRound[i] in round i, and ExtensionBlocks loads four at a
// time for each group of four rounds.
const uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must lie in 1..31, since n of 0 would shift by 32, which is undefined. Every call here uses 2
// to 25.
inline uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

inline uint32_t LoadBigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// -1 marks a non-digit, and ParseSha256Hex rejects the whole text on it.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// ExtensionBlocks also uses SSSE3 and SSE4.1 instructions (byte shuffle, word blend), so both are
// required beside the leaf-7 bit. A leaf that __get_cpuid cannot read counts as absent.
bool DetectShaExtensions() {
    unsigned int eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    const unsigned int kSsse3 = 1u << 9, kSse41 = 1u << 19;
    if ((ecx & (kSsse3 | kSse41)) != (kSsse3 | kSse41)) return false;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    return (ebx & (1u << 29)) != 0;
}

// The processor's SHA-256 rounds: state[0..7] as in FIPS 180-4, count 64-byte blocks. The
// stack is realigned on entry: a thread's stack is only 4-byte aligned on 32-bit Windows.
__attribute__((target("sha,ssse3,sse4.1"), force_align_arg_pointer)) void ExtensionBlocks(
    uint32_t state[8], const unsigned char* data, size_t count) {
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The state words are regrouped into the two registers the rnds2 instruction works on, named
    // by the words each holds; the stores after the loop undo this, so state keeps its plain order
    // between calls.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; count > 0; --count, data += 64) {
        // Kept to add back after the 64 rounds, as PortableBlock adds into state.
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
#pragma GCC unroll 16
        // Sixteen groups of four rounds make the 64 rounds; groups 0 to 3 use the loaded message
        // words as they are.
        for (int group = 0; group < 16; ++group) {
            // w[group % 4] holds the four words four groups back; the next four come from them
            // and the three groups after them.
            if (group >= 4) {
                __m128i next = _mm_sha256msg1_epu32(w[group % 4], w[(group + 1) % 4]);
                next = _mm_add_epi32(next, _mm_alignr_epi8(w[(group + 3) % 4], w[(group + 2) % 4], 4));
                w[group % 4] = _mm_sha256msg2_epu32(next, w[(group + 3) % 4]);
            }
            __m128i message = _mm_add_epi32(
                w[group % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[4 * group])));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            // Each rnds2 runs two rounds from the two low words of its message operand; the
            // shuffle moves the high pair down for the second two. The two calls alternate which
            // register is updated.
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(message, 0x0E));
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

// Expands the 16 big-endian words into the 64-word schedule, runs the 64 rounds on local copies,
// and adds the result into state; one 64-byte block per call.
void PortableBlock(uint32_t state[8], const unsigned char* block) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) w[i] = LoadBigEndian(block + 4 * i);
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

}  // namespace

// The static local is set once, on the first call, with initialization made thread-safe by the
// language; every later call returns the cached answer.
bool Sha256ProcessorExtensionsPresent() {
    static const bool present = DetectShaExtensions();
    return present;
}

// useExtensions_ is fixed here, so one object never mixes the two paths.
CSha256::CSha256(bool allowExtensions)
    : useExtensions_(allowExtensions && Sha256ProcessorExtensionsPresent()),
      state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19},
      length_(0),
      buffered_(0) {}

// count may be 0: ExtensionBlocks then only regroups and restores the state.
void CSha256::Blocks(const unsigned char* blocks, size_t count) {
    if (useExtensions_) {
        ExtensionBlocks(state_, blocks, count);
        return;
    }
    for (; count > 0; --count, blocks += 64) PortableBlock(state_, blocks);
}

// Between calls buffered_ stays below 64. Trace: buffered_ 60 and size 10 take 4 bytes to finish a
// block, then 6 remain, giving whole 0 and buffered_ 6. length_ also counts the padding Final
// passes in.
void CSha256::Update(const void* data, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    length_ += size;
    if (buffered_) {
        size_t take = 64 - buffered_ < size ? 64 - buffered_ : size;
        memcpy(buffer_ + buffered_, bytes, take);
        buffered_ += take;
        bytes += take;
        size -= take;
        if (buffered_ < 64) return;
        Blocks(buffer_, 1);
        buffered_ = 0;
    }
    size_t whole = size / 64;
    Blocks(bytes, whole);
    bytes += 64 * whole;
    size -= 64 * whole;
    memcpy(buffer_, bytes, size);
    buffered_ = size;
}

// bits is read before Update because Update adds the padding to length_. Trace: buffered_ 10 gives
// padLength 46, and 46+8 bytes complete one block; buffered_ 60 gives 60, and 68 bytes make two
// blocks. The largest index written is 71, at buffered_ 56, which fits pad[72].
void CSha256::Final(unsigned char digest[kSha256Size]) {
    uint64_t bits = length_ * 8;
    unsigned char pad[72] = {0x80};
    size_t padLength = (buffered_ < 56 ? 56 : 120) - buffered_;
    for (int i = 0; i < 8; ++i) pad[padLength + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    Update(pad, padLength + 8);
    // Each state word goes out high byte first.
    for (int i = 0; i < 8; ++i) {
        digest[4 * i] = static_cast<unsigned char>(state_[i] >> 24);
        digest[4 * i + 1] = static_cast<unsigned char>(state_[i] >> 16);
        digest[4 * i + 2] = static_cast<unsigned char>(state_[i] >> 8);
        digest[4 * i + 3] = static_cast<unsigned char>(state_[i]);
    }
}

// One-shot hash with the extensions allowed when present.
void Sha256(const void* data, size_t size, unsigned char digest[kSha256Size]) {
    CSha256 hash;
    hash.Update(data, size);
    hash.Final(digest);
}

// Example: "  ab…cd\n" of 67 chars trims to 64. A null text or digest returns 0 without writing
// anything; a bad digit returns 0 after the bytes before it are already written.
int ParseSha256Hex(const char* text, size_t length, unsigned char digest[kSha256Size]) {
    if (!text || !digest) return 0;
    while (length > 0 && IsSpace(text[0])) ++text, --length;
    while (length > 0 && IsSpace(text[length - 1])) --length;
    if (length != 2 * kSha256Size) return 0;
    for (size_t i = 0; i < kSha256Size; ++i) {
        int high = HexValue(text[2 * i]);
        int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return 0;
        digest[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return 1;
}

// High nibble first: byte 0x3f becomes "3f". text needs 65 chars.
void FormatSha256Hex(const unsigned char digest[kSha256Size], char text[2 * kSha256Size + 1]) {
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < kSha256Size; ++i) {
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 15];
    }
    text[2 * kSha256Size] = '\0';
}
