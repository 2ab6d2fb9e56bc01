// The inspectors of the type information of files and applications: node information,
// application file information and registered file types.
#include <wisp/ApplicationKit.h>
#include <wisp/Enums.h>
#include <wisp/StorageKit.h>

#include <algorithm>

#include "core/TraceObjectFrame.h"
#include "inspect/StorageKitText.h"
#include "inspect/SupportingApps.h"

namespace {

using wisp::AppendBoolProperty;
using wisp::AppendFailure;
using wisp::AppendFailureAfterLabel;
using wisp::AppendInitCheck;
using wisp::AppendTextOrFailure;
using wisp::BeginInspection;
using wisp::Indentation;
using wisp::PropertyIndentation;
using wisp::PropertyLevel;
using wisp::StorageFrame;

// The three frames come from the same helper and differ in the type name alone.
constexpr wisp::Frame kNodeInfoFrame = StorageFrame("BNodeInfo");
constexpr wisp::Frame kAppFileInfoFrame = StorageFrame("BAppFileInfo");
constexpr wisp::Frame kMimeTypeFrame = StorageFrame("BMimeType");

// The launch kind, flags & B_LAUNCH_MASK; the kind 3 has no name.
constexpr wisp::Named<uint32> kLaunchKinds[] = {
    {B_SINGLE_LAUNCH, "B_SINGLE_LAUNCH,"},
    {B_MULTIPLE_LAUNCH, "B_MULTIPLE_LAUNCH,"},
    {B_EXCLUSIVE_LAUNCH, "B_EXCLUSIVE_LAUNCH,"},
};
// Independent bits, written after the launch kind; both, one or neither can appear.
constexpr wisp::FlagName kAppFlagBits[] = {
    {B_BACKGROUND_APP, "B_BACKGROUND_APP,"},
    {B_ARGV_ONLY, "B_ARGV_ONLY,"},
};

// One version kind with the two complete labels for its line: label when the version was read,
// failureLabel when it was not. Adding a kind takes a row and no new code.
struct VersionRow {
    version_kind kind;
    const char* label;
    const char* failureLabel;
};
// The system version's label has a blank where the other has its colon.
constexpr VersionRow kVersionRows[] = {
    {B_APP_VERSION_KIND,
     "GetVersionInfo(B_APP_VERSION_KIND): ", "GetVersionInfo(B_APP_VERSION_KIND): failed, "},
    {B_SYSTEM_VERSION_KIND, "GetVersionInfo(B_SYSTEM_VERSION_KIND) ",
     "GetVersionInfo(B_SYSTEM_VERSION_KIND): failed, "},
};

// A yes/no question to a BMimeType: the text before the answer and the const member function that
// gives it.
struct MimeStateRow {
    const char* label;
    bool (BMimeType::*is)() const;
};
// The lines appear in this order. The cast picks the IsValid that takes no argument, since the
// class also has a static one that checks a given string.
constexpr MimeStateRow kMimeStateRows[] = {
    {"IsInstalled= ", &BMimeType::IsInstalled},
    {"IsValid= ", static_cast<bool (BMimeType::*)() const>(&BMimeType::IsValid)},
    {"IsSupertypeOnly= ", &BMimeType::IsSupertypeOnly},
};

// The flags line; with the launch kind 3 and neither bit set, the comma removed is the one of
// the header ("[BAppFileInfo object, ptr=").
void AppendAppFlags(BString& out, const BString& indentation, uint32 flags) {
    // No blank follows the bracket, so flags 5 read "(5)B_MULTIPLE_LAUNCH,B_BACKGROUND_APP,"
    // before the last comma is removed.
    out << indentation << "GetAppFlags: (" << flags << ")";
    const char* kind = wisp::FindName(kLaunchKinds, flags & B_LAUNCH_MASK);
    if (kind != nullptr) out << kind;
    wisp::AppendFlagNames(out, flags, kAppFlagBits);
    wisp::EndFlagList(out);
}

// A message an accessor filled: its own line, then the message's dump two levels deeper.
void AppendMessageOrFailure(BString& out, long indent, const char* label, const char* failureLabel,
                            status_t status, const BMessage& message) {
    // The message is looked at only after a good status, so callers may pass it even when the
    // accessor failed.
    if (status != B_OK) {
        AppendFailure(out, indent, failureLabel, status);
        return;
    }
    out << PropertyIndentation(indent) << label << "\n";
    Inspect_BMessage(out, &message, indent + 2, "", 1, 1);
}

// Writes exactly one line per call, with the signature or with the complaint, so the number of
// lines in a list equals the number of calls its loop makes.
void AppendApplication(BString& out, const BString& indentation, const BMessage& applications,
                       int32 index, const char* label) {
    // Receives a pointer into the message's own data: it is not to be freed, and it is used before
    // the message can change.
    const char* signature = nullptr;
    if (applications.FindString("applications", index, &signature) == B_OK) {
        out << indentation << label << signature << "\n";
    } else {
        out << indentation << "bad BMessage format.\n";
    }
}

}  // namespace

