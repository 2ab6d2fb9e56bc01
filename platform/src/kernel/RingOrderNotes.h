// Tells ThreadSanitizer about the order that a ring's shared words give between its writers and
// its reader. The reader and the writers of one process map the ring's object separately, so
// every word lies at two addresses, and the sanitizer, which follows an order only through an
// atomic at one address, sees neither a writer's publish reach the reader nor the reader's freed
// cells reach the writers: to it, a writer that reuses cells another writer filled a lap before
// races with it. These notes draw those two edges on keys that both mappings share (the port and
// the lane); in other builds they are nothing.
#ifndef PLATFORM_KERNEL_RING_ORDER_NOTES_H
#define PLATFORM_KERNEL_RING_ORDER_NOTES_H

#include <stdint.h>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace wisp_kernel {

class RingOrderNotes {
public:
    void Init(int32_t port, uint32_t lane) {
#if defined(__SANITIZE_THREAD__)
        // Ports that share a key only order more than they must, never less.
        fKey = sKeys[static_cast<uint32_t>(port) % kPorts][lane % kLanes];
#else
        (void)port;
        (void)lane;
#endif
    }
    // A writer's bytes are in, before its publish; the reader has seen a publish.
    void WriterPublishes() const { Release(0); }
    void ReaderSawPublished() const { Acquire(0); }
    // The reader has freed cells, before it shares its position; a writer has seen the position.
    void ReaderFrees() const { Release(1); }
    void WriterSawFreed() const { Acquire(1); }

private:
#if defined(__SANITIZE_THREAD__)
    static constexpr uint32_t kPorts = 64;
    static constexpr uint32_t kLanes = 8;
    static inline char sKeys[kPorts][kLanes][2];
    char* fKey = nullptr;
    void Release(int which) const { __tsan_release(fKey + which); }
    void Acquire(int which) const { __tsan_acquire(fKey + which); }
#else
    void Release(int) const {}
    void Acquire(int) const {}
#endif
};

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_RING_ORDER_NOTES_H
