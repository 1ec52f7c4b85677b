// The window's accessible object as a screen reader in this process gets it: the focus, hit
// testing, default actions that run from the message loop, the events raised as the pages
// change, and an object that outlives its window.
#include "page_test_support.h"

#include <oleacc.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "base/messages.h"
#include "engine/notify.h"
#include "pages/error_view.h"
#include "pages/input_view.h"
#include "tests/support/accessible_child.h"
#include "tests/ui/scene_support.h"
#include "ui/check.h"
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
    // The children's ids in reading order, as a screen reader enumerates them.
    std::vector<long> Ids() { return AccessibleChildIds(object); }
    long Id(const std::wstring& name) {
        for (long id : Ids())
            if (Name(id) == name) return id;
        return 0;
    }
    // The id of the child right after the one named name, in reading order.
    long IdAfter(const std::wstring& name) {
        std::vector<long> ids = Ids();
        for (size_t i = 0; i + 1 < ids.size(); ++i)
            if (Name(ids[i]) == name) return ids[i + 1];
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
    const long folder = IdAfter(L"安装目录");  // the label comes first, then the box it names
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
    EXPECT_EQ(Ids()[0], hit.lVal) << "the banner picture";
    EXPECT_EQ(S_OK, object->accHitTest(origin.x + 200, origin.y + 385, &hit));
    EXPECT_EQ(CHILDID_SELF, hit.lVal) << "the bare page";
    EXPECT_EQ(S_FALSE, object->accHitTest(origin.x - 5, origin.y + 10, &hit));

    VARIANT next;
    EXPECT_EQ(S_OK, object->accNavigate(NAVDIR_NEXT, AccessibleChild(Id(L"安 装")), &next));
    EXPECT_EQ(cancel, next.lVal);
    EXPECT_EQ(S_FALSE, object->accNavigate(NAVDIR_NEXT, AccessibleChild(cancel), &next)) << "the last child";
    BSTR name = nullptr;
    long unknown = 1;
    for (long id : Ids()) unknown = id >= unknown ? id + 1 : unknown;
    EXPECT_EQ(E_INVALIDARG, object->get_accName(AccessibleChild(unknown), &name));
}

TEST_F(AccessiblePagesTest, TheChildrenEnumerateAndNavigateInReadingOrder) {
    Open();
    const std::vector<long> ids = Ids();
    ASSERT_EQ(12u, ids.size());
    EXPECT_EQ(L"", Name(ids[0])) << "the banner picture";
    EXPECT_EQ(L"取 消", Name(ids[11]));
    VARIANT next;
    ASSERT_EQ(S_OK, object->accNavigate(NAVDIR_FIRSTCHILD, AccessibleChild(CHILDID_SELF), &next));
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(ids[i], next.lVal) << i;
        HRESULT moved = object->accNavigate(NAVDIR_NEXT, AccessibleChild(next.lVal), &next);
        EXPECT_EQ(i + 1 < ids.size() ? S_OK : S_FALSE, moved) << i;
    }
    ASSERT_EQ(S_OK, object->accNavigate(NAVDIR_LASTCHILD, AccessibleChild(CHILDID_SELF), &next));
    EXPECT_EQ(ids.back(), next.lVal);
    ASSERT_EQ(S_OK, object->accNavigate(NAVDIR_PREVIOUS, AccessibleChild(ids[1]), &next));
    EXPECT_EQ(ids[0], next.lVal);

    // The enumeration goes on from where it stopped, and a copy of it goes on on its own.
    IEnumVARIANT* children = nullptr;
    ASSERT_EQ(S_OK, object->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&children)));
    ASSERT_EQ(S_OK, children->Reset());
    VARIANT got[2];
    ULONG fetched = 0;
    ASSERT_EQ(S_OK, children->Next(2, got, &fetched));
    EXPECT_EQ(2u, fetched);
    EXPECT_EQ(ids[1], got[1].lVal);
    IEnumVARIANT* copy = nullptr;
    ASSERT_EQ(S_OK, children->Clone(&copy));
    EXPECT_EQ(S_FALSE, children->Skip(20));
    EXPECT_EQ(S_FALSE, children->Next(1, got, &fetched));
    EXPECT_EQ(0u, fetched);
    ASSERT_EQ(S_OK, copy->Next(1, got, &fetched));
    EXPECT_EQ(ids[2], got[0].lVal);
    copy->Release();
    children->Release();
}

TEST_F(AccessiblePagesTest, AnIdKeptFromAPageThatWentNamesNothing) {
    Open();
    window.GetInputPage()->GetFolderEdit()->SetText(L"C:\\Corvane");
    ASSERT_EQ(S_OK, object->accDoDefaultAction(AccessibleChild(Id(L"安 装"))));
    Pump();
    ASSERT_TRUE(window.IsInstalling());
    PostStatusText(Handle(), L"正在复制文件");
    Pump();
    const long status = Id(L"正在复制文件");
    ASSERT_NE(0, status);
    // The status line's place holds the finish button on the finish page.
    SendMessageW(Handle(), WM_SETUP_NOTIFY, kNotifySuccess, 0);
    Pump();
    ASSERT_NE(0, Id(L"完 成 安 装"));
    EXPECT_NE(status, Id(L"完 成 安 装"));
    BSTR name = nullptr;
    EXPECT_EQ(E_INVALIDARG, object->get_accName(AccessibleChild(status), &name));
    EXPECT_EQ(E_INVALIDARG, object->accDoDefaultAction(AccessibleChild(status)));
    Pump();
    EXPECT_TRUE(IsWindow(Handle())) << "the finish button was not pressed";
    EXPECT_NE(nullptr, window.GetFinishPage());
}

// What a screen reader can reach while a modal dialog (the folder picker) has the window
// disabled: nothing acts, and requests queued before it are dropped.
struct DisabledCase {
    const wchar_t* name;
    bool queuedBefore;  // the request was queued while the window was still enabled
};

class DisabledWindowTest : public AccessiblePagesTest, public testing::WithParamInterface<DisabledCase> {};

