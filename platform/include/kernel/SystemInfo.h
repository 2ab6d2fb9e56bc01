// What the kernel reports about the system, its processors, teams and semaphores.
#ifndef _SYSTEM_INFO_H
#define _SYSTEM_INFO_H

#include <SupportDefs.h>

// Holds plain records for what the kernel says about the machine, a team or a semaphore; nothing
// here fills them in. The four id types are declared again in OS.h, which includes this header
// first. C++ accepts the repetition only while both declarations name the same type, so a change
// to one has to be made in both.
typedef int32 sem_id;
typedef int32 thread_id;
typedef int32 team_id;
typedef int32 port_id;

#define B_MAX_CPU_COUNT 8

typedef enum platform_types {
    B_BEBOX_PLATFORM = 0,
    B_MAC_PLATFORM,
    B_AT_CLONE_PLATFORM,
    B_ENIAC_PLATFORM,
    B_APPLE_II_PLATFORM,
    B_CRAY_PLATFORM,
    B_LISA_PLATFORM,
    B_TI_994A_PLATFORM,
    B_TIMEX_SINCLAIR_PLATFORM,
    B_ORAC_1_PLATFORM,
    B_HAL_PLATFORM,
    B_BESM_6_PLATFORM,
    B_MK_61_PLATFORM,
    B_NINTENDO_64_PLATFORM
} platform_type;

typedef struct cpu_info {
    bigtime_t active_time;
} cpu_info;

typedef struct system_info {
    bigtime_t boot_time;
    int32 cpu_count;
    int32 cpu_revision;
    // Fixed in place, so an index must stay below B_MAX_CPU_COUNT whatever cpu_count says.
    cpu_info cpu_infos[B_MAX_CPU_COUNT];
    int64 cpu_clock_speed;
    int64 bus_clock_speed;
    int32 max_pages;
    int32 used_pages;
    int32 page_faults;
    int32 max_sems;
    int32 used_sems;
    int32 max_ports;
    int32 used_ports;
    int32 max_threads;
    int32 used_threads;
    int32 max_teams;
    int32 used_teams;
    char kernel_name[256];
    char kernel_build_date[32];
    char kernel_build_time[32];
    int64 kernel_version;
} system_info;

typedef struct team_info {
    team_id team;
    int32 image_count;
    int32 thread_count;
    int32 area_count;
    thread_id debugger_nub_thread;
    port_id debugger_nub_port;
    int32 argc;
    char args[64];
    uid_t uid;
    gid_t gid;
} team_info;

typedef struct team_usage_info {
    bigtime_t user_time;
    bigtime_t kernel_time;
} team_usage_info;

typedef struct sem_info {
    sem_id sem;
    team_id team;
    // As long as B_OS_NAME_LENGTH, which OS.h defines only after it has included this header.
    char name[32];
    int32 count;
    thread_id latest_holder;
} sem_info;

#endif  // _SYSTEM_INFO_H