namespace wisp {

// Splits one array of signatures into two lists. The first "be:sub" entries have full support, the
// following "be:super" entries support the supertype. With sub 2, super 1 and three texts, indexes
// 0 and 1 are full support and index 2 is supertype support.
void AppendSupportingApps(BString& out, const BMessage& applications, const BString& indentation) {
    int32 sub = 0;
    int32 super = 0;
    // Both counts are needed, because the first also says where the second list starts. If either
    // is missing, one line replaces both lists.
    if (applications.FindInt32("be:sub", &sub) != B_OK ||
        applications.FindInt32("be:super", &super) != B_OK) {
        out << indentation << "bad BMessage returned.\n";
        return;
    }
    // The counts come with the message and bound nothing by themselves: past the last text
    // every lookup fails alike, so each list stops after its first lookup beyond the texts,
    // and a corrupt count cannot make the dump endless.
    type_code type = 0;
    // Without the array the count of texts is 0, so each list can still make one lookup, whose
    // failure shows in the dump.
    int32 available = 0;
    if (applications.GetInfo("applications", &type, &available) != B_OK) available = 0;
    // With three texts and a sub of 1000 this is min(1000, 4) = 4: three signatures and one "bad
    // BMessage format." line.
    const int32 full = std::min(sub, available + 1);
    for (int32 i = 0; i < full; i++) {
        AppendApplication(out, indentation, applications, i, "Full support: ");
    }
    // A negative sub gives no full entries, but it must not become a negative index; the second
    // list then starts at 0.
    const int32 first = std::max(full, int32(0));
    // Continuing that example, first is 4 and available - first is -1, raised to 0, so at most one
    // more failing lookup is made. For the sound message with sub 2, super 1 and three texts it is
    // min(1, 1 + 1) = 1.
    const int32 partial = std::min(super, std::max(available - first, int32(0)) + 1);
    for (int32 j = 0; j < partial; j++) {
        AppendApplication(out, indentation, applications, first + j, "Supertype support: ");
    }
}

}  // namespace wisp

// A failed InitCheck ends the dump, so the accessors below run only on an initialised object.
void Inspect_BNodeInfo(BString& out, const BNodeInfo* info, long indent, const char* prefix) {
    if (!BeginInspection(out, kNodeInfoFrame, info, indent, prefix)) return;
    const BString in = PropertyIndentation(indent);
    if (!wisp::AppendInitCheckAfterLabel(out, in, info->InitCheck())) return;

    entry_ref hint;
    const status_t hintStatus = info->GetAppHint(&hint);
    // The label goes out before the status is examined, which is why the failure branch uses the
    // form that continues a started line.
    out << in << "GetAppHint: ";
    if (hintStatus == B_OK) {
        // The reference's header follows the label, after the indentation once more.
        Inspect_Struct_entry_ref(out, &hint, indent + 1, "");
    } else {
        AppendFailureAfterLabel(out, hintStatus);
    }

    // One buffer serves both calls, so each text must be written before the next call overwrites
    // it. It has no initial value; the status passed with it tells whether it holds a text.
    char text[B_MIME_TYPE_LENGTH];
    status_t status = info->GetPreferredApp(text, B_OPEN);
    AppendTextOrFailure(out, in, "GetPreferredApp= ", status, text);
    status = info->GetType(text);
    AppendTextOrFailure(out, in, "GetType= ", status, text);
}

