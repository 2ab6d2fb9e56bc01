// Recursive-descent JSON reader.
#include "support/Json.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace wisp_test {

namespace {

// Reads a JSON text into a JsonValue tree by recursive descent and looks members up in it.
// ParseJson clears the target and hands it to a Parser, whose steps share one offset, fAt: a step
// starts on its first character and, on success, leaves fAt just past its last. A failing step
// records a reason and returns false, which its callers pass straight up, so the reported offset
// is where reading stopped. Lookups that find nothing share this one null value, which lets them
// return a reference.
const JsonValue kNullValue;

class Parser {
public:
    explicit Parser(const std::string& text) : fText(text) {}

    bool ParseDocument(JsonValue* value) {
        SkipBlanks();
        if (!ParseValue(value, 0)) return false;
        SkipBlanks();
        // Anything but blanks after the value is an error: "1 2" fails at offset 2.
        return fAt == fText.size() || Fail("text after the value");
    }

    std::string Error() const { return fError + " at offset " + std::to_string(fAt); }

private:
    // Bounds the recursion. The outermost value has depth 0, so 201 arrays can be nested, and a
    // value inside the innermost fails.
    static constexpr int kMaxDepth = 200;

    bool Fail(const char* why) {
        if (fError.empty()) fError = why;
        return false;
    }

    void SkipBlanks() {
        // strchr also matches the terminating NUL of its list, so without the last test a NUL byte
        // in the text would pass as a blank.
        while (fAt < fText.size() && strchr(" \t\r\n", fText[fAt]) != nullptr && fText[fAt]) {
            fAt++;
        }
    }

    bool Literal(const char* word) {
        size_t length = strlen(word);
        // compare stops at the end of the text, so a cut-off "tru" is merely unequal. What follows
        // the word is left to the caller: in "truex" the x is rejected there.
        if (fText.compare(fAt, length, word) != 0) return Fail("unknown word");
        fAt += length;
        return true;
    }

    bool ParseValue(JsonValue* value, int depth) {
        if (depth > kMaxDepth) return Fail("nested too deeply");
        if (fAt >= fText.size()) return Fail("value expected");
        char c = fText[fAt];
        switch (c) {
            case '{':
                return ParseObject(value, depth);
            case '[':
                return ParseArray(value, depth);
            case '"':
                value->type = JsonValue::Type::kString;
                return ParseString(&value->text);
            case 't':
                value->type = JsonValue::Type::kBool;
                value->boolean = true;
                return Literal("true");
            case 'f':
                value->type = JsonValue::Type::kBool;
                return Literal("false");
            case 'n':
                // Sets no type, as for the boolean of "false": the value must arrive freshly
                // constructed, which ParseJson, ParseObject and ParseArray see to.
                return Literal("null");
            default:
                return ParseNumber(value);
        }
    }

    bool ParseObject(JsonValue* value, int depth) {
        value->type = JsonValue::Type::kObject;
        fAt++;
        SkipBlanks();
        // The closing brace is accepted without a member only here, before the loop. After a comma
        // a name is required, so {"a":1,} fails at offset 7.
        if (fAt < fText.size() && fText[fAt] == '}') {
            fAt++;
            return true;
        }
        for (;;) {
            SkipBlanks();
            std::string name;
            if (fAt >= fText.size() || fText[fAt] != '"') return Fail("member name expected");
            if (!ParseString(&name)) return false;
            SkipBlanks();
            if (fAt >= fText.size() || fText[fAt] != ':') return Fail("':' expected");
            fAt++;
            SkipBlanks();
            JsonValue member;
            if (!ParseValue(&member, depth + 1)) return false;
            // Repeated names are all kept in text order; operator[] then finds the first.
            value->members.emplace_back(std::move(name), std::move(member));
            SkipBlanks();
            if (fAt < fText.size() && fText[fAt] == ',') {
                fAt++;
                continue;
            }
            if (fAt < fText.size() && fText[fAt] == '}') {
                fAt++;
                return true;
            }
            return Fail("',' or '}' expected");
        }
    }

    bool ParseArray(JsonValue* value, int depth) {
        value->type = JsonValue::Type::kArray;
        fAt++;
        SkipBlanks();
        if (fAt < fText.size() && fText[fAt] == ']') {
            fAt++;
            return true;
        }
        for (;;) {
            SkipBlanks();
            JsonValue item;
            if (!ParseValue(&item, depth + 1)) return false;
            // A trailing comma never gets this far: in [1,] the bracket goes to ParseValue, which
            // treats it as a number and fails.
            value->items.push_back(std::move(item));
            SkipBlanks();
            if (fAt < fText.size() && fText[fAt] == ',') {
                fAt++;
                continue;
            }
            if (fAt < fText.size() && fText[fAt] == ']') {
                fAt++;
                return true;
            }
            return Fail("',' or ']' expected");
        }
    }

    bool ParseNumber(JsonValue* value) {
        size_t start = fAt;
        // Takes a run of digits and tells whether there was at least one.
        auto digits = [&] {
            size_t first = fAt;
            while (fAt < fText.size() && fText[fAt] >= '0' && fText[fAt] <= '9') fAt++;
            return fAt > first;
        };
        if (fAt < fText.size() && fText[fAt] == '-') fAt++;
        // A leading zero stands alone: "012" is read as 0, and the caller then stumbles over the
        // 1.
        if (fAt < fText.size() && fText[fAt] == '0') {
            fAt++;
        } else if (!digits()) {
            return Fail("number expected");
        }
        if (fAt < fText.size() && fText[fAt] == '.') {
            fAt++;
            if (!digits()) return Fail("digits expected after '.'");
        }
        if (fAt < fText.size() && (fText[fAt] == 'e' || fText[fAt] == 'E')) {
            fAt++;
            if (fAt < fText.size() && (fText[fAt] == '+' || fText[fAt] == '-')) fAt++;
            if (!digits()) return Fail("digits expected in the exponent");
        }
        value->type = JsonValue::Type::kNumber;
        // strtod sees only the slice checked above, so forms it would also take, such as "inf" or
        // hex, cannot reach it. A number too large, such as 1e999, becomes infinity and does not
        // fail.
        value->number = strtod(fText.substr(start, fAt - start).c_str(), nullptr);
        return true;
    }

