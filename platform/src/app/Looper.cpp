// BLooper: the lock, the handler list, the port and queue, and the message loop.
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>
#include <MessageQueue.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "app/Commands.h"
#include "app/LooperPort.h"
#include "app/LooperRegistry.h"
#include "app/PostedMessage.h"
#include "app/RecursiveLock.h"
#include "app/SupportedSuites.h"
#include "app/ThreadIds.h"

using app_internal::CurrentThread;
using app_internal::LooperPort;
using app_internal::PostedMessage;
using app_internal::RecursiveLock;
using app_internal::LooperRegistry::LockOf;

namespace {

// Set once the loop thread has finished, including the deletion of its looper; a thread
// that asked the looper to quit waits on it.
class LoopExit {
public:
    void MarkDone() {
        std::lock_guard<std::mutex> guard(fMutex);
        fDone = true;
        fChanged.notify_all();
    }
    // The flag makes this return at once when the loop finished before the wait began, and go back
    // to sleep on a spurious wakeup.
    void Wait() {
        std::unique_lock<std::mutex> guard(fMutex);
        fChanged.wait(guard, [this] { return fDone; });
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    bool fDone = false;
};

// Messages posted to a looper are programmed, local deliveries.
bool FilterApplies(const BMessageFilter* filter, const BMessage* message) {
    if (!filter->FiltersAnyCommand() && filter->Command() != message->what) return false;
    const message_delivery delivery = filter->MessageDelivery();
    const message_source source = filter->MessageSource();
    return (delivery == B_ANY_DELIVERY || delivery == B_PROGRAMMED_DELIVERY) &&
           (source == B_ANY_SOURCE || source == B_LOCAL_SOURCE);
}

}  // namespace

struct BLooper::Data {
    Data(BLooper* looper, int32 priority, int32 capacity)
        : lock(std::make_shared<RecursiveLock>()),
          port(std::make_shared<LooperPort>(looper, capacity)),
          queue(new BMessageQueue),
          exit(std::make_shared<LoopExit>()),
          priority(priority) {}

    // Shared with the registry, so a thread waiting for the lock keeps it alive even if the looper
    // is deleted meanwhile.
    std::shared_ptr<RecursiveLock> lock;
    std::shared_ptr<LooperPort> port;
    std::unique_ptr<BMessageQueue> queue;
    // Shared because the waiting thread and the loop thread both use it after this struct is gone.
    std::shared_ptr<LoopExit> exit;
    const int32 priority;

    // The handler list is changed under the looper's lock by the platform's rules, and is
    // also read by messengers on other threads: this mutex makes those reads safe.
    mutable std::mutex handlersMutex;
    std::vector<BHandler*> handlers;
    BHandler* preferred = NULL;
    std::vector<BMessageFilter*> commonFilters;

    // The message being handled, owned by the loop unless DetachCurrentMessage takes it.
    BMessage* current = NULL;
    std::atomic<thread_id> thread{-1};
    std::atomic<bool> runCalled{false};
    // Tells RunLoop to stop after the current message, or before the first one when set ahead of
    // the loop.
    std::atomic<bool> terminating{false};
    std::thread loopThread;
};

// The new looper is left locked by the creating thread, so handlers can be added before any
// message is handled; Run releases that lock. Adding itself first puts the looper at index 0 of
// its own list.
BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
    : BHandler(name), fData(new Data(this, priority, portCapacity)) {
    app_internal::LooperRegistry::Add(this, fData->lock);
    fData->lock->Lock();
    AddHandler(this);
}

BLooper::~BLooper() {
    Data& d = *fData;
    // Unregister and close first: from here on Lock() fails and posts are refused.
    app_internal::LooperRegistry::Remove(this);
    d.port->Close();
    d.lock->Close();
    // A std::thread that is still joinable when destroyed ends the process, so it must be detached
    // or joined here. The loop thread cannot join itself.
    if (d.loopThread.joinable()) {
        if (d.loopThread.get_id() == std::this_thread::get_id()) {
            d.loopThread.detach();  // the loop thread deletes its looper on quit
        } else {
            d.loopThread.join();  // deleted from outside while running: wait for the loop
        }
    }
    {
        std::lock_guard<std::mutex> guard(d.handlersMutex);
        for (BHandler* handler : d.handlers) {
            // Handlers are let go, not deleted. The looper is in this list too, and clearing its
            // own pointer makes the later ~BHandler skip RemoveHandler on an object already torn
            // down.
            handler->SetLooper(NULL);
            if (handler != this) handler->SetNextHandler(NULL);
        }
        d.handlers.clear();
    }
    for (BMessageFilter* filter : d.commonFilters) delete filter;
    delete d.current;
}

status_t BLooper::PostMessage(uint32 command) {
    BMessage message(command);
    return PostMessage(&message, this);
}

status_t BLooper::PostMessage(BMessage* message) { return PostMessage(message, this); }

status_t BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo) {
    BMessage message(command);
    return PostMessage(&message, handler, replyTo);
}