// After a good InitCheck each accessor is judged by itself: a signature, type list or version that
// cannot be read does not keep the later lines from being written.
void Inspect_BAppFileInfo(BString& out, const BAppFileInfo* info, long indent, const char* prefix) {
    if (!BeginInspection(out, kAppFileInfoFrame, info, indent, prefix)) return;
    if (!AppendInitCheck(out, indent, info->InitCheck(), "InitCheck= failed, ")) return;
    const BString in = PropertyIndentation(indent);

    // Flags that cannot be read are written as 0.
    uint32 flags = 0;
    info->GetAppFlags(&flags);
    AppendAppFlags(out, in, flags);

    char signature[B_MIME_TYPE_LENGTH];
    const status_t signatureStatus = info->GetSignature(signature);
    AppendTextOrFailure(out, in, "GetSignature= ", signatureStatus, signature);

    BMessage types;
    const status_t typesStatus = info->GetSupportedTypes(&types);
    out << in << "GetSupportedTypes: ";
    if (typesStatus == B_OK) {
        out << g_pNewline;
        const char* type = nullptr;
        // The first index without a text ends the loop, so no count is needed. An empty list
        // leaves the label alone on its line.
        for (int32 i = 0; types.FindString("types", i, &type) == B_OK; i++) {
            out << in << g_pIndentation << "Type=" << type << "\n";
        }
    } else {
        AppendFailureAfterLabel(out, typesStatus);
    }

    for (const VersionRow& row : kVersionRows) {
        // Declared inside the loop and zeroed on each pass, so the system version cannot show
        // fields left from the application version.
        version_info version = {};
        const status_t status = info->GetVersionInfo(&version, row.kind);
        if (status == B_OK) {
            Inspect_Struct_version_info(out, &version, indent + 1, row.label);
        } else {
            AppendFailure(out, indent, row.failureLabel, status);
        }
    }

    AppendBoolProperty(out, in, "IsUsingAttributes= ", info->IsUsingAttributes());
    AppendBoolProperty(out, in, "IsUsingResources= ", info->IsUsingResources());
}

// Like the other two inspectors, it stops at a failed InitCheck and afterwards reports each
// failing accessor on its own line and goes on.
void Inspect_BMimeType(BString& out, const BMimeType* type, long indent, const char* prefix) {
    if (!BeginInspection(out, kMimeTypeFrame, type, indent, prefix)) return;
    const BString in = PropertyIndentation(indent);
    if (!wisp::AppendInitCheckAfterLabel(out, in, type->InitCheck())) return;

    entry_ref hint;
    const status_t hintStatus = type->GetAppHint(&hint);
    if (hintStatus == B_OK) {
        Inspect_Struct_entry_ref(out, &hint, indent + 1, "GetAppHint: ");
    } else {
        AppendFailure(out, indent, "GetAppHint: failed, ", hintStatus);
    }

    // One message for both: the extensions are read into what the attribute information left.
    BMessage message;
    status_t status = type->GetAttrInfo(&message);
    AppendMessageOrFailure(out, indent, "GetAttrInfo: ", "GetAttrInfo: failed, ", status, message);
    status = type->GetFileExtensions(&message);
    AppendMessageOrFailure(out, indent, "GetFileExtensions: ", "GetFileExtensions: failed, ",
                           status, message);

    // Shared by the next three reads; each result is written before the following call reuses the
    // buffer.
    char text[B_MIME_TYPE_LENGTH];
    status = type->GetLongDescription(text);
    AppendTextOrFailure(out, in, "GetLongDescription: ", status, text);
    status = type->GetShortDescription(text);
    AppendTextOrFailure(out, in, "GetShortDescription: ", status, text);
    status = type->GetPreferredApp(text, B_OPEN);
    AppendTextOrFailure(out, in, "GetPreferredApp= ", status, text);

    // Unlike the extensions above, the supporting applications start from an empty message, so
    // their counts and their array are not looked up among fields left by the earlier reads.
    message.MakeEmpty();
    status = type->GetSupportingApps(&message);
    if (status == B_OK) {
        out << in << "GetSupportingApps:\n";
        // One level below the property lines, so the applications stand under their heading.
        wisp::AppendSupportingApps(out, message, Indentation(PropertyLevel(indent) + 1));
    } else {
        AppendFailure(out, indent, "GetSupportingApps: failed, ", status);
    }

    for (const MimeStateRow& row : kMimeStateRows) {
        // The brackets around type->*row.is are required, because a call binds more tightly than
        // the ->* operator.
        AppendBoolProperty(out, in, row.label, (type->*row.is)());
    }
    wisp::AppendProperty(out, in, "Type= ", type->Type());
}

WISP_TRACE_OBJECT_OVERLOAD(BNodeInfo, Inspect_BNodeInfo)
WISP_TRACE_OBJECT_OVERLOAD(BAppFileInfo, Inspect_BAppFileInfo)
WISP_TRACE_OBJECT_OVERLOAD(BMimeType, Inspect_BMimeType)
