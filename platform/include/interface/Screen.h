// BScreen: the screen a window is on, with its display mode, frame, colour space, desktop
// colour and power state. There is one screen, the main screen; its graphics card is this
// layer's stand-in (ScreenDriver.h): 1024 x 768 in B_RGB32 at 60 Hz until the application
// sets another mode. All BScreen objects share that one state.
#ifndef _SCREEN_H
#define _SCREEN_H

#include <Accelerant.h>
#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

class BWindow;

const screen_id B_MAIN_SCREEN_ID = {0};

class BScreen {
public:
    // Any id other than the main screen's gives an invalid screen.
    BScreen(screen_id id = B_MAIN_SCREEN_ID);
    // The screen the window is on: the main screen, also for NULL.
    BScreen(BWindow* window);
    ~BScreen();

    bool IsValid();
    // There is no other screen: B_ERROR, and the object stays as it is.
    status_t SetToNext();

    // The accessors of an invalid screen give B_NO_COLOR_SPACE, an invalid frame, the id
    // -1, a black desktop, state and capabilities 0 and B_ERROR.
    color_space ColorSpace();
    // The visible area, (0, 0) to the mode's width and height less one.
    BRect Frame();
    screen_id ID();
    // Waits the rest of a 60 Hz frame.
    status_t WaitForRetrace();
    status_t WaitForRetrace(bigtime_t timeout);

    rgb_color DesktopColor();
    void SetDesktopColor(rgb_color color, bool makeDefault = true);

    // The modes the card offers, in a block the caller frees with free().
    status_t GetModeList(display_mode** modes, uint32* count);
    status_t GetMode(display_mode* mode);
    // Takes any mode of a known linear colour space, a display of at least 1 x 1 pixels and
    // a virtual size at least as large (B_BAD_VALUE otherwise). makeDefault is accepted and
    // has no effect.
    status_t SetMode(display_mode* mode, bool makeDefault = false);
    status_t GetDeviceInfo(accelerant_device_info* info);
    // The pixel clock range, in kHz, that the card can drive mode with.
    status_t GetPixelClockLimits(display_mode* mode, uint32* low, uint32* high);
    status_t GetTimingConstraints(display_timing_constraints* constraints);

    // One of the card's capability bits; B_BAD_VALUE for anything else.
    status_t SetDPMS(uint32 dpmsState);
    uint32 DPMSState();
    // The platform's spelling.
    uint32 DPMSCapabilites();

private:
    BScreen(const BScreen&) = delete;
    BScreen& operator=(const BScreen&) = delete;

    bool fValid;
};

#endif  // _SCREEN_H
