// The installer as built: its package, digest and string 115 agree, and the package holds the
// client layout the later steps rely on.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/handles.h"
#include "core/package_stream.h"
#include "engine/payload.h"
#include "core/sha256.h"

namespace {

// Gathers each record's data under its name. A second record with the same name appends to the
// first one's entry, because files[name] returns the existing element.
class ContentsSink : public CRecordSink {
public:
    int BeginRecord(const wchar_t* name, uint32_t) override {
        current_ = &files[name];
        return 1;
    }
    int RecordData(const unsigned char* bytes, size_t count) override {
        current_->append(reinterpret_cast<const char*>(bytes), count);
        return 1;
    }
    int EndRecord() override { return 1; }

    std::map<std::wstring, std::string> files;

private:
    // Points into files; a std::map element keeps its address while other elements are inserted.
    std::string* current_ = nullptr;  // not owned: an element of files
};

class InstallerPackageTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        // Replaces the test program's own file name with the installer's, so the installer is
        // looked for in the same folder.
        wcscpy(wcsrchr(path, L'\\') + 1, L"ZephynSetup.exe");
        // Loaded as a data file, so only its resources and strings are read.
        setup_.attach(LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(setup_) << "ZephynSetup.exe is built beside the tests";
        // Without a non-empty package resource, every test stops here.
        ASSERT_TRUE(Resource(kPackageResourceType, &package_, &packageSize_));
    }

    // The pointer is into the loaded module and lives as long as setup_. It is true only when both
    // pointer and size are non-zero, so an empty resource counts as absent.
    bool Resource(const wchar_t* type, const unsigned char** bytes, DWORD* size) {
        HRSRC found = FindResourceW(setup_.get(), MAKEINTRESOURCEW(kPackageResourceId), type);
        HGLOBAL loaded = found ? LoadResource(setup_.get(), found) : nullptr;
        *bytes = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
        *size = found ? SizeofResource(setup_.get(), found) : 0;
        return *bytes && *size;
    }

    // Reads the header, then decodes the area after kPackageHeaderSize into the sink. No fault
    // record is kept, so only the 0 or 1 result is available.
    int Decode(ContentsSink* sink) {
        PackageHeader header;
        if (!ReadPackageHeader(package_, packageSize_, &header)) return 0;
        CRecordParser parser(sink);
        return DecodeRecordArea(header.properties, kLzmaPropertiesSize, package_ + kPackageHeaderSize,
                                packageSize_ - kPackageHeaderSize, header.decodedSize, &parser, nullptr);
    }

    Library setup_;
    const unsigned char* package_ = nullptr;  // not owned: inside setup_
    DWORD packageSize_ = 0;
};

// String 115 must be the decimal sum of every record's data length.
TEST_F(InstallerPackageTest, String115IsThePackagesTotalOfDataLengths) {
    ContentsSink sink;
    ASSERT_EQ(Decode(&sink), 1);
    unsigned long long total = 0;
    for (const auto& file : sink.files) total += file.second.size();
    wchar_t text[32] = {};
    ASSERT_GT(LoadStringW(setup_.get(), 115, text, 32), 0);
    EXPECT_EQ(std::wstring(text), std::to_wstring(total));
    // A positive total keeps an empty package, with a string of 0, from passing.
    EXPECT_GT(total, 0u);
}

TEST_F(InstallerPackageTest, DigestResourceMatchesThePackage) {
    const unsigned char* digestText;
    DWORD digestSize;
    ASSERT_TRUE(Resource(kPackageHashResourceType, &digestText, &digestSize));
    unsigned char expected[kSha256Size], actual[kSha256Size];
    // The digest resource is hex text, turned into kSha256Size bytes and compared with the SHA-256
    // of the whole package resource.
    ASSERT_EQ(ParseSha256Hex(reinterpret_cast<const char*>(digestText), digestSize, expected), 1);
    Sha256(package_, packageSize_, actual);
    EXPECT_EQ(memcmp(expected, actual, kSha256Size), 0);
    // The five properties bytes after the first four header bytes must be exactly these.
    EXPECT_EQ(memcmp(package_ + 4, "\x5D\x00\x00\x00\x01", 5), 0);
}

TEST_F(InstallerPackageTest, SampleClientHasTheClientLayout) {
#ifdef ZEPHYN_VENDOR_CLIENT
    // The names below are those of the sample client, so a build with a vendor's folder skips
    // them.
    GTEST_SKIP() << "built with a vendor's client folder";
#endif
    ContentsSink sink;
    ASSERT_EQ(Decode(&sink), 1);
    for (const wchar_t* name :
         {L"zephyn\\qxlauncher.exe", L"zephyn\\zephyn.exe", L"zephyn\\UnInit00.exe", L"zephyn\\Uninstall.exe",
          L"zephyn\\download.exe", L"zephyn\\update_part.exe", L"zephyn\\澄溪视联操作手册.doc",
          L"zephyn\\tools\\qxr\\QXR.exe", L"zephyn\\.config", L"zephyn\\plugins\\empty.dat",
          L"appdata\\configure\\configure.ini", L"appdata\\configure\\info.ini", L"appdata\\configure\\update.ini",
          L"update_all.exe"})
        EXPECT_EQ(sink.files.count(name), 1u) << testing::PrintToString(std::wstring(name));
    bool locales = false;
    // 15 is the length of the prefix zephyn\locales\. At least one record must lie under it.
    for (const auto& file : sink.files) locales = locales || file.first.compare(0, 15, L"zephyn\\locales\\") == 0;
    EXPECT_TRUE(locales);
    // Present, with no data.
    EXPECT_EQ(sink.files[L"zephyn\\plugins\\empty.dat"], "");
    EXPECT_EQ(sink.files[L"appdata\\configure\\info.ini"],
              "[Path]\r\ndata=\r\nwork=\r\nlauncher=\r\n[Version]\r\ncore=\r\nmajor=\r\nminor=\r\n"
              "[Other]\r\nDepict=\r\npublish=\r\nhelplink=\r\n");
    EXPECT_EQ(sink.files[L"appdata\\configure\\configure.ini"], "[login]\r\ntype=0\r\n[info]\r\nKey=?key=0\r\n");
}

}  // namespace
