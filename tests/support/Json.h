// A small strict JSON reader for tests that check the viewer's JSON outputs: it accepts only
// valid JSON (RFC 8259, UTF-8) and builds a tree of values.
#ifndef WISP_TESTS_JSON_H
#define WISP_TESTS_JSON_H

#include <string>
#include <utility>
#include <vector>

namespace wisp_test {

struct JsonValue {
    enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };

    Type type = Type::kNull;
    bool boolean = false;
    double number = 0;
    std::string text;                                        // kString
    std::vector<JsonValue> items;                            // kArray
    std::vector<std::pair<std::string, JsonValue>> members;  // kObject, in their order

    // The member of that name; a null value when there is none or this is not an object.
    const JsonValue& operator[](const char* name) const;
    bool Has(const char* name) const;
    long long Integer() const { return static_cast<long long>(number); }
};

// Parses one whole JSON text (surrounding blanks allowed). False when the text is not valid
// JSON; the error then says where and why.
bool ParseJson(const std::string& text, JsonValue* value, std::string* error);

}  // namespace wisp_test

#endif  // WISP_TESTS_JSON_H
