// Style runs of a text view: where each run starts and its colour.
#ifndef _TEXT_RUN_H
#define _TEXT_RUN_H

#include <GraphicsDefs.h>
#include <SupportDefs.h>

struct text_run {
    int32 offset;
    rgb_color color;
};

struct text_run_array {
    int32 count;
    text_run runs[1];
};

#endif  // _TEXT_RUN_H
