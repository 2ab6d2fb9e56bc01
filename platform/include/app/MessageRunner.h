// BMessageRunner: sends a message to a target at an interval, a number of times or forever.
#ifndef _MESSAGE_RUNNER_H
#define _MESSAGE_RUNNER_H

#include <Messenger.h>
#include <SupportDefs.h>

#include <memory>

class BMessage;

// The first message goes out one interval after construction. A count of -1 (any negative
// count) sends until the runner is deleted. A runner whose message is NULL, whose target is
// not valid, whose interval is not positive or whose count is 0 fails InitCheck() with
// B_BAD_VALUE and sends nothing. Once the last message has gone, or the target's looper is
// gone, the runner is finished: GetInfo, SetInterval and SetCount give B_BAD_VALUE. A
// message that finds the target's port full is lost and still counts.
class BMessageRunner {
public:
    BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
                   int32 count = -1);
    BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval,
                   int32 count = -1);
    BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval, int32 count,
                   BMessenger replyTo);
    BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval, int32 count,
                   BMessenger replyTo);
    virtual ~BMessageRunner();

    status_t InitCheck() const;

    // A new interval also starts the wait for the next message anew.
    status_t SetInterval(bigtime_t interval);
    // The number of messages still to send; negative: without end; 0 finishes the runner.
    status_t SetCount(int32 count);
    // The interval and the number of messages still to send (-1: without end).
    status_t GetInfo(bigtime_t* interval, int32* count) const;

private:
    BMessageRunner(const BMessageRunner&) = delete;
    BMessageRunner& operator=(const BMessageRunner&) = delete;

    struct Timer;
    void Start(BMessenger target, const BMessage* message, bigtime_t interval, int32 count,
               BMessenger replyTo);

    std::unique_ptr<Timer> fTimer;
    status_t fInitError;
};

#endif  // _MESSAGE_RUNNER_H
