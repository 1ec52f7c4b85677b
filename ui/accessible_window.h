#pragma once
// CUIAccessibleWindow: the window's client area as a screen reader sees it, an IAccessible
// whose children are the visible controls in reading order (child id = place + 1, recounted
// on every call, as the controls come and go with the pages). The window hands it out for
// WM_GETOBJECT and cuts it off (Disconnect) before it goes.
#include <windows.h>
#include <oleacc.h>

#include "ui/access_facts.h"

class CUIWindow;
class CUIControl;

class CUIAccessibleWindow : public IAccessible {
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

private:
    explicit CUIAccessibleWindow(CUIWindow* owner) : refs(1), window(owner) {}
    virtual ~CUIAccessibleWindow() = default;

    // Which element child names: the client itself (*control null) or a control with its
    // client rectangle and facts. E_INVALIDARG for an unknown child, an error once
    // disconnected.
    HRESULT Find(const VARIANT& child, CUIControl** control, RECT* rect, UIAccessFacts* facts);
    // A number of child (a role, a state) that pick(control, facts) gives.
    template <typename Pick>
    HRESULT ChildNumber(const VARIANT& child, VARIANT* out, Pick pick);
    // A text of child that pick(control, facts) chooses, copied for the caller.
    template <typename Pick>
    HRESULT ChildText(const VARIANT& child, BSTR* out, Pick pick);

    LONG refs;
    CUIWindow* window;  // not owned; null once the window went
};

// The platform's role and state numbers for a control's facts; pure, for the tests.
long AccessRoleNumber(int role);
long AccessStateBits(const UIAccessFacts& facts, int enabled, int focusable, int focused);
