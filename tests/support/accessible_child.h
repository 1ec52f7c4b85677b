#pragma once
// The VARIANT that names a child of an accessible object (CHILDID_SELF for the object itself),
// for the programs that read the installer's tree.
#include <windows.h>
#include <oleauto.h>

inline VARIANT AccessibleChild(long id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}
