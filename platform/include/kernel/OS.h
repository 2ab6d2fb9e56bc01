// The kernel kit: areas, ports, threads and teams, atomic operations, time and the debugger.
#ifndef _OS_H
#define _OS_H

#include <CpuTypes.h>
#include <StorageDefs.h>
#include <SupportDefs.h>
#include <SystemInfo.h>

typedef int32 area_id;
typedef int32 port_id;
typedef int32 sem_id;
typedef int32 thread_id;
typedef int32 team_id;

#define B_OS_NAME_LENGTH 32
#define B_PAGE_SIZE 4096
#define B_INFINITE_TIMEOUT (9223372036854775807LL)

// Flags of the blocking calls (read_port_etc, write_port_etc, ...).
enum {
    B_CAN_INTERRUPT = 0x01,
    B_CHECK_PERMISSION = 0x04,
    B_KILL_CAN_INTERRUPT = 0x20,
    B_RELATIVE_TIMEOUT = 0x8,
    B_ABSOLUTE_TIMEOUT = 0x10,
    B_TIMEOUT = B_RELATIVE_TIMEOUT
};

// Areas.
enum {
    B_ANY_ADDRESS = 0,
    B_EXACT_ADDRESS = 1,
    B_BASE_ADDRESS = 2,
    B_CLONE_ADDRESS = 3,
    B_ANY_KERNEL_ADDRESS = 4
};
enum { B_NO_LOCK = 0, B_LAZY_LOCK = 1, B_FULL_LOCK = 2, B_CONTIGUOUS = 3, B_LOMEM = 4 };
enum { B_READ_AREA = 1, B_WRITE_AREA = 2 };

typedef struct area_info {
    area_id area;
    char name[B_OS_NAME_LENGTH];
    size_t size;
    uint32 lock;
    uint32 protection;
    team_id team;
    uint32 ram_size;
    uint32 copy_count;
    uint32 in_count;
    uint32 out_count;
    void* address;
} area_info;

// Areas are named blocks of shared memory. An area made by create_area can be found by its
// name from every process of the same user (and namespace, see WispNamespace.h).
//
// Area ids are local to the team. create_area is exclusive: B_FILE_EXISTS when the name is
// taken. find_area gives an id that clone_area maps, or B_NAME_NOT_FOUND; an object under the
// name that is not the user's own, is open to group or others, or has a size that is not a
// whole number of pages is refused (B_PERMISSION_DENIED, B_BAD_VALUE) and never mapped, and
// B_BUSY means its creator has not given it its size yet (try again). delete_area leaves
// read-only zero pages where the area was mapped, so a stale pointer reads zeros; the area
// itself stays for the other teams (remove_area_name in WispNamespace.h removes it).
area_id create_area(const char* name, void** startAddress, uint32 addressSpec, size_t size,
                    uint32 lock, uint32 protection);
area_id clone_area(const char* name, void** destAddress, uint32 addressSpec, uint32 protection,
                   area_id source);
area_id find_area(const char* name);
status_t delete_area(area_id id);
status_t get_area_info(area_id id, area_info* info);

// Ports: message queues that any process of the user can write to and the creator reads: a
// ring in shared memory that writers fill without a system call, with a socket beside it for
// the writers that cannot use the ring (WispPorts.h, docs/wire-format.md).
//
// Port ids are random positive numbers. The creating team reads; every team of the user (the
// creator too) writes. Each writer's messages arrive in the order written; the messages of
// different writers interleave. Timeouts: B_RELATIVE_TIMEOUT (= B_TIMEOUT) with microseconds,
// B_ABSOLUTE_TIMEOUT with a system_time() value, no flag to wait for as long as it takes;
// running out of time gives B_TIMED_OUT, or B_WOULD_BLOCK for a relative timeout of 0.
// B_CAN_INTERRUPT lets a signal end the wait with B_INTERRUPTED.
//
// write_port_etc never blocks beyond its timeout and never raises SIGPIPE: a full port gives
// B_WOULD_BLOCK or B_TIMED_OUT (a ring does not wait for a timeout under 100 microseconds), a
// port that does not exist (or whose reader has gone) B_BAD_PORT_ID, a message larger than the
// port can hold B_BAD_VALUE; the message is lost.
// After a failed or lost connection, a port id is tried again at most five times a second;
// writes in between fail at once with the last error.
//
// read_port_etc returns the size of the message's bytes. A buffer smaller than the message
// receives its first bufferSize bytes, the rest is discarded, and the result is bufferSize.
// port_buffer_size_etc waits like read_port_etc and gives the size of the next message, which
// the next read_port_etc then returns. delete_port wakes blocked readers with B_BAD_PORT_ID.
// get_port_info knows name, capacity and total_count of this team's ports only (capacity is
// kept, not enforced; queue_count is not counted); of another team's port only that it exists.
typedef struct port_info {
    port_id port;
    team_id team;
    char name[B_OS_NAME_LENGTH];
    int32 capacity;
    int32 queue_count;
    int32 total_count;
} port_info;

