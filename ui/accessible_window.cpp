#include "ui/accessible_window.h"

#include <new>

#include "ui/access_facts.h"
#include "ui/control.h"
#include "ui/window.h"

long AccessRoleNumber(int role) {
    switch (role) {
    case kAccessRolePushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case kAccessRoleCheckButton: return ROLE_SYSTEM_CHECKBUTTON;
    case kAccessRoleEditableText: return ROLE_SYSTEM_TEXT;
    case kAccessRoleProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
    case kAccessRoleStaticText: return ROLE_SYSTEM_STATICTEXT;
    case kAccessRoleGraphic: return ROLE_SYSTEM_GRAPHIC;
    default: return ROLE_SYSTEM_CLIENT;
    }
}

long AccessStateBits(const UIAccessFacts& facts, int enabled, int focusable, int focused) {
    long state = 0;
    if (!enabled) state |= STATE_SYSTEM_UNAVAILABLE;
    if (focusable) state |= STATE_SYSTEM_FOCUSABLE;
    if (focused) state |= STATE_SYSTEM_FOCUSED;
    if (facts.checked) state |= STATE_SYSTEM_CHECKED;
    if (facts.role == kAccessRoleStaticText || facts.role == kAccessRoleProgressBar ||
        facts.role == kAccessRoleGraphic)
        state |= STATE_SYSTEM_READONLY;
    return state;
}

CUIAccessibleWindow* CUIAccessibleWindow::Create(CUIWindow* window) {
    return new (std::nothrow) CUIAccessibleWindow(window);
}

// The tree at the moment of a call, and the element of it that a call names.
struct CUIAccessibleWindow::Element {
    CUIControl* control = nullptr;  // null for the client itself
    RECT rect = {};                 // client coordinates
    UIAccessFacts facts;
    size_t place = 0;               // the control's index in items
    UIAccessItem items[CUIWindow::kMaxAccessItems];
    size_t count = 0;
};

// A copy of text for the caller, who frees it; E_OUTOFMEMORY without memory, S_FALSE (and no
// string) for an empty or absent text, as the platform's controls answer.
static HRESULT ReturnText(const wchar_t* text, BSTR* out) {
    *out = nullptr;
    if (!text || !text[0]) return S_FALSE;
    *out = ::SysAllocString(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

static HRESULT ReturnLong(long id, VARIANT* out) {
    ::VariantInit(out);
    out->vt = VT_I4;
    out->lVal = id;
    return S_OK;
}

// The VARIANT that names the client object itself.
static VARIANT AccessibleSelf() {
    VARIANT self;
    ReturnLong(CHILDID_SELF, &self);
    return self;
}

static void Empty(BSTR* out) { *out = nullptr; }
static void Empty(VARIANT* out) { ::VariantInit(out); }
static void Empty(IDispatch** out) { *out = nullptr; }

HRESULT CUIAccessibleWindow::Find(const VARIANT& child, Element* element) {
    if (!window || !window->GetHandle()) return CO_E_OBJNOTCONNECTED;
    if (child.vt != VT_I4) return E_INVALIDARG;
    element->count = window->CollectAccessItems(element->items, CUIWindow::kMaxAccessItems, 0);
    if (child.lVal == CHILDID_SELF) {
        ::GetClientRect(window->GetHandle(), &element->rect);
        return S_OK;
    }
    for (size_t i = 0; i < element->count; ++i) {
        CUIControl* control = element->items[i].control;
        if (control->GetAccessId() != child.lVal) continue;
        element->control = control;
        element->rect = element->items[i].rect;
        element->place = i;
        control->GetAccessFacts(&element->facts);
        return S_OK;
    }
    return E_INVALIDARG;
}

template <typename Act>
HRESULT CUIAccessibleWindow::OnChild(const VARIANT& child, Act act) {
    Element element;
    HRESULT found = Find(child, &element);
    return FAILED(found) ? found : act(element);
}

template <typename Out, typename Act>
HRESULT CUIAccessibleWindow::Answer(Out* out, const VARIANT& child, Act act) {
    if (!out) return E_POINTER;
    Empty(out);
    return OnChild(child, [&](const Element& element) { return act(element, out); });
}

// ---- IUnknown and IDispatch ----------------------------------------------------------------

HRESULT CUIAccessibleWindow::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    if (iid == IID_IEnumVARIANT) {
        *out = static_cast<IEnumVARIANT*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG CUIAccessibleWindow::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&refs)); }

