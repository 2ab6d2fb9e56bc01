// BScreen and ScreenDriver: the one main screen and the graphics card behind it, a record
// shared by every BScreen of the process.
#include <OS.h>
#include <Screen.h>
#include <ScreenDriver.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <mutex>

namespace {

// A VESA timing: pixel clock in kHz, horizontal and vertical display, sync start, sync end
// and total, and the sync polarity flags.
constexpr display_timing Timing(uint32 clock, uint16 h, uint16 hStart, uint16 hEnd, uint16 hTotal,
                                uint16 v, uint16 vStart, uint16 vEnd, uint16 vTotal, uint32 flags) {
    return display_timing{clock, h, hStart, hEnd, hTotal, v, vStart, vEnd, vTotal, flags};
}

constexpr uint32 kPositiveSyncs = B_POSITIVE_HSYNC | B_POSITIVE_VSYNC;

// The card's modes at 60 Hz.
constexpr display_timing kTimings[] = {
    Timing(25175, 640, 656, 752, 800, 480, 490, 492, 525, 0),
    Timing(40000, 800, 840, 968, 1056, 600, 601, 605, 628, kPositiveSyncs),
    Timing(65000, 1024, 1048, 1184, 1344, 768, 771, 777, 806, 0),
    Timing(108000, 1280, 1328, 1440, 1688, 1024, 1025, 1028, 1066, kPositiveSyncs),
};
// Combined with the four timings, these give the 12 modes of GetModeList.
constexpr color_space kModeSpaces[] = {B_RGB32, B_RGB16, B_CMAP8};
constexpr size_t kDefaultTiming = 2;  // 1024 x 768

// The colour spaces a mode may have: the card's linear ones.
constexpr color_space kDisplaySpaces[] = {B_RGB32, B_RGBA32, B_RGB24, B_RGB16,
                                          B_RGB15, B_RGBA15, B_CMAP8, B_GRAY8};

constexpr uint32 kModeFlags = B_8_BIT_DAC | B_HARDWARE_CURSOR | B_PARALLEL_ACCESS | B_DPMS;
constexpr uint32 kAllDPMSStates = B_DPMS_ON | B_DPMS_STAND_BY | B_DPMS_SUSPEND | B_DPMS_OFF;
constexpr rgb_color kDefaultDesktop = {51, 102, 152, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};
// The fastest pixel clock of the card (kHz), and the refresh rates it drives.
constexpr uint32 kMaxPixelClock = 350000;
constexpr uint32 kMinRefresh = 48, kMaxRefresh = 90;
// Integer division makes this 16666 microseconds.
constexpr bigtime_t kFrameTime = 1000000 / 60;

display_mode MakeMode(const display_timing& timing, color_space space) {
    display_mode mode = {};
    mode.timing = timing;
    mode.space = static_cast<uint32>(space);
    // The virtual size equals the visible one, so there is nothing to scroll to.
    mode.virtual_width = timing.h_display;
    mode.virtual_height = timing.v_display;
    mode.flags = kModeFlags;
    return mode;
}

accelerant_device_info BuiltInCard() {
    accelerant_device_info info = {};
    info.version = 1;
    strcpy(info.name, "Wisp Display");
    strcpy(info.chipset, "wisp-fb");
    strcpy(info.serial_no, "0");
    info.memory = 16 * 1024 * 1024;
    // From kHz to MHz: 350000 becomes 350.
    info.dac_speed = kMaxPixelClock / 1000;
    return info;
}

// The state that the BScreen objects and ScreenDriver share, reached through WithCard. An error
// other than B_OK makes GetDeviceInfo or GetMode return it in place of the data, which stays
// stored underneath.
struct Card {
    display_mode mode;
    accelerant_device_info info;
    status_t infoError;
    status_t modeError;
    rgb_color desktop;
    uint32 dpmsCapabilities;
    uint32 dpmsState;
};

Card BuiltInState() {
    return Card{MakeMode(kTimings[kDefaultTiming], B_RGB32),
                BuiltInCard(),
                B_OK,
                B_OK,
                kDefaultDesktop,
                kAllDPMSStates,
                B_DPMS_ON};
}

std::mutex sCardMutex;
Card sCard = BuiltInState();

// Runs f with the card locked and gives back its result, if it has one.
template <typename F>
auto WithCard(const F& f) {
    // The mutex is not recursive, so f must not call WithCard again, directly or through a BScreen
    // method. The plain auto return type hands the result back by value, not as a reference into
    // the card.
    std::lock_guard<std::mutex> guard(sCardMutex);
    return f(sCard);
}

// Clearing the lowest set bit leaves 0 only for a single bit: 4 & 3 is 0, but 6 & 5 is 4. Zero
// would pass that check, so it needs its own.
bool IsSingleBit(uint32 value) { return value != 0 && (value & (value - 1)) == 0; }

}  // namespace

