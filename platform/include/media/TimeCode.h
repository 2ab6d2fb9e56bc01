// BTimeCode and the description of a time code format.
#ifndef _TIME_CODE_H
#define _TIME_CODE_H

#include <MediaEnums.h>
#include <SupportDefs.h>

struct timecode_info {
    int32 type;
    int drop_frames;
    int every_nth;
    int except_nth;
    int fps_div;
    char name[32];
    char format[32];
    char _reserved_[64];
};

class BTimeCode {
public:
    BTimeCode() {}
    virtual ~BTimeCode() {}
};

#endif  // _TIME_CODE_H
