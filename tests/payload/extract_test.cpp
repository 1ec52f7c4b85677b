// ExtractPayload: the digest check, the package file, the unpacking, and the texts and codes
// the window sees, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/handles.h"
#include "engine/payload.h"
#include "engine/product.h"
#include "tests/engine_spine/notify_recorder.h"
#include "tests/payload/package_builder.h"
#include "tests/support/test_paths.h"

namespace {

// The lines a recorder is expected to hold, in the order the tests check them. The first is
// recorded on every attempt that has a work folder. The second appears only once the package has
// passed its digest check and been written. Each failure text is followed by the bare step line.
const wchar_t kExtracting[] = L"3:正在提取\"澄溪视联\"安装文件";
const wchar_t kUnpacking[] = L"3:正在解压\"澄溪视联\"安装文件";
const wchar_t kExtractFailed[] = L"3:\"澄溪视联\"安装程序提取安装文件失败，请重新下载最新安装包进行安装！";
const wchar_t kUnpackFailed[] = L"3:\"澄溪视联\"安装程序解压安装文件失败，请重新下载最新安装包进行安装！";
const wchar_t kStepFailed[] = L"5";

// Stages one resource of the given type under kPackageResourceId, with neutral language, in a
// pending resource update. It is true only when UpdateResourceW accepts it. Nothing reaches the
// file until EndUpdateResourceW.
bool AddResource(HANDLE update, const wchar_t* type, const void* bytes, size_t size) {
    return UpdateResourceW(update, type, MAKEINTRESOURCEW(kPackageResourceId), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                           const_cast<void*>(bytes), static_cast<DWORD>(size)) != FALSE;
}

// Each test gets a fresh temporary folder holding a work folder named like a GUID, with an empty
// app subfolder inside it. The product name copied in SetUp is the one embedded in the expected
// texts above.
class ExtractTest : public testing::Test {
protected:
    void SetUp() override {
        wcscpy(product_.productName, L"澄溪视联");
        // TearDown passes null here, so no test leaves the product record set for the next one.
        SetCurrentProductInfo(&product_);
        work_ = temp_ / L"{9C1E4D2A-0000-4000-8000-000000000001}";
        ASSERT_TRUE(CreateDirectoryW(work_.c_str(), nullptr));
        // The app subfolder exists before extraction, so Unpacked() lists only what extraction
        // writes into it. The package file itself goes to app.7z beside it.
        ASSERT_TRUE(CreateDirectoryW((work_ + L"\\app").c_str(), nullptr));
    }
    void TearDown() override { SetCurrentProductInfo(nullptr); }

    // A copy of the resource module carrying the package and digest given (null: none).
    HMODULE ModuleWith(const Bytes* package, const std::string* digest) {
        // The copy's name is numbered by how many modules are already loaded. Every call therefore
        // writes its own file, and no earlier copy that is still loaded is rewritten.
        std::wstring copy = temp_ / (L"module" + std::to_wstring(modules_.size()) + L".dll");
        EXPECT_TRUE(CopyFileW((ProgramFolder() + L"payload_resource_module.dll").c_str(), copy.c_str(), FALSE));
        // When both are null, the copy is loaded unchanged, which gives the module with no
        // resources.
        if (package || digest) {
            HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
            EXPECT_TRUE(update);
            if (package) EXPECT_TRUE(AddResource(update, kPackageResourceType, package->data(), package->size()));
            if (digest) EXPECT_TRUE(AddResource(update, kPackageHashResourceType, digest->data(), digest->size()));
            EXPECT_TRUE(EndUpdateResourceW(update, FALSE));
        }
        // Loaded as a data file, so its resources can be found but none of its code runs.
        modules_.emplace_back(LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        EXPECT_TRUE(modules_.back());
        return modules_.back().get();
    }

    HMODULE SignedModule(const Bytes& package) {
        // The digest covers the whole package, header included, exactly as it is stored as the
        // package resource.
        std::string digest = DigestText(package.data(), package.size());
        return ModuleWith(&package, &digest);
    }

    int Extract(HMODULE module) {
        // Drain runs after extraction returns and before Lines() is read, so the lines hold what
        // this one call sent to the recorder's window.
        int result = ExtractPayloadFrom(module, recorder_.window(), work_.c_str());
        recorder_.Drain();
        return result;
    }

    std::vector<std::wstring> Lines() const { return recorder_.Lines(); }
    std::vector<std::wstring> Unpacked() const { return ListTree(work_ + L"\\app\\"); }

    TempFolder temp_;
    // Declared after temp_, and members are destroyed in reverse order. The modules are therefore
    // freed before the folder holding their files is removed.
    std::vector<Library> modules_;  // released before temp_ goes
    ProductInfo product_ = {};
    std::wstring work_;
    NotifyRecorder recorder_;
};

const std::vector<TestRecord> kClient = {
    Record(L"update_all.exe", "MZ"),
    Record(L"zephyn\\qxlauncher.exe", "MZ launcher"),
    Record(L"zephyn\\plugins\\empty.dat", ""),
};

// On success both texts appear, the package file matches byte for byte, and the tree is listed
// sorted with folders ending in a backslash. empty.dat is created even though it has no data.
TEST_F(ExtractTest, WritesThePackageAndUnpacksIt) {
    Bytes package = MakePackage(RecordArea(kClient));
    ASSERT_EQ(Extract(SignedModule(package)), 1);
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{kExtracting, kUnpacking}));
    EXPECT_EQ(ReadBytes(work_ + L"\\app.7z"), package);
    EXPECT_EQ(Unpacked(), (std::vector<std::wstring>{L"update_all.exe", L"zephyn\\", L"zephyn\\plugins\\",
                                                      L"zephyn\\plugins\\empty.dat", L"zephyn\\qxlauncher.exe"}));
}

