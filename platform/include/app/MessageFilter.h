// BMessageFilter: looks at a message before its handler does, and may skip it or retarget it.
#ifndef _MESSAGE_FILTER_H
#define _MESSAGE_FILTER_H

#include <Handler.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

enum filter_result : int32 { B_SKIP_MESSAGE, B_DISPATCH_MESSAGE };

enum message_delivery : int32 { B_ANY_DELIVERY, B_DROPPED_DELIVERY, B_PROGRAMMED_DELIVERY };

enum message_source : int32 { B_ANY_SOURCE, B_REMOTE_SOURCE, B_LOCAL_SOURCE };

class BMessageFilter;
typedef filter_result (*filter_hook)(BMessage* message, BHandler** target, BMessageFilter* filter);

class BMessageFilter {
public:
    // A filter for one command; every delivery and source.
    explicit BMessageFilter(uint32 what, filter_hook func = NULL);
    // A filter for every command of the given delivery and source.
    BMessageFilter(message_delivery delivery, message_source source, filter_hook func = NULL);
    BMessageFilter(message_delivery delivery, message_source source, uint32 what,
                   filter_hook func = NULL);
    // A copy has no looper until it is added somewhere itself.
    BMessageFilter(const BMessageFilter& filter);
    explicit BMessageFilter(const BMessageFilter* filter);
    virtual ~BMessageFilter();

    BMessageFilter& operator=(const BMessageFilter& from);

    // Called when no hook function is set; the default dispatches unchanged.
    virtual filter_result Filter(BMessage* message, BHandler** target);

    message_delivery MessageDelivery() const { return fDelivery; }
    message_source MessageSource() const { return fSource; }
    uint32 Command() const { return fWhat; }
    bool FiltersAnyCommand() const { return fFiltersAny; }
    // The looper of the handler (or looper) that the filter was added to; NULL before.
    BLooper* Looper() const { return fLooper; }
    filter_hook FilterFunction() const { return fFilterFunction; }

private:
    friend class BHandler;
    friend class BLooper;
    void SetLooper(BLooper* looper) { fLooper = looper; }

    uint32 fWhat;
    bool fFiltersAny;
    message_delivery fDelivery;
    message_source fSource;
    BLooper* fLooper;
    filter_hook fFilterFunction;
};

#endif  // _MESSAGE_FILTER_H