// A null handler means the preferred one, chosen at delivery rather than now. Otherwise the
// handler must already belong to this looper, and its token travels along so that delivery can
// tell whether it is still the same object.
status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler*) {
    if (message == NULL) return B_BAD_VALUE;
    if (handler != NULL && handler->Looper() != this) return B_MISMATCHED_VALUES;
    const uint64 token = handler != NULL ? handler->Token() : 0;
    return fData->port->Post(*message, handler, token, handler == NULL, 0);
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler) {
    // Only a quit request aimed at the looper itself asks QuitRequested; one aimed at another
    // handler is an ordinary message. On the loop thread Quit merely sets a flag, so the looper
    // still exists when this returns.
    if (message->what == app_internal::kQuitRequested && handler == this) {
        if (QuitRequested()) Quit();
        return;
    }
    handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message) { BHandler::MessageReceived(message); }

BMessage* BLooper::CurrentMessage() const { return fData->current; }

BMessage* BLooper::DetachCurrentMessage() {
    BMessage* message = fData->current;
    // Clearing the pointer turns the loop's later delete into a no-op, and the caller becomes the
    // owner of the message.
    fData->current = NULL;
    return message;
}

BMessageQueue* BLooper::MessageQueue() const { return fData->queue.get(); }

bool BLooper::IsMessageWaiting() const {
    // Messages wait in two places: those already moved to the queue and those still in the port.
    return !fData->queue->IsEmpty() || fData->port->CountPending() > 0;
}

void BLooper::AddHandler(BHandler* handler) {
    if (handler == NULL || handler->Looper() != NULL) return;
    {
        std::lock_guard<std::mutex> guard(fData->handlersMutex);
        fData->handlers.push_back(handler);
    }
    handler->SetLooper(this);
    // Messages the handler leaves unhandled go on to the looper. The looper itself gets no next
    // handler, since it would be its own.
    if (handler != this) handler->SetNextHandler(this);
}

bool BLooper::RemoveHandler(BHandler* handler) {
    // The looper cannot be removed from its own list; it stays there until destruction.
    if (handler == NULL || handler == this || handler->Looper() != this) return false;
    {
        std::lock_guard<std::mutex> guard(fData->handlersMutex);
        auto& handlers = fData->handlers;
        handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
        // Cleared together with the list entry, or messages without a target would go to a handler
        // that has left and may be deleted.
        if (fData->preferred == handler) fData->preferred = NULL;
    }
    handler->SetLooper(NULL);
    handler->SetNextHandler(NULL);
    return true;
}

int32 BLooper::CountHandlers() const {
    std::lock_guard<std::mutex> guard(fData->handlersMutex);
    return static_cast<int32>(fData->handlers.size());
}

BHandler* BLooper::HandlerAt(int32 index) const {
    std::lock_guard<std::mutex> guard(fData->handlersMutex);
    if (index < 0 || static_cast<size_t>(index) >= fData->handlers.size()) return NULL;
    return fData->handlers[index];
}

