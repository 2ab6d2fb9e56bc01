// The slider's inspector and its object trace: its frames, colours, hash marks, limit
// labels, modification message, orientation and value.
#include <wisp/Enums.h>
#include <wisp/InterfaceKit.h>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"
#include "inspect/InterfaceProperties.h"

namespace {

// With kTestFirst a NULL slider gets no header and no prefix, only "The BSlider was NULL." at the
// caller's own level.
constexpr wisp::Frame kSliderFrame{"BSlider", wisp::HeaderKind::kObject, wisp::NullLine::kFullStop,
                                   wisp::Discipline::kTestFirst};

}  // namespace

void Inspect_BSlider(BString& out, BSlider* slider, long indent, const char* prefix) {
    // False means the slider is NULL and its line is already written, so the accessors below must
    // stay behind this return.
    if (!wisp::BeginInspection(out, kSliderFrame, slider, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // The Inspect_ formatters take a level number and the Append helpers the ready text in `in`.
    // Both mean the same depth for an indent of 0 or more; at -1, `in` still holds one unit while
    // nested is 0.
    const long nested = indent + 1;

    // The accessor returns its rectangle by value and the formatter wants a pointer, hence a named
    // local for each rectangle and colour.
    BRect bar = slider->BarFrame();
    Inspect_BRect(out, &bar, nested, "BarFrame: ");
    BRect hashMarks = slider->HashMarksFrame();
    Inspect_BRect(out, &hashMarks, nested, "HashMarksFrame: ");
    BRect thumb = slider->ThumbFrame();
    Inspect_BRect(out, &thumb, nested, "ThumbFrame: ");
    rgb_color barColor = slider->BarColor();
    Inspect_Struct_rgb_color(out, &barColor, nested, "BarColor: ");
    wisp::AppendProperty(out, in, "BarThickness= ", slider->BarThickness());
    Inspect_Enum_hash_mark_location(out, slider->HashMarks(), nested, "HashMarks: ");
    wisp::AppendProperty(out, in, "HashMarkCount= ", slider->HashMarkCount());
    wisp::AppendProperty(out, in, "KeyIncrementValue= ", slider->KeyIncrementValue());
    // This picks the const char* overload, so a slider without a limit label prints "NULL" instead
    // of streaming a null pointer.
    wisp::AppendProperty(out, in, "MinLimitLabel= ", slider->MinLimitLabel());
    wisp::AppendProperty(out, in, "MaxLimitLabel= ", slider->MaxLimitLabel());
    wisp::AppendMessageProperty(out, in, indent,
                                "ModificationMessage: ", slider->ModificationMessage());
    Inspect_Enum_orientation(out, slider->Orientation(), nested, "Orientation: ");
    wisp::AppendProperty(out, in, "Position= ", slider->Position());
    wisp::AppendProperty(out, in, "SnoozeAmount= ", slider->SnoozeAmount());
    wisp::AppendProperty(out, in, "Value= ", slider->Value());
    // UpdateText is a virtual hook, so a subclass's own code may run here; a NULL result prints as
    // "UpdateText= NULL".
    wisp::AppendProperty(out, in, "UpdateText= ", slider->UpdateText());
    // Only whether the bar is filled; the fill colour itself is not shown.
    rgb_color fill;
    wisp::AppendBoolProperty(out, in, "FillColor= ", slider->FillColor(&fill));
}

WISP_TRACE_OBJECT_OVERLOAD(BSlider, Inspect_BSlider)
