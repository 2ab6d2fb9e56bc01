// The formatters of small platform records: an application's launch record, a file
// reference, a version record and a colour.
#include <wisp/Enums.h>

#include "enums/StructText.h"
#include "inspect/InspectText.h"

namespace {

using wisp::Discipline;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::NullLine;

constexpr Frame kEntryRefFrame{"entry_ref", HeaderKind::kStruct, NullLine::kFullStop,
                               Discipline::kHeaderFirst};
constexpr Frame kVersionInfoFrame{"version_info", HeaderKind::kStruct, NullLine::kFullStop,
                                  Discipline::kHeaderFirst};
constexpr Frame kRgbColorFrame{"rgb_color", HeaderKind::kStruct, NullLine::kFullStop,
                               Discipline::kHeaderFirst};

}  // namespace

void Inspect_Struct_entry_ref(BString& out, entry_ref* ref, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kEntryRefFrame, ref, indent, prefix)) return;
    const BString in = wisp::Indentation(indent + 1);
    wisp::AppendProperty(out, in, "device= ", ref->device);
    wisp::AppendProperty(out, in, "directory= ", static_cast<long long>(ref->directory));
    // The name as it is: a NULL name appends nothing.
    out << in << "name= " << ref->name << "\n";
}

void Inspect_Struct_version_info(BString& out, version_info* info, long indent,
                                 const char* prefix) {
    if (!wisp::BeginInspection(out, kVersionInfoFrame, info, indent, prefix)) return;
    const BString in = wisp::Indentation(indent + 1);
    wisp::AppendProperty(out, in, "major= ", info->major);
    wisp::AppendProperty(out, in, "middle= ", info->middle);
    wisp::AppendProperty(out, in, "minor= ", info->minor);
    wisp::AppendProperty(out, in, "variety= ", info->variety);
    wisp::AppendProperty(out, in, "internal= ", info->internal);
    wisp::AppendTextField(out, in, "short_info= ", info->short_info);
    wisp::AppendTextField(out, in, "long_info= ", info->long_info);
}

void Inspect_Struct_rgb_color(BString& out, rgb_color* color, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kRgbColorFrame, color, indent, prefix)) return;
    const BString in = wisp::Indentation(indent + 1);
    wisp::AppendProperty(out, in, "red= ", static_cast<unsigned int>(color->red));
    wisp::AppendProperty(out, in, "green= ", static_cast<unsigned int>(color->green));
    wisp::AppendProperty(out, in, "blue= ", static_cast<unsigned int>(color->blue));
    wisp::AppendProperty(out, in, "alpha= ", static_cast<unsigned int>(color->alpha));
}
