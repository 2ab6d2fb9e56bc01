// The inspectors of the file system's objects: stat data, nodes and their attribute names,
// entry lists, directories, entries, paths, files and positionable streams.
#include <wisp/Enums.h>
#include <wisp/StorageKit.h>

#include "core/TraceObjectFrame.h"
#include "inspect/StorageKitText.h"

namespace {

using wisp::AppendBoolProperty;
using wisp::AppendFailure;
using wisp::AppendInitCheck;
using wisp::AppendProperty;
using wisp::AppendValueOrFailure;
using wisp::BeginInspection;
using wisp::PropertyIndentation;
using wisp::StorageFrame;

// The storage frames differ only in the class name, the rest being settled by StorageFrame. Being
// constexpr, they need no set-up at run time and can be used by a trace at any moment.
constexpr wisp::Frame kStatableFrame = StorageFrame("BStatable");
constexpr wisp::Frame kNodeFrame = StorageFrame("BNode");
constexpr wisp::Frame kEntryListFrame = StorageFrame("BEntryList");
constexpr wisp::Frame kDirectoryFrame = StorageFrame("BDirectory");
constexpr wisp::Frame kEntryFrame = StorageFrame("BEntry");
constexpr wisp::Frame kPathFrame = StorageFrame("BPath");
constexpr wisp::Frame kFileFrame = StorageFrame("BFile");
constexpr wisp::Frame kPositionIOFrame = StorageFrame("BPositionIO");

// The three times, in the order they are written.
struct TimeRow {
    // The label for success and the one for failure are kept as whole texts because they part
    // before the value: "GetCreationTime= " against "GetCreationTime: failed, ".
    const char* label;
    const char* failureLabel;
    // A pointer to a const getter, so the loop in Inspect_BStatable can call it on a const object.
    // The getter returns a status and puts the time in its argument.
    status_t (BStatable::*get)(time_t*) const;
};
constexpr TimeRow kTimeRows[] = {
    {"GetCreationTime= ", "GetCreationTime: failed, ", &BStatable::GetCreationTime},
    {"GetModificationTime= ", "GetModificationTime: failed, ", &BStatable::GetModificationTime},
    {"GetAccessTime= ", "GetAccessTime: failed, ", &BStatable::GetAccessTime},
};

// The kind tests return a plain bool with no status, so a row has one label and no text for
// failure.
struct KindRow {
    const char* label;
    bool (BStatable::*is)() const;
};
constexpr KindRow kKindRows[] = {
    {"IsFile= ", &BStatable::IsFile},
    {"IsDirectory= ", &BStatable::IsDirectory},
    {"IsSymLink= ", &BStatable::IsSymLink},
};

// The entry count of a directory or list. CountEntries() gives an error status in place of
// the count (a directory removed meanwhile): that is written as the failure it is, not as a
// negative number of entries.
void AppendEntryCount(BString& out, const BString& indentation, int32 count) {
    // Zero is a real count, so an empty directory gives "CountEntries= 0". Error codes such as
    // B_ENTRY_NOT_FOUND are negative, which is what keeps the two cases apart in one int32.
    if (count >= 0) {
        AppendProperty(out, indentation, "CountEntries= ", static_cast<long>(count));
        return;
    }
    out << indentation << "CountEntries= ";
    wisp::AppendFailureAfterLabel(out, count);
}

}  // namespace

// Works from the BStatable interface alone, so it serves nodes and entries alike. The seven
// getters that return a status come first, then the three kind tests.
void Inspect_BStatable(BString& out, const BStatable* statable, long indent, const char* prefix) {
    if (!BeginInspection(out, kStatableFrame, statable, indent, prefix)) return;
    // Every row is attempted: a stat that fails gives seven status lines.
    for (const TimeRow& row : kTimeRows) {
        // Set to zero because the value is converted and passed on below even when the getter
        // fails; the status passed with it tells which of the two is to be written.
        time_t seconds = 0;
        const status_t status = (statable->*row.get)(&seconds);
        AppendValueOrFailure(out, indent, row.label, row.failureLabel, status,
                             static_cast<long>(seconds));
    }
    uid_t owner = 0;
    status_t status = statable->GetOwner(&owner);
    AppendValueOrFailure(out, indent, "GetOwner= ", "GetOwner: failed, ", status,
                         static_cast<unsigned int>(owner));
    gid_t group = 0;
    status = statable->GetGroup(&group);
    AppendValueOrFailure(out, indent, "GetGroup= ", "GetGroup: failed, ", status,
                         static_cast<unsigned int>(group));
    mode_t permissions = 0;
    // Permissions are written as a list of flags by their own formatter rather than as one value,
    // so the choice that AppendValueOrFailure makes for the other getters is spelled out here.
    status = statable->GetPermissions(&permissions);
    if (status == B_OK) {
        Inspect_Flags_mode_t(out, permissions, indent + 1, "GetPermissions: ");
    } else {
        AppendFailure(out, indent, "GetPermissions: failed, ", status);
    }
    // A file size may need more than 32 bits: 5000000000 would not fit in an int32, hence the cast
    // to long long below.
    off_t size = 0;
    status = statable->GetSize(&size);
    AppendValueOrFailure(out, indent, "GetSize= ", "GetSize: failed, ", status,
                         static_cast<long long>(size));
    // The calls above take the level and the bool lines take ready-made indentation, so it is
    // built only now.
    const BString in = PropertyIndentation(indent);
    for (const KindRow& row : kKindRows) {
        AppendBoolProperty(out, in, row.label, (statable->*row.is)());
    }
}