int32 BLooper::IndexOf(BHandler* handler) const {
    std::lock_guard<std::mutex> guard(fData->handlersMutex);
    const auto& handlers = fData->handlers;
    auto found = std::find(handlers.begin(), handlers.end(), handler);
    return found != handlers.end() ? static_cast<int32>(found - handlers.begin()) : -1;
}

BHandler* BLooper::PreferredHandler() const {
    std::lock_guard<std::mutex> guard(fData->handlersMutex);
    return fData->preferred;
}

void BLooper::SetPreferredHandler(BHandler* handler) {
    if (handler != NULL && handler->Looper() != this) return;
    std::lock_guard<std::mutex> guard(fData->handlersMutex);
    fData->preferred = handler;
}

bool BLooper::HasHandler(const BHandler* handler, uint64 token) const {
    std::lock_guard<std::mutex> guard(fData->handlersMutex);
    const auto& handlers = fData->handlers;
    // The list is searched by address alone, and Token is read only after a match, because the
    // pointer may be to a deleted handler. If a handler with token 5 is deleted and one with token
    // 9 is created at its address, the address matches but the token does not, and the message is
    // not misdelivered.
    return std::find(handlers.begin(), handlers.end(), handler) != handlers.end() &&
           handler->Token() == token;
}

std::shared_ptr<LooperPort> BLooper::Port() const { return fData->port; }

thread_id BLooper::Run() {
    Data& d = *fData;
    // A second call starts nothing and returns the id of the existing loop thread.
    if (d.runCalled) return d.thread;
    d.runCalled = true;

    // The thread publishes its id before the first message, so that Thread() is right as
    // soon as Run returns.
    std::mutex startMutex;
    std::condition_variable started;
    bool running = false;
    d.loopThread = std::thread([this, &startMutex, &started, &running] {
        fData->thread = CurrentThread();
        app_internal::LooperRegistry::SetThread(this, fData->thread);
        // Linux accepts thread names of at most 15 characters plus the terminator and refuses
        // longer ones. Copying 15 into a zeroed array cuts "clipboard-monitor" to
        // "clipboard-monit".
        char threadName[16] = {};
        strncpy(threadName, Name() != NULL ? Name() : "looper", sizeof(threadName) - 1);
        pthread_setname_np(pthread_self(), threadName);
        {
            std::lock_guard<std::mutex> guard(startMutex);
            running = true;
            // Notified with the mutex held, because Run's locals, this condition variable among
            // them, go away once Run sees the flag and returns.
            started.notify_one();
        }
        ThreadMain(this);
    });
    {
        std::unique_lock<std::mutex> guard(startMutex);
        started.wait(guard, [&running] { return running; });
    }
    // Read before unlocking: once the lock is free, the loop may handle a quit and delete the
    // looper.
    const thread_id thread = d.thread;
    // The lock that the constructor took for the creating thread.
    Unlock();
    return thread;
}

void BLooper::ThreadMain(BLooper* looper) {
    // Copied first because deleting the looper frees its data. MarkDone comes after the delete, so
    // a thread waiting in StopLoop wakes only when the looper is gone. On kClosed another thread
    // is destroying it, and it is not touched.
    std::shared_ptr<LoopExit> exit = looper->fData->exit;
    if (looper->RunLoop() == LoopEnd::kQuit) delete looper;
    exit->MarkDone();
}

// Runs the loop on the caller's thread and, unlike ThreadMain, leaves the looper undeleted when it
// ends. The hook runs under a single lock before the first message.
thread_id BLooper::RunOnCallingThread(const std::function<void()>& beforeLoop) {
    Data& d = *fData;
    if (d.runCalled) return B_ALREADY_RUNNING;
    d.runCalled = true;
    d.thread = CurrentThread();
    app_internal::LooperRegistry::SetThread(this, d.thread);

    const thread_id self = d.thread;
    // All levels are given up so that other threads can lock the looper between messages. A caller
    // that locked once more after construction has depth 2 here, and gets 2 back at the end.
    const int32 callerDepth = d.lock->UnlockFully();
    if (d.lock->Lock() != B_OK) return self;
    beforeLoop();
    d.lock->Unlock();
    // kClosed: the object is being destroyed by another thread; touch nothing of it.
    if (RunLoop() == LoopEnd::kClosed) return self;
    // The caller gets back the lock depth it held when it called Run.
    d.lock->UnlockFully();
    d.lock->Relock(callerDepth);
    return self;
}