ULONG CUIAccessibleWindow::Release() {
    LONG left = ::InterlockedDecrement(&refs);
    if (!left) delete this;
    return static_cast<ULONG>(left);
}

HRESULT CUIAccessibleWindow::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}
HRESULT CUIAccessibleWindow::GetTypeInfo(UINT, LCID, ITypeInfo** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}
HRESULT CUIAccessibleWindow::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT CUIAccessibleWindow::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                    UINT*) {
    return E_NOTIMPL;
}

// ---- the tree --------------------------------------------------------------------------------

HRESULT CUIAccessibleWindow::get_accParent(IDispatch** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!window || !window->GetHandle()) return CO_E_OBJNOTCONNECTED;
    // The platform's object for the whole window (frame and title) is the client's parent.
    return ::CreateStdAccessibleObject(window->GetHandle(), OBJID_WINDOW, IID_IDispatch,
                                       reinterpret_cast<void**>(out));
}

HRESULT CUIAccessibleWindow::get_accChildCount(long* out) {
    if (!out) return E_POINTER;
    *out = 0;
    return OnChild(AccessibleSelf(), [out](const Element& element) {
        *out = static_cast<long>(element.count);
        return S_OK;
    });
}

HRESULT CUIAccessibleWindow::get_accChild(VARIANT child, IDispatch** out) {
    // The controls are simple elements of this object, reached by child id, not objects.
    return Answer(out, child, [](const Element& element, IDispatch**) {
        return element.control ? S_FALSE : E_INVALIDARG;
    });
}

HRESULT CUIAccessibleWindow::get_accName(VARIANT child, BSTR* out) {
    return Answer(out, child, [this](const Element& element, BSTR* text) {
        if (element.control) return ReturnText(element.facts.name, text);
        wchar_t title[256] = L"";
        window->GetText(title, 256);
        return ReturnText(title, text);
    });
}

HRESULT CUIAccessibleWindow::get_accValue(VARIANT child, BSTR* out) {
    return Answer(out, child, [](const Element& element, BSTR* text) {
        return ReturnText(element.facts.value, text);
    });
}

HRESULT CUIAccessibleWindow::get_accDescription(VARIANT child, BSTR* out) {
    return Answer(out, child, [](const Element&, BSTR* text) { return ReturnText(nullptr, text); });
}

HRESULT CUIAccessibleWindow::get_accRole(VARIANT child, VARIANT* out) {
    // The client itself has no role of a control: AccessRoleNumber calls it the client.
    return Answer(out, child, [](const Element& element, VARIANT* role) {
        return ReturnLong(AccessRoleNumber(element.facts.role), role);
    });
}

HRESULT CUIAccessibleWindow::get_accState(VARIANT child, VARIANT* out) {
    return Answer(out, child, [this](const Element& element, VARIANT* state) {
        HWND hwnd = window->GetHandle();
        // Under a modal dialog nothing of the window can be used, whatever its own flags say.
        int windowEnabled = ::IsWindowEnabled(hwnd) ? 1 : 0;
        if (!element.control) {
            long bits = STATE_SYSTEM_FOCUSABLE;
            if (::GetFocus() == hwnd) bits |= STATE_SYSTEM_FOCUSED;
            if (!windowEnabled) bits |= STATE_SYSTEM_UNAVAILABLE;
            return ReturnLong(bits, state);
        }
        int enabled = 0;
        element.control->IsEnabled(&enabled);
        return ReturnLong(AccessStateBits(element.facts, enabled && windowEnabled,
                                          element.control->IsKeyboardStop(),
                                          window->GetFocusControl() == element.control),
                          state);
    });
}

HRESULT CUIAccessibleWindow::get_accHelp(VARIANT child, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return S_FALSE;
}

