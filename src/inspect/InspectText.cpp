// The shared constant texts and the line shapes of every inspector.
#include "inspect/InspectText.h"

#include <string.h>
#include <wisp/Codes.h>

namespace {
constexpr char kIndentationUnit[] = "  |  ";
// The terminating NUL is left out, which makes a unit 5 characters. Counting it would put a NUL
// between the units of the run.
constexpr size_t kUnitLength = sizeof(kIndentationUnit) - 1;
// The indentation of the levels up to kRunLevels, each a prefix of one constant text.
constexpr long kRunLevels = 32;
// 32 levels of 5 characters and a closing NUL, 161 bytes.
struct IndentationRun {
    char text[kRunLevels * kUnitLength + 1];
};
// Repeats the unit by index: character 7 is unit character 7 % 5 = 2, the bar. The
// value-initialised struct leaves the last byte as the NUL.
constexpr IndentationRun MakeIndentationRun() {
    IndentationRun run{};
    for (size_t i = 0; i < kRunLevels * kUnitLength; i++) {
        run.text[i] = kIndentationUnit[i % kUnitLength];
    }
    return run;
}
// Built at compile time, so it is ready even for code that runs during static initialisation.
constexpr IndentationRun kIndentationRun = MakeIndentationRun();
}  // namespace

const char* const g_pIndentation = kIndentationUnit;
const char* const g_pNewline = "\n";
// pTrue and pFalse carry their own newline, so a line that ends in one of them must not add
// g_pNewline.
const char* const pTrue = "True\n";
const char* const pFalse = "False\n";
const char* const g_pFailedWithError = " failed with error ";

namespace wisp {

namespace {
// Room for GetHexString of a pointer: "0x" and 16 digits.
constexpr size_t kHexSize = 20;

const char* KindText(HeaderKind kind) {
    return kind == HeaderKind::kStruct ? " struct, ptr=" : " object, ptr=";
}
}  // namespace

BString Indentation(long level) {
    BString indentation;
    AppendIndentation(indentation, level);
    return indentation;
}

// The span is not terminated at its length: the run goes on behind it, so callers must pass the
// length along. Level 2 gives 10 characters, level 0 or less gives none. On false neither output
// is written.
bool IndentationSpan(long level, const char** text, int32* length) {
    if (level > kRunLevels) return false;
    *text = kIndentationRun.text;
    *length = level > 0 ? static_cast<int32>(level * static_cast<long>(kUnitLength)) : 0;
    return true;
}

void AppendIndentation(BString& out, long level) {
    const char* text = nullptr;
    int32 length = 0;
    if (IndentationSpan(level, &text, &length)) {
        out.Append(text, length);
        return;
    }
    // Reached only above level 32, because the span covers every smaller level, negative ones
    // included.
    for (long i = 0; i < level; i++) out.Append(kIndentationUnit, kUnitLength);
}

// Level 2 gives 3, and 0 gives 1. A plain indent + 1 would turn -4 into -3 and leave the property
// lines without any indentation.
long PropertyLevel(long indent) { return indent > 0 ? indent + 1 : 1; }

void AppendHeader(BString& out, long level, const char* prefix, const char* typeName,
                  const void* object, HeaderKind kind) {
    char hex[kHexSize];
    GetHexString(hex, object);
    AppendIndentation(out, level);
    out << prefix << "[" << typeName << KindText(kind) << hex << "]\n";
}

void AppendEnumHeader(BString& out, long level, const char* prefix, const char* typeName,
                      long value) {
    char hex[kHexSize];
    GetHexString(hex, value);
    AppendIndentation(out, level);
    out << prefix << "[" << typeName << " enum, " << hex << "] ";
}

void AppendNullLine(BString& out, long level, const char* typeName, NullLine form) {
    AppendIndentation(out, level);
    out << "The " << typeName << (form == NullLine::kFullStop ? " was NULL.\n" : " was NULL\n");
}

// The result tells the caller whether it may touch the object. Whatever the discipline, a NULL
// object has its line written here, so the caller just returns.
bool BeginInspection(BString& out, const Frame& frame, const void* object, long level,
                     const char* prefix) {
    if (frame.discipline == Discipline::kHeaderFirst) {
        AppendHeader(out, level, prefix, frame.typeName, object, frame.kind);
        // The NULL line takes the place of the property lines and so stands at their level, not at
        // the header's.
        if (object == nullptr) {
            AppendNullLine(out, PropertyLevel(level), frame.typeName, frame.nullLine);
        }
        return object != nullptr;
    }
    if (object == nullptr) {
        // Only the two test-first disciplines get here: kTestFirst keeps the caller's level, and
        // kTestFirstUnindented drops to 0. The prefix is not written in either case.
        long nullLevel = frame.discipline == Discipline::kTestFirst ? level : 0;
        AppendNullLine(out, nullLevel, frame.typeName, frame.nullLine);
        return false;
    }
    AppendHeader(out, level, prefix, frame.typeName, object, frame.kind);
    return true;
}

void AppendProperty(BString& out, const BString& indentation, const char* label, const char* text) {
    // A NULL text becomes the word "NULL", while an empty one leaves the label with nothing behind
    // it.
    out << indentation << label << (text ? text : "NULL") << g_pNewline;
}

void AppendProperty(BString& out, const BString& indentation, const char* label,
                    const BString& text) {
    out << indentation << label << text << g_pNewline;
}

void AppendBoolProperty(BString& out, const BString& indentation, const char* label, bool value) {
    // No newline is added, as both texts end in one.
    out << indentation << label << (value ? pTrue : pFalse);
}

void AppendNullProperty(BString& out, const BString& indentation, const char* label) {
    out << indentation << label << "NULL\n";
}

void AppendFailure(BString& out, long indent, const char* label, status_t status) {
    // Takes the formatter's raw level, not its indentation text, and goes one deeper to stand
    // among the property lines.
    GetStatusTDescription(out, status, indent + 1, label);
}

void AppendSubObjectHeader(BString& out, const BString& indentation, const char* label,
                           const char* typeName, const void* object) {
    char hex[kHexSize];
    GetHexString(hex, object);
    out << indentation << label << "[" << typeName << " object, ptr=" << hex << "]\n";
}

void AppendFlagNames(BString& out, uint32 value, const FlagName* names, size_t count) {
    for (size_t i = 0; i < count; i++) {
        // Without the test for 0, a row with no bits would match every value. A row of several
        // bits needs them all: bits 3 is not written for value 1.
        if (names[i].bits != 0 && (value & names[i].bits) == names[i].bits) out << names[i].text;
    }
}

void EndFlagList(BString& out) {
    // The search covers the whole buffer, so the line must hold a comma of its own; otherwise one
    // from an earlier line would go. The space behind the removed comma stays.
    out.RemoveLast(",");
    out << g_pNewline;
}

void AppendFlagList(BString& out, const BString& indentation, const char* label, uint32 value,
                    const char* closing, const FlagName* names, size_t count) {
    // With label "X= (", value 3, closing "), " and rows 1 "A, " and 2 "B, ", the line reads "X=
    // (3), A, B " after the last comma is dropped. With value 0 the comma of the closing is the
    // one removed, which is why the closing carries it.
    out << indentation << label << value << closing;
    AppendFlagNames(out, value, names, count);
    EndFlagList(out);
}

}  // namespace wisp
