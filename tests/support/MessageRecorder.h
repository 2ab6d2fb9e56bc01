// A running looper that keeps a copy of every message it receives, so that a test can see
// what a control, a list or a menu item has sent.
#ifndef WISP_TESTS_MESSAGE_RECORDER_H
#define WISP_TESTS_MESSAGE_RECORDER_H

#include <Looper.h>
#include <Message.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace wisp_test {

class MessageRecorder : public BLooper {
public:
    // Creates and runs the looper; Quit() it (with its lock) to end it.
    static MessageRecorder* Start();

    void MessageReceived(BMessage* message) override;
    // Waits up to two seconds for count messages; the copies received so far.
    std::vector<BMessage> WaitFor(size_t count);

private:
    MessageRecorder() : BLooper("recorder") {}

    std::mutex fMutex;
    std::condition_variable fArrived;
    std::vector<BMessage> fMessages;
};

}  // namespace wisp_test

#endif  // WISP_TESTS_MESSAGE_RECORDER_H