// Any other id still makes an object, but its methods then report failure or neutral values such
// as black or an empty BRect.
BScreen::BScreen(screen_id id) : fValid(id.id == B_MAIN_SCREEN_ID.id) {}

// There is one screen, so the window, even NULL, makes no difference.
BScreen::BScreen(BWindow*) : fValid(true) {}

BScreen::~BScreen() {}

bool BScreen::IsValid() { return fValid; }

status_t BScreen::SetToNext() { return B_ERROR; }

color_space BScreen::ColorSpace() {
    if (!fValid) return B_NO_COLOR_SPACE;
    return WithCard([](const Card& card) { return static_cast<color_space>(card.mode.space); });
}

BRect BScreen::Frame() {
    if (!fValid) return BRect();
    return WithCard([](const Card& card) {
        // The edges are inclusive: 1024 x 768 gives 0, 0, 1023, 767.
        return BRect(0, 0, card.mode.timing.h_display - 1.0f, card.mode.timing.v_display - 1.0f);
    });
}

screen_id BScreen::ID() { return fValid ? B_MAIN_SCREEN_ID : screen_id{-1}; }

status_t BScreen::WaitForRetrace() { return WaitForRetrace(B_INFINITE_TIMEOUT); }

status_t BScreen::WaitForRetrace(bigtime_t timeout) {
    if (!fValid) return B_ERROR;
    // The retrace is simulated from the system clock, whatever the mode's timing. At 20000
    // microseconds the remainder is 3334 and the wait 13332; on an exact multiple a whole frame is
    // waited.
    bigtime_t wait = kFrameTime - system_time() % kFrameTime;
    // A timeout too short for the next retrace is still slept through before B_TIMED_OUT; a
    // negative one counts as no limit.
    if (timeout >= 0 && timeout < wait) {
        snooze(timeout);
        return B_TIMED_OUT;
    }
    snooze(wait);
    return B_OK;
}

rgb_color BScreen::DesktopColor() {
    if (!fValid) return kBlack;
    return WithCard([](const Card& card) { return card.desktop; });
}

void BScreen::SetDesktopColor(rgb_color color, bool) {
    if (!fValid) return;
    WithCard([color](Card& card) { card.desktop = color; });
}

status_t BScreen::GetModeList(display_mode** modes, uint32* count) {
    if (modes == NULL || count == NULL) return B_BAD_VALUE;
    if (!fValid) return B_ERROR;
    const size_t total = std::size(kTimings) * std::size(kModeSpaces);
    // The caller receives this block and releases it with free(). Both outputs are written only on
    // success.
    display_mode* list = static_cast<display_mode*>(malloc(total * sizeof(display_mode)));
    if (list == NULL) return B_NO_MEMORY;
    size_t n = 0;
    for (const display_timing& timing : kTimings)
        for (color_space space : kModeSpaces) list[n++] = MakeMode(timing, space);
    *modes = list;
    *count = static_cast<uint32>(total);
    return B_OK;
}

status_t BScreen::GetMode(display_mode* mode) {
    if (mode == NULL) return B_BAD_VALUE;
    if (!fValid) return B_ERROR;
    return WithCard([mode](const Card& card) {
        // A set error leaves the caller's mode untouched.
        if (card.modeError != B_OK) return card.modeError;
        *mode = card.mode;
        // The cast gives both returns the same type, which a lambda with a deduced return type
        // requires.
        return static_cast<status_t>(B_OK);
    });
}

