// Pointer texts of inspector headers, and the masking of local copies' addresses.
#include "support/LocalPointers.h"

#include <stdint.h>
#include <stdio.h>

#include <regex>
#include <set>

namespace wisp_test {

// Formats pointers the way inspector headers show them and masks the unknown ones in a dump,
// comparing formatted texts rather than addresses.
std::string PointerText(const void* pointer) {
    char text[32];
    snprintf(text, sizeof(text), "%#010lx",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
    return text;
}

std::string MaskLocalPointers(const std::string& text, std::initializer_list<const void*> known) {
    std::set<std::string> keep;
    for (const void* pointer : known) keep.insert(PointerText(pointer));
    // The second form is needed because "%#010lx" gives zero no 0x prefix.
    static const std::regex kPointer("( object| struct), ptr=(0x[0-9a-f]{8,16}|0000000000)");
    std::string masked;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), kPointer), end; it != end; ++it) {
        masked.append(last, text.cbegin() + it->position());
        // Group 1, the word before the pointer, is written back; only group 2 is looked up and
        // replaced.
        masked += keep.count((*it)[2].str()) ? it->str() : (*it)[1].str() + ", ptr=LOCAL";
        last = text.cbegin() + it->position() + it->length();
    }
    masked.append(last, text.cend());
    return masked;
}

}  // namespace wisp_test
