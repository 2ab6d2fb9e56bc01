// Inspector texts with pointers in them: the text a header shows for a pointer, and the
// masking of pointers to the inspector's own local copies, whose addresses a test cannot know.
#ifndef WISP_TESTS_LOCAL_POINTERS_H
#define WISP_TESTS_LOCAL_POINTERS_H

#include <initializer_list>
#include <string>

namespace wisp_test {

// "%#010lx" of the pointer: 0000000000 for NULL, every digit of a 64-bit address otherwise.
std::string PointerText(const void* pointer);

// The text with the pointer of every header ("... object, ptr=<hex>", "... struct, ptr=")
// that is none of known written as "ptr=LOCAL". Only well-formed pointer texts are masked, so
// a malformed one still shows in a diff; the view tree's "(ptr=" is never masked.
std::string MaskLocalPointers(const std::string& text, std::initializer_list<const void*> known);

}  // namespace wisp_test

#endif  // WISP_TESTS_LOCAL_POINTERS_H
