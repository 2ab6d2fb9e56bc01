// A message on its way through a looper's port and queue, with the handler it is meant for.
#ifndef APP_POSTED_MESSAGE_H
#define APP_POSTED_MESSAGE_H

#include <Message.h>

class BHandler;

namespace app_internal {

// The target is named by pointer and token and only looked at on the looper's thread, which
// checks that the handler is still one of the looper's before it delivers.
class PostedMessage : public BMessage {
public:
    PostedMessage(const BMessage& message, BHandler* target, uint64 token, bool preferred)
        : BMessage(message), fTarget(target), fToken(token), fPreferred(preferred) {}

    BHandler* Target() const { return fTarget; }
    uint64 Token() const { return fToken; }
    bool ForPreferredHandler() const { return fPreferred; }

private:
    BHandler* fTarget;
    uint64 fToken;
    bool fPreferred;
};

}  // namespace app_internal

#endif  // APP_POSTED_MESSAGE_H
