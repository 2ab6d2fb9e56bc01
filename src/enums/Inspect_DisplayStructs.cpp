// The formatters of the graphics card's records: display timing constraints, display
// timings, display modes and the card's identity.
#include <wisp/Enums.h>

#include "enums/StructText.h"
#include "inspect/InspectText.h"

namespace {

using wisp::Discipline;
using wisp::FlagName;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::NullLine;

// The four frames differ in the type name alone; kind, null line and discipline are the same.
constexpr Frame kConstraintsFrame{"display_timing_constraints", HeaderKind::kObject,
                                  NullLine::kFullStop, Discipline::kHeaderFirst};
constexpr Frame kTimingFrame{"display_timing", HeaderKind::kObject, NullLine::kFullStop,
                             Discipline::kHeaderFirst};
constexpr Frame kModeFrame{"display_mode", HeaderKind::kObject, NullLine::kFullStop,
                           Discipline::kHeaderFirst};
constexpr Frame kDeviceInfoFrame{"accelerant_device_info", HeaderKind::kObject,
                                 NullLine::kFullStop, Discipline::kHeaderFirst};

// A 16-bit field of a structure, with its label and the text after its value.
template <typename Struct>
struct MeasureRow {
    // The label carries its own "= ", and the ending carries the unit, if there is one, and the
    // line break. A row whose ending lacks "\n" would run into the next property.
    const char* label;
    // A pointer to member, so one constant table serves every object of the structure. It admits
    // uint16 fields only: the 32-bit pixel_clock, space and flags have to be written by calls of
    // their own.
    uint16 Struct::*field;
    const char* ending;
};

// Rows come out in table order, and N is deduced from the table, so a new row needs no count
// changed elsewhere. The indentation is built once by the caller and reused for every row.
template <typename Struct, size_t N>
void AppendMeasures(BString& out, const BString& indentation, const Struct& object,
                    const MeasureRow<Struct> (&rows)[N]) {
    for (const MeasureRow<Struct>& row : rows)
        wisp::AppendMeasure(out, indentation, row.label, object.*row.field, row.ending);
}

// Horizontal measures are in pixels and vertical ones in lines. For h_res 640 the row supplies the
// label "h_res= ", the value 640 and the ending " pixels\n".
constexpr MeasureRow<display_timing_constraints> kConstraintRows[] = {
    {"h_res= ", &display_timing_constraints::h_res, " pixels\n"},
    {"h_sync_min= ", &display_timing_constraints::h_sync_min, " pixels\n"},
    {"h_sync_max= ", &display_timing_constraints::h_sync_max, " pixels\n"},
    {"h_blank_min= ", &display_timing_constraints::h_blank_min, " pixels\n"},
    {"h_blank_max= ", &display_timing_constraints::h_blank_max, " pixels\n"},
    {"v_res= ", &display_timing_constraints::v_res, " lines\n"},
    {"v_sync_min= ", &display_timing_constraints::v_sync_min, " lines\n"},
    {"v_sync_max= ", &display_timing_constraints::v_sync_max, " lines\n"},
    {"v_blank_min= ", &display_timing_constraints::v_blank_min, " lines\n"},
    {"v_blank_max= ", &display_timing_constraints::v_blank_max, " lines\n"},
};

// After pixel_clock, which is 32 bits wide.
constexpr MeasureRow<display_timing> kTimingRows[] = {
    {"h_display= ", &display_timing::h_display, " pixels\n"},
    {"h_sync_start= ", &display_timing::h_sync_start, "\n"},
    {"h_sync_end= ", &display_timing::h_sync_end, "\n"},
    {"h_total= ", &display_timing::h_total, "\n"},
    {"v_display= ", &display_timing::v_display, " lines\n"},
    {"v_sync_start= ", &display_timing::v_sync_start, "\n"},
    {"v_sync_end= ", &display_timing::v_sync_end, "\n"},
    {"v_total= ", &display_timing::v_total, "\n"},
};

// Each text brings its own separator, the last one too, so a list of these names ends in ", "
// before the closing text that the caller passes.
constexpr FlagName kTimingFlags[] = {
    {B_BLANK_PEDESTAL, "B_BLANK_PEDESTAL, "},
    {B_TIMING_INTERLACED, "B_TIMING_INTERLACED, "},
    {B_POSITIVE_HSYNC, "B_POSITIVE_HSYNC, "},
    {B_POSITIVE_VSYNC, "B_POSITIVE_VSYNC, "},
    {B_SYNC_ON_GREEN, "B_SYNC_ON_GREEN, "},
};

// These rows have no unit. The nested timing, space and flags are missing here because they are
// not uint16 fields; the formatter writes them around this table.
constexpr MeasureRow<display_mode> kModeRows[] = {
    {"virtual_width= ", &display_mode::virtual_width, "\n"},
    {"virtual_height= ", &display_mode::virtual_height, "\n"},
    {"h_display_start= ", &display_mode::h_display_start, "\n"},
    {"v_display_start= ", &display_mode::v_display_start, "\n"},
};

// The last text has no blank after its comma.
constexpr FlagName kModeFlags[] = {
    {B_SCROLL, "B_SCROLL, "},
    {B_8_BIT_DAC, "B_8_BIT_DAC, "},
    {B_HARDWARE_CURSOR, "B_HARDWARE_CURSOR, "},
    {B_PARALLEL_ACCESS, "B_PARALLEL_ACCESS, "},
    {B_DPMS, "B_DPMS, "},
    {B_IO_FB_NA, "B_IO_FB_NA,"},
};

}  // namespace

