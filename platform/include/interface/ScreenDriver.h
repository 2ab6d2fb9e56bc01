// ScreenDriver: this layer's stand-in for the graphics card behind the main screen, a record
// in memory that every BScreen reads. It is not part of the platform's API: an application
// (or a test) uses it to put the card into the state it needs, the way another card or a
// failing driver would: its identity, failing requests, its power states.
#ifndef _SCREEN_DRIVER_H
#define _SCREEN_DRIVER_H

#include <Accelerant.h>
#include <SupportDefs.h>

namespace BPrivate {

class ScreenDriver {
public:
    // The card's identity as GetDeviceInfo reports it.
    static void SetDeviceInfo(const accelerant_device_info& info);
    // While error is not B_OK, GetDeviceInfo fails with it.
    static void SetDeviceInfoError(status_t error);
    // While error is not B_OK, GetMode fails with it (SetMode still works).
    static void SetModeError(status_t error);
    // The power states the card can take (B_DPMS_* bits).
    static void SetDPMSCapabilities(uint32 capabilities);
    // The power state the card reports, whatever its value: a card may report a state that
    // is no single bit.
    static void SetDPMSState(uint32 state);
    // The built-in card again: its identity, mode, desktop colour and power states, and no
    // failing requests.
    static void Reset();

private:
    ScreenDriver() = delete;
};

}  // namespace BPrivate

#endif  // _SCREEN_DRIVER_H
