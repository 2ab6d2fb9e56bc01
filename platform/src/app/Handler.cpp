// BHandler: name, looper, next handler and filters.
#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>

#include "app/SupportedSuites.h"

namespace {

// A handler belongs to at most one looper at a time, which sets the back pointer here and passes
// it on to the handler's filters. Messages it does not handle travel along the next-handler chain.
// The token drawn from this counter tells a handler from a later one at the same address; counting
// starts at 1 because a post without a handler carries 0.
std::atomic<uint64> sNextToken{1};

}  // namespace

BHandler::BHandler(const char* name)
    : fName(name != NULL ? strdup(name) : NULL),
      fLooper(NULL),
      fNextHandler(NULL),
      fToken(sNextToken.fetch_add(1, std::memory_order_relaxed)) {}

BHandler::~BHandler() {
    // A looper's own handler entry is removed by ~BLooper, which runs before this.
    if (LockLooper()) {
        // Kept in a local because RemoveHandler clears fLooper, after which UnlockLooper would
        // find no looper and leave the lock held.
        BLooper* looper = fLooper;
        looper->RemoveHandler(this);
        looper->Unlock();
    }
    // Filters still attached are owned by the handler and die with it; RemoveFilter gives one back
    // to its caller.
    for (BMessageFilter* filter : fFilters) delete filter;
    free(fName);
}

void BHandler::MessageReceived(BMessage* message) {
    // A message that reaches the end of the chain is dropped without an error.
    if (fNextHandler != NULL && fNextHandler != this) fNextHandler->MessageReceived(message);
}

void BHandler::SetName(const char* name) {
    free(fName);
    fName = name != NULL ? strdup(name) : NULL;
}

void BHandler::SetNextHandler(BHandler* handler) { fNextHandler = handler; }

void BHandler::AddFilter(BMessageFilter* filter) {
    if (filter == NULL || std::find(fFilters.begin(), fFilters.end(), filter) != fFilters.end()) {
        return;
    }
    filter->SetLooper(fLooper);
    fFilters.push_back(filter);
}

bool BHandler::RemoveFilter(BMessageFilter* filter) {
    auto found = std::find(fFilters.begin(), fFilters.end(), filter);
    if (found == fFilters.end()) return false;
    fFilters.erase(found);
    filter->SetLooper(NULL);
    return true;
}

BMessageFilter* BHandler::FilterAt(int32 index) const {
    if (index < 0 || static_cast<size_t>(index) >= fFilters.size()) return NULL;
    return fFilters[index];
}

bool BHandler::LockLooper() { return LockLooperWithTimeout(B_INFINITE_TIMEOUT) == B_OK; }

status_t BHandler::LockLooperWithTimeout(bigtime_t timeout) {
    // Read once, so that the lock taken, the check after the wait and the unlock all concern the
    // same looper.
    BLooper* looper = fLooper;
    if (looper == NULL) return B_BAD_VALUE;
    status_t status = looper->LockWithTimeout(timeout);
    if (status != B_OK) return status;
    // The handler may have moved while this thread waited for the lock.
    if (fLooper != looper) {
        looper->Unlock();
        return B_MISMATCHED_VALUES;
    }
    return B_OK;
}

void BHandler::UnlockLooper() {
    if (fLooper != NULL) fLooper->Unlock();
}

status_t BHandler::GetSupportedSuites(BMessage* data) {
    return app_internal::AddSuite(data, app_internal::Suite::kHandler);
}

void BHandler::SetLooper(BLooper* looper) {
    fLooper = looper;
    for (BMessageFilter* filter : fFilters) filter->SetLooper(looper);
}
