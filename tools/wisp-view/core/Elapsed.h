// The elapsed time of a method exit: its description is the library's text (".000517",
// "1:02:05.000042"); the outputs add the number it stands for and a unit.
#ifndef WISP_VIEW_ELAPSED_H
#define WISP_VIEW_ELAPSED_H

#include <stdint.h>

#include <string>

namespace wisp_view {

// Reads [[H:]M:]S.UUUUUU (each part with its own sign, as the library writes a negative time)
// into microseconds; false for any other text.
bool ParseElapsed(const std::string& text, int64_t* microseconds);

// "517 µs", "12.345 ms", "1.204 s", "3725.000 s".
std::string ElapsedWithUnit(int64_t microseconds);

}  // namespace wisp_view

#endif  // WISP_VIEW_ELAPSED_H
