// The inspectors of the interface kit's geometry, bitmaps, fonts, text views, windows and
// views, the view tree, and their object traces.
#ifndef WISP_INTERFACE_KIT_H
#define WISP_INTERFACE_KIT_H

#include <Bitmap.h>
#include <Font.h>
#include <Point.h>
#include <Polygon.h>
#include <Rect.h>
#include <Region.h>
#include <String.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>
#include <wisp/TraceObject.h>

// ---- Geometry and bitmaps --------------------------------------------------------------
// Each writes its header line at level indent, its properties one level deeper, or, for a
// NULL object, only "The <type> was NULL." at level indent.

// X and Y.
void Inspect_BPoint(BString& out, BPoint* point, long indent, const char* prefix);
// The four edges, IsValid, Width, IntegerWidth, Height and IntegerHeight.
void Inspect_BRect(BString& out, BRect* rect, long indent, const char* prefix);
// CountPoints and the frame.
void Inspect_BPolygon(BString& out, BPolygon* polygon, long indent, const char* prefix);
// The frame, CountRects and a row of edges per rectangle.
void Inspect_BRegion(BString& out, BRegion* region, long indent, const char* prefix);
// BitsLength, bounds, BytesPerRow, CountChildren, colour space, IsValid and IsLocked.
void Inspect_BBitmap(BString& out, BBitmap* bitmap, long indent, const char* prefix);

// ---- Fonts and text ----------------------------------------------------------------------

// Heights, blocks, bounding box, direction, fixedness, face, file format, family and style,
// flags, rotation, shear, size, spacing and encoding.
void Inspect_BFont(BString& out, BFont* font, long indent, const char* prefix);
// Selection, lines, editing state, alignment, colour space, limits, text rectangle, undo.
void Inspect_BTextView(BString& out, BTextView* view, long indent, const char* prefix);
// The header first, also for NULL; then alignments, divider, modification message, text and
// the text view.
void Inspect_BTextControl(BString& out, BTextControl* control, long indent, const char* prefix);
// The header first, also for NULL; then the alignment and the text.
void Inspect_BStringView(BString& out, BStringView* view, long indent, const char* prefix);

// ---- Windows and views -------------------------------------------------------------------

// One line for the view at depth units of indentation, "[index] name (ptr=..., has n
// children)", then the lines of its descendants, depth first, numbered 1, 2, ... among
// siblings. A NULL view writes nothing.
void ShowViewHeirerarchy(BString& out, BView* view, long depth, long index);
// The window's state and its view tree; only a line asking for the lock when the calling
// thread does not hold the window's lock.
void Inspect_BWindow(BString& out, BWindow* window, long indent, const char* prefix);
// The header, then the properties that the view selection word selects: the mask of trace
// category 40 in the control area, read once per call (0, the area's initial value, selects
// none).
void Inspect_BView(BString& out, BView* view, long indent, const char* prefix);

// Object traces: "Inspecting a <type>:\n", then the inspector at level 0 with the prefix "\n".
WISP_DECLARE_TRACE_OBJECT(BPoint*);
WISP_DECLARE_TRACE_OBJECT(BRect*);
WISP_DECLARE_TRACE_OBJECT(BPolygon*);
WISP_DECLARE_TRACE_OBJECT(BRegion*);
WISP_DECLARE_TRACE_OBJECT(BBitmap*);
WISP_DECLARE_TRACE_OBJECT(BFont*);
WISP_DECLARE_TRACE_OBJECT(BTextView*);
WISP_DECLARE_TRACE_OBJECT(BTextControl*);
WISP_DECLARE_TRACE_OBJECT(BStringView*);
WISP_DECLARE_TRACE_OBJECT(BWindow*);
WISP_DECLARE_TRACE_OBJECT(BView*);

#endif  // WISP_INTERFACE_KIT_H