// On kQuit the lock is still held by this thread, as the deletion or the depth restore that
// follows expects. On kClosed it is not held and the looper must not be used again.
BLooper::LoopEnd BLooper::RunLoop() {
    Data& d = *fData;
    for (;;) {
        if (d.terminating) {
            // Asked to quit before the loop started (or between messages): take the lock that
            // a quitting loop holds.
            return d.lock->Lock() == B_OK ? LoopEnd::kQuit : LoopEnd::kClosed;
        }
        if (!d.port->Drain(d.queue.get(), d.queue->IsEmpty())) return LoopEnd::kClosed;
        // Everything in the queue is handled before the port is drained again, with the lock taken
        // and released around each message so that other threads get a turn.
        while (BMessage* message = d.queue->NextMessage()) {
            if (d.lock->Lock() != B_OK) {
                // Already taken out of the queue, so nothing else would free it.
                delete message;
                return LoopEnd::kClosed;
            }
            // Handled here, before filters and handlers can see or stop it. Being an entry in the
            // queue, it ends the loop only after the messages ahead of it.
            if (message->what == app_internal::kQuitCommand) {
                delete message;
                d.terminating = true;
                return LoopEnd::kQuit;
            }
            d.current = message;
            DeliverMessage(message);
            // Deletes through the field, not the local pointer, because a handler may have
            // detached the message, which leaves the field null.
            delete d.current;
            d.current = NULL;
            if (d.terminating) return LoopEnd::kQuit;
            d.lock->Unlock();
        }
    }
}

void BLooper::DeliverMessage(BMessage* message) {
    BHandler* target = this;
    const PostedMessage* posted = dynamic_cast<const PostedMessage*>(message);
    // A message that is not a PostedMessage carries no target, so it goes to the preferred
    // handler, or to the looper if none is set.
    if (posted == NULL || posted->ForPreferredHandler()) {
        BHandler* preferred = PreferredHandler();
        target = preferred != NULL ? preferred : this;
    } else if (HasHandler(posted->Target(), posted->Token())) {
        target = posted->Target();
    } else {
        return;  // the handler left this looper after the message was posted
    }

    // A copy, so that a filter may add or remove common filters while this list is being walked.
    std::vector<BMessageFilter*> common = fData->commonFilters;
    target = ApplyFilters(common, message, target);
    // A handler's filters may hand the message to another handler, whose filters then run.
    BHandler* previous = NULL;
    // Ends once a handler's own filters leave the target unchanged. If A's filter redirects to B,
    // B's filters run next; if they keep B, target equals previous and B gets the message.
    while (target != NULL && target != previous) {
        previous = target;
        std::vector<BMessageFilter*> own(target->fFilters);
        target = ApplyFilters(own, message, target);
        // A filter may redirect only within this looper; a target that belongs elsewhere drops the
        // message, since this thread does not hold the other looper's lock for it.
        if (target != NULL && target->Looper() != this) target = NULL;
    }
    if (target != NULL) DispatchMessage(message, target);
}

BHandler* BLooper::ApplyFilters(const std::vector<BMessageFilter*>& filters, BMessage* message,
                                BHandler* target) {
    for (BMessageFilter* filter : filters) {
        if (!FilterApplies(filter, message)) continue;
        filter_hook hook = filter->FilterFunction();
        const filter_result result =
            hook != NULL ? hook(message, &target, filter) : filter->Filter(message, &target);
        if (result == B_SKIP_MESSAGE || target == NULL) return NULL;
    }
    return target;
}

void BLooper::Quit() { StopLoop(true); }

