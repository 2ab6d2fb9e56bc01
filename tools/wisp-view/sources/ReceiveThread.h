// The thread that reads the viewer's port. It does nothing but read, so that the port is
// drained as fast as the platform delivers, whatever the output costs (a terminal is slow):
// messages wait in memory instead, up to a bound, rather than in the port, where the senders
// would lose them once it is full. It hands them over in batches, at once whenever the port is
// empty, so that a quiet viewer shows each trace at once.
#ifndef WISP_VIEW_RECEIVE_THREAD_H
#define WISP_VIEW_RECEIVE_THREAD_H

#include <OS.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "MessageBatch.h"

namespace wisp_view {

class ReceiveThread {
public:
    explicit ReceiveThread(port_id port);
    // Joins the thread; the port must be deleted first (which ends its wait) or Stop called.
    ~ReceiveThread();
    ReceiveThread(const ReceiveThread&) = delete;
    ReceiveThread& operator=(const ReceiveThread&) = delete;

    // Starts reading, with the viewer's signals blocked in the thread, so that they reach the
    // main thread.
    void Start();

    // Waits up to timeout microseconds for messages; true with the next batch in *batch
    // (whose old content is recycled).
    bool Take(MessageBatch* batch, bigtime_t timeout);

    // Asks the thread to read on until the port has stayed empty for quietTime, then to end.
    // The wait is the port's own, so a thread that is slow to be scheduled still reads every
    // message that was already sent.
    void RequestDrain(bigtime_t quietTime);
    // True once the thread has ended and every batch has been taken.
    bool Finished() const;

    // True once the thread has stopped reading on its own: the port failed.
    bool Failed(status_t* error) const;

    // Ends the thread at its next wake; deleting the port ends it at once.
    void Stop();

    // Puts a frame from elsewhere (a line of the command's output) into the stream, as a
    // batch of its own; waits while the queue is full, as the reading thread does.
    void Inject(const Frame& frame);

private:
    void Run();
    void HandOver();
    void Queue(MessageBatch&& batch, std::unique_lock<std::mutex>& hold);

    port_id fPort;
    std::thread fThread;
    MessageBatch fFilling;  // the reading thread's own

    mutable std::mutex fLock;
    std::condition_variable fArrived;  // a batch is ready, or the thread has ended
    std::condition_variable fTaken;    // room in the queue again
    std::deque<MessageBatch> fReady;
    size_t fReadyBytes = 0;           // the capacity of the batches in fReady
    std::deque<MessageBatch> fSpare;  // empty batches that keep their storage
    std::atomic<bool> fStopping{false};
    std::atomic<bigtime_t> fDrainQuiet{0};  // 0 until a drain is asked for
    bool fEnded = false;
    status_t fError = B_OK;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_RECEIVE_THREAD_H
