// The inspectors of points, rectangles, polygons, regions and bitmaps, and their object
// traces.
#include <stdio.h>
#include <wisp/Enums.h>
#include <wisp/InterfaceKit.h>

#include <limits>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"

namespace {

using wisp::Discipline;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::NullLine;

// Dumps the geometric objects and bitmaps as indented text. Each inspector starts with
// BeginInspection, which decides whether there is an object to read, and then appends one property
// per line. The rectangle inspector is the shared piece: polygons, regions and bitmaps copy their
// frame or bounds into a local and pass it on one level deeper. Regions add a table of their
// rectangles, and rectangles also show their extents rounded up to integers by IntegerExtent.
constexpr Frame kPointFrame{"BPoint", HeaderKind::kObject, NullLine::kFullStop,
                            Discipline::kTestFirst};
constexpr Frame kRectFrame{"BRect", HeaderKind::kObject, NullLine::kFullStop,
                           Discipline::kTestFirst};
constexpr Frame kPolygonFrame{"BPolygon", HeaderKind::kObject, NullLine::kFullStop,
                              Discipline::kTestFirst};
constexpr Frame kRegionFrame{"BRegion", HeaderKind::kObject, NullLine::kFullStop,
                             Discipline::kTestFirst};
constexpr Frame kBitmapFrame{"BBitmap", HeaderKind::kObject, NullLine::kFullStop,
                             Discipline::kTestFirst};

// ceil(high - low) as a signed 32-bit integer, the difference taken in double precision: a
// float difference can round down onto a whole number (3 - -1e-7 is 3.0f) and lose the pixel
// that the rounding up should count. C++ leaves the conversion of NaN and of values outside
// the range undefined; they give INT32_MIN, as the processor's own conversion does.
int32 IntegerExtent(float low, float high) {
    // From 0.5 to 3 the difference 2.5 becomes 3. Reversed sides stay negative: from 5 to 2.5 the
    // difference -2.5 becomes -2, since ceil rounds towards positive infinity.
    double rounded = ceil(static_cast<double>(high) - static_cast<double>(low));
    // The test is written as a negated "in range" because every comparison with NaN is false: NaN
    // thus fails it and takes the fallback, which "below min or above max" would let through. Both
    // limits are exact in double precision.
    if (!(rounded >= std::numeric_limits<int32>::min() &&
          rounded <= std::numeric_limits<int32>::max()))
        return std::numeric_limits<int32>::min();
    // Only whole numbers within the int32 range get here, so the conversion is defined and exact.
    return static_cast<int32>(rounded);
}

constexpr const char* kRegionCaption = "RectAt: Left,     Top,   Right,  Bottom\n";
// Ample for four floats of any size: the longest takes 43 characters with "%.2f" (a sign, 39
// digits, the point and two decimals), so a row needs at most 180 bytes with its separators, line
// end and terminating zero.
constexpr size_t kRegionLineSize = 512;

}  // namespace

void Inspect_BPoint(BString& out, BPoint* point, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kPointFrame, point, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "X= ", point->x);
    wisp::AppendProperty(out, in, "Y= ", point->y);
}

void Inspect_BRect(BString& out, BRect* rect, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kRectFrame, rect, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // Plain float differences, unlike the integer extents below. With left at -1e-7 and right at 3
    // the dump shows a Width of 3 but an IntegerWidth of 4.
    const float width = rect->right - rect->left;
    const float height = rect->bottom - rect->top;
    wisp::AppendProperty(out, in, "Left= ", rect->left);
    wisp::AppendProperty(out, in, "Top= ", rect->top);
    wisp::AppendProperty(out, in, "Right= ", rect->right);
    wisp::AppendProperty(out, in, "Bottom= ", rect->bottom);
    // Equal sides count as valid, so a rectangle of zero width passes. The platform's default
    // rectangle (0, 0, -1, -1) is invalid, and its sizes are still printed, as -1.
    wisp::AppendBoolProperty(out, in,
                             "IsValid= ", rect->right >= rect->left && rect->bottom >= rect->top);
    wisp::AppendProperty(out, in, "Width= ", width);
    wisp::AppendProperty(out, in, "IntegerWidth= ", IntegerExtent(rect->left, rect->right));
    wisp::AppendProperty(out, in, "Height= ", height);
    wisp::AppendProperty(out, in, "IntegerHeight= ", IntegerExtent(rect->top, rect->bottom));
}

void Inspect_BPolygon(BString& out, BPolygon* polygon, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kPolygonFrame, polygon, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "CountPoints= ", polygon->CountPoints());
    // Frame returns a value and the inspector wants a pointer, so the copy has to live in a local
    // until the call returns.
    BRect frame = polygon->Frame();
    Inspect_BRect(out, &frame, indent + 1, "Frame: ");
}

void Inspect_BRegion(BString& out, BRegion* region, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kRegionFrame, region, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    BRect frame = region->Frame();
    Inspect_BRect(out, &frame, indent + 1, "Frame: ");
    // Read once, so that the printed count and the number of rows agree. An empty region gets the
    // caption and no rows.
    const int32 count = region->CountRects();
    wisp::AppendProperty(out, in, "CountRects= ", count);
    out << in << kRegionCaption;
    // The rows stand one unit deeper than the caption.
    const BString rowIndentation = wisp::Indentation(indent + 2);
    for (int32 i = 0; i < count; i++) {
        const BRect rect = region->RectAt(i);
        char line[kRegionLineSize];
        // Seven columns at least and two decimals, so that 10 becomes "  10.00" under its caption.
        // Wider numbers push the rest of the row to the right. The casts only spell out the
        // promotion that variadic arguments undergo.
        snprintf(line, sizeof(line), "%7.2f, %7.2f, %7.2f, %7.2f\n", static_cast<double>(rect.left),
                 static_cast<double>(rect.top), static_cast<double>(rect.right),
                 static_cast<double>(rect.bottom));
        out << rowIndentation << line;
    }
}

void Inspect_BBitmap(BString& out, BBitmap* bitmap, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kBitmapFrame, bitmap, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // Every accessor is read, also for an invalid bitmap; the pixels are never shown.
    wisp::AppendProperty(out, in, "BitsLength= ", bitmap->BitsLength());
    BRect bounds = bitmap->Bounds();
    Inspect_BRect(out, &bounds, indent + 1, "Bounds: ");
    wisp::AppendProperty(out, in, "BytesPerRow= ", bitmap->BytesPerRow());
    wisp::AppendProperty(out, in, "CountChildren= ", bitmap->CountChildren());
    Inspect_Enum_color_space(out, bitmap->ColorSpace(), indent + 1, "ColorSpace: ");
    wisp::AppendBoolProperty(out, in, "IsValid: ", bitmap->IsValid());
    wisp::AppendBoolProperty(out, in, "IsLocked: ", bitmap->IsLocked());
}

WISP_TRACE_OBJECT_OVERLOAD(BPoint, Inspect_BPoint)
WISP_TRACE_OBJECT_OVERLOAD(BRect, Inspect_BRect)
WISP_TRACE_OBJECT_OVERLOAD(BPolygon, Inspect_BPolygon)
WISP_TRACE_OBJECT_OVERLOAD(BRegion, Inspect_BRegion)
WISP_TRACE_OBJECT_OVERLOAD(BBitmap, Inspect_BBitmap)