// The node is not const because reading attribute names moves a position kept in the node itself.
void Inspect_BNode(BString& out, BNode* node, long indent, const char* prefix) {
    if (!BeginInspection(out, kNodeFrame, node, indent, prefix)) return;
    if (!AppendInitCheck(out, indent, node->InitCheck(), "InitCheck= ")) return;
    const BString in = PropertyIndentation(indent);
    // Without the rewind the list would start wherever an earlier read had stopped. The loop below
    // leaves the position at the end, so code that was in the middle of its own listing must
    // rewind after an inspection.
    node->RewindAttrs();
    out << in << "GetNextAttrName list:\n";
    // The end of the list, or a list that cannot be read, ends it without a word.
    char name[B_ATTR_NAME_LENGTH];
    while (node->GetNextAttrName(name) == B_OK) {
        // The extra indentation puts each name one step below the heading of the list.
        out << in << g_pIndentation << "name= " << name << "\n";
    }
}

void Inspect_BEntryList(BString& out, BEntryList* list, long indent, const char* prefix) {
    if (!BeginInspection(out, kEntryListFrame, list, indent, prefix)) return;
    // A BEntryList is only an interface for walking entries and has no InitCheck, so the count is
    // the one thing asked here.
    AppendEntryCount(out, PropertyIndentation(indent), list->CountEntries());
}

void Inspect_BDirectory(BString& out, BDirectory* directory, long indent, const char* prefix) {
    if (!BeginInspection(out, kDirectoryFrame, directory, indent, prefix)) return;
    if (!AppendInitCheck(out, indent, directory->InitCheck(), "InitCheck= ")) return;
    const BString in = PropertyIndentation(indent);
    // A directory that passed InitCheck can still fail to count its entries, which is why the
    // result goes through AppendEntryCount and is not written directly.
    AppendEntryCount(out, in, directory->CountEntries());
    AppendBoolProperty(out, in, "IsRootDirectory= ", directory->IsRootDirectory());
}

// After a good InitCheck the name, path and ref are asked for separately. Each failure takes one
// line and does not stop the next query.
void Inspect_BEntry(BString& out, const BEntry* entry, long indent, const char* prefix) {
    if (!BeginInspection(out, kEntryFrame, entry, indent, prefix)) return;
    if (!AppendInitCheck(out, indent, entry->InitCheck(), "InitCheck= ")) return;
    const BString in = PropertyIndentation(indent);
    // A good InitCheck does not mean the entry is there: a BEntry may name a file that has not
    // been created yet, as long as its directory exists.
    AppendBoolProperty(out, in, "Exists= ", entry->Exists());

    // GetName expects room for B_FILE_NAME_LENGTH bytes. The buffer is not cleared first, so its
    // contents count only together with a B_OK status.
    char name[B_FILE_NAME_LENGTH];
    const status_t nameStatus = entry->GetName(name);
    wisp::AppendTextOrFailure(out, in, "GetName= ", nameStatus, name);

    // A local path filled by GetPath and described by Inspect_BPath, one level deeper and with
    // "GetPath: " as its prefix. It lives until the end of this function, well past that call.
    BPath path;
    const status_t pathStatus = entry->GetPath(&path);
    if (pathStatus == B_OK) {
        Inspect_BPath(out, &path, indent + 1, "GetPath: ");
    } else {
        AppendFailure(out, indent, "GetPath: failed, ", pathStatus);
    }

    entry_ref ref;
    const status_t refStatus = entry->GetRef(&ref);
    if (refStatus == B_OK) {
        Inspect_Struct_entry_ref(out, &ref, indent + 1, "GetRef: ");
    } else {
        AppendFailure(out, indent, "GetRef: failed, ", refStatus);
    }
}

void Inspect_BPath(BString& out, const BPath* path, long indent, const char* prefix) {
    if (!BeginInspection(out, kPathFrame, path, indent, prefix)) return;
    const BString in = PropertyIndentation(indent);
    // Leaf() and Path() return NULL for a path that is not initialized, so the InitCheck result
    // must end the inspection before they are used.
    if (!wisp::AppendInitCheckAfterLabel(out, in, path->InitCheck())) return;
    AppendProperty(out, in, "Leaf= ", path->Leaf());
    AppendProperty(out, in, "Path= ", path->Path());
}

void Inspect_BFile(BString& out, const BFile* file, long indent, const char* prefix) {
    if (!BeginInspection(out, kFileFrame, file, indent, prefix)) return;
    if (!AppendInitCheck(out, indent, file->InitCheck(), "InitCheck= failed, ")) return;
    const BString in = PropertyIndentation(indent);
    // These two tell how the file was opened, not what its permission bits allow; a writable file
    // opened read-only is not writable here.
    AppendBoolProperty(out, in, "IsReadable= ", file->IsReadable());
    AppendBoolProperty(out, in, "IsWritable= ", file->IsWritable());
}

// Only the position is read. Nothing is sought or read from the stream, so an inspection leaves it
// where it was.
void Inspect_BPositionIO(BString& out, const BPositionIO* stream, long indent, const char* prefix) {
    if (!BeginInspection(out, kPositionIOFrame, stream, indent, prefix)) return;
    AppendProperty(out, PropertyIndentation(indent),
                   "Position= ", static_cast<long long>(stream->Position()));
}

WISP_TRACE_OBJECT_OVERLOAD(BStatable, Inspect_BStatable)
WISP_TRACE_OBJECT_OVERLOAD(BNode, Inspect_BNode)
WISP_TRACE_OBJECT_OVERLOAD(BEntryList, Inspect_BEntryList)
WISP_TRACE_OBJECT_OVERLOAD(BDirectory, Inspect_BDirectory)
WISP_TRACE_OBJECT_OVERLOAD(BEntry, Inspect_BEntry)
WISP_TRACE_OBJECT_OVERLOAD(BPath, Inspect_BPath)
WISP_TRACE_OBJECT_OVERLOAD(BFile, Inspect_BFile)
