// CISCompressor::Decompress: the package file is mapped, decoded piece by piece and written
// as it decodes; the verdict covers the decoder and every record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LzmaDec.h"
#include "core/package_stream.h"
#include "engine/payload.h"
#include "tests/payload/package_builder.h"

namespace {

const std::vector<TestRecord> kClient = {
    Record(L"update_all.exe", "MZ top level"),
    Record(L"zephyn\\qxlauncher.exe", "MZ launcher"),
    Record(L"zephyn\\plugins\\empty.dat", ""),
    Record(L"zephyn\\locales\\zh-CN.pak", "locale"),
    Record(L"appdata\\configure\\info.ini", "[Path]\r\ndata=\r\n"),
};

class DecompressTest : public testing::Test {
protected:
    int Decompress(const Bytes& package) {
        EXPECT_TRUE(WriteBytes(packagePath(), package));
        CISCompressor compressor;
        compressor.propertiesSize = kLzmaPropertiesSize;
        int result = compressor.Decompress(packagePath().c_str(), output().c_str());
        report_ = compressor.report;
        EXPECT_FALSE(compressor.mapping.view) << "the mapping is closed afterwards";
        EXPECT_FALSE(compressor.mapping.mapping);
        EXPECT_EQ(compressor.mapping.size, 0u);
        return result;
    }

    std::wstring packagePath() const { return temp_ / L"app.7z"; }
    std::wstring output() const { return temp_ / L"app\\"; }

