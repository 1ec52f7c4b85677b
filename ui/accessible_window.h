#pragma once
// CUIAccessibleWindow: the window's client area as a screen reader sees it, an IAccessible
// whose children are the visible controls in reading order, looked up again on every call as
// the controls come and go with the pages. A child's id is its control's access id, which no
// other control of the window ever gets: an id kept from a page that went names nothing
// (E_INVALIDARG) instead of whatever now stands at its place. As the ids are not 1 to the
// count, the object enumerates them (IEnumVARIANT), which AccessibleChildren uses. The window
// hands it out for WM_GETOBJECT and cuts it off (Disconnect) before it goes.
#include <windows.h>
#include <oleacc.h>

#include "ui/access_facts.h"

class CUIWindow;
class CUIControl;

class CUIAccessibleWindow : public IAccessible, public IEnumVARIANT {
public:
    // A new object with one reference, or null without memory.
    static CUIAccessibleWindow* Create(CUIWindow* window);
    // From now on every call reports that the window is gone.
    void Disconnect() { window = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: no type information; screen readers call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* out) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;
    // IEnumVARIANT: the children's ids in reading order, from a place kept between calls.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override;

private:
    struct Element;

    explicit CUIAccessibleWindow(CUIWindow* owner) : refs(1), window(owner), enumPlace(0) {}
    virtual ~CUIAccessibleWindow() = default;

    // Which element child names: the client itself (control null) or a control with its
    // client rectangle, facts and place in the tree. E_INVALIDARG for an unknown child, an
    // error once disconnected.
    HRESULT Find(const VARIANT& child, Element* element);
    // act(element) for the element child names, or why there is none.
    template <typename Act>
    HRESULT OnChild(const VARIANT& child, Act act);
    // As OnChild, for a call that answers through out: checked, emptied, then act(element, out).
    template <typename Out, typename Act>
    HRESULT Answer(Out* out, const VARIANT& child, Act act);

    LONG refs;
    CUIWindow* window;  // not owned; null once the window went
    ULONG enumPlace;    // the next child Next hands out
};

// The platform's role and state numbers for a control's facts; pure, for the tests.
long AccessRoleNumber(int role);
long AccessStateBits(const UIAccessFacts& facts, int enabled, int focusable, int focused);