HRESULT CUIAccessibleWindow::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
}

HRESULT CUIAccessibleWindow::get_accKeyboardShortcut(VARIANT child, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return S_FALSE;
}

HRESULT CUIAccessibleWindow::get_accFocus(VARIANT* out) {
    return Answer(out, AccessibleSelf(), [this](const Element& element, VARIANT* focus) {
        for (size_t i = 0; i < element.count; ++i)
            if (element.items[i].control == window->GetFocusControl())
                return ReturnLong(element.items[i].control->GetAccessId(), focus);
        if (::GetFocus() != window->GetHandle()) return S_FALSE;
        return ReturnLong(CHILDID_SELF, focus);
    });
}

HRESULT CUIAccessibleWindow::get_accSelection(VARIANT* out) {
    if (!out) return E_POINTER;
    ::VariantInit(out);
    return S_FALSE;
}

HRESULT CUIAccessibleWindow::get_accDefaultAction(VARIANT child, BSTR* out) {
    return Answer(out, child, [](const Element& element, BSTR* text) {
        return ReturnText(element.facts.action, text);
    });
}

HRESULT CUIAccessibleWindow::accSelect(long flags, VARIANT child) {
    return OnChild(child, [&](const Element& element) -> HRESULT {
        if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
        if (!element.control || !element.control->IsKeyboardStop()) return S_FALSE;
        if (!window->AcceptsAccessActions()) return E_FAIL;
        if (window->GetFocusControl() == element.control) return S_OK;
        // As Tab does: the edit's insertion point goes where its caret is drawn.
        return window->FocusByKeyboard(element.control) ? S_OK : S_FALSE;
    });
}

HRESULT CUIAccessibleWindow::accLocation(long* left, long* top, long* width, long* height,
                                         VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    return OnChild(child, [&](const Element& element) {
        POINT origin = {element.rect.left, element.rect.top};
        ::ClientToScreen(window->GetHandle(), &origin);
        *left = origin.x;
        *top = origin.y;
        *width = element.rect.right - element.rect.left;
        *height = element.rect.bottom - element.rect.top;
        return S_OK;
    });
}

HRESULT CUIAccessibleWindow::accNavigate(long direction, VARIANT start, VARIANT* out) {
    return Answer(out, start, [direction](const Element& element, VARIANT* target) -> HRESULT {
        // Places are counted from 1 here, so that 0 means "none".
        size_t place = 0;
        if (!element.control) {
            if (direction == NAVDIR_FIRSTCHILD) place = 1;
            else if (direction == NAVDIR_LASTCHILD) place = element.count;
        } else if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT) {
            place = element.place + 2;
        } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP || direction == NAVDIR_LEFT) {
            place = element.place;
        }
        if (place < 1 || place > element.count) return S_FALSE;
        return ReturnLong(element.items[place - 1].control->GetAccessId(), target);
    });
}

HRESULT CUIAccessibleWindow::accHitTest(long x, long y, VARIANT* out) {
    return Answer(out, AccessibleSelf(), [&](const Element& element, VARIANT* hit) {
        POINT point = {x, y};
        ::ScreenToClient(window->GetHandle(), &point);
        // Controls lie on pictures (the banner's buttons): the smallest one under the point is
        // the one a person sees there.
        const UIAccessItem* best = nullptr;
        long long bestArea = 0;
        for (size_t i = 0; i < element.count; ++i) {
            const RECT& rect = element.items[i].rect;
            if (!::PtInRect(&rect, point)) continue;
            long long area = static_cast<long long>(rect.right - rect.left) * (rect.bottom - rect.top);
            if (!best || area < bestArea) {
                best = &element.items[i];
                bestArea = area;
            }
        }
        if (best) return ReturnLong(best->control->GetAccessId(), hit);
        if (!::PtInRect(&element.rect, point)) return S_FALSE;
        return ReturnLong(CHILDID_SELF, hit);
    });
}

