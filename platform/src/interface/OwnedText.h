// The copies of labels and texts that the interface classes keep: malloc'd, NULL for none.
#ifndef WISP_PLATFORM_OWNED_TEXT_H
#define WISP_PLATFORM_OWNED_TEXT_H

#include <stdlib.h>
#include <string.h>

// A copy of text, NULL for NULL.
inline char* DuplicateText(const char* text) { return text != NULL ? strdup(text) : NULL; }

// Frees *slot and stores a copy of text. text may be *slot itself.
inline void ReplaceText(char** slot, const char* text) {
    char* copy = DuplicateText(text);
    free(*slot);
    *slot = copy;
}

#endif  // WISP_PLATFORM_OWNED_TEXT_H
