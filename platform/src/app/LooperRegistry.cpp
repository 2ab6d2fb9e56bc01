// The looper registry: a short list behind one mutex; loopers are few.
#include "app/LooperRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "app/RecursiveLock.h"

namespace app_internal {
namespace LooperRegistry {
namespace {

// Keeps one process-wide list of loopers, each with its shared lock and thread id. Add appends an
// entry without a thread, SetThread fills the thread in and Remove takes the entry out; the other
// calls look entries up. Each call holds the registry's mutex just for its own duration, so a
// BLooper pointer it returns is not kept alive, whereas LockOf shares ownership of the lock it
// returns.
struct Entry {
    BLooper* looper;
    std::shared_ptr<RecursiveLock> lock;
    thread_id thread;
};

struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries;
};

// Never destroyed: loopers that are static objects of other libraries may go away after this
// library's own statics.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

// Does no locking itself: the caller holds registry.mutex, and keeps it for as long as it uses the
// iterator.
std::vector<Entry>::iterator Find(Registry& registry, const BLooper* looper) {
    return std::find_if(registry.entries.begin(), registry.entries.end(),
                        [looper](const Entry& entry) { return entry.looper == looper; });
}

}  // namespace

void Add(BLooper* looper, std::shared_ptr<RecursiveLock> lock) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    // The -1 means no thread yet.
    registry.entries.push_back(Entry{looper, std::move(lock), -1});
}

void Remove(BLooper* looper) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    auto found = Find(registry, looper);
    if (found != registry.entries.end()) registry.entries.erase(found);
}

std::shared_ptr<RecursiveLock> LockOf(const BLooper* looper) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    auto found = Find(registry, looper);
    return found != registry.entries.end() ? found->lock : nullptr;
}

void SetThread(BLooper* looper, thread_id thread) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    auto found = Find(registry, looper);
    if (found != registry.entries.end()) found->thread = thread;
}

BLooper* ForThread(thread_id thread) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    for (const Entry& entry : registry.entries) {
        // The test for thread >= 0 keeps a lookup of -1 from matching a looper whose thread is not
        // set yet.
        if (entry.thread == thread && thread >= 0) return entry.looper;
    }
    return NULL;
}

int32 Count() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    return static_cast<int32>(registry.entries.size());
}

BLooper* At(int32 index) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    // Count and At lock separately, so a looper removed between the two calls can leave the index
    // past the end; a loop over the loopers has to expect NULL.
    if (index < 0 || static_cast<size_t>(index) >= registry.entries.size()) return NULL;
    return registry.entries[index].looper;
}

}  // namespace LooperRegistry
}  // namespace app_internal
