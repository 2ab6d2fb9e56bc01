// The inspector of mounted volumes.
#include <wisp/StorageKit.h>

#include "core/TraceObjectFrame.h"
#include "inspect/StorageKitText.h"

namespace {

// Dumps one volume as labelled text lines. The frame test and then the initialisation check can
// each end the dump; after them come sizes, device, name, root directory and the yes/no answers.
// Past those two gates a failing accessor writes a status line in place of its value and the dump
// goes on. The yes/no lines come from a table, so one more takes a row and no new code.
constexpr wisp::Frame kVolumeFrame = wisp::StorageFrame("BVolume");

struct CapabilityRow {
    const char* label;
    // A pointer to a const member without arguments: only accessors of exactly this signature fit
    // a row.
    bool (BVolume::*is)() const;
};
constexpr CapabilityRow kCapabilityRows[] = {
    {"IsPersistent= ", &BVolume::IsPersistent}, {"IsRemovable= ", &BVolume::IsRemovable},
    {"IsReadOnly= ", &BVolume::IsReadOnly},     {"IsShared= ", &BVolume::IsShared},
    {"KnowsAttr= ", &BVolume::KnowsAttr},       {"KnowsMime= ", &BVolume::KnowsMime},
    {"KnowsQuery= ", &BVolume::KnowsQuery},
};

}  // namespace

void Inspect_BVolume(BString& out, const BVolume* volume, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kVolumeFrame, volume, indent, prefix)) return;
    if (!wisp::AppendInitCheck(out, indent, volume->InitCheck(), "InitCheck= ")) return;
    const BString in = wisp::PropertyIndentation(indent);
    // Written as returned, an error status included.
    wisp::AppendProperty(out, in, "Capacity= ", static_cast<long long>(volume->Capacity()));
    wisp::AppendProperty(out, in, "FreeBytes= ", static_cast<long long>(volume->FreeBytes()));
    wisp::AppendProperty(out, in, "Device= ", static_cast<long>(volume->Device()));

    // Holds a name only once GetName has returned B_OK, so the failure branch must not read it.
    char name[B_FILE_NAME_LENGTH];
    const status_t nameStatus = volume->GetName(name);
    if (nameStatus == B_OK) {
        wisp::AppendProperty(out, in, "GetName= ", static_cast<const char*>(name));
    } else {
        wisp::AppendFailure(out, indent, "GetName= failed, ", nameStatus);
    }

    BDirectory root;
    const status_t rootStatus = volume->GetRootDirectory(&root);
    if (rootStatus == B_OK) {
        out << in << "GetRootDirectory:\n";
        // The heading stands one level below indent, so the directory's own dump starts at indent
        // + 2.
        Inspect_BDirectory(out, &root, indent + 2, "");
    } else {
        // One level deeper than the other failures, where the directory would stand.
        wisp::AppendFailure(out, indent + 1, "GetRootDirectory= failed, ", rootStatus);
    }

    for (const CapabilityRow& row : kCapabilityRows) {
        wisp::AppendBoolProperty(out, in, row.label, (volume->*row.is)());
    }
}

WISP_TRACE_OBJECT_OVERLOAD(BVolume, Inspect_BVolume)