port_id create_port(int32 capacity, const char* name);
status_t delete_port(port_id port);
status_t write_port(port_id port, int32 code, const void* buffer, size_t bufferSize);
status_t write_port_etc(port_id port, int32 code, const void* buffer, size_t bufferSize,
                        uint32 flags, bigtime_t timeout);
ssize_t read_port(port_id port, int32* code, void* buffer, size_t bufferSize);
ssize_t read_port_etc(port_id port, int32* code, void* buffer, size_t bufferSize, uint32 flags,
                      bigtime_t timeout);
ssize_t port_buffer_size(port_id port);
ssize_t port_buffer_size_etc(port_id port, uint32 flags, bigtime_t timeout);
status_t get_port_info(port_id port, port_info* info);

// Threads and teams. A team is a process; thread ids are the kernel's thread ids.
// thread_state has a fixed 32-bit underlying type, so every 32-bit value is one of its values.
typedef enum : int32 {
    B_THREAD_RUNNING = 1,
    B_THREAD_READY,
    B_THREAD_RECEIVING,
    B_THREAD_ASLEEP,
    B_THREAD_SUSPENDED,
    B_THREAD_WAITING
} thread_state;

typedef struct thread_info {
    thread_id thread;
    team_id team;
    char name[B_OS_NAME_LENGTH];
    thread_state state;
    int32 priority;
    sem_id sem;
    bigtime_t user_time;
    bigtime_t kernel_time;
    void* stack_base;
    void* stack_end;
} thread_info;

typedef int32 (*thread_func)(void*);

// find_thread(NULL) is the calling thread; a name looks among this team's threads (the kernel
// keeps only the first 15 bytes of a name, so only those are compared). get_thread_info knows
// the threads of this team; user_time and kernel_time are not measured, stack_base and
// stack_end are known for the calling thread only. spawn_thread makes a suspended thread that
// resume_thread starts; wait_for_thread starts it too if needed, joins it and gives the value
// its function returned. wait_for_thread and resume_thread know only spawn_thread's threads.
thread_id find_thread(const char* name);
status_t get_thread_info(thread_id thread, thread_info* info);
// The thread and team members of get_thread_info(find_thread(NULL)), from the caches alone:
// the trace path's way to learn who calls it, without a system call.
void wisp_get_current_ids(thread_id* thread, team_id* team);
thread_id spawn_thread(thread_func function, const char* name, int32 priority, void* data);
status_t resume_thread(thread_id thread);
status_t wait_for_thread(thread_id thread, status_t* exitValue);
status_t snooze(bigtime_t microseconds);

enum {
    B_LOW_PRIORITY = 5,
    B_NORMAL_PRIORITY = 10,
    B_DISPLAY_PRIORITY = 15,
    B_URGENT_DISPLAY_PRIORITY = 20,
    B_REAL_TIME_DISPLAY_PRIORITY = 100,
    B_URGENT_PRIORITY = 110,
    B_REAL_TIME_PRIORITY = 120
};

// Atomic operations; each returns the previous value.
int32 atomic_add(vint32* value, int32 addValue);
int32 atomic_or(vint32* value, int32 orValue);
int32 atomic_and(vint32* value, int32 andValue);
int32 atomic_set(vint32* value, int32 newValue);
int32 atomic_get(vint32* value);

// Time: the wall clock and a monotonic clock, both in microseconds.
bigtime_t real_time_clock_usecs(void);
uint32 real_time_clock(void);
bigtime_t system_time(void);

// Writes the message to standard error and stops in the debugger (SIGTRAP); when resumed,
// the caller goes on.
void debugger(const char* message);

#endif  // _OS_H