TEST_F(ExtractTest, NoWorkFolderDoesNothing) {
    HMODULE module = SignedModule(MakePackage(RecordArea(kClient)));
    // An empty or null work folder returns 0 before any text is sent.
    EXPECT_EQ(ExtractPayloadFrom(module, recorder_.window(), L""), 0);
    EXPECT_EQ(ExtractPayloadFrom(module, recorder_.window(), nullptr), 0);
    recorder_.Drain();
    EXPECT_TRUE(Lines().empty());
}

// Nothing is written or unpacked unless the package is the one the build signed.
TEST_F(ExtractTest, PackageThatDoesNotMatchItsDigestIsNeitherWrittenNorUnpacked) {
    Bytes package = MakePackage(RecordArea(kClient));
    Bytes tampered = package;
    // Flipping the low bit of the last byte is enough to make the package disagree with the digest
    // of the original.
    tampered.back() ^= 1;
    std::string digest = DigestText(package.data(), package.size());
    std::string upperDigest = digest;
    for (char& c : upperDigest) c = static_cast<char>(toupper(c));
    // One character short of the 64 hex characters of a SHA-256 digest.
    std::string shortDigest = digest.substr(0, 63);
    struct Case {
        const char* what;
        const Bytes* package;
        const std::string* digest;
    } cases[] = {
        {"tampered package", &tampered, &digest},
        {"no digest", &package, nullptr},
        {"digest cut short", &package, &shortDigest},
        {"no package", nullptr, &digest},
        {"no resources", nullptr, nullptr},
    };
    // Each case has its own recorder, so one case's lines do not carry into the next. The shared
    // work folder must be left with no package file and nothing unpacked after every case.
    for (const Case& c : cases) {
        NotifyRecorder recorder;
        EXPECT_EQ(ExtractPayloadFrom(ModuleWith(c.package, c.digest), recorder.window(), work_.c_str()), 0) << c.what;
        recorder.Drain();
        EXPECT_EQ(recorder.Lines(), (std::vector<std::wstring>{kExtracting, kExtractFailed, kStepFailed})) << c.what;
        EXPECT_EQ(GetFileAttributesW((work_ + L"\\app.7z").c_str()), INVALID_FILE_ATTRIBUTES) << c.what;
        EXPECT_TRUE(Unpacked().empty()) << c.what;
    }
    // After all the failing cases, the same work folder still takes a good package. The digest
    // comparison ignores letter case.
    EXPECT_EQ(Extract(ModuleWith(&package, &upperDigest)), 1) << "the digest may be written in capitals";
}

