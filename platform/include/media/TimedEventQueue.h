// BTimedEventQueue and the events it holds.
#ifndef _TIMED_EVENT_QUEUE_H
#define _TIMED_EVENT_QUEUE_H

#include <SupportDefs.h>

// Plain event record: copying it duplicates pointer and user_data as addresses only, while the 64
// bytes of user_data_bytes are copied by value.
struct media_timed_event {
    bigtime_t event_time;
    int32 type;
    void* pointer;
    uint32 cleanup;
    void* user_data;
    int32 data;
    int64 bigdata;
    char user_data_bytes[64];
};

class BTimedEventQueue {
public:
    BTimedEventQueue() {}
    virtual ~BTimedEventQueue() {}
};

#endif  // _TIMED_EVENT_QUEUE_H
