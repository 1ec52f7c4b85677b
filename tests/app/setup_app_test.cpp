// The application object: registering itself for the engine and the pages, refusing a second
// installation, and the -1 path when the product data is incomplete.
#include <gtest/gtest.h>

#include "app/setup_app.h"
#include "child_process.h"
#include "engine/install_host.h"
#include "engine/notify.h"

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

LRESULT CALLBACK Quiet(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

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
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &Quiet;
    windowClass.lpszClassName = L"ZephynSetupAppTest";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    InstallOptions options = {};
    wcscpy(options.installDir, L"C:\\Corvane\\zephyn");

    CSetupApp app;
    app.SetInstallSteps(kFailingAtOnce);
    StartRecord noWindow = {&options, nullptr};
    EXPECT_EQ(0, StartInstall(&noWindow)) << "a refused record leaves room for a proper start";
    StartRecord record = {&options, window};
    EXPECT_EQ(1, StartInstall(&record));
    EXPECT_EQ(0, StartInstall(&record)) << "a second installation is refused while the worker exists";

    MSG message;
    bool ended = false;
    for (int round = 0; round < 600 && !ended; ++round) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (message.message == WM_SETUP_NOTIFY && message.wParam == kNotifyFailure) ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(0, StartInstall(&record)) << "never restarted";
    EXPECT_EQ(1, g_payloadCalls);
    DestroyWindow(window);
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
