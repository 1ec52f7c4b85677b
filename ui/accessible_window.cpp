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

// A copy of text for the caller, who frees it; E_OUTOFMEMORY without memory, S_FALSE (and no
// string) for an empty or absent text, as the platform's controls answer.
static HRESULT ReturnText(const wchar_t* text, BSTR* out) {
    *out = nullptr;
    if (!text || !text[0]) return S_FALSE;
    *out = ::SysAllocString(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

static void ReturnLong(long id, VARIANT* out) {
    ::VariantInit(out);
    out->vt = VT_I4;
    out->lVal = id;
}

HRESULT CUIAccessibleWindow::Find(const VARIANT& child, CUIControl** control, RECT* rect,
                                  UIAccessFacts* facts) {
    *control = nullptr;
    if (!window || !window->GetHandle()) return CO_E_OBJNOTCONNECTED;
    if (child.vt != VT_I4) return E_INVALIDARG;
    if (child.lVal == CHILDID_SELF) {
        ::GetClientRect(window->GetHandle(), rect);
        return S_OK;
    }
    UIAccessItem items[CUIWindow::kMaxAccessItems];
    size_t count = window->CollectAccessItems(items, CUIWindow::kMaxAccessItems, 0);
    if (child.lVal < 1 || static_cast<size_t>(child.lVal) > count) return E_INVALIDARG;
    *control = items[child.lVal - 1].control;
    *rect = items[child.lVal - 1].rect;
    (*control)->GetAccessFacts(facts);
    return S_OK;
}

template <typename Pick>
HRESULT CUIAccessibleWindow::ChildNumber(const VARIANT& child, VARIANT* out, Pick pick) {
    if (!out) return E_POINTER;
    ::VariantInit(out);
    CUIControl* control;
    RECT rect;
    UIAccessFacts facts;
    HRESULT found = Find(child, &control, &rect, &facts);
    if (FAILED(found)) return found;
    ReturnLong(pick(control, facts), out);
    return S_OK;
}

template <typename Pick>
HRESULT CUIAccessibleWindow::ChildText(const VARIANT& child, BSTR* out, Pick pick) {
    if (!out) return E_POINTER;
    *out = nullptr;
    CUIControl* control;
    RECT rect;
    UIAccessFacts facts;
    HRESULT found = Find(child, &control, &rect, &facts);
    if (FAILED(found)) return found;
    return ReturnText(pick(control, facts), out);
}

// ---- IUnknown and IDispatch ----------------------------------------------------------------

HRESULT CUIAccessibleWindow::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
        *out = static_cast<IAccessible*>(this);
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
    if (!window || !window->GetHandle()) return CO_E_OBJNOTCONNECTED;
    UIAccessItem items[CUIWindow::kMaxAccessItems];
    *out = static_cast<long>(window->CollectAccessItems(items, CUIWindow::kMaxAccessItems, 0));
    return S_OK;
}

HRESULT CUIAccessibleWindow::get_accChild(VARIANT child, IDispatch** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    CUIControl* control;
    RECT rect;
    UIAccessFacts facts;
    HRESULT found = Find(child, &control, &rect, &facts);
    if (FAILED(found)) return found;
    // The controls are simple elements of this object, reached by child id, not objects.
    return control ? S_FALSE : E_INVALIDARG;
}

HRESULT CUIAccessibleWindow::get_accName(VARIANT child, BSTR* out) {
    wchar_t title[256] = L"";
    return ChildText(child, out, [&](CUIControl* control, const UIAccessFacts& facts) {
        if (control) return facts.name;
        window->GetText(title, 256);
        return static_cast<const wchar_t*>(title);
    });
}

HRESULT CUIAccessibleWindow::get_accValue(VARIANT child, BSTR* out) {
    return ChildText(child, out, [](CUIControl*, const UIAccessFacts& facts) { return facts.value; });
}

HRESULT CUIAccessibleWindow::get_accDescription(VARIANT child, BSTR* out) {
    return ChildText(child, out, [](CUIControl*, const UIAccessFacts&) -> const wchar_t* { return nullptr; });
}

HRESULT CUIAccessibleWindow::get_accRole(VARIANT child, VARIANT* out) {
    return ChildNumber(child, out, [](CUIControl*, const UIAccessFacts& facts) {
        // The client itself has no role of a control: AccessRoleNumber calls it the client.
        return AccessRoleNumber(facts.role);
    });
}

HRESULT CUIAccessibleWindow::get_accState(VARIANT child, VARIANT* out) {
    return ChildNumber(child, out, [this](CUIControl* control, const UIAccessFacts& facts) {
        if (!control) {
            HWND hwnd = window->GetHandle();
            long state = STATE_SYSTEM_FOCUSABLE;
            if (::GetFocus() == hwnd) state |= STATE_SYSTEM_FOCUSED;
            if (!::IsWindowEnabled(hwnd)) state |= STATE_SYSTEM_UNAVAILABLE;
            return state;
        }
        int enabled = 0;
        control->IsEnabled(&enabled);
        return AccessStateBits(facts, enabled, control->IsKeyboardStop(),
                               window->GetFocusControl() == control);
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
    if (!out) return E_POINTER;
    ::VariantInit(out);
    if (!window || !window->GetHandle()) return CO_E_OBJNOTCONNECTED;
    UIAccessItem items[CUIWindow::kMaxAccessItems];
    size_t count = window->CollectAccessItems(items, CUIWindow::kMaxAccessItems, 0);
    for (size_t i = 0; i < count; ++i) {
        if (items[i].control != window->GetFocusControl()) continue;
        ReturnLong(static_cast<long>(i + 1), out);
        return S_OK;
    }
    if (::GetFocus() != window->GetHandle()) return S_FALSE;
    ReturnLong(CHILDID_SELF, out);
    return S_OK;
}

HRESULT CUIAccessibleWindow::get_accSelection(VARIANT* out) {
    if (!out) return E_POINTER;
    ::VariantInit(out);
    return S_FALSE;
}

HRESULT CUIAccessibleWindow::get_accDefaultAction(VARIANT child, BSTR* out) {
    return ChildText(child, out, [](CUIControl*, const UIAccessFacts& facts) { return facts.action; });
}

HRESULT CUIAccessibleWindow::accSelect(long flags, VARIANT child) {
    CUIControl* control;
    RECT rect;
    UIAccessFacts facts;
    HRESULT found = Find(child, &control, &rect, &facts);
    if (FAILED(found)) return found;
    if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
    if (!control || !control->IsKeyboardStop()) return S_FALSE;
    if (window->GetFocusControl() == control) return S_OK;
    return window->SetFocusControl(control) ? S_OK : S_FALSE;
}

HRESULT CUIAccessibleWindow::accLocation(long* left, long* top, long* width, long* height,
                                         VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    CUIControl* control;
    RECT rect;
    UIAccessFacts facts;
    HRESULT found = Find(child, &control, &rect, &facts);
    if (FAILED(found)) return found;
    POINT origin = {rect.left, rect.top};
    ::ClientToScreen(window->GetHandle(), &origin);
    *left = origin.x;
    *top = origin.y;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
}

HRESULT CUIAccessibleWindow::accNavigate(long direction, VARIANT start, VARIANT* out) {
    if (!out) return E_POINTER;
    ::VariantInit(out);
    CUIControl* control;
    RECT rect;
    UIAccessFacts facts;
    HRESULT found = Find(start, &control, &rect, &facts);
    if (FAILED(found)) return found;
    long count = 0;
    get_accChildCount(&count);
    long target = 0;
    if (!control) {
        if (direction == NAVDIR_FIRSTCHILD) target = 1;
        else if (direction == NAVDIR_LASTCHILD) target = count;
        else return S_FALSE;
    } else if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT) {
        target = start.lVal + 1;
    } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP || direction == NAVDIR_LEFT) {
        target = start.lVal - 1;
    } else {
        return S_FALSE;
    }
    if (target < 1 || target > count) return S_FALSE;
    ReturnLong(target, out);
    return S_OK;
}

HRESULT CUIAccessibleWindow::accHitTest(long x, long y, VARIANT* out) {
    if (!out) return E_POINTER;
    ::VariantInit(out);
    if (!window || !window->GetHandle()) return CO_E_OBJNOTCONNECTED;
    POINT point = {x, y};
    ::ScreenToClient(window->GetHandle(), &point);
    UIAccessItem items[CUIWindow::kMaxAccessItems];
    size_t count = window->CollectAccessItems(items, CUIWindow::kMaxAccessItems, 0);
    // Controls lie on pictures (the banner's buttons): the smallest one under the point is
    // the one a person sees there.
    long best = 0;
    long long bestArea = 0;
    for (size_t i = 0; i < count; ++i) {
        const RECT& rect = items[i].rect;
        if (!::PtInRect(&rect, point)) continue;
        long long area = static_cast<long long>(rect.right - rect.left) * (rect.bottom - rect.top);
        if (!best || area < bestArea) {
            best = static_cast<long>(i + 1);
            bestArea = area;
        }
    }
    if (best) {
        ReturnLong(best, out);
        return S_OK;
    }
    RECT client;
    ::GetClientRect(window->GetHandle(), &client);
    if (!::PtInRect(&client, point)) return S_FALSE;
    ReturnLong(CHILDID_SELF, out);
    return S_OK;
}

HRESULT CUIAccessibleWindow::accDoDefaultAction(VARIANT child) {
    CUIControl* control;
    RECT rect;
    UIAccessFacts facts;
    HRESULT found = Find(child, &control, &rect, &facts);
    if (FAILED(found)) return found;
    if (!control || !facts.action) return DISP_E_MEMBERNOTFOUND;
    if (!control->TakesInput()) return E_FAIL;
    return window->PostDefaultAction(control) ? S_OK : E_FAIL;
}

HRESULT CUIAccessibleWindow::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT CUIAccessibleWindow::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }
