// The application object: registering itself for the engine and the pages, refusing a second
// installation, and the -1 path when the product data is incomplete.
#include <gtest/gtest.h>

#include "app/setup_app.h"
#include "child_process.h"
#include "engine/install_host.h"
#include "engine/notify.h"
#include "tests/engine_spine/notify_recorder.h"

namespace {

int g_payloadCalls = 0;
int CountingPayload(HWND, const wchar_t*) {
    ++g_payloadCalls;
    return 0;
}
int NeverCalled(HWND, const wchar_t*, short*, InstallOptions) { return 0; }
int NeverCalledToo(HWND, short*, InstallOptions) { return 0; }
HANDLE NoEvent() { return nullptr; }
const InstallSteps kFailingAtOnce = {&CountingPayload, &NeverCalled, &NoEvent, &NeverCalled, &NeverCalledToo,
                                     &NeverCalled, &NeverCalled, &NeverCalledToo, 0};

TEST(CSetupApp, IsTheEnginesHostWhileItLives) {
    {
        CSetupApp app;
        EXPECT_EQ(&app.GetProductInfo(), CurrentProductInfo());
        EXPECT_EQ(&app, CurrentInstallHost());
    }
    EXPECT_EQ(nullptr, CurrentProductInfo());
    EXPECT_EQ(nullptr, CurrentInstallHost());
    EXPECT_EQ(0, StartInstall(nullptr)) << "no application, no installation";
}

TEST(CSetupApp, StartsTheInstallationOnceAndOnlyWithACompleteRecord) {
    NotifyRecorder recorder;
    ASSERT_TRUE(recorder.window());
    InstallOptions options = {};
    wcscpy(options.installDir, L"C:\\Corvane\\zephyn");

    CSetupApp app;
    app.SetInstallSteps(kFailingAtOnce);
    StartRecord noWindow = {&options, nullptr};
    EXPECT_EQ(0, StartInstall(&noWindow)) << "a refused record leaves room for a proper start";
    StartRecord record = {&options, recorder.window()};
    EXPECT_EQ(1, StartInstall(&record));
    EXPECT_EQ(0, StartInstall(&record)) << "a second installation is refused while the worker exists";

    EXPECT_TRUE(recorder.PumpUntilCode(kNotifyFailure));
    EXPECT_EQ(0, StartInstall(&record)) << "never restarted";
    EXPECT_EQ(1, g_payloadCalls);
}

TEST(CSetupApp, RunEndsWithMinusOneWhenAStringIsMissing) {
    HMODULE module = LoadLibraryW((ProgramFolder() + L"app_strings_long.dll").c_str());
    ASSERT_TRUE(module);
    CSetupApp app;
    EXPECT_EQ(-1, app.Run(module, L"", SW_SHOW));
    EXPECT_STREQ(L"ABCDEFGHIJ", app.GetProductInfo().productName) << "what was loaded before stays";
    CSetupApp other;
    EXPECT_EQ(-1, other.Run(nullptr, L"", SW_SHOW)) << "no instance: -1 as well";
    FreeLibrary(module);
}

}  // namespace
