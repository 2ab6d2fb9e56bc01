// BHandler: an object that receives messages; it belongs to at most one looper.
#ifndef _HANDLER_H
#define _HANDLER_H

#include <Message.h>
#include <SupportDefs.h>

#include <vector>

class BLooper;
class BMessage;
class BMessageFilter;

class BHandler {
public:
    explicit BHandler(const char* name = NULL);
    // Leaves its looper first (locking it), and deletes its filters.
    virtual ~BHandler();

    // The default passes the message on to the next handler, if there is one.
    virtual void MessageReceived(BMessage* message);

    BLooper* Looper() const { return fLooper; }

    // A handler made without a name has none: Name() is NULL.
    void SetName(const char* name);
    const char* Name() const { return fName; }

    // AddHandler makes the looper the next handler of every handler it takes in.
    virtual void SetNextHandler(BHandler* handler);
    BHandler* NextHandler() const { return fNextHandler; }

    // The handler owns the filters added to it. RemoveFilter gives one back to the caller.
    virtual void AddFilter(BMessageFilter* filter);
    virtual bool RemoveFilter(BMessageFilter* filter);
    int32 CountFilters() const { return static_cast<int32>(fFilters.size()); }
    BMessageFilter* FilterAt(int32 index) const;

    // Locks the looper this handler belongs to, and checks that it still does once locked.
    bool LockLooper();
    status_t LockLooperWithTimeout(bigtime_t timeout);
    void UnlockLooper();

    // Adds "suites" (the string "suite/vnd.Be-handler") and "messages" (the handler's
    // scripting properties, a flattened BPropertyInfo) to data.
    virtual status_t GetSupportedSuites(BMessage* data);

private:
    friend class BLooper;
    friend class BMessenger;

    BHandler(const BHandler&) = delete;
    BHandler& operator=(const BHandler&) = delete;

    void SetLooper(BLooper* looper);
    // A number that no other handler of the process ever has: a handler at the address of a
    // deleted one is not taken for it.
    uint64 Token() const { return fToken; }

    char* fName;
    BLooper* fLooper;
    BHandler* fNextHandler;
    std::vector<BMessageFilter*> fFilters;
    uint64 fToken;
};

#endif  // _HANDLER_H
