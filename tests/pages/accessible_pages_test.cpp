// The window's accessible object as a screen reader in this process gets it: the focus, hit
// testing, default actions that run from the message loop, the events raised as the pages
// change, and an object that outlives its window.
#include "page_test_support.h"

#include <oleacc.h>

#include <string>
#include <vector>

#include "base/messages.h"
#include "engine/notify.h"
#include "pages/error_view.h"
#include "pages/input_view.h"
#include "tests/support/accessible_child.h"
#include "tests/ui/scene_support.h"
#include "ui/edit.h"
#include "ui/text.h"

namespace {

// (event, child id) of every WinEvent the window raised for its client object.
std::vector<std::pair<DWORD, LONG>> g_events;
HWND g_window = nullptr;

void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                          DWORD) {
    if (hwnd == g_window && object == OBJID_CLIENT) g_events.emplace_back(event, child);
}

class AccessiblePagesTest : public PageTest {
protected:
    void TearDown() override {
        if (hook) UnhookWinEvent(hook);
        if (object) object->Release();
        PageTest::TearDown();
    }
    void Open() {
        OpenMainWindow();
        g_window = Handle();
        ASSERT_EQ(S_OK, AccessibleObjectFromWindow(Handle(), static_cast<DWORD>(OBJID_CLIENT),
                                                   IID_IAccessible, reinterpret_cast<void**>(&object)));
        hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, RecordEvent, GetCurrentProcessId(),
                               GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(nullptr, hook);
        Pump();
        g_events.clear();
    }
    void Press(WPARAM key) {
        KeyStroke(Handle(), key);
        Pump();
    }
    std::wstring Name(long id) {
        BSTR name = nullptr;
        object->get_accName(AccessibleChild(id), &name);
        std::wstring copy = name ? name : L"";
        SysFreeString(name);
        return copy;
    }
    long Id(const std::wstring& name) {
        long count = 0;
        object->get_accChildCount(&count);
        for (long id = 1; id <= count; ++id)
            if (Name(id) == name) return id;
        return 0;
    }
    long State(long id) {
        VARIANT state;
        VariantInit(&state);
        object->get_accState(AccessibleChild(id), &state);
        return state.lVal;
    }
    bool Raised(DWORD event, long id) {
        Pump();
        for (const auto& e : g_events)
            if (e.first == event && e.second == id) return true;
        return false;
    }

    IAccessible* object = nullptr;
    HWINEVENTHOOK hook = nullptr;
};

}  // namespace

TEST_F(AccessiblePagesTest, FocusAndHitTestingNameTheControlsAPersonSees) {
    Open();
    VARIANT focus;
    VariantInit(&focus);
    object->get_accFocus(&focus);
    EXPECT_FALSE(focus.vt == VT_I4 && focus.lVal > 0) << "no control has the focus yet";

    Press(VK_TAB);
    const long folder = Id(L"安装目录") + 1;  // the label comes first, then the box it names
    ASSERT_EQ(S_OK, object->get_accFocus(&focus));
    EXPECT_EQ(VT_I4, focus.vt);
    EXPECT_EQ(folder, focus.lVal);
    EXPECT_TRUE(State(folder) & STATE_SYSTEM_FOCUSED);
    EXPECT_TRUE(Raised(EVENT_OBJECT_FOCUS, folder));

    // A screen reader's "focus this" moves the keyboard focus too.
    const long cancel = Id(L"取 消");
    EXPECT_EQ(S_OK, object->accSelect(SELFLAG_TAKEFOCUS, AccessibleChild(cancel)));
    EXPECT_TRUE(State(cancel) & STATE_SYSTEM_FOCUSED);
    EXPECT_FALSE(State(folder) & STATE_SYSTEM_FOCUSED);

    // The close button lies on the banner picture: the smaller one is hit.
    POINT origin = {0, 0};
    ClientToScreen(Handle(), &origin);
    VARIANT hit;
    VariantInit(&hit);
    ASSERT_EQ(S_OK, object->accHitTest(origin.x + 444, origin.y + 10, &hit));
    EXPECT_EQ(L"关闭", Name(hit.lVal));
    ASSERT_EQ(S_OK, object->accHitTest(origin.x + 200, origin.y + 100, &hit));
    EXPECT_EQ(1, hit.lVal) << "the banner picture";
    EXPECT_EQ(S_OK, object->accHitTest(origin.x + 200, origin.y + 385, &hit));
    EXPECT_EQ(CHILDID_SELF, hit.lVal) << "the bare page";
    EXPECT_EQ(S_FALSE, object->accHitTest(origin.x - 5, origin.y + 10, &hit));

    VARIANT next;
    EXPECT_EQ(S_OK, object->accNavigate(NAVDIR_NEXT, AccessibleChild(cancel - 1), &next));
    EXPECT_EQ(cancel, next.lVal);
    EXPECT_EQ(S_FALSE, object->accNavigate(NAVDIR_NEXT, AccessibleChild(cancel), &next)) << "the last child";
    BSTR name = nullptr;
    EXPECT_EQ(E_INVALIDARG, object->get_accName(AccessibleChild(cancel + 1), &name));
}

