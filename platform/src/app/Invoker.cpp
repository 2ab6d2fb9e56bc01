// BInvoker: an owned message, a messenger, a reply handler and a timeout.
#include <Invoker.h>
#include <Message.h>

// Pairs a command message with a target so that one Invoke call sends it, together with the reply
// handler and timeout set beforehand. The invoker owns its message and deletes it on replacement
// or destruction. The other constructors delegate here first, so that SetMessage finds a null
// pointer rather than an indeterminate one to compare and delete.
BInvoker::BInvoker() : fMessage(NULL), fReplyTo(NULL), fTimeout(B_INFINITE_TIMEOUT) {}

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper) : BInvoker() {
    SetMessage(message);
    SetTarget(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger target) : BInvoker() {
    SetMessage(message);
    SetTarget(target);
}

BInvoker::~BInvoker() { delete fMessage; }

status_t BInvoker::SetMessage(BMessage* message) {
    // Setting the message already held must change nothing; deleting it first would leave fMessage
    // pointing to freed memory.
    if (message == fMessage) return B_OK;
    delete fMessage;
    fMessage = message;
    return B_OK;
}

uint32 BInvoker::Command() const { return fMessage != NULL ? fMessage->what : 0; }

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper) {
    status_t status = B_OK;
    fMessenger = BMessenger(handler, looper, &status);
    return status;
}

status_t BInvoker::SetTarget(BMessenger messenger) {
    fMessenger = messenger;
    return B_OK;
}

bool BInvoker::IsTargetLocal() const { return fMessenger.IsTargetLocal(); }

BHandler* BInvoker::Target(BLooper** looper) const { return fMessenger.Target(looper); }

status_t BInvoker::SetHandlerForReply(BHandler* handler) {
    fReplyTo = handler;
    return B_OK;
}

status_t BInvoker::Invoke(BMessage* message) {
    // A message passed in is used for this call only and is not adopted; the owned one stands in
    // when none is given.
    if (message == NULL) message = fMessage;
    if (message == NULL) return B_BAD_VALUE;
    return fMessenger.SendMessage(message, fReplyTo, fTimeout);
}

status_t BInvoker::SetTimeout(bigtime_t timeout) {
    fTimeout = timeout;
    return B_OK;
}
