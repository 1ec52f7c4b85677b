// Reading the product's data from string tables: the order, each field's capacity, the size
// conversion, and stopping at a missing string. Each table lives in a module of its own.
#include <gtest/gtest.h>

#include <string>

#include "app/product_loader.h"
#include "child_process.h"

namespace {

struct LoadCase {
    const wchar_t* module;
    int result;
    std::wstring guid, name, versionedName;
    long long installSize;
    std::wstring major, minor, fullVersion, displayName, publisher, publisherUrl;
};

std::ostream& operator<<(std::ostream& out, const LoadCase& c) {
    return out << std::string(c.module, c.module + wcslen(c.module));
}

class ProductLoaderTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ProductLoaderTest, LoadsInOrderCutToCapacity) {
    const LoadCase& c = GetParam();
    HMODULE module = LoadLibraryW((ProgramFolder() + c.module).c_str());
    ASSERT_TRUE(module);
    ProductInfo info = {};
    EXPECT_EQ(c.result, LoadProductInfo(module, &info));
    EXPECT_EQ(c.guid, info.productGuid);
    EXPECT_EQ(c.name, info.productName);
    EXPECT_EQ(c.versionedName, info.versionedName);
    EXPECT_EQ(c.installSize, info.installSize);
    EXPECT_EQ(c.major, info.majorVersion);
    EXPECT_EQ(c.minor, info.minorVersion);
    EXPECT_EQ(c.fullVersion, info.fullVersion);
    EXPECT_EQ(c.displayName, info.displayName);
    EXPECT_EQ(c.publisher, info.publisher);
    EXPECT_EQ(c.publisherUrl, info.publisherUrl);
    FreeLibrary(module);
}

const wchar_t kGuid[] = L"{5A1C0E93-7B24-4F6D-9C3E-2B8A61D04F57}";

INSTANTIATE_TEST_SUITE_P(
    StringTables, ProductLoaderTest,
    ::testing::Values(
        LoadCase{L"app_strings_shipped.dll", 1, kGuid, L"澄溪视联", L"澄溪视联2.2", 147234502, L"2", L"2", L"2.2.0.0.0",
                 L"澄溪视联客户端", L"Corvane Software Ltd.", L"https://www.corvane.example/"},
        // Every text cut to its capacity; the name and versions are cut before they are joined,
        // and the joined name is cut again. Without string 120 loading fails, the rest stays.
        LoadCase{L"app_strings_long.dll", 0, std::wstring(50, L'G'), L"ABCDEFGHIJ", L"ABCDEFGHIJ1234567890.abcdefghi",
                 123, L"1234567890", L"abcdefghij", L"2.2.0.0.0.1.2.3.4.5.", std::wstring(50, L'D'),
                 std::wstring(30, L'P'), L""},
        LoadCase{L"app_strings_not_number.dll", 1, kGuid, L"澄溪视联", L"澄溪视联2.2", 0, L"2", L"2", L"2.2.0.0.0",
                 L"澄溪视联客户端", L"Corvane Software Ltd.", L"https://" + std::wstring(292, L'u')},
        // The first string is empty: nothing is loaded.
        LoadCase{L"app_strings_empty_guid.dll", 0, L"", L"", L"", 0, L"", L"", L"", L"", L"", L""}));

}  // namespace