TEST_F(AccessiblePagesTest, DefaultActionsRunFromTheMessageLoopAndOnlyOnControlsStillThere) {
    Open();
    const long startMenu = Id(L"创建开始菜单快捷");
    ASSERT_TRUE(State(startMenu) & STATE_SYSTEM_CHECKED);
    EXPECT_EQ(S_OK, object->accDoDefaultAction(AccessibleChild(startMenu)));
    EXPECT_TRUE(State(startMenu) & STATE_SYSTEM_CHECKED) << "the action is queued, not run inside the call";
    Pump();
    EXPECT_FALSE(State(startMenu) & STATE_SYSTEM_CHECKED);
    EXPECT_TRUE(Raised(EVENT_OBJECT_STATECHANGE, startMenu));

    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, object->accDoDefaultAction(AccessibleChild(Id(L"安装目录"))))
        << "the label has no action";
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, object->accDoDefaultAction(AccessibleChild(CHILDID_SELF)));

    // A request for a control whose page goes before the request is run does nothing.
    EXPECT_EQ(S_OK, object->accDoDefaultAction(AccessibleChild(Id(L"取 消"))));
    HWND hwnd = Handle();
    window.DestroyInputPage();
    Pump();
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(AccessiblePagesTest, EventsAnnounceRefusalsProgressAndStatusTexts) {
    Open();
    window.GetInputPage()->GetFolderEdit()->SetText(L"");
    EXPECT_TRUE(Raised(EVENT_OBJECT_VALUECHANGE, Id(L"安装目录") + 1)) << "the folder box's value";
    EXPECT_EQ(S_OK, object->accDoDefaultAction(AccessibleChild(Id(L"安 装"))));
    Pump();
    const std::wstring complaint = window.GetErrorStrip()->GetMessageText()->GetText();
    const long message = Id(complaint);
    ASSERT_NE(0, message) << "the shown strip's message is in the tree";
    EXPECT_TRUE(Raised(EVENT_OBJECT_NAMECHANGE, message));

    // The same refusal again is read out again.
    g_events.clear();
    EXPECT_EQ(S_OK, object->accDoDefaultAction(AccessibleChild(Id(L"安 装"))));
    EXPECT_TRUE(Raised(EVENT_OBJECT_NAMECHANGE, message));

    window.GetInputPage()->GetFolderEdit()->SetText(L"C:\\Corvane");
    EXPECT_EQ(S_OK, object->accDoDefaultAction(AccessibleChild(Id(L"安 装"))));
    Pump();
    ASSERT_TRUE(window.IsInstalling());
    g_events.clear();
    SendMessageW(Handle(), WM_SETUP_NOTIFY, kNotifyProgress, 42);
    const long bar = Id(L"安装进度");
    EXPECT_TRUE(Raised(EVENT_OBJECT_VALUECHANGE, bar));
    BSTR value = nullptr;
    ASSERT_EQ(S_OK, object->get_accValue(AccessibleChild(bar), &value));
    EXPECT_EQ(std::wstring(L"42%"), value);
    SysFreeString(value);
    PostStatusText(Handle(), L"正在复制文件");
    Pump();
    EXPECT_TRUE(Raised(EVENT_OBJECT_NAMECHANGE, Id(L"正在复制文件")));
}

TEST_F(AccessiblePagesTest, AnObjectKeptAfterItsWindowWentReportsItGone) {
    Open();
    long count = 0;
    ASSERT_EQ(S_OK, object->get_accChildCount(&count));
    EXPECT_EQ(12, count);
    window.DestroyNativeWindow();
    Pump();
    BSTR name = nullptr;
    EXPECT_TRUE(FAILED(object->get_accName(AccessibleChild(CHILDID_SELF), &name)));
    EXPECT_TRUE(FAILED(object->get_accChildCount(&count)));
    EXPECT_TRUE(FAILED(object->accDoDefaultAction(AccessibleChild(1))));
}
