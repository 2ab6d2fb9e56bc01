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

// "InitCheck= B_OK\n" one level below the header, or the status line with failureLabel
// ("InitCheck= " or "InitCheck= failed, "). True when the check passed.
inline bool AppendInitCheck(BString& out, long indent, status_t status, const char* failureLabel) {
    if (status == B_OK) {
        out << Indentation(indent + 1) << "InitCheck= B_OK\n";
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

// The value line of an accessor at level indent + 1, or its status line with failureLabel.
template <typename Number>
void AppendValueOrFailure(BString& out, long indent, const char* label, const char* failureLabel,
                          status_t status, Number value) {
    if (status == B_OK) {
        AppendProperty(out, Indentation(indent + 1), label, value);
    } else {
        AppendFailure(out, indent, failureLabel, status);
    }
}

}  // namespace wisp

#endif  // WISP_INSPECT_STORAGE_KIT_TEXT_H
