// The loopers alive in this process, with their locks, so that a call on a looper that has
// been deleted can be told apart from one on a live looper (as the platform's looper list does).
#ifndef APP_LOOPER_REGISTRY_H
#define APP_LOOPER_REGISTRY_H

#include <OS.h>

#include <memory>

class BLooper;

namespace app_internal {

class RecursiveLock;

namespace LooperRegistry {

void Add(BLooper* looper, std::shared_ptr<RecursiveLock> lock);
void Remove(BLooper* looper);
// The lock of a live looper; empty for an address that is no looper (any more).
std::shared_ptr<RecursiveLock> LockOf(const BLooper* looper);
void SetThread(BLooper* looper, thread_id thread);
BLooper* ForThread(thread_id thread);
// The live loopers in the order they were created.
int32 Count();
BLooper* At(int32 index);

}  // namespace LooperRegistry
}  // namespace app_internal

#endif  // APP_LOOPER_REGISTRY_H
