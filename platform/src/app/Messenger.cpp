// BMessenger: a looper's port plus the handler (by pointer and token) it is meant for.
#include <AppInfo.h>
#include <Application.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <strings.h>

#include "app/LooperPort.h"
#include "app/ThreadIds.h"

using app_internal::CurrentTeam;

BMessenger::BMessenger() : fHandler(NULL), fHandlerToken(0), fPreferred(false), fTeam(-1) {}

BMessenger::BMessenger(const char* signature, team_id team, status_t* result) : BMessenger() {
    const status_t status = SetTo(signature, team);
    if (result != NULL) *result = status;
}

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
    : BMessenger() {
    const status_t status = SetTo(handler, looper);
    if (result != NULL) *result = status;
}

BMessenger::BMessenger(const BMessenger& other) = default;

BMessenger& BMessenger::operator=(const BMessenger& other) = default;

BMessenger::~BMessenger() = default;

bool BMessenger::operator==(const BMessenger& other) const {
    if (fPort != other.fPort || fPreferred != other.fPreferred) return false;
    // For a preferred target the port alone decides. Otherwise the token must match too, which
    // tells apart two handlers that had the same address at different times.
    return fPreferred || (fHandler == other.fHandler && fHandlerToken == other.fHandlerToken);
}

status_t BMessenger::SetTo(const char* signature, team_id team) {
    *this = BMessenger();
    if (signature == NULL) return B_BAD_VALUE;
    // A negative team means no particular one; another team than the caller's own is refused.
    if (team >= 0 && team != CurrentTeam()) return B_BAD_TEAM_ID;
    BApplication* app = be_app;
    app_info info;
    if (app == NULL || app->GetAppInfo(&info) != B_OK || strcasecmp(info.signature, signature)) {
        return B_BAD_VALUE;
    }
    // With no handler given, the messenger ends up aimed at the application's preferred handler.
    return SetTo(NULL, app);
}

// Resets the messenger first, so that after an error it has no port and IsValid is false, rather
// than still naming the old target.
status_t BMessenger::SetTo(const BHandler* handler, const BLooper* looper) {
    *this = BMessenger();
    if (handler != NULL) {
        const BLooper* own = handler->Looper();
        if (own == NULL) return B_BAD_HANDLER;
        // A looper is optional beside a handler, but if given it must be the one the handler
        // belongs to.
        if (looper != NULL && looper != own) return B_MISMATCHED_VALUES;
        fPort = own->Port();
        fHandler = const_cast<BHandler*>(handler);
        fHandlerToken = handler->Token();
    } else if (looper != NULL) {
        fPort = looper->Port();
        fPreferred = true;
    } else {
        return B_BAD_VALUE;
    }
    fTeam = CurrentTeam();
    return B_OK;
}

bool BMessenger::IsTargetLocal() const { return fTeam == CurrentTeam(); }

// Yields the looper and handler as far as they still exist. A preferred target gives a looper but
// a NULL handler, so callers must look at the looper to tell this from a dead target.
BHandler* BMessenger::Target(BLooper** looper) const {
    BHandler* handler = NULL;
    BLooper* found = NULL;
    if (fPort) {
        fPort->WithLooper([&](BLooper* alive) {
            found = alive;
            // fHandler may point to a deleted handler, so it is only handed to HasHandler together
            // with its token and returned if the looper still has it.
            if (!fPreferred && alive->HasHandler(fHandler, fHandlerToken)) handler = fHandler;
        });
    }
    if (looper != NULL) *looper = found;
    return handler;
}

bool BMessenger::LockTarget() const { return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK; }

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const {
    BLooper* looper = NULL;
    Target(&looper);
    // Covers both a messenger that was never set and one whose looper is gone.
    if (looper == NULL) return B_BAD_PORT_ID;
    // Locking fails for a looper deleted meanwhile; one created since at the same address
    // has another port.
    const status_t status = looper->LockWithTimeout(timeout);
    if (status != B_OK) return status;
    // Compared only once the lock is held; on a mismatch the lock belongs to a stranger and must
    // be given back before returning.
    if (looper->Port() != fPort) {
        looper->Unlock();
        return B_BAD_PORT_ID;
    }
    return B_OK;
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const {
    BMessage message(command);
    return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler*, bigtime_t timeout) const {
    if (message == NULL) return B_BAD_VALUE;
    if (!fPort) return B_BAD_PORT_ID;
    // Handler and token travel with the message unchecked.
    return fPort->Post(*message, fHandler, fHandlerToken, fPreferred, timeout);
}

status_t BMessenger::SendMessage(BMessage* message, BMessenger, bigtime_t timeout) const {
    return SendMessage(message, static_cast<BHandler*>(NULL), timeout);
}

// Tells only that the port is open; the handler may be gone from the looper all the same.
bool BMessenger::IsValid() const { return fPort && fPort->IsOpen(); }

team_id BMessenger::Team() const { return fTeam; }
