// The inspectors of flattenable objects and of property tables, and their object traces.
#include <wisp/ApplicationKit.h>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"

namespace {

using wisp::Discipline;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::NullLine;

constexpr Frame kFlattenableFrame{"BFlattenable", HeaderKind::kObject, NullLine::kPlain,
                                  Discipline::kHeaderFirst};
constexpr Frame kPropertyInfoFrame{"BPropertyInfo", HeaderKind::kObject, NullLine::kPlain,
                                   Discipline::kHeaderFirst};

}  // namespace

void Inspect_BFlattenable(BString& out, BFlattenable* flattenable, long indent,
                          const char* prefix) {
    if (!wisp::BeginInspection(out, kFlattenableFrame, flattenable, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in,
                         "FlattenedSize= ", static_cast<long>(flattenable->FlattenedSize()));
    wisp::AppendProperty(out, in, "IsFixedSize= ", static_cast<int>(flattenable->IsFixedSize()));
    // The number, not the type code's name.
    wisp::AppendProperty(out, in, "TypeCode= ", flattenable->TypeCode());
}

// The tables are not dumped: the header (or the NULL line) is all.
void Inspect_BPropertyInfo(BString& out, BPropertyInfo* propertyInfo, long indent,
                           const char* prefix) {
    wisp::BeginInspection(out, kPropertyInfoFrame, propertyInfo, indent, prefix);
}

WISP_TRACE_OBJECT_OVERLOAD(BFlattenable, Inspect_BFlattenable)
WISP_TRACE_OBJECT_OVERLOAD(BPropertyInfo, Inspect_BPropertyInfo)