    TempFolder temp_;
    UnpackReport report_;
};

TEST_F(DecompressTest, UnpacksEveryRecord) {
    ASSERT_EQ(Decompress(MakePackage(RecordArea(kClient))), 1);
    for (const TestRecord& record : kClient) {
        std::wstring name(reinterpret_cast<const wchar_t*>(record.name.data()), record.name.size() / 2);
        EXPECT_EQ(ReadBytes(output() + name), record.data) << testing::PrintToString(name);
    }
    EXPECT_EQ(report_.records, kClient.size());
    // What the extraction monitor reads instead of walking the folder: the contents written.
    unsigned long long total = 0, counted = 0;
    for (const TestRecord& record : kClient) total += record.data.size();
    ASSERT_EQ(UnpackedByteCount(nullptr, &counted), 1);
    EXPECT_EQ(counted, total);
}

TEST_F(DecompressTest, PropertiesComeFromThePackage) {
    Bytes package = MakePackage(RecordArea(kClient));
    CISCompressor compressor;
    compressor.propertiesSize = kLzmaPropertiesSize;
    ASSERT_TRUE(WriteBytes(packagePath(), package));
    ASSERT_EQ(compressor.Decompress(packagePath().c_str(), output().c_str()), 1);
    EXPECT_EQ(Bytes(compressor.properties, compressor.properties + kLzmaPropertiesSize),
              (Bytes{0x5D, 0x00, 0x00, 0x00, 0x01}));
}

TEST_F(DecompressTest, DecodedSizeLargerThanTheStreamFails) {
    Bytes package = MakePackage(RecordArea(kClient));
    SetDecodedSize(&package, static_cast<uint32_t>(RecordArea(kClient).size() + 100));
    EXPECT_EQ(Decompress(package), 0);
    EXPECT_EQ(report_.decodeFault, kDecodeEndedEarly);
}

TEST_F(DecompressTest, DecodedSizeCuttingARecordFails) {
    Bytes package = MakePackage(RecordArea(kClient));
    SetDecodedSize(&package, static_cast<uint32_t>(RecordArea(kClient).size() - 3));
    EXPECT_EQ(Decompress(package), 0);
    EXPECT_EQ(report_.decodeFault, kDecodeRecords);
    EXPECT_EQ(report_.parseFault, kParseTruncated);
}

TEST_F(DecompressTest, EmptyAreaUnpacksNothing) {
    EXPECT_EQ(Decompress(MakePackage(Bytes())), 1);
    EXPECT_TRUE(ListTree(output()).empty());
}

TEST_F(DecompressTest, DamagedPackagesFail) {
    Bytes good = MakePackage(RecordArea(kClient));
    Bytes badProperties = good;
    badProperties[4] = 225;  // lc/lp/pb beyond what LZMA allows
    Bytes headerOnly(good.begin(), good.begin() + kPackageHeaderSize);
    Bytes shortHeader(good.begin(), good.begin() + 5);
    Bytes cutStream(good.begin(), good.begin() + good.size() / 2);
    EXPECT_EQ(Decompress(badProperties), 0);
    EXPECT_EQ(report_.decodeFault, kDecodeBadProperties);
    EXPECT_EQ(Decompress(headerOnly), 0);
    EXPECT_EQ(Decompress(shortHeader), 0);
    EXPECT_EQ(Decompress(cutStream), 0);
    EXPECT_EQ(Decompress(Bytes()), 0);
}

TEST_F(DecompressTest, HostileRecordFailsAfterTheRecordsBeforeIt) {
    Bytes area = RecordArea({Record(L"first.txt", "1"), Record(L"..\\escaped.txt", "x"), Record(L"after.txt", "2")});
    EXPECT_EQ(Decompress(MakePackage(area)), 0);
    EXPECT_EQ(report_.parseFault, kParseBadName);
    EXPECT_EQ(report_.nameVerdict, kNameDotComponent);
    EXPECT_EQ(ListTree(temp_.path()), (std::vector<std::wstring>{L"app.7z", L"app\\", L"app\\first.txt"}));
}

TEST_F(DecompressTest, RecordThatCannotBeWrittenFails) {
    ASSERT_TRUE(CreateDirectoryW(output().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((output() + L"zephyn").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((output() + L"zephyn\\qxlauncher.exe").c_str(), nullptr));
    EXPECT_EQ(Decompress(MakePackage(RecordArea(kClient))), 0);
    EXPECT_EQ(report_.parseFault, kParseSinkRefused);
    EXPECT_EQ(report_.records, 1u) << "the record before it was written";
}

TEST_F(DecompressTest, AbsentPathsOrPackageFail) {
    CISCompressor compressor;
    compressor.propertiesSize = kLzmaPropertiesSize;
    EXPECT_EQ(compressor.Decompress(nullptr, output().c_str()), 0);
    EXPECT_EQ(compressor.Decompress(packagePath().c_str(), nullptr), 0);
    EXPECT_EQ(compressor.Decompress(L"", output().c_str()), 0);
    EXPECT_EQ(compressor.Decompress(packagePath().c_str(), output().c_str()), 0) << "no package file";
}

// The mapping's name is fixed: an object some other program made under it is never read.
TEST_F(DecompressTest, MappingNameAlreadyTakenFails) {
    KernelHandle squatter(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, L"_MAP_NAME_"));
    ASSERT_TRUE(squatter);
    EXPECT_EQ(Decompress(MakePackage(RecordArea(kClient))), 0);
    EXPECT_TRUE(ListTree(output()).empty());
    squatter.reset();
    EXPECT_EQ(Decompress(MakePackage(RecordArea(kClient))), 1);
}

// A sink that counts how the data of each record arrives.
class PieceCounter : public CRecordSink {
public:
    int BeginRecord(const wchar_t*, uint32_t) override { return 1; }
    int RecordData(const unsigned char*, size_t count) override {
        ++pieces;
        bytes += count;
        return 1;
    }
    int EndRecord() override { return 1; }
    int pieces = 0;
    size_t bytes = 0;
};

// Large files are handed on while the stream is still being decoded, a bounded buffer at a
// time, instead of after the whole area is in memory.
TEST(PackageStreamTest, LargeRecordArrivesInPieces) {
    TestRecord big = Record(L"zephyn\\big.bin", "");
    big.data.resize(5 << 20);
    for (size_t i = 0; i < big.data.size(); ++i) big.data[i] = static_cast<unsigned char>((i * 7919) >> 5);
    Bytes package = MakePackage(RecordArea({big}));
    PackageHeader header;
    ASSERT_EQ(ReadPackageHeader(package.data(), package.size(), &header), 1);
    PieceCounter counter;
    CRecordParser parser(&counter);
    DecodeFault fault;
    ASSERT_EQ(DecodeRecordArea(header.properties, kLzmaPropertiesSize, package.data() + kPackageHeaderSize,
                               package.size() - kPackageHeaderSize, header.decodedSize, &parser, &fault),
              1);
    EXPECT_EQ(counter.bytes, big.data.size());
    EXPECT_GE(counter.pieces, 5);
}

// Properties that announce a dictionary of gigabytes do not make a small package fail.
TEST(PackageStreamTest, HugeDictionaryInPropertiesDecodesSmallArea) {
    Bytes package = MakePackage(RecordArea(kClient));
    package[5] = package[6] = package[7] = 0xFF;
    package[8] = 0xFF;
    PackageHeader header;
    ASSERT_EQ(ReadPackageHeader(package.data(), package.size(), &header), 1);
    PieceCounter counter;
    CRecordParser parser(&counter);
    EXPECT_EQ(DecodeRecordArea(header.properties, kLzmaPropertiesSize, package.data() + kPackageHeaderSize,
                               package.size() - kPackageHeaderSize, header.decodedSize, &parser, nullptr),
              1);
}

// A sink that writes down every record's name and every byte it is handed, in order.
class RecordLog : public CRecordSink {
public:
    int BeginRecord(const wchar_t* name, uint32_t) override {
        text.append(L"<").append(name).append(L">");
        return 1;
    }
    int RecordData(const unsigned char* bytes, size_t count) override {
        text.append(bytes, bytes + count);
        return 1;
    }
    int EndRecord() override {
        text.append(L"</>");
        return 1;
    }
    std::wstring text;
};

// The package with one byte of its stream changed so that the decoder reports corrupt data
// somewhere past the middle of the stream: the first such byte from the middle on.
Bytes CorruptInTheMiddle(const Bytes& package, uint32_t decodedSize) {
    size_t middle = kPackageHeaderSize + (package.size() - kPackageHeaderSize) / 2;
    for (size_t at = middle; at < package.size(); ++at) {
        for (int flip = 1; flip < 256; flip <<= 1) {
            Bytes damaged = package;
            damaged[at] ^= static_cast<unsigned char>(flip);
            Bytes area(decodedSize);
            SizeT produced = area.size(), consumed = damaged.size() - kPackageHeaderSize;
            ELzmaStatus status;
            ISzAlloc allocator = {[](void*, size_t size) { return size ? malloc(size) : nullptr; },
                                  [](void*, void* address) { free(address); }};
            if (LzmaDecode(area.data(), &produced, damaged.data() + kPackageHeaderSize, &consumed, damaged.data() + 4,
                           kLzmaPropertiesSize, LZMA_FINISH_ANY, &status, &allocator) == SZ_ERROR_DATA)
                return damaged;
        }
    }
    return Bytes();
}

// What a stream that turns out corrupt hands on before the error, and the verdict, are the
// same whatever the size of the pieces the area is handed on in: the decoder's calls end at
// the same places either way (a piece size used to decide how much was lost at the error).
TEST(PackageStreamTest, CorruptStreamYieldsTheSameWhateverThePieceSize) {
    std::vector<TestRecord> records;
    for (int i = 0; i < 40; ++i) {
        std::string data(300 + 17 * i, '\0');
        for (size_t j = 0; j < data.size(); ++j) data[j] = static_cast<char>((j * 2654435761u + i) >> 13);
        records.push_back(Record(L"zephyn\\file" + std::to_wstring(i) + L".bin", data));
    }
    Bytes area = RecordArea(records);
    Bytes package = CorruptInTheMiddle(MakePackage(area), static_cast<uint32_t>(area.size()));
    ASSERT_FALSE(package.empty()) << "no byte of the stream makes the decoder report corrupt data";
    PackageHeader header;
    ASSERT_EQ(ReadPackageHeader(package.data(), package.size(), &header), 1);

    std::wstring first;
    uint32_t firstRecords = 0;
    for (size_t pieceSize : {size_t(0), size_t(1), size_t(7), size_t(4096), size_t(65521)}) {
        RecordLog log;
        CRecordParser parser(&log);
        DecodeFault fault = kDecodeOk;
        EXPECT_EQ(DecodeRecordArea(header.properties, kLzmaPropertiesSize, package.data() + kPackageHeaderSize,
                                   package.size() - kPackageHeaderSize, header.decodedSize, &parser, &fault, pieceSize),
                  0);
        EXPECT_EQ(fault, kDecodeCorrupt) << "piece size " << pieceSize;
        if (pieceSize == 0) {
            first = log.text;
            firstRecords = parser.recordsDone();
            continue;
        }
        EXPECT_EQ(parser.recordsDone(), firstRecords) << "piece size " << pieceSize;
        EXPECT_TRUE(log.text == first) << "piece size " << pieceSize;
    }
}

}  // namespace
