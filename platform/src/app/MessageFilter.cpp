// BMessageFilter: a command (or any command), a delivery, a source and what to do.
#include <MessageFilter.h>

// Delivery and source are left unrestricted, so the command alone narrows this filter.
BMessageFilter::BMessageFilter(uint32 what, filter_hook func)
    : fWhat(what),
      fFiltersAny(false),
      fDelivery(B_ANY_DELIVERY),
      fSource(B_ANY_SOURCE),
      fLooper(NULL),
      fFilterFunction(func) {}

// The flag, not the zero in fWhat, stands for any command, since 0 is itself a possible what
// value.
BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, filter_hook func)
    : fWhat(0),
      fFiltersAny(true),
      fDelivery(delivery),
      fSource(source),
      fLooper(NULL),
      fFilterFunction(func) {}

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, uint32 what,
                               filter_hook func)
    : fWhat(what),
      fFiltersAny(false),
      fDelivery(delivery),
      fSource(source),
      fLooper(NULL),
      fFilterFunction(func) {}

// The copy starts with no looper even when the source is installed in one, because installation
// belongs to the object and not to its criteria.
BMessageFilter::BMessageFilter(const BMessageFilter& filter)
    : fWhat(filter.fWhat),
      fFiltersAny(filter.fFiltersAny),
      fDelivery(filter.fDelivery),
      fSource(filter.fSource),
      fLooper(NULL),
      fFilterFunction(filter.fFilterFunction) {}

// NULL is accepted: a temporary filter for any delivery, source and command is then copied
// instead.
BMessageFilter::BMessageFilter(const BMessageFilter* filter)
    : BMessageFilter(filter != NULL ? *filter : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE)) {}

BMessageFilter::~BMessageFilter() = default;

BMessageFilter& BMessageFilter::operator=(const BMessageFilter& from) {
    // The looper stays: it says where this filter object is installed, not what it filters.
    fWhat = from.fWhat;
    fFiltersAny = from.fFiltersAny;
    fDelivery = from.fDelivery;
    fSource = from.fSource;
    fFilterFunction = from.fFilterFunction;
    return *this;
}

// Lets every message through without looking at either argument, and without consulting
// fFilterFunction or the stored criteria.
filter_result BMessageFilter::Filter(BMessage*, BHandler**) { return B_DISPATCH_MESSAGE; }
