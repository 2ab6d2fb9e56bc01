// Reading the port on a thread of its own.
#include "sources/ReceiveThread.h"

#include <WispPorts.h>
#include <signal.h>
#include <string.h>

#include <chrono>
#include <utility>

namespace wisp_view {

namespace {
// The read buffer is larger than any packet the platform's port sockets can carry (their
// send buffers are a few MiB), so a message is never cut; it is allocated once and only the
// pages the messages fill are ever touched. A message larger than it is reported as cut.
constexpr size_t kReadBufferSize = 16 << 20;
// A batch is handed over at this size even while the port still holds more.
constexpr size_t kBatchBytes = 1 << 20;
// The memory that batches waiting for the decoding thread may hold (their capacity, which is
// what they cost); beyond that, reading pauses and the port fills as it would with no thread at
// all. One batch may always wait, whatever its size, so a message larger than this still
// passes.
constexpr size_t kMaxReadyBytes = 64 << 20;
// What a batch costs beside its bytes (the batch itself, its place in the queue, the
// allocator's bookkeeping): a line of the command's output is a batch of its own.
constexpr size_t kBatchOverhead = 256;
// Empty batches kept for reuse.
constexpr size_t kMaxSpareBatches = 8;
// How long one wait on an empty port lasts before the thread looks whether it is to stop.
constexpr bigtime_t kReadWait = 100000;
// Messages of a burst that share one time stamp.
constexpr uint32_t kStampEvery = 32;
// A spent batch is kept for reuse unless a large message has made it this big.
constexpr size_t kMaxSpareCapacity = 4 * kBatchBytes;

bool IsQuiet(ssize_t status) {
    return status == B_TIMED_OUT || status == B_WOULD_BLOCK || status == B_INTERRUPTED;
}
}  // namespace

ReceiveThread::ReceiveThread(port_id port) : fPort(port) {}

ReceiveThread::~ReceiveThread() {
    Stop();
    if (fThread.joinable()) fThread.join();
}

void ReceiveThread::Start() {
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    for (int signal : {SIGINT, SIGTERM, SIGCHLD, SIGPIPE, SIGUSR1}) sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    fThread = std::thread([this] { Run(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void ReceiveThread::Run() {
    std::unique_ptr<char[]> buffer(new char[kReadBufferSize]);
    status_t error = B_OK;
    bigtime_t stamp = 0;
    uint32_t sinceStamp = 0;
    // The flags are atomics, so that a message costs no lock here.
    while (!fStopping.load(std::memory_order_acquire)) {
        bigtime_t drainQuiet = fDrainQuiet.load(std::memory_order_acquire);
        // While a batch is being filled, look without waiting, so that it goes out as soon
        // as the port is empty.
        bigtime_t wait = !fFilling.Empty() ? 0 : drainQuiet > 0 ? drainQuiet : kReadWait;
        // Every message the port holds, as many as the buffer takes, in one call.
        int32 count = 0;
        ssize_t size = wisp_read_port_messages(fPort, buffer.get(), kReadBufferSize, &count,
                                               B_RELATIVE_TIMEOUT, wait);
        if (size >= 0) {
            size_t at = 0;
            for (int32 i = 0; i < count; i++) {
                wisp_port_record record;
                memcpy(&record, buffer.get() + at, sizeof(record));
                const char* bytes = buffer.get() + at + sizeof(record);
                size_t room = static_cast<size_t>(size) - at - sizeof(record);
                size_t copied = record.size < room ? record.size : room;  // only the first is cut
                // A burst is stamped every kStampEvery messages: the times serve the loss
                // bookkeeping and replays, which look at tens of milliseconds.
                if (wait != 0 || ++sinceStamp >= kStampEvery) {
                    stamp = real_time_clock_usecs();
                    sinceStamp = 0;
                }
                fFilling.Add(Frame{FrameKind::kPortMessage, copied < record.size, record.code,
                                   stamp, bytes, copied});
                if (fFilling.Bytes() >= kBatchBytes) HandOver();
                at += (sizeof(record) + record.size + 7) & ~size_t{7};
            }
            continue;
        }
        if (!fFilling.Empty()) HandOver();
        if (IsQuiet(size) && drainQuiet > 0 && wait == drainQuiet) break;  // drained
        if (IsQuiet(size)) continue;
        error = static_cast<status_t>(size);
        break;
    }
    if (!fFilling.Empty()) HandOver();
    std::lock_guard<std::mutex> hold(fLock);
    // A deleted port is how the viewer ends the thread; anything else is a failure.
    if (!fStopping.load()) fError = error;
    fEnded = true;
    fArrived.notify_all();
}

void ReceiveThread::Queue(MessageBatch&& batch, std::unique_lock<std::mutex>& hold) {
    fTaken.wait(hold,
                [this] { return fReadyBytes < kMaxReadyBytes || fReady.empty() || fStopping; });
    fReadyBytes += batch.Capacity() + kBatchOverhead;
    fReady.push_back(std::move(batch));
    fArrived.notify_one();
}

void ReceiveThread::Inject(const Frame& frame) {
    MessageBatch batch;
    batch.Add(frame);
    std::unique_lock<std::mutex> hold(fLock);
    Queue(std::move(batch), hold);
}

void ReceiveThread::HandOver() {
    std::unique_lock<std::mutex> hold(fLock);
    Queue(std::move(fFilling), hold);
    if (!fSpare.empty()) {
        fFilling = std::move(fSpare.front());
        fSpare.pop_front();
    } else {
        fFilling = MessageBatch();
    }
}

bool ReceiveThread::Take(MessageBatch* batch, bigtime_t timeout) {
    std::unique_lock<std::mutex> hold(fLock);
    if (fReady.empty() && !fEnded && timeout > 0) {
        fArrived.wait_for(hold, std::chrono::microseconds(timeout),
                          [this] { return !fReady.empty() || fEnded; });
    }
    if (fReady.empty()) return false;
    batch->Clear();
    if (batch->Capacity() <= kMaxSpareCapacity && fSpare.size() < kMaxSpareBatches) {
        fSpare.push_back(std::move(*batch));
    }
    *batch = std::move(fReady.front());
    fReady.pop_front();
    fReadyBytes -= batch->Capacity() + kBatchOverhead;
    fTaken.notify_one();
    return true;
}

void ReceiveThread::RequestDrain(bigtime_t quietTime) {
    fDrainQuiet.store(quietTime > 0 ? quietTime : 1, std::memory_order_release);
}

bool ReceiveThread::Finished() const {
    std::lock_guard<std::mutex> hold(fLock);
    return fEnded && fReady.empty();
}

bool ReceiveThread::Failed(status_t* error) const {
    std::lock_guard<std::mutex> hold(fLock);
    *error = fError;
    return fEnded && fError != B_OK;
}

void ReceiveThread::Stop() {
    std::lock_guard<std::mutex> hold(fLock);  // so that a wait for room cannot miss it
    fStopping.store(true, std::memory_order_release);
    fTaken.notify_all();
}

}  // namespace wisp_view