// The object is dereferenced only after BeginInspection has returned true. On false the function
// leaves at once and adds no property lines, an order that the other formatters here keep as well.
void Inspect_Struct_display_timing_constraints(BString& out,
                                               display_timing_constraints* constraints,
                                               long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kConstraintsFrame, constraints, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    AppendMeasures(out, in, *constraints, kConstraintRows);
}

// The clock goes first, by a call of its own, then the 16-bit rows, then the flags, whose list is
// opened by "flags= (" and closed by "), ".
void Inspect_Struct_display_timing(BString& out, display_timing* timing, long indent,
                                   const char* prefix) {
    if (!wisp::BeginInspection(out, kTimingFrame, timing, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendMeasure(out, in, "pixel_clock= ", timing->pixel_clock, " kHz\n");
    AppendMeasures(out, in, *timing, kTimingRows);
    wisp::AppendFlagList(out, in, "flags= (", timing->flags, "), ", kTimingFlags);
}

// The order of the lines is fixed by the calls: the nested timing, space, the rows, then the
// flags. Moving a call moves its lines in the dump.
void Inspect_Struct_display_mode(BString& out, display_mode* mode, long indent,
                                 const char* prefix) {
    if (!wisp::BeginInspection(out, kModeFrame, mode, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // The timing is dumped from a copy, so its header shows the copy's address.
    display_timing timing = mode->timing;
    // The nested dump starts one level below this one: a mode inspected at indent 0 passes 1, and
    // the timing derives its own property level from that 1. The prefix "timing: " labels the
    // nested header.
    Inspect_Struct_display_timing(out, &timing, indent + 1, "timing: ");
    // Passed as the integer that the structure holds, not as a color_space, so the value is not
    // looked up among the color space names.
    wisp::AppendProperty(out, in, "space= ", mode->space);
    AppendMeasures(out, in, *mode, kModeRows);
    wisp::AppendFlagList(out, in, "flags= (", mode->flags, "), ", kModeFlags);
}

// Follows the same pattern without a row table, since the fields are a mix of integers and texts.
void Inspect_Struct_accelerant_device_info(BString& out, accelerant_device_info* info,
                                           long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kDeviceInfoFrame, info, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "version= ", info->version);
    // The three texts are character arrays inside the structure itself, not pointers, so once info
    // is valid there is no separate null text to consider.
    wisp::AppendTextField(out, in, "name= ", info->name);
    wisp::AppendTextField(out, in, "chipset= ", info->chipset);
    wisp::AppendTextField(out, in, "serial_no= ", info->serial_no);
    // No unit is passed with this value or with dac_speed, unlike the measures of a timing.
    wisp::AppendProperty(out, in, "memory= ", info->memory);
    wisp::AppendProperty(out, in, "dac_speed= ", info->dac_speed);
}
