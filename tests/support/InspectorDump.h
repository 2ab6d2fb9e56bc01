// Running one inspector into a fresh text, and the header line it starts with, for the
// whole-text tests of the inspectors.
#ifndef WISP_TESTS_INSPECTOR_DUMP_H
#define WISP_TESTS_INSPECTOR_DUMP_H

#include <String.h>

#include <string>

#include "support/LocalPointers.h"
#include "support/TextDiff.h"

namespace wisp_test {

// The text an inspector writes for the object at this level with this prefix.
template <typename T>
std::string Dump(void (*inspector)(BString&, T*, long, const char*), T* object, long indent = 0,
                 const char* prefix = "") {
    BString out;
    inspector(out, object, indent, prefix);
    return Str(out);
}

// "[T object, ptr=...]\n" after lead (the indentation and prefix).
inline std::string Header(const char* type, const void* object, const std::string& lead = "") {
    return lead + "[" + type + " object, ptr=" + PointerText(object) + "]\n";
}

}  // namespace wisp_test

#endif  // WISP_TESTS_INSPECTOR_DUMP_H