    bool Hex4(uint32_t* value) {
        if (fAt + 4 > fText.size()) return Fail("four hex digits expected");
        *value = 0;
        for (int i = 0; i < 4; i++) {
            char c = fText[fAt++];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return Fail("hex digit expected");
            *value = *value << 4 | static_cast<uint32_t>(digit);
        }
        return true;
    }

    // Lead byte first, then six bits per following byte: 0x20ac becomes e2 82 ac.
    static void AppendUtf8(std::string* out, uint32_t code) {
        if (code < 0x80) {
            *out += static_cast<char>(code);
        } else if (code < 0x800) {
            *out += static_cast<char>(0xc0 | code >> 6);
            *out += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            *out += static_cast<char>(0xe0 | code >> 12);
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            *out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            *out += static_cast<char>(0xf0 | code >> 18);
            *out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            *out += static_cast<char>(0x80 | (code & 0x3f));
        }
    }

    bool ParseEscape(std::string* out) {
        // Read in pairs: the character after the backslash, then the byte it stands for. A new
        // entry needs both, or the loop steps past the terminator.
        static constexpr const char* kShort = "\"\"\\\\//b\bf\fn\nr\rt\t";
        if (fAt >= fText.size()) return Fail("escape expected");
        char c = fText[fAt++];
        if (c != 'u') {
            for (const char* pair = kShort; *pair; pair += 2) {
                if (pair[0] == c) {
                    *out += pair[1];
                    return true;
                }
            }
            return Fail("unknown escape");
        }
        uint32_t code = 0;
        if (!Hex4(&code)) return false;
        // A low surrogate counts only as the second half of a pair, which is read below.
        if (code >= 0xdc00 && code <= 0xdfff) return Fail("lone low surrogate");
        if (code >= 0xd800 && code <= 0xdbff) {
            uint32_t low = 0;
            if (fText.compare(fAt, 2, "\\u") != 0) return Fail("lone high surrogate");
            fAt += 2;
            if (!Hex4(&low)) return false;
            if (low < 0xdc00 || low > 0xdfff) return Fail("bad low surrogate");
            // Each half carries ten bits: d83d and de00 give 0x10000 + 0xf400 + 0x200 = 0x1f600.
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        AppendUtf8(out, code);
        return true;
    }

    // The length of the valid UTF-8 sequence at the current position, 0 if there is none.
    size_t Utf8Length() const {
        const unsigned char* at = reinterpret_cast<const unsigned char*>(fText.data()) + fAt;
        size_t left = fText.size() - fAt;
        size_t length = at[0] >= 0xf0 ? 4 : at[0] >= 0xe0 ? 3 : at[0] >= 0xc0 ? 2 : 0;
        // The length is checked against the rest of the text before the following bytes are read.
        // Leads c0 and c1 could only start overlong forms, and those above f4 only codes past
        // 10ffff.
        if (length == 0 || length > left || at[0] < 0xc2 || at[0] > 0xf4) return 0;
        // Keeps the payload bits of the lead byte: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4.
        uint32_t code = at[0] & (0x7f >> length);
        for (size_t i = 1; i < length; i++) {
            if ((at[i] & 0xc0) != 0x80) return 0;
            code = code << 6 | (at[i] & 0x3f);
        }
        // Indexed by length, to refuse codes written longer than needed: e0 80 80 decodes to 0,
        // below the 0x800 that three bytes require.
        static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return 0;
        }
        return length;
    }

    bool ParseString(std::string* out) {
        fAt++;  // the opening quote
        for (;;) {
            if (fAt >= fText.size()) return Fail("unterminated string");
            // Unsigned, so that bytes from 0x80 up reach the UTF-8 branch and do not compare as
            // below 0x20.
            unsigned char c = static_cast<unsigned char>(fText[fAt]);
            if (c == '"') {
                fAt++;
                return true;
            }
            if (c < 0x20) return Fail("control character in a string");
            if (c == '\\') {
                fAt++;
                if (!ParseEscape(out)) return false;
            } else if (c < 0x80) {
                *out += static_cast<char>(c);
                fAt++;
            } else {
                size_t length = Utf8Length();
                if (length == 0) return Fail("invalid UTF-8");
                out->append(fText, fAt, length);
                fAt += length;
            }
        }
    }

    // Not a copy: the text has to outlive the parser.
    const std::string& fText;
    size_t fAt = 0;
    std::string fError;
};

}  // namespace

// Since a miss gives a null value with no members, lookups can be chained through absent names.
const JsonValue& JsonValue::operator[](const char* name) const {
    for (const auto& [memberName, member] : members) {
        if (memberName == name) return member;
    }
    return kNullValue;
}

// Tells an absent member from one that is present but null, which operator[] cannot.
bool JsonValue::Has(const char* name) const {
    for (const auto& member : members) {
        if (member.first == name) return true;
    }
    return false;
}

// After a failure the value holds whatever was built up to that point. The error may be null, and
// is left untouched on success.
bool ParseJson(const std::string& text, JsonValue* value, std::string* error) {
    Parser parser(text);
    *value = JsonValue();
    if (parser.ParseDocument(value)) return true;
    if (error) *error = parser.Error();
    return false;
}

}  // namespace wisp_test
