#pragma once
// The VARIANT that names a child of an accessible object (CHILDID_SELF for the object itself),
// and the children's ids as a screen reader gets them, for the programs that read the
// installer's tree.
#include <windows.h>
#include <oleacc.h>
#include <oleauto.h>

#include <vector>

inline VARIANT AccessibleChild(long id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// The ids of object's simple children in its order, through AccessibleChildren (which
// enumerates them when the object can, and counts from 1 otherwise); empty when it fails.
inline std::vector<long> AccessibleChildIds(IAccessible* object) {
    std::vector<long> ids;
    long count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0) return ids;
    std::vector<VARIANT> children(static_cast<size_t>(count));
    LONG got = 0;
    if (FAILED(AccessibleChildren(object, 0, count, children.data(), &got))) return ids;
    for (LONG i = 0; i < got; ++i) {
        if (children[i].vt == VT_I4) ids.push_back(children[i].lVal);
        VariantClear(&children[i]);
    }
    return ids;
}
