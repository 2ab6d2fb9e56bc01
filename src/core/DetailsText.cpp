// The per-thread detail text. Its state is a trivially destructible thread_local, so that a
// trace from a destructor that runs after the text's own (another thread_local's, or a static
// one's at exit) still finds it well-defined and marked gone; the text is constructed at a
// thread's first object trace, and a thread_local releaser frees it when the thread ends.
#include "core/DetailsText.h"

#include <atomic>
#include <new>

namespace wisp {

struct ThreadDetails {
    alignas(BString) unsigned char storage[sizeof(BString)];
    bool constructed;
    bool inUse;
    bool gone;  // the thread is ending: no text is kept any more

    BString* Text() { return reinterpret_cast<BString*>(storage); }
};

namespace {

// A text that grew past this many bytes is freed after its trace rather than kept.
constexpr int32 kLongestKeptText = 64 * 1024;

// A few words, in the static TLS block: found without a call, as the platform's own per-thread
// words are.
__attribute__((tls_model("initial-exec"))) thread_local ThreadDetails tDetails;

struct Releaser {
    ~Releaser() {
        if (tDetails.constructed) tDetails.Text()->~BString();
        tDetails.constructed = false;
        tDetails.gone = true;
    }
};

ThreadDetails* TakeThreadDetails() {
    ThreadDetails* state = &tDetails;
    if (state->inUse || state->gone) return nullptr;
    if (!state->constructed) {
        static thread_local Releaser releaser;  // registered at the thread's first use
        (void)releaser;
        new (state->storage) BString();
        state->constructed = true;
    }
    state->inUse = true;
    // A signal handler that runs from here on sees the text taken: the compiler may not move
    // the store after the first use of the text.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return state;
}

}  // namespace

DetailsText::DetailsText() : fThread(TakeThreadDetails()) {
    fText = fThread != nullptr ? fThread->Text() : &fOwn;
}

DetailsText::~DetailsText() {
    if (fThread == nullptr) return;
    if (fText->Length() > kLongestKeptText) {
        *fText = BString();
    } else {
        fText->Truncate(0);
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    fThread->inUse = false;
}

}  // namespace wisp