HRESULT CUIAccessibleWindow::accDoDefaultAction(VARIANT child) {
    return OnChild(child, [this](const Element& element) -> HRESULT {
        if (!element.control || !element.facts.action) return DISP_E_MEMBERNOTFOUND;
        // Nothing is queued under a modal dialog: its caller waits on the stack for the page the
        // action might take away.
        if (!window->AcceptsAccessActions() || !element.control->TakesInput()) return E_FAIL;
        return window->PostDefaultAction(element.control) ? S_OK : E_FAIL;
    });
}

HRESULT CUIAccessibleWindow::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT CUIAccessibleWindow::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

// ---- the children's ids ------------------------------------------------------------------------

namespace {

// Ids in reading order and the place of the next one to hand out.
struct AccessIdCursor {
    long ids[CUIWindow::kMaxAccessItems] = {};
    ULONG count = 0;
    ULONG place = 0;

    HRESULT Next(ULONG wanted, VARIANT* out, ULONG* fetched) {
        if (fetched) *fetched = 0;
        if (!out && wanted) return E_POINTER;
        ULONG given = 0;
        for (; given < wanted && place < count; ++given) ReturnLong(ids[place++], &out[given]);
        if (fetched) *fetched = given;
        return given == wanted ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG skipped) {
        ULONG left = place < count ? count - place : 0;
        place += skipped < left ? skipped : left;
        return skipped <= left ? S_OK : S_FALSE;
    }
};

// What Clone hands out: the ids as they were, with no way back to a window that may go.
class AccessIdSnapshot : public IEnumVARIANT {
public:
    explicit AccessIdSnapshot(const AccessIdCursor& from) : cursor(from) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IEnumVARIANT) return E_NOINTERFACE;
        *out = static_cast<IEnumVARIANT*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs)); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = ::InterlockedDecrement(&refs);
        if (!left) delete this;
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG wanted, VARIANT* out, ULONG* fetched) override {
        return cursor.Next(wanted, out, fetched);
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG skipped) override { return cursor.Skip(skipped); }
    HRESULT STDMETHODCALLTYPE Reset() override {
        cursor.place = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override { return CloneCursor(cursor, out); }

    static HRESULT CloneCursor(const AccessIdCursor& cursor, IEnumVARIANT** out) {
        if (!out) return E_POINTER;
        *out = new (std::nothrow) AccessIdSnapshot(cursor);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

private:
    virtual ~AccessIdSnapshot() = default;
    AccessIdCursor cursor;
    LONG refs = 1;
};

}  // namespace

// The children as they are now, from the place this object's enumeration has reached; the
// place goes back into the object after act.
template <typename Act>
static HRESULT WithCursor(CUIWindow* window, ULONG* enumPlace, Act act) {
    if (!window || !window->GetHandle()) return CO_E_OBJNOTCONNECTED;
    UIAccessItem items[CUIWindow::kMaxAccessItems];
    size_t count = window->CollectAccessItems(items, CUIWindow::kMaxAccessItems, 0);
    AccessIdCursor cursor;
    for (size_t i = 0; i < count; ++i) cursor.ids[i] = items[i].control->GetAccessId();
    cursor.count = static_cast<ULONG>(count);
    cursor.place = *enumPlace < cursor.count ? *enumPlace : cursor.count;
    HRESULT result = act(cursor);
    *enumPlace = cursor.place;
    return result;
}

HRESULT CUIAccessibleWindow::Next(ULONG wanted, VARIANT* out, ULONG* fetched) {
    if (fetched) *fetched = 0;
    return WithCursor(window, &enumPlace, [&](AccessIdCursor& cursor) { return cursor.Next(wanted, out, fetched); });
}

HRESULT CUIAccessibleWindow::Skip(ULONG skipped) {
    return WithCursor(window, &enumPlace, [&](AccessIdCursor& cursor) { return cursor.Skip(skipped); });
}

HRESULT CUIAccessibleWindow::Reset() {
    enumPlace = 0;
    return S_OK;
}

HRESULT CUIAccessibleWindow::Clone(IEnumVARIANT** out) {
    if (out) *out = nullptr;
    return WithCursor(window, &enumPlace, [&](AccessIdCursor& cursor) {
        return AccessIdSnapshot::CloneCursor(cursor, out);
    });
}
