// The formatters of small platform records: an application's launch record, an attribute's
// type and size, a file reference, a version record and a colour.
#include <wisp/Enums.h>

#include "enums/StructText.h"
#include "inspect/InspectText.h"

namespace {

using wisp::Discipline;
using wisp::FlagName;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::Named;
using wisp::NullLine;

// The five frames below differ only in the type name, so the header and the NULL line have the
// same shape for each record here.
constexpr Frame kAppInfoFrame{"app_info", HeaderKind::kStruct, NullLine::kFullStop,
                              Discipline::kHeaderFirst};
constexpr Frame kAttrInfoFrame{"attr_info", HeaderKind::kStruct, NullLine::kFullStop,
                               Discipline::kHeaderFirst};
constexpr Frame kEntryRefFrame{"entry_ref", HeaderKind::kStruct, NullLine::kFullStop,
                               Discipline::kHeaderFirst};
constexpr Frame kVersionInfoFrame{"version_info", HeaderKind::kStruct, NullLine::kFullStop,
                                  Discipline::kHeaderFirst};
constexpr Frame kRgbColorFrame{"rgb_color", HeaderKind::kStruct, NullLine::kFullStop,
                               Discipline::kHeaderFirst};

// The launch kind is flags & 3 (B_LAUNCH_MASK); the kind 3 has no name.
constexpr uint32 kLaunchMask = 0x3;
// Compared as whole numbers with the masked flags, not tested bit by bit. That is why the kind 0
// can have a text at all, and why flags 0x6 give 0x6 & 3 = 2, B_EXCLUSIVE_LAUNCH.
constexpr Named<uint32> kLaunchKinds[] = {
    {0x0, "B_SINGLE_LAUNCH,"},
    {0x1, "B_MULTIPLE_LAUNCH,"},
    {0x2, "B_EXCLUSIVE_LAUNCH,"},
};

// Both bits lie above the launch mask, so they neither change the launch kind nor depend on it.
constexpr FlagName kAppFlags[] = {
    {0x4, "B_BACKGROUND_APP,"},
    {0x8, "B_ARGV_ONLY,"},
};

}  // namespace

// The lines keep the order of the calls: the three numbers, the flags, the nested file reference,
// the signature. A false result of BeginInspection ends the dump before any field of info is read.
void Inspect_Struct_app_info(BString& out, app_info* info, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kAppInfoFrame, info, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "thread= ", info->thread);
    wisp::AppendProperty(out, in, "team= ", info->team);
    wisp::AppendProperty(out, in, "port= ", info->port);

    // No comma after the bracket: with no name written, the comma removed is the header's.
    out << in << "flags= (" << info->flags << ") ";
    // Flags 0x5 give 5 & 3 = 1, so "B_MULTIPLE_LAUNCH," comes first; bit 0x4 then adds
    // "B_BACKGROUND_APP,". Each text brings its own comma, and the last one is taken off when the
    // list ends.
    const char* launch = wisp::FindName(kLaunchKinds, info->flags & kLaunchMask);
    if (launch != nullptr) out << launch;
    wisp::AppendFlagNames(out, info->flags, kAppFlags);
    wisp::EndFlagList(out);

    // The nested formatter works out its own indentation, so it gets the level indent + 1 and not
    // the finished text in. The reference is a member of the record, so its address cannot be NULL
    // here.
    Inspect_Struct_entry_ref(out, &info->ref, indent + 1, "ref: ");
    wisp::AppendTextField(out, in, "signature= ", info->signature);
}

void Inspect_Struct_attr_info(BString& out, attr_info* info, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kAttrInfoFrame, info, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "type= ", info->type);
    // The cast fixes the type that is written, whatever integer type the platform uses for sizes.
    wisp::AppendProperty(out, in, "size= ", static_cast<long long>(info->size));
}

void Inspect_Struct_entry_ref(BString& out, entry_ref* ref, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kEntryRefFrame, ref, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "device= ", ref->device);
    wisp::AppendProperty(out, in, "directory= ", static_cast<long long>(ref->directory));
    // The name as it is: a NULL name appends nothing.
    out << in << "name= " << ref->name << "\n";
}

void Inspect_Struct_version_info(BString& out, version_info* info, long indent,
                                 const char* prefix) {
    if (!wisp::BeginInspection(out, kVersionInfoFrame, info, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "major= ", info->major);
    wisp::AppendProperty(out, in, "middle= ", info->middle);
    wisp::AppendProperty(out, in, "minor= ", info->minor);
    wisp::AppendProperty(out, in, "variety= ", info->variety);
    wisp::AppendProperty(out, in, "internal= ", info->internal);
    // Both fields must remain arrays: the template takes its reading limit from the array's size,
    // separately for the short and the long text, and would not accept a pointer.
    wisp::AppendTextField(out, in, "short_info= ", info->short_info);
    wisp::AppendTextField(out, in, "long_info= ", info->long_info);
}

void Inspect_Struct_rgb_color(BString& out, rgb_color* color, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kRgbColorFrame, color, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // The channels are eight-bit values. Widened, they go out as numbers from 0 to 255, and no
    // overload for a character type can be chosen.
    wisp::AppendProperty(out, in, "red= ", static_cast<unsigned int>(color->red));
    wisp::AppendProperty(out, in, "green= ", static_cast<unsigned int>(color->green));
    wisp::AppendProperty(out, in, "blue= ", static_cast<unsigned int>(color->blue));
    wisp::AppendProperty(out, in, "alpha= ", static_cast<unsigned int>(color->alpha));
}
