// Thread and team ids of the calling thread, as the kernel kit gives them.
#ifndef APP_THREAD_IDS_H
#define APP_THREAD_IDS_H

#include <OS.h>
#include <unistd.h>

namespace app_internal {

inline thread_id CurrentThread() { return find_thread(NULL); }

inline team_id CurrentTeam() { return static_cast<team_id>(getpid()); }

}  // namespace app_internal

#endif  // APP_THREAD_IDS_H