TEST_F(ExtractTest, DecodedSizeLargerThanTheStreamFailsWithTheUnpackingText) {
    Bytes package = MakePackage(RecordArea(kClient));
    // The digest is taken after SetDecodedSize changes the header, so the package passes the
    // check. It fails only in unpacking, when the stream ends 1000 bytes short of the size
    // announced.
    SetDecodedSize(&package, static_cast<uint32_t>(RecordArea(kClient).size() + 1000));
    EXPECT_EQ(Extract(SignedModule(package)), 0);
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{kExtracting, kUnpacking, kUnpackFailed, kStepFailed}));
}

TEST_F(ExtractTest, HostileRecordFailsWithTheUnpackingTextAndWritesNothingOutside) {
    // The first record is valid; the second tries to climb two levels above the app folder.
    Bytes area = RecordArea({Record(L"update_all.exe", "MZ"), Record(L"..\\..\\escaped.exe", "MZ evil")});
    EXPECT_EQ(Extract(SignedModule(MakePackage(area))), 0);
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{kExtracting, kUnpacking, kUnpackFailed, kStepFailed}));
    std::vector<std::wstring> tree = ListTree(temp_.path());
    // The whole temporary folder is searched, not just app, because the name aims two levels up.
    for (const std::wstring& name : tree) EXPECT_EQ(name.find(L"escaped"), std::wstring::npos);
}

// A record that cannot be written fails the step, even though the stream decoded whole.
TEST_F(ExtractTest, RecordThatCannotBeWrittenFailsWithTheUnpackingText) {
    // A folder at the first record's path makes that record unwritable, even though the stream
    // itself is whole.
    ASSERT_TRUE(CreateDirectoryW((work_ + L"\\app\\update_all.exe").c_str(), nullptr));
    EXPECT_EQ(Extract(SignedModule(MakePackage(RecordArea(kClient)))), 0);
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{kExtracting, kUnpacking, kUnpackFailed, kStepFailed}));
}

// The package file is written while the checked bytes unpack; one that cannot even be
// created stops the step before anything is unpacked.
TEST_F(ExtractTest, PackageFileThatCannotBeCreatedFailsWithTheExtractionTextBeforeUnpacking) {
    // A folder at the package file's path makes the file impossible to create.
    ASSERT_TRUE(CreateDirectoryW((work_ + L"\\app.7z").c_str(), nullptr));
    EXPECT_EQ(Extract(SignedModule(MakePackage(RecordArea(kClient)))), 0);
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{kExtracting, kExtractFailed, kStepFailed}));
    EXPECT_TRUE(Unpacked().empty());
}

// ExtractPayload takes no module argument. Run from the test program, it fails at extraction,
// before any unpacking text.
TEST_F(ExtractTest, OwnModuleWithoutPackageFailsWithTheExtractionText) {
    EXPECT_EQ(ExtractPayload(recorder_.window(), work_.c_str()), 0);
    recorder_.Drain();
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{kExtracting, kExtractFailed, kStepFailed}));
}

TEST_F(ExtractTest, WriteResourceToFileCopiesTheBytes) {
    Bytes package = MakePackage(RecordArea(kClient));
    HMODULE module = SignedModule(package);
    std::wstring target = temp_ / L"copy.bin";
    // Type APP with id 112 must be where ModuleWith stored the package, so both must equal
    // kPackageResourceType and kPackageResourceId.
    EXPECT_EQ(WriteResourceToFile(module, L"APP", 112, target.c_str()), 1);
    EXPECT_EQ(ReadBytes(target), package);
    // Each missing input gives 0: another id, a null module, a null type, a null target, and a
    // target whose folders do not exist, since none are created.
    EXPECT_EQ(WriteResourceToFile(module, L"APP", 113, target.c_str()), 0);
    EXPECT_EQ(WriteResourceToFile(nullptr, L"APP", 112, target.c_str()), 0);
    EXPECT_EQ(WriteResourceToFile(module, nullptr, 112, target.c_str()), 0);
    EXPECT_EQ(WriteResourceToFile(module, L"APP", 112, nullptr), 0);
    EXPECT_EQ(WriteResourceToFile(module, L"APP", 112, (temp_ / L"no\\such\\folder\\x").c_str()), 0);
}

}  // namespace
