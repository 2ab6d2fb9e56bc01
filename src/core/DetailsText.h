// The detail text of an object trace: the calling thread's own text, kept from one trace to
// the next so that a dump is written into memory the thread already has, or a text of its own
// when the thread's is in use (an inspector that traces, a signal handler) or already gone.
#ifndef WISP_CORE_DETAILS_TEXT_H
#define WISP_CORE_DETAILS_TEXT_H

#include <String.h>

namespace wisp {

struct ThreadDetails;

class DetailsText {
public:
    DetailsText();
    // Empties the thread's text for the next trace; one that grew large is freed instead.
    ~DetailsText();
    DetailsText(const DetailsText&) = delete;
    DetailsText& operator=(const DetailsText&) = delete;

    BString& Text() { return *fText; }

private:
    ThreadDetails* fThread;  // the thread's text when it was free, else null
    BString* fText;          // the thread's text, or fOwn
    BString fOwn;
};

}  // namespace wisp

#endif  // WISP_CORE_DETAILS_TEXT_H
