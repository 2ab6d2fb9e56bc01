// BLooper: a handler with a lock, a port of posted messages, a message queue and a thread that
// dispatches the messages to their handlers.
#ifndef _LOOPER_H
#define _LOOPER_H

#include <Handler.h>
#include <List.h>
#include <OS.h>

#include <functional>
#include <memory>

class BMessage;
class BMessageQueue;
class BMessageFilter;

namespace app_internal {
class LooperPort;
}

#define B_LOOPER_PORT_DEFAULT_CAPACITY 200

// Life of a looper, as on the platform: it is created with new and comes out of the
// constructor locked by the creating thread. Run() starts its thread and releases that lock.
// Quit() (called with the lock held) ends the loop and deletes the object: from the looper's
// own thread once the current message is handled, from another thread after the messages
// already posted are handled (Quit waits for that), and at once when Run was never called.
// Lock() and IsLocked() on a looper that has been deleted return false.
class BLooper : public BHandler {
public:
    explicit BLooper(const char* name = NULL, int32 priority = B_NORMAL_PRIORITY,
                     int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
    virtual ~BLooper();

    // A copy of the message is posted, the caller keeps its own. Without a handler argument
    // the looper itself is the target; a NULL handler means the preferred handler (or the
    // looper when there is none). The port holds portCapacity messages: a full port gives
    // B_WOULD_BLOCK; a handler of another looper B_MISMATCHED_VALUES.
    status_t PostMessage(uint32 command);
    status_t PostMessage(BMessage* message);
    status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = NULL);
    status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = NULL);

    // Called with the looper locked, after the filters. B_QUIT_REQUESTED for the looper
    // itself asks QuitRequested() and quits when it agrees; everything else goes to the
    // handler's MessageReceived.
    virtual void DispatchMessage(BMessage* message, BHandler* handler);
    virtual void MessageReceived(BMessage* message);
    // The message being dispatched; Detach hands it to the caller, who deletes it.
    BMessage* CurrentMessage() const;
    BMessage* DetachCurrentMessage();
    BMessageQueue* MessageQueue() const;
    bool IsMessageWaiting() const;

    // The looper is its own first handler, so a new looper counts one.
    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);
    int32 CountHandlers() const;
    BHandler* HandlerAt(int32 index) const;
    int32 IndexOf(BHandler* handler) const;
    BHandler* PreferredHandler() const;
    void SetPreferredHandler(BHandler* handler);

    virtual thread_id Run();
    virtual void Quit();
    virtual bool QuitRequested();

    // A recursive lock: IsLocked() is true only on the thread that holds it.
    bool Lock();
    void Unlock();
    bool IsLocked() const;
    status_t LockWithTimeout(bigtime_t timeout);
    thread_id LockingThread() const;
    // How often the holding thread has locked (0 when free).
    int32 CountLocks() const;
    // The holding thread plus every thread waiting for the lock.
    int32 CountLockRequests() const;

    // The looper's thread once Run has started it, -1 before.
    thread_id Thread() const;
    team_id Team() const;
    static BLooper* LooperForThread(thread_id thread);

    // The looper owns its common filters; they see every message before the handler's own.
    virtual void AddCommonFilter(BMessageFilter* filter);
    virtual bool RemoveCommonFilter(BMessageFilter* filter);
    int32 CountCommonFilters() const;
    BMessageFilter* CommonFilterAt(int32 index) const;

    // Adds "suite/vnd.Be-looper" to the handler's suites.
    virtual status_t GetSupportedSuites(BMessage* data);

private:
    friend class BApplication;
    friend class BMessenger;
    friend class BHandler;

    BLooper(const BLooper&) = delete;
    BLooper& operator=(const BLooper&) = delete;

    enum class LoopEnd { kQuit, kClosed };
    struct Data;

    // The loop, on whatever thread calls it: waits for posted messages, moves them into the
    // queue and dispatches them one by one with the looper locked. kQuit: asked to quit (the
    // lock is still held); kClosed: the looper is being destroyed.
    LoopEnd RunLoop();
    void DeliverMessage(BMessage* message);
    BHandler* ApplyFilters(const std::vector<BMessageFilter*>& filters, BMessage* message,
                           BHandler* target);
    static void ThreadMain(BLooper* looper);

    // BApplication runs the loop on its caller's thread and never deletes itself on quit.
    thread_id RunOnCallingThread(const std::function<void()>& beforeLoop);
    void StopLoop(bool deleteLooper);

    std::shared_ptr<app_internal::LooperPort> Port() const;
    bool HasHandler(const BHandler* handler, uint64 token) const;

    std::unique_ptr<Data> fData;
};

#endif  // _LOOPER_H
