// Line shapes that the storage kit's inspectors share beyond the common ones: their frame, the
// initialisation check, and accessors whose value or failure follows a label.
#ifndef WISP_INSPECT_STORAGE_KIT_TEXT_H
#define WISP_INSPECT_STORAGE_KIT_TEXT_H

#include <String.h>
#include <SupportDefs.h>
#include <wisp/Codes.h>

#include "inspect/InspectText.h"

namespace wisp {

// Every storage-kit inspector: a NULL object gives "The T was NULL\n" alone, at the start of
// the line, with no header.
constexpr Frame StorageFrame(const char* typeName) {
    return Frame{typeName, HeaderKind::kObject, NullLine::kPlain, Discipline::kTestFirstUnindented};
}

// Goes on with a line whose label is already written: "failed, " and the status description.
inline void AppendFailureAfterLabel(BString& out, status_t status) {
    GetStatusTDescription(out, status, 0, "failed, ");
}

// The property lines of a formatter at level indent: one unit below its header, also under a
// header of level 0 or less. Its status lines stand at level indent + 1, which has no
// indentation for a negative level, so there the two differ.
inline BString PropertyIndentation(long indent) { return Indentation(PropertyLevel(indent)); }

// "InitCheck= B_OK\n" among the property lines, or the status line at level indent + 1 with
// failureLabel ("InitCheck= " or "InitCheck= failed, "). True when the check passed.
inline bool AppendInitCheck(BString& out, long indent, status_t status, const char* failureLabel) {
    if (status == B_OK) {
        out << PropertyIndentation(indent) << "InitCheck= B_OK\n";
        return true;
    }
    AppendFailure(out, indent, failureLabel, status);
    return false;
}

// indentation and label, then the text an accessor filled and "\n", or the line goes on with
// the accessor's failure.
inline void AppendTextOrFailure(BString& out, const BString& indentation, const char* label,
                                status_t status, const char* text) {
    out << indentation << label;
    if (status == B_OK) {
        out << text << g_pNewline;
    } else {
        AppendFailureAfterLabel(out, status);
    }
}

// "InitCheck= " written before the check, then "B_OK\n", or the line goes on with "failed, "
// and the status. True when the check passed.
inline bool AppendInitCheckAfterLabel(BString& out, const BString& indentation, status_t status) {
    AppendTextOrFailure(out, indentation, "InitCheck= ", status, "B_OK");
    return status == B_OK;
}

// The value line of an accessor among the property lines, or its status line with
// failureLabel at level indent + 1.
template <typename Number>
void AppendValueOrFailure(BString& out, long indent, const char* label, const char* failureLabel,
                          status_t status, Number value) {
    if (status == B_OK) {
        AppendProperty(out, PropertyIndentation(indent), label, value);
    } else {
        AppendFailure(out, indent, failureLabel, status);
    }
}

}  // namespace wisp

#endif  // WISP_INSPECT_STORAGE_KIT_TEXT_H