// Four cases: a looper that never ran is deleted or marked on the spot, the loop thread only sets
// the flag, another thread that wants no deletion posts a quit and returns, and one that does also
// waits. After Quit from another thread the looper pointer must not be used.
void BLooper::StopLoop(bool deleteLooper) {
    Data& d = *fData;
    if (!IsLocked()) {
        fprintf(stderr,
                "ERROR - you must Lock a looper before calling Quit(), team=%d, "
                "looper=%s\n",
                static_cast<int>(Team()), Name() != NULL ? Name() : "unnamed");
        if (!Lock()) return;
    }
    if (!d.runCalled) {
        if (deleteLooper) {
            delete this;
        } else {
            // A loop started later sees this at its first check and ends without handling a
            // message.
            d.terminating = true;
        }
        return;
    }
    if (CurrentThread() == d.thread) {
        d.terminating = true;  // the loop ends once the current message is handled
        return;
    }
    if (!deleteLooper) {
        d.port->PostQuit();
        return;
    }
    // Another thread: the messages already posted are handled first, then the looper's own
    // thread quits and deletes the looper; this thread waits for that.
    std::shared_ptr<LoopExit> exit = d.exit;
    std::shared_ptr<LooperPort> port = d.port;
    // The loop needs the lock for every message up to the quit, so waiting while holding any level
    // of it would deadlock.
    d.lock->UnlockFully();
    // If the quit could not be posted, this call has put nothing in the port to end the loop, so
    // it does not wait.
    if (port->PostQuit() == B_OK) exit->Wait();
}

bool BLooper::QuitRequested() { return true; }

bool BLooper::Lock() { return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK; }

status_t BLooper::LockWithTimeout(bigtime_t timeout) {
    // Looked up by address first, so that locking a deleted looper fails instead of touching
    // freed memory.
    std::shared_ptr<RecursiveLock> lock = LockOf(this);
    if (!lock) return B_BAD_VALUE;
    return lock->Lock(timeout);
}

void BLooper::Unlock() { fData->lock->Unlock(); }

bool BLooper::IsLocked() const {
    // Goes through the registry like LockWithTimeout, so a looper that is no longer registered
    // reads as not locked.
    std::shared_ptr<RecursiveLock> lock = LockOf(this);
    return lock && lock->IsLocked();
}

thread_id BLooper::LockingThread() const { return fData->lock->Owner(); }

int32 BLooper::CountLocks() const { return fData->lock->CountLocks(); }

int32 BLooper::CountLockRequests() const { return fData->lock->CountRequests(); }

thread_id BLooper::Thread() const { return fData->thread; }

team_id BLooper::Team() const { return app_internal::CurrentTeam(); }

BLooper* BLooper::LooperForThread(thread_id thread) {
    return app_internal::LooperRegistry::ForThread(thread);
}

// Common filters run before the target's own and see messages for any handler of this looper. The
// looper deletes those still attached when it is destroyed, and a filter already in the list is
// not added twice.
void BLooper::AddCommonFilter(BMessageFilter* filter) {
    auto& filters = fData->commonFilters;
    if (filter == NULL || std::find(filters.begin(), filters.end(), filter) != filters.end()) {
        return;
    }
    filter->SetLooper(this);
    filters.push_back(filter);
}

bool BLooper::RemoveCommonFilter(BMessageFilter* filter) {
    auto& filters = fData->commonFilters;
    auto found = std::find(filters.begin(), filters.end(), filter);
    if (found == filters.end()) return false;
    filters.erase(found);
    // From here the filter belongs to the caller again, since the destructor deletes only what is
    // in the list.
    filter->SetLooper(NULL);
    return true;
}

int32 BLooper::CountCommonFilters() const {
    return static_cast<int32>(fData->commonFilters.size());
}

BMessageFilter* BLooper::CommonFilterAt(int32 index) const {
    const auto& filters = fData->commonFilters;
    if (index < 0 || static_cast<size_t>(index) >= filters.size()) return NULL;
    return filters[index];
}

status_t BLooper::GetSupportedSuites(BMessage* data) {
    // The looper's suite goes in first, then the handler's; a failure on the first returns at
    // once.
    status_t status = app_internal::AddSuite(data, app_internal::Suite::kLooper);
    return status == B_OK ? BHandler::GetSupportedSuites(data) : status;
}
