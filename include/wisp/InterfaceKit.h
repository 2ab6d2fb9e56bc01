// The inspectors of the interface kit's geometry, bitmaps, fonts, text views, windows and
// views, the view tree, controls, lists, menus, tabs, containers, screens and shelves, and
// their object traces.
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

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <Control.h>
#include <Dragger.h>
#include <ListItem.h>
#include <ListView.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <OutlineListView.h>
#include <PictureButton.h>
#include <PopUpMenu.h>
#include <RadioButton.h>
#include <Screen.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Shelf.h>
#include <Slider.h>
#include <StatusBar.h>
#include <TabView.h>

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

// ---- Controls ----------------------------------------------------------------------------
// Each writes its header line at level indent and its properties one level deeper; for a
// NULL object the control inspectors write only "The <type> was NULL." at level indent, the
// scroll and status bar inspectors their header first and the NULL line one level deeper.

// IsEnabled, the label as returned, and the value (named when it is B_CONTROL_OFF or ON).
void Inspect_BControl(BString& out, BControl* control, long indent, const char* prefix);
// IsDefault.
void Inspect_BButton(BString& out, BButton* button, long indent, const char* prefix);
// The header line alone.
void Inspect_BCheckBox(BString& out, BCheckBox* checkBox, long indent, const char* prefix);
// CellSize, and the layout one level deeper still.
void Inspect_BColorControl(BString& out, BColorControl* control, long indent,
                           const char* prefix);
// The behaviour by name ("unknown" for a value without one).
void Inspect_BPictureButton(BString& out, BPictureButton* button, long indent,
                            const char* prefix);
// The bar, hash mark and thumb frames, bar colour and thickness, hash marks, key increment,
// limit labels, modification message, orientation, position, snooze, value, update text and
// whether the bar is filled.
void Inspect_BSlider(BString& out, BSlider* slider, long indent, const char* prefix);
// Orientation, proportion, range, steps, the target's name and the value.
void Inspect_BScrollBar(BString& out, BScrollBar* bar, long indent, const char* prefix);
// Labels, bar colour and height, maximum and current value, texts.
void Inspect_BStatusBar(BString& out, BStatusBar* bar, long indent, const char* prefix);

// ---- Lists, menus and tabs -----------------------------------------------------------------
// List views, list items and menus write only "The <type> was NULL." for a NULL object; menu
// items, tabs and tab views their header first and the NULL line one level deeper.

// CountItems, IsEmpty, the invocation message, the list type and the selection message.
void Inspect_BListView(BString& out, BListView* view, long indent, const char* prefix);
// The header line alone.
void Inspect_BOutlineListView(BString& out, BOutlineListView* view, long indent,
                              const char* prefix);
// Outline level, selected, enabled and expanded states, height and width.
void Inspect_BListItem(BString& out, BListItem* item, long indent, const char* prefix);
// CountItems, IsEnabled, MaxContentWidth, IsRadioMode and AreTriggersEnabled.
void Inspect_BMenu(BString& out, BMenu* menu, long indent, const char* prefix);
// The border.
void Inspect_BMenuBar(BString& out, BMenuBar* bar, long indent, const char* prefix);
// The alignment at the header's own level, then divider, IsEnabled and the label.
void Inspect_BMenuField(BString& out, BMenuField* field, long indent, const char* prefix);
// AsyncAutoDestruct.
void Inspect_BPopUpMenu(BString& out, BPopUpMenu* menu, long indent, const char* prefix);
// Frame, IsEnabled, label, IsMarked, shortcut with its modifiers, and trigger.
void Inspect_BMenuItem(BString& out, BMenuItem* item, long indent, const char* prefix);
// Enabled and selected states, label, focus and the view's name.
void Inspect_BTab(BString& out, BTab* tab, long indent, const char* prefix);
// CountTabs, the container's name, focus tab, selection, tab height and tab width.
void Inspect_BTabView(BString& out, BTabView* view, long indent, const char* prefix);

// ---- Containers, screens and shelves -------------------------------------------------------
// Boxes, scroll views and draggers write only "The <type> was NULL." for a NULL object;
// shelves and screens their header first and the NULL line one level deeper.

// Border, label and the label view through the view inspector ("LabelView= NULL" without).
void Inspect_BBox(BString& out, BBox* box, long indent, const char* prefix);
// Both scroll bars through the scroll bar inspector (NULL for a missing one), the border and
// whether it is highlighted.
void Inspect_BScrollView(BString& out, BScrollView* view, long indent, const char* prefix);
// Whether draggers are drawn: one setting for all of them.
void Inspect_BDragger(BString& out, BDragger* dragger, long indent, const char* prefix);
// CountReplicants and the five states of the shelf.
void Inspect_BShelf(BString& out, BShelf* shelf, long indent, const char* prefix);
// Only "IsValid: false." for an invalid screen; otherwise colour space, frame, device info
// and display mode (or the status of the failed request), id, desktop colour, power state
// and power capabilities.
void Inspect_BScreen(BString& out, BScreen* screen, long indent, const char* prefix);

// Object traces of this half of the kit; a radio button is traced by the control inspector
// under the heading "Inspecting a BRadioButton:".
WISP_DECLARE_TRACE_OBJECT(BControl*);
WISP_DECLARE_TRACE_OBJECT(BButton*);
WISP_DECLARE_TRACE_OBJECT(BCheckBox*);
WISP_DECLARE_TRACE_OBJECT(BRadioButton*);
WISP_DECLARE_TRACE_OBJECT(BColorControl*);
WISP_DECLARE_TRACE_OBJECT(BPictureButton*);
WISP_DECLARE_TRACE_OBJECT(BSlider*);
WISP_DECLARE_TRACE_OBJECT(BScrollBar*);
WISP_DECLARE_TRACE_OBJECT(BStatusBar*);
WISP_DECLARE_TRACE_OBJECT(BListView*);
WISP_DECLARE_TRACE_OBJECT(BOutlineListView*);
WISP_DECLARE_TRACE_OBJECT(BListItem*);
WISP_DECLARE_TRACE_OBJECT(BMenu*);
WISP_DECLARE_TRACE_OBJECT(BMenuBar*);
WISP_DECLARE_TRACE_OBJECT(BMenuField*);
WISP_DECLARE_TRACE_OBJECT(BPopUpMenu*);
WISP_DECLARE_TRACE_OBJECT(BMenuItem*);
WISP_DECLARE_TRACE_OBJECT(BTab*);
WISP_DECLARE_TRACE_OBJECT(BTabView*);
WISP_DECLARE_TRACE_OBJECT(BBox*);
WISP_DECLARE_TRACE_OBJECT(BScrollView*);
WISP_DECLARE_TRACE_OBJECT(BDragger*);
WISP_DECLARE_TRACE_OBJECT(BShelf*);
WISP_DECLARE_TRACE_OBJECT(BScreen*);

#endif  // WISP_INTERFACE_KIT_H