TEST_P(DisabledWindowTest, NothingActsAndQueuedRequestsAreDropped) {
    Open();
    const long id = Id(GetParam().name);
    ASSERT_NE(0, id);
    if (GetParam().queuedBefore) EXPECT_EQ(S_OK, object->accDoDefaultAction(AccessibleChild(id)));
    EnableWindow(Handle(), FALSE);
    EXPECT_TRUE(State(id) & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_TRUE(FAILED(object->accDoDefaultAction(AccessibleChild(id))));
    EXPECT_TRUE(FAILED(object->accSelect(SELFLAG_TAKEFOCUS, AccessibleChild(id))));
    Pump();
    EXPECT_EQ(0, host.calls) << "no worker";
    EXPECT_TRUE(IsWindow(Handle()));
    ASSERT_NE(nullptr, window.GetInputPage());
    EXPECT_EQ(nullptr, window.GetFocusControl());
    int checked = 0;
    window.GetInputPage()->GetStartMenuCheck()->GetCheck(&checked);
    EXPECT_EQ(1, checked);
    // Enabled again, the control is usable again.
    EnableWindow(Handle(), TRUE);
    EXPECT_FALSE(State(id) & STATE_SYSTEM_UNAVAILABLE);
}

INSTANTIATE_TEST_SUITE_P(Controls, DisabledWindowTest,
                         testing::Values(DisabledCase{L"安 装", false}, DisabledCase{L"安 装", true},
                                         DisabledCase{L"取 消", false}, DisabledCase{L"取 消", true},
                                         DisabledCase{L"浏览", false}, DisabledCase{L"浏览", true},
                                         DisabledCase{L"创建开始菜单快捷", false},
                                         DisabledCase{L"创建开始菜单快捷", true}));

// The folder picker's own message loop runs the steps below while Browse waits for it on the
// input page; the page goes away under it (as a press on "安 装" would take it, were presses
// not refused), and the picker then returns a folder.
class PickerTest : public AccessiblePagesTest {
protected:
    static PickerTest* running;
    HWND picker = nullptr;
    HRESULT pressWhilePicking = S_OK;
    bool enabledWhilePicking = true;
    int ticks = 0;

    static BOOL CALLBACK FindPicker(HWND hwnd, LPARAM self) {
        PickerTest* test = reinterpret_cast<PickerTest*>(self);
        if (GetWindow(hwnd, GW_OWNER) != test->Handle() || !IsWindowVisible(hwnd)) return TRUE;
        test->picker = hwnd;
        return FALSE;
    }
    static void CALLBACK WhilePicking(HWND, UINT, UINT_PTR timer, DWORD) {
        PickerTest* test = running;
        EnumThreadWindows(GetCurrentThreadId(), FindPicker, reinterpret_cast<LPARAM>(test));
        if (!test->picker) {
            if (++test->ticks > 300) KillTimer(nullptr, timer);  // no picker after 30 s: give up
            return;
        }
        KillTimer(nullptr, timer);
        test->enabledWhilePicking = IsWindowEnabled(test->Handle()) != FALSE;
        test->pressWhilePicking = test->object->accDoDefaultAction(AccessibleChild(test->Id(L"安 装")));
        test->window.DestroyInputPage();
        // A real folder, so that the picker hands one back.
        SendMessageW(test->picker, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(L"C:\\windows"));
        PostMessageW(test->picker, WM_COMMAND, IDOK, 0);
    }
};
PickerTest* PickerTest::running = nullptr;

TEST_F(PickerTest, APageThatWentWhileThePickerRanIsNotTouchedAfterIt) {
    Open();
    running = this;
    ASSERT_NE(0u, SetTimer(nullptr, 0, 100, WhilePicking));
    EXPECT_EQ(0, window.GetInputPage()->Browse());
    running = nullptr;
    ASSERT_NE(nullptr, picker) << "the picker came up";
    EXPECT_FALSE(enabledWhilePicking);
    EXPECT_TRUE(FAILED(pressWhilePicking));
    Pump();
    EXPECT_EQ(0, host.calls);
    EXPECT_TRUE(IsWindow(Handle()));
    EXPECT_EQ(nullptr, window.GetInputPage());
}

TEST_F(AccessiblePagesTest, FocusThisOnTheFolderBoxTypesWhereTheCaretIs) {
    Open();
    const std::wstring path = L"D:\\a folder name long enough not to fit into the box\\and deeper still";
    window.GetInputPage()->GetFolderEdit()->SetText(path.c_str());
    ASSERT_EQ(S_OK, object->accSelect(SELFLAG_TAKEFOCUS, AccessibleChild(IdAfter(L"安装目录"))));
    Type(L"X");
    EXPECT_EQ(path + L"X", EditText());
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
    const long folder = IdAfter(L"安装目录");
    // A cut empties the box: its value changed, though the page is not told.
    Click(200, 230 + 30);
    SendMessageW(Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 260));
    SendMessageW(Handle(), WM_LBUTTONUP, 0, MAKELPARAM(200, 260));
    ASSERT_TRUE(window.GetInputPage()->GetFolderEdit()->IsAllSelected());
    g_events.clear();
    SendMessageW(Handle(), WM_CHAR, 24, 0);
    ASSERT_EQ(L"", EditText());
    EXPECT_TRUE(Raised(EVENT_OBJECT_VALUECHANGE, folder)) << "the cut";
    window.GetInputPage()->GetFolderEdit()->SetText(L"x");
    g_events.clear();
    window.GetInputPage()->GetFolderEdit()->SetText(L"");
    EXPECT_TRUE(Raised(EVENT_OBJECT_VALUECHANGE, folder)) << "the folder box's value";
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
