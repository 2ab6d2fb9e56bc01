// The inspectors of the replicant machinery, draggers and shelves, and their object traces.
#include <wisp/InterfaceKit.h>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"

namespace {

using wisp::Discipline;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::NullLine;

constexpr Frame kDraggerFrame{"BDragger", HeaderKind::kObject, NullLine::kFullStop,
                              Discipline::kTestFirst};
// The shelf writes its header before it looks at the pointer.
constexpr Frame kShelfFrame{"BShelf", HeaderKind::kObject, NullLine::kFullStop,
                            Discipline::kHeaderFirst};

}  // namespace

void Inspect_BDragger(BString& out, BDragger* dragger, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kDraggerFrame, dragger, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // A setting of the whole system: the same for every dragger.
    wisp::AppendBoolProperty(out, in, "AreDraggersDrawn= ", BDragger::AreDraggersDrawn());
}

void Inspect_BShelf(BString& out, BShelf* shelf, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kShelfFrame, shelf, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "CountReplicants= ", shelf->CountReplicants());
    wisp::AppendBoolProperty(out, in, "IsDirty= ", shelf->IsDirty());
    wisp::AppendBoolProperty(out, in, "AllowsDragging= ", shelf->AllowsDragging());
    wisp::AppendBoolProperty(out, in, "AllowsZombies= ", shelf->AllowsZombies());
    wisp::AppendBoolProperty(out, in, "DisplaysZombies= ", shelf->DisplaysZombies());
    wisp::AppendBoolProperty(out, in, "IsTypeEnforced= ", shelf->IsTypeEnforced());
}

WISP_TRACE_OBJECT_OVERLOAD(BDragger, Inspect_BDragger)
WISP_TRACE_OBJECT_OVERLOAD(BShelf, Inspect_BShelf)
