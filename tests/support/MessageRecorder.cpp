// The message-recording looper of the interface tests.
#include "support/MessageRecorder.h"

#include <chrono>

namespace wisp_test {

// Runs a looper that stores message copies under a mutex and wakes a test waiting for a given
// number of them.
MessageRecorder* MessageRecorder::Start() {
    MessageRecorder* recorder = new MessageRecorder();
    recorder->Run();
    return recorder;
}

void MessageRecorder::MessageReceived(BMessage* message) {
    std::lock_guard<std::mutex> guard(fMutex);
    fMessages.push_back(*message);
    fArrived.notify_all();
}

std::vector<BMessage> MessageRecorder::WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(fMutex);
    // After a timeout the returned list is simply shorter than count.
    fArrived.wait_for(lock, std::chrono::seconds(2), [&] { return fMessages.size() >= count; });
    return fMessages;
}

}  // namespace wisp_test
