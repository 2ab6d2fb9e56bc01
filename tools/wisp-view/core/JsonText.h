// JSON string literals for the JSON Lines and Chrome trace writers.
#ifndef WISP_VIEW_JSON_TEXT_H
#define WISP_VIEW_JSON_TEXT_H

#include <stddef.h>

#include <string>

namespace wisp_view {

// Appends the text as a quoted JSON string. Quotes, backslashes and control bytes are escaped;
// bytes that are not valid UTF-8 become U+FFFD, so the output is always valid JSON whatever a
// traced application sent.
void AppendJsonString(std::string& out, const char* text, size_t length);
// The same into a buffer of at least MaxJsonStringSize(length) bytes; returns the end.
char* WriteJsonString(char* out, const char* text, size_t length);
// Every byte may become six (\u00XX, or \ufffd for a byte that is not UTF-8), plus the quotes.
constexpr size_t MaxJsonStringSize(size_t length) { return 6 * length + 2; }
inline void AppendJsonString(std::string& out, const std::string& text) {
    AppendJsonString(out, text.data(), text.size());
}

}  // namespace wisp_view

#endif  // WISP_VIEW_JSON_TEXT_H
