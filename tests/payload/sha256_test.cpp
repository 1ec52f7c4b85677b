/*
 * Checks CSha256 and its hex helpers. Whole-input digests from DigestText are compared with fixed
 * lowercase hex strings. Input fed to Update in pieces of several sizes must match a single call.
 * Digests with processor extensions allowed must equal those with them refused. ParseSha256Hex
 * must accept a padded mixed-case digest and refuse short, non-hex or null text. Each streamed
 * digest is produced by Update calls, then Final, then FormatSha256Hex for comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/sha256.h"
#include "package_builder.h"

namespace {

TEST(Sha256Test, KnownDigests) {
    EXPECT_EQ(DigestText("", 0), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(DigestText("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes leave no room in the 64-byte block for the padding byte and 8-byte length (56
    // + 1 + 8 = 65), so the digest spans two blocks.
    const char* twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ(DigestText(twoBlocks, strlen(twoBlocks)), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    std::string million(1000000, 'a');
    EXPECT_EQ(DigestText(million.data(), million.size()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256Test, PiecesGiveTheSameDigestAsOneCall) {
    std::string text;
    // The char cast wraps i * 31, so the text holds zero and high bytes as well as ASCII.
    for (int i = 0; i < 1000; ++i) text += static_cast<char>(i * 31);
    // Piece sizes fall below, at and just past the 64-byte block, and 999 leaves a last piece of
    // one byte out of 1000.
    for (size_t piece : {size_t(1), size_t(55), size_t(64), size_t(65), size_t(999)}) {
        CSha256 hash;
        // min trims the last piece; with piece 64 the final Update at offset 960 gets 40 bytes.
        for (size_t at = 0; at < text.size(); at += piece) hash.Update(text.data() + at, std::min(piece, text.size() - at));
        unsigned char digest[kSha256Size];
        hash.Final(digest);
        // The buffer holds 64 hex digits plus a terminator.
        char hex[2 * kSha256Size + 1];
        FormatSha256Hex(digest, hex);
        EXPECT_EQ(hex, DigestText(text.data(), text.size())) << "piece " << piece;
    }
}

// The processor's SHA extensions, where present, and the portable code agree on every length
// around the block and padding boundaries and on a large input in odd pieces.
TEST(Sha256Test, ProcessorExtensionsAndPortableCodeAgree) {
    std::string text;
    // The length is 3 MiB + 17, so it is not a whole number of blocks.
    for (int i = 0; i < 3 * 1024 * 1024 + 17; ++i) text += static_cast<char>((i * 2654435761u) >> 13);
    auto digestOf = [&](bool allowExtensions, size_t size, size_t piece) {
        CSha256 hash(allowExtensions);
        for (size_t at = 0; at < size; at += piece) hash.Update(text.data() + at, std::min(piece, size - at));
        unsigned char digest[kSha256Size];
        hash.Final(digest);
        return std::string(reinterpret_cast<char*>(digest), kSha256Size);
    };
    // Lengths 0 to 200 pass every point where padding spills into an extra block (55/56, 119/120,
    // 183/184). Pieces of 7 end at uneven offsets.
    for (size_t size = 0; size <= 200; ++size) EXPECT_EQ(digestOf(true, size, 7), digestOf(false, size, 7)) << size;
    // Unequal piece sizes on the two sides also check that piecing does not matter across the two
    // code paths.
    EXPECT_EQ(digestOf(true, text.size(), 100003), digestOf(false, text.size(), 4096));
    // Records whether extensions were found, so a run where both sides used portable code shows in
    // the report.
    RecordProperty("processor_extensions", Sha256ProcessorExtensionsPresent() ? "yes" : "no");
}

TEST(Sha256Test, ParsesHexDigests) {
    // The text has a leading space, an uppercase first half and a trailing CRLF. sizeof minus one
    // leaves out the terminator.
    const char text[] = " BA7816BF8F01CFEA414140DE5DAE2223b00361a396177a9cb410ff61f20015ad\r\n";
    unsigned char digest[kSha256Size];
    ASSERT_EQ(ParseSha256Hex(text, sizeof text - 1, digest), 1);
    char hex[2 * kSha256Size + 1];
    FormatSha256Hex(digest, hex);
    EXPECT_STREQ(hex, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 40 characters are too few for a digest.
    EXPECT_EQ(ParseSha256Hex(text, 40, digest), 0);
    EXPECT_EQ(ParseSha256Hex("zz7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", 64, digest), 0);
    EXPECT_EQ(ParseSha256Hex(nullptr, 64, digest), 0);
}

}  // namespace