status_t BScreen::SetMode(display_mode* mode, bool) {
    if (mode == NULL) return B_BAD_VALUE;
    if (!fValid) return B_ERROR;
    const display_timing& timing = mode->timing;
    bool knownSpace = std::find(std::begin(kDisplaySpaces), std::end(kDisplaySpaces),
                                static_cast<color_space>(mode->space)) != std::end(kDisplaySpaces);
    // The virtual size may exceed the visible one but not fall below it. The pixel clock and sync
    // values are taken as given, so a mode need not be one from GetModeList.
    if (!knownSpace || timing.h_display == 0 || timing.v_display == 0 ||
        mode->virtual_width < timing.h_display || mode->virtual_height < timing.v_display)
        return B_BAD_VALUE;
    display_mode accepted = *mode;
    WithCard([&accepted](Card& card) { card.mode = accepted; });
    return B_OK;
}

status_t BScreen::GetDeviceInfo(accelerant_device_info* info) {
    if (info == NULL) return B_BAD_VALUE;
    if (!fValid) return B_ERROR;
    return WithCard([info](const Card& card) {
        if (card.infoError != B_OK) return card.infoError;
        *info = card.info;
        return static_cast<status_t>(B_OK);
    });
}

status_t BScreen::GetPixelClockLimits(display_mode* mode, uint32* low, uint32* high) {
    if (mode == NULL || low == NULL || high == NULL) return B_BAD_VALUE;
    if (!fValid) return B_ERROR;
    // Pixels per frame, blanking included, times the refresh rate give the clock in Hz, and
    // dividing by 1000 gives kHz. Totals of 1344 x 806 make 1083264 pixels, so the limits are
    // 51996 and 97493. The 64-bit type matters, as the largest totals times 90 exceed 32 bits.
    uint64 pixels = static_cast<uint64>(mode->timing.h_total) * mode->timing.v_total;
    if (pixels == 0) return B_BAD_VALUE;
    *low = static_cast<uint32>(std::min<uint64>(pixels * kMinRefresh / 1000, kMaxPixelClock));
    *high = static_cast<uint32>(std::min<uint64>(pixels * kMaxRefresh / 1000, kMaxPixelClock));
    return B_OK;
}

status_t BScreen::GetTimingConstraints(display_timing_constraints* constraints) {
    // The card does not report its timing constraints.
    return constraints == NULL ? B_BAD_VALUE : B_ERROR;
}

status_t BScreen::SetDPMS(uint32 dpmsState) {
    if (!fValid) return B_ERROR;
    return WithCard([dpmsState](Card& card) {
        // Exactly one state, and one the card supports; the test runs under the same lock as the
        // store, so the capabilities cannot change in between.
        if (!IsSingleBit(dpmsState) || (dpmsState & card.dpmsCapabilities) == 0)
            return static_cast<status_t>(B_BAD_VALUE);
        card.dpmsState = dpmsState;
        return static_cast<status_t>(B_OK);
    });
}

uint32 BScreen::DPMSState() {
    if (!fValid) return 0;
    return WithCard([](const Card& card) { return card.dpmsState; });
}

uint32 BScreen::DPMSCapabilites() {
    if (!fValid) return 0;
    return WithCard([](const Card& card) { return card.dpmsCapabilities; });
}

namespace BPrivate {

// Replaces the data only; an error set with SetDeviceInfoError still hides it until that is set
// back to B_OK.
void ScreenDriver::SetDeviceInfo(const accelerant_device_info& info) {
    WithCard([&info](Card& card) { card.info = info; });
}

void ScreenDriver::SetDeviceInfoError(status_t error) {
    WithCard([error](Card& card) { card.infoError = error; });
}

void ScreenDriver::SetModeError(status_t error) {
    WithCard([error](Card& card) { card.modeError = error; });
}

void ScreenDriver::SetDPMSCapabilities(uint32 capabilities) {
    WithCard([capabilities](Card& card) { card.dpmsCapabilities = capabilities; });
}

// Stores the state without the capability test that SetDPMS applies.
void ScreenDriver::SetDPMSState(uint32 state) {
    WithCard([state](Card& card) { card.dpmsState = state; });
}

// Restores the whole record under one lock, including the mode, desktop colour and DPMS state set
// through BScreen.
void ScreenDriver::Reset() {
    WithCard([](Card& card) { card = BuiltInState(); });
}

}  // namespace BPrivate
