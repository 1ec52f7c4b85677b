// The one rounding rule of scaled layouts, the choice of the images' scale, and the order in
// which the process declares its DPI awareness.
#include <gtest/gtest.h>

#include "ui/dpi.h"
#include "ui/scale.h"

namespace {

UIScale At(int dpi) {
    UIScale scale;
    scale.dpi = dpi;
    return scale;
}

TEST(ScaleTest, AtNinetySixDpiNothingChanges) {
    const UIScale base = At(96);
    for (int value : {-7, 0, 1, 13, 230, 460}) EXPECT_EQ(value, base.Px(value));
    int x, y, w, h;
    base.Place(30, 65, 13, 13, &x, &y, &w, &h);
    EXPECT_EQ(30, x);
    EXPECT_EQ(65, y);
    EXPECT_EQ(13, w);
    EXPECT_EQ(13, h);
}

TEST(ScaleTest, HalvesRoundAwayFromZero) {
    struct Case {
        int dpi, length, expected;
    } cases[] = {
        {144, 1, 2},  {144, 13, 20}, {144, 65, 98},  {120, 2, 3},   {120, 6, 8},
        {168, 1, 2},  {168, 5, 9},   {192, 13, 26},  {144, -3, -5}, {120, 230, 288},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, At(c.dpi).Px(c.length)) << c.dpi << " dpi, " << c.length;
}

// Pages and controls that touch at 96 DPI touch at every scale: the banner page ends where the
// input page starts, the input page ends at the window's bottom, the label where the edit
// starts.
TEST(ScaleTest, SharedEdgesStaySharedAtEveryScale) {
    for (int dpi : {96, 120, 144, 168, 192, 240}) {
        const UIScale scale = At(dpi);
        int bannerY, bannerH, inputY, inputH, labelX, labelW, editX, editW;
        scale.Place(0, 0, 460, 230, nullptr, &bannerY, nullptr, &bannerH);
        scale.Place(0, 230, 460, 170, nullptr, &inputY, nullptr, &inputH);
        scale.Place(30, 24, 55, 20, &labelX, nullptr, &labelW, nullptr);
        scale.Place(85, 20, 310, 24, &editX, nullptr, &editW, nullptr);
        EXPECT_EQ(bannerY + bannerH, inputY) << dpi;
        EXPECT_EQ(scale.Px(400), inputY + inputH) << dpi;
        EXPECT_EQ(labelX + labelW, editX) << dpi;
    }
}

TEST(ScaleTest, EdgesScaleEachSideFromTheOrigin) {
    const RECT scaled = At(144).Edges(RECT{18, 0, 130, 13});
    EXPECT_EQ(27, scaled.left);
    EXPECT_EQ(0, scaled.top);
    EXPECT_EQ(195, scaled.right);
    EXPECT_EQ(20, scaled.bottom);
}

TEST(ScaleTest, ImagesOfTheNearestLargerScale) {
    struct Case {
        int dpi, percent;
    } cases[] = {{72, 100}, {96, 100}, {97, 150}, {120, 150}, {144, 150}, {145, 200},
                 {168, 200}, {192, 200}, {288, 200}};
    for (const Case& c : cases) EXPECT_EQ(c.percent, ImageScalePercent(c.dpi)) << c.dpi;
}

TEST(ScaleTest, ImpossibleDpisCountAsNinetySix) {
    for (int dpi : {0, -96, 1, 47, 100000}) EXPECT_EQ(96, SaneDpi(dpi)) << dpi;
    for (int dpi : {72, 96, 120, 144, 192, 480}) EXPECT_EQ(dpi, SaneDpi(dpi));
}

// ---- the declaration of awareness -----------------------------------------------------------

struct FakeDpiPlatform {
    static FakeDpiPlatform* current;
    int acceptsV2 = 0;
    int acceptsV1 = 0;
    int alreadyDeclared = 0;
    int systemAware = 0;
    int contextCalls = 0;
    int awareCalls = 0;
    DWORD error = 0;

    static BOOL WINAPI SetContext(HANDLE context) {
        FakeDpiPlatform* p = current;
        ++p->contextCalls;
        if (p->alreadyDeclared) {
            p->error = ERROR_ACCESS_DENIED;
            return FALSE;
        }
        const LONG_PTR value = reinterpret_cast<LONG_PTR>(context);
        if ((value == -4 && p->acceptsV2) || (value == -3 && p->acceptsV1)) return TRUE;
        p->error = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    static BOOL WINAPI SetAware() {
        ++current->awareCalls;
        return current->systemAware;
    }
    static DWORD WINAPI LastError() { return current->error; }
};
FakeDpiPlatform* FakeDpiPlatform::current = nullptr;

DpiAwareness Declare(FakeDpiPlatform& platform, bool hasContext, bool hasAware) {
    FakeDpiPlatform::current = &platform;
    DpiAwarenessCalls calls = {};
    if (hasContext) calls.setContext = &FakeDpiPlatform::SetContext;
    if (hasAware) calls.setAware = &FakeDpiPlatform::SetAware;
    calls.lastError = &FakeDpiPlatform::LastError;
    return DeclareDpiAwareness(calls);
}

TEST(DpiAwarenessTest, TheStrongestThePlatformTakes) {
    FakeDpiPlatform windows10;
    windows10.acceptsV2 = windows10.acceptsV1 = windows10.systemAware = 1;
    EXPECT_EQ(kDpiPerMonitorV2, Declare(windows10, true, true));
    EXPECT_EQ(1, windows10.contextCalls);

    // Wine 8 refuses version 2 as an invalid parameter and takes the first per-monitor mode.
    FakeDpiPlatform wine;
    wine.acceptsV1 = wine.systemAware = 1;
    EXPECT_EQ(kDpiPerMonitor, Declare(wine, true, true));
    EXPECT_EQ(0, wine.awareCalls);

    // Vista to 8.1 have only the system-wide call.
    FakeDpiPlatform vista;
    vista.systemAware = 1;
    EXPECT_EQ(kDpiSystemAware, Declare(vista, false, true));

    // XP has neither and needs neither.
    FakeDpiPlatform xp;
    EXPECT_EQ(kDpiUnaware, Declare(xp, false, false));
}

TEST(DpiAwarenessTest, AManifestsDeclarationIsLeftAlone) {
    FakeDpiPlatform declared;
    declared.alreadyDeclared = declared.systemAware = 1;
    EXPECT_EQ(kDpiDeclaredBefore, Declare(declared, true, true));
    EXPECT_EQ(1, declared.contextCalls);
    // Not downgraded to system awareness behind the manifest's back.
    EXPECT_EQ(0, declared.awareCalls);
}

}  // namespace
