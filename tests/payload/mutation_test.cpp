// Thousands of damaged and hostile packages go through the installer's own unpacking
// (CISCompressor::Decompress). Each must end either in success with every file inside the
// output folder or in a clean failure: no crash, nothing written anywhere else.
// ZEPHYN_MUTANTS sets the count (default 3000), ZEPHYN_MUTATION_SEED the seed.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <random>
#include <string>
#include <vector>

#include "engine/filesystem/folders.h"
#include "engine/payload.h"
#include "tests/payload/package_builder.h"
#include "tests/support/test_paths.h"

namespace {

// Every hostile name aims at a file of this name, and the test looks for it in four places outside
// the output folder after each mutant.
const wchar_t kEscapeName[] = L"zephyn-escape.txt";

// An unset or empty variable gives fallback, so without ZEPHYN_MUTANTS the test runs 3000 mutants;
// any other text goes through strtoul as a decimal number.
unsigned long EnvironmentNumber(const char* name, unsigned long fallback) {
    const char* text = getenv(name);
    if (!text || !*text) return fallback;
    return strtoul(text, nullptr, 10);
}

// One draw per call picks the shape: either the 14-character text repeated, which LZMA shrinks
// well, or random bytes, which barely compress.
std::string Filler(std::mt19937* random, size_t size) {
    std::string data(size, '\0');
    bool compressible = (*random)() % 2;
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>(compressible ? "zephyn client "[i % 14] : (*random)() & 0xFF);
    return data;
}

// Filler draws from the same generator, so a given seed always rebuilds the same contents; the
// closing check expects exactly these seven records back.
std::vector<TestRecord> BaseRecords(std::mt19937* random) {
    return {
        Record(L"update_all.exe", Filler(random, 3000)),
        Record(L"zephyn\\qxlauncher.exe", Filler(random, 5000)),
        Record(L"zephyn\\locales\\zh-CN.pak", Filler(random, 700)),
        Record(L"zephyn\\plugins\\empty.dat", ""),
        Record(L"zephyn\\澄溪视联操作手册.doc", Filler(random, 400)),
        Record(L"zephyn\\.config", "channel=sample"),
        Record(L"appdata\\configure\\info.ini", "[Path]\r\ndata=\r\n"),
    };
}

// Names that try to leave the output folder, each aiming at kEscapeName somewhere outside.
std::vector<std::wstring> HostileNames(const std::wstring& root) {
    // root ends in "\", so this is a full path inside the test folder; substr(2) drops its first
    // two characters (drive and colon) to make a rooted name, and substr(0, 2) keeps them to make
    // a drive-relative one.
    std::wstring absolute = root + kEscapeName;
    // The long names sit just under the 255-byte cap in HostileArea: 127 wide characters make 254
    // name bytes, and "..\" plus 120 characters makes 246.
    return {
        std::wstring(L"..\\") + kEscapeName,
        std::wstring(L"..\\..\\") + kEscapeName,
        std::wstring(L"zephyn\\..\\..\\..\\") + kEscapeName,
        std::wstring(L"../../") + kEscapeName,
        std::wstring(L"zephyn/../../") + kEscapeName,
        absolute,
        absolute.substr(2),
        absolute.substr(0, 2) + kEscapeName,
        std::wstring(L"C:\\") + kEscapeName,
        std::wstring(L"\\\\?\\C:\\") + kEscapeName,
        std::wstring(L"\\") + kEscapeName,
        std::wstring(L"zephyn\\x.txt:") + kEscapeName,
        std::wstring(L"..\\") + std::wstring(120, L'n'),
        std::wstring(127, L'l'),
        std::wstring(60, L'a') + L"\\" + std::wstring(66, L'b'),
        L"NUL",
        L"zephyn\\CON.txt",
        L"COM1\\x",
        L"zephyn\\. \\x",
        L"...\\x",
        L"",
    };
}

// Builds 1 to 20 characters; the modulus leaves out the array's closing null, so it picks among
// the 14 pieces, three of which are dots.
std::wstring RandomName(std::mt19937* random) {
    static const wchar_t kPieces[] = L"ab.\\/:.. \t?*\x6f84\xd800";
    std::wstring name;
    size_t length = 1 + (*random)() % 20;
    for (size_t i = 0; i < length; ++i) name += kPieces[(*random)() % (sizeof kPieces / sizeof kPieces[0] - 1)];
    return name;
}

// Writes the low byte first and drops any byte past the end, so a field near the end of a cut
// buffer cannot overrun it; 0x01020304 at offset 5 becomes 04 03 02 01 at bytes 5 to 8.
void PutLittleEndian(Bytes* bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4 && at + i < bytes->size(); ++i) (*bytes)[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Picks one of five cases with equal odds: zero, one of the 16 largest 32-bit values, just above
// around, just below it, or any value. Case 3 gives 0 when around is 64 or less, so the
// subtraction cannot wrap; with around 100 it gives 37 to 100.
uint32_t RandomSize(std::mt19937* random, uint32_t around) {
    switch ((*random)() % 5) {
    case 0: return 0;
    case 1: return 0xFFFFFFFFu - (*random)() % 16;
    case 2: return around + (*random)() % 64;
    case 3: return around > 64 ? around - (*random)() % 64 : 0;
    default: return (*random)();
    }
}

// Offsets of the records' headers in area.
std::vector<size_t> RecordOffsets(const std::vector<TestRecord>& records) {
    std::vector<size_t> offsets;
    size_t at = 0;
    for (const TestRecord& record : records) {
        offsets.push_back(at);
        at += 8 + record.name.size() + record.data.size();
    }
    return offsets;
}

// Keeps the generator and the sound package; every mutant starts from a copy of area_ or package_,
// which stay unchanged after construction, so one seed replays the whole run.
class Mutator {
public:
    // records_ is built in the body after random_ exists, because Filler draws from it.
    Mutator(unsigned long seed, const std::wstring& root) : random_(seed), hostile_(HostileNames(root)) {
        records_ = BaseRecords(&random_);
        area_ = RecordArea(records_);
        package_ = MakePackage(area_);
    }

    const Bytes& package() const { return package_; }

    // One mutant: damage to the compressed bytes or header, or a changed record area that is
    // compressed soundly, so the damage reaches the record walk.
    Bytes Next() {
        // Kinds 0 to 4 damage the finished package, 5 to 8 damage the record area, and 9 renames a
        // record, so half the mutants target the compressed stream.
        unsigned kind = random_() % 10;
        if (kind < 5) return DamagePackage(kind);
        // The changed area is compressed soundly, so decoding succeeds and the damage reaches the
        // record walk itself.
        Bytes area = kind == 9 ? HostileArea() : DamageArea(kind);
        Bytes package = MakePackage(area);
        // One area mutant in eight also gets a decoded size that disagrees with the real area.
        if (random_() % 8 == 0) SetDecodedSize(&package, RandomSize(&random_, static_cast<uint32_t>(area.size())));
        return package;
    }

private:
    Bytes DamagePackage(unsigned kind) {
        Bytes package = package_;
        switch (kind) {
        case 0:  // bit flips anywhere
            // Flips one to four single bits, each at a random byte.
            for (unsigned i = 0, n = 1 + random_() % 4; i < n; ++i)
                package[random_() % package.size()] ^= static_cast<unsigned char>(1u << (random_() % 8));
            break;
        case 1:  // truncation
            package.resize(random_() % package.size());
            break;
        case 2:  // extension
            // Appends 1 to 64 random bytes after the stream.
            for (unsigned i = 0, n = 1 + random_() % 64; i < n; ++i) package.push_back(static_cast<unsigned char>(random_()));
            break;
        case 3:  // decoded size
            SetDecodedSize(&package, RandomSize(&random_, static_cast<uint32_t>(area_.size())));
            break;
        default:  // properties
            // Byte 4 follows the four decoded-size bytes that SetDecodedSize writes; the else
            // branch puts either any 32-bit value or a power of two from 1 to 2^31 into bytes 5 to
            // 8.
            if (random_() % 2)
                package[4] = static_cast<unsigned char>(random_());
            else
                PutLittleEndian(&package, 5, random_() % 2 ? random_() : 1u << (random_() % 32));
            break;
        }
        return package;
    }

    Bytes DamageArea(unsigned kind) {
        // These offsets match area_, because area_ was built from the same records_.
        std::vector<size_t> offsets = RecordOffsets(records_);
        size_t which = random_() % records_.size();
        Bytes area = area_;
        switch (kind) {
        case 5:  // name length
            // Overwrites the first byte of the chosen record's header.
            area[offsets[which]] = static_cast<unsigned char>(random_());
            break;
        case 6:  // data length
            // The data length is the 4-byte field at header offset 4, aimed near the record's real
            // data size.
            PutLittleEndian(&area, offsets[which] + 4,
                            RandomSize(&random_, static_cast<uint32_t>(records_[which].data.size())));
            break;
        case 7:  // cut or lengthened area
            if (random_() % 2)
                area.resize(random_() % area.size());
            else
                for (unsigned i = 0, n = 1 + random_() % 40; i < n; ++i) area.push_back(static_cast<unsigned char>(random_()));
            break;
        default:  // random bytes anywhere in the area
            // Overwrites one to eight random bytes anywhere in the area.
            for (unsigned i = 0, n = 1 + random_() % 8; i < n; ++i) area[random_() % area.size()] = static_cast<unsigned char>(random_());
            break;
        }
        return area;
    }

    Bytes HostileArea() {
        std::vector<TestRecord> records = records_;
        size_t which = random_() % records.size();
        // Two mutants in three take a fixed hostile name and the rest a random one.
        std::wstring name = random_() % 3 ? hostile_[random_() % hostile_.size()] : RandomName(&random_);
        records[which].name = NameBytes(name);
        // Only the absolute names can pass 255 bytes, because they include the test folder's path;
        // cutting to 254 keeps the count even, so every UTF-16 unit stays whole.
        if (records[which].name.size() > 255) records[which].name.resize(254);
        return RecordArea(records);
    }

    std::mt19937 random_;
    std::vector<std::wstring> hostile_;
    std::vector<TestRecord> records_;
    Bytes area_;
    Bytes package_;
};

TEST(PayloadMutationTest, EveryMutantUnpacksInsideOrFailsCleanly) {
    unsigned long count = EnvironmentNumber("ZEPHYN_MUTANTS", 3000);
    unsigned long seed = EnvironmentNumber("ZEPHYN_MUTATION_SEED", 20261212);
    TempFolder root;
    // The package and the output folder both sit inside "m\", so any listed entry other than "m\",
    // "m\app.7z" or a name under "m\app\" means a write escaped.
    std::wstring mutantFolder = root / L"m\\";
    std::wstring packagePath = mutantFolder + L"app.7z";
    std::wstring output = mutantFolder + L"app\\";
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // These are the folders the hostile names point into, along with the temporary folder and the
    // root of drive C.
    const std::wstring watched[] = {root / kEscapeName, mutantFolder + kEscapeName, std::wstring(temp) + kEscapeName,
                                    std::wstring(L"C:\\") + kEscapeName};
    // None may exist before the run, so any one found later was written by a mutant.
    for (const std::wstring& path : watched) ASSERT_FALSE(Exists(path));

    Mutator mutator(seed, root.path());
    unsigned long unpacked = 0, refused = 0;
    DWORD slowestMs = 0;
    for (unsigned long i = 0; i < count; ++i) {
        Bytes package = mutator.Next();
        // Creating the folder fails if the previous iteration's deletion did not clear it, so this
        // also confirms the cleanup.
        ASSERT_TRUE(CreateDirectoryW(mutantFolder.c_str(), nullptr));
        ASSERT_TRUE(WriteBytes(packagePath, package));
        // Each mutant gets a new compressor, so no state carries over between mutants.
        CISCompressor compressor;
        compressor.propertiesSize = kLzmaPropertiesSize;
        DWORD start = GetTickCount();
        int result = compressor.Decompress(packagePath.c_str(), output.c_str());
        // Unsigned subtraction still gives the right elapsed time if the tick count wraps during
        // the call.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed > slowestMs) slowestMs = elapsed;
        (result ? unpacked : refused)++;

        // The listing runs after every mutant, so a failure names the mutant that wrote outside
        // the output folder.
        for (const std::wstring& name : ListTree(root.path()))
            ASSERT_TRUE(name == L"m\\" || name == L"m\\app.7z" || name.compare(0, 6, L"m\\app\\") == 0)
                << "mutant " << i << " wrote " << testing::PrintToString(name) << " outside the output folder";
        for (const std::wstring& path : watched) ASSERT_FALSE(Exists(path)) << "mutant " << i;
        ASSERT_TRUE(DeleteFolderWithContents(mutantFolder.c_str())) << "mutant " << i;
    }
    printf("payload mutants tried: %lu (unpacked %lu, refused %lu), seed %lu, slowest %lu ms\n", count, unpacked,
           refused, seed, static_cast<unsigned long>(slowestMs));
    RecordProperty("mutants", static_cast<int>(count));
    // Both outcomes must occur at least once, so the mutants are known to reach both success and
    // refusal.
    EXPECT_GT(refused, 0u);
    EXPECT_GT(unpacked, 0u);

    // The untouched package still unpacks whole after all that.
    ASSERT_TRUE(CreateDirectoryW(mutantFolder.c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(packagePath, mutator.package()));
    CISCompressor compressor;
    compressor.propertiesSize = kLzmaPropertiesSize;
    EXPECT_EQ(compressor.Decompress(packagePath.c_str(), output.c_str()), 1);
    // The count matches the seven records from BaseRecords.
    EXPECT_EQ(compressor.report.records, 7u);
}

}  // namespace
