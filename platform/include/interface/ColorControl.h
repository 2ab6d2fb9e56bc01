// BColorControl: a grid of colour cells from which the user picks a colour. Its value is the
// colour packed into 32 bits: red in the top byte, then green, then blue, then 0.
#ifndef _COLOR_CONTROL_H
#define _COLOR_CONTROL_H

#include <Control.h>
#include <GraphicsDefs.h>
#include <InterfaceEnums.h>

class BColorControl : public BControl {
public:
    // The frame starts at leftTop and holds the layout's columns and rows of cells of
    // cellSize pixels (at least 1). bufferedDrawing is accepted and has no effect here.
    BColorControl(BPoint leftTop, color_control_layout layout, float cellSize, const char* name,
                  BMessage* message = NULL, bool bufferedDrawing = false);
    virtual ~BColorControl();

    virtual void SetValue(int32 value);
    void SetValue(rgb_color color);
    // The value as a colour, fully opaque.
    rgb_color ValueAsColor();

    // Both resize the control to the new grid.
    virtual void SetLayout(color_control_layout layout);
    color_control_layout Layout() const { return fLayout; }
    virtual void SetCellSize(float size);
    float CellSize() const { return fCellSize; }

    virtual void GetPreferredSize(float* width, float* height);

private:
    void FitGrid();

    color_control_layout fLayout;
    float fCellSize;
};

#endif  // _COLOR_CONTROL_H
