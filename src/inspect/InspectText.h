// The shapes every inspector writes: indentation, header lines, NULL lines, property lines,
// failed accessors, sub-objects and flag lists, plus the table lookup of value names.
// Inspectors build their dump from these and never spell a shape out themselves:
//
//   constexpr wisp::Frame kLooperFrame{"BLooper", wisp::HeaderKind::kObject,
//                                      wisp::NullLine::kFullStop, wisp::Discipline::kHeaderFirst};
//   void Inspect_BLooper(BString& out, BLooper* looper, long indent, const char* prefix) {
//       if (!wisp::BeginInspection(out, kLooperFrame, looper, indent, prefix)) return;
//       const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
//       wisp::AppendProperty(out, in, "Name= ", looper->Name());
//       wisp::AppendBoolProperty(out, in, "IsLocked= ", looper->IsLocked());
//       ...
//   }
#ifndef WISP_INSPECT_TEXT_H
#define WISP_INSPECT_TEXT_H

#include <String.h>
#include <SupportDefs.h>
#include <stddef.h>
#include <stdint.h>
#include <wisp/InspectUtility.h>

#include <type_traits>

namespace wisp {

// "[T object, ptr=" or "[T struct, ptr=".
enum class HeaderKind { kObject, kStruct };
// "The T was NULL\n" or, with the full stop, "The T was NULL.\n".
enum class NullLine { kPlain, kFullStop };
// What a formatter writes for a NULL object.
enum class Discipline {
    kHeaderFirst,          // the header, then the NULL line one unit deeper
    kTestFirst,            // no header; the NULL line at the header's level
    kTestFirstUnindented,  // no header; the NULL line with no indentation at all
};

// How a formatter frames its dump; one constant per formatter, beside its property table.
struct Frame {
    const char* typeName;
    HeaderKind kind;
    NullLine nullLine;
    Discipline discipline;
};

// The indentation text of a level: level units of g_pIndentation, none for 0 or less.
BString Indentation(long level);
// Appends the indentation of a level.
void AppendIndentation(BString& out, long level);
// The indentation of a level as a span of constant text, with no buffer of its own; false for
// a level deeper than that text holds (Indentation builds any level).
bool IndentationSpan(long level, const char** text, int32* length);
// The level of a formatter's property lines: its header's indentation and one unit more, so
// one unit also under a header of level 0 or less, which has none.
long PropertyLevel(long indent);

// Appends indentation, prefix, "[T object, ptr=" (or struct), the pointer in hex and "]\n".
void AppendHeader(BString& out, long level, const char* prefix, const char* typeName,
                  const void* object, HeaderKind kind = HeaderKind::kObject);
// Appends indentation, prefix, "[T enum, ", the value in hex and "] "; the name follows.
void AppendEnumHeader(BString& out, long level, const char* prefix, const char* typeName,
                      long value);
// Appends indentation and "The T was NULL\n" (or "...NULL.\n").
void AppendNullLine(BString& out, long level, const char* typeName, NullLine form);

// Opens a dump as the frame's discipline says: header and NULL line. True when the object is
// not NULL, so that its property lines follow at level + 1.
bool BeginInspection(BString& out, const Frame& frame, const void* object, long level,
                     const char* prefix);

// Property lines; indentation is the text of the property level
// (Indentation(PropertyLevel(indent))). indentation, label, the text ("NULL" for a NULL text) and
// "\n".
void AppendProperty(BString& out, const BString& indentation, const char* label, const char* text);
void AppendProperty(BString& out, const BString& indentation, const char* label,
                    const BString& text);
// indentation, label, the number through the text buffer's append and "\n".
template <typename Number>
void AppendProperty(BString& out, const BString& indentation, const char* label, Number value) {
    static_assert(std::is_arithmetic<Number>::value && !std::is_same<Number, bool>::value,
                  "numbers only: booleans have AppendBoolProperty");
    out << indentation << label << value << g_pNewline;
}
// indentation, label, then pTrue or pFalse.
void AppendBoolProperty(BString& out, const BString& indentation, const char* label, bool value);
// indentation, label and "NULL\n": a sub-object or text that is not there.
void AppendNullProperty(BString& out, const BString& indentation, const char* label);
// A failed accessor of a formatter at level indent: its status line one level deeper, with
// the label (as a rule "Accessor: failed, ") as prefix.
void AppendFailure(BString& out, long indent, const char* label, status_t status);
// The own line of a sub-object: indentation, label, "[T object, ptr=", pointer, "]\n". Its
// formatter follows with indent + 2 and the prefix "".
void AppendSubObjectHeader(BString& out, const BString& indentation, const char* label,
                           const char* typeName, const void* object);

// One named flag; a name is written when every bit of `bits` is set (never for 0).
struct FlagName {
    uint32 bits;
    const char* text;
};
// Appends the text of every set flag, in table order; each text carries its own comma.
void AppendFlagNames(BString& out, uint32 value, const FlagName* names, size_t count);
template <size_t N>
void AppendFlagNames(BString& out, uint32 value, const FlagName (&names)[N]) {
    AppendFlagNames(out, value, names, N);
}
// Ends a flag line: removes the last "," of the whole buffer (that character alone), then "\n".
void EndFlagList(BString& out);
// A whole flag line: indentation, label (ending in its opening bracket), the value in unsigned
// decimal, closing (the bracket and ", "), the names of the set flags, then EndFlagList.
void AppendFlagList(BString& out, const BString& indentation, const char* label, uint32 value,
                    const char* closing, const FlagName* names, size_t count);
template <size_t N>
void AppendFlagList(BString& out, const BString& indentation, const char* label, uint32 value,
                    const char* closing, const FlagName (&names)[N]) {
    AppendFlagList(out, indentation, label, value, closing, names, N);
}

// A row of a value-to-name table.
template <typename Value>
struct Named {
    Value value;
    const char* name;
};
// The name of value in the table, by exact equality; NULL when the table has none.
template <typename Value, size_t N>
const char* FindName(const Named<Value> (&table)[N], Value value) {
    for (const Named<Value>& row : table) {
        if (row.value == value) return row.name;
    }
    return nullptr;
}

// The same lookup in constant time, for the tables that every message row reads: the rows
// spread once over an open-addressed table of at least twice as many slots, the first row of
// a value kept, so that it still wins as in FindName.
//   static const wisp::HashedNames<uint32, N> names(kTable);  // one per table
//   const char* name = names.Find(value);
template <typename Value, size_t N>
class HashedNames {
public:
    explicit HashedNames(const Named<Value> (&table)[N]) {
        for (const Named<Value>& row : table) {
            size_t slot = SlotOf(row.value);
            while (fSlots[slot].name != nullptr && fSlots[slot].value != row.value) {
                slot = (slot + 1) & kMask;
            }
            if (fSlots[slot].name == nullptr) fSlots[slot] = row;
        }
    }
    const char* Find(Value value) const {
        for (size_t slot = SlotOf(value);; slot = (slot + 1) & kMask) {
            const Named<Value>& row = fSlots[slot];
            if (row.name == nullptr || row.value == value) return row.name;
        }
    }

private:
    static constexpr int SlotBits() {
        int bits = 1;
        while ((size_t{1} << bits) < 2 * N) bits++;
        return bits;
    }
    static constexpr int kBits = SlotBits();
    static constexpr size_t kMask = (size_t{1} << kBits) - 1;
    // Fibonacci hashing: the high bits of the product mix every bit of the code's bytes.
    static size_t SlotOf(Value value) {
        return static_cast<size_t>((static_cast<uint64_t>(value) * 0x9E3779B97F4A7C15ull) >>
                                   (64 - kBits));
    }

    Named<Value> fSlots[size_t{1} << kBits] = {};  // a slot without a name is empty
};

}  // namespace wisp

#endif  // WISP_INSPECT_TEXT_H
