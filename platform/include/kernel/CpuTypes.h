// cpu_types: the kind of processor a system reports.
#ifndef _CPU_TYPES_H
#define _CPU_TYPES_H

#include <SupportDefs.h>

// A fixed 32-bit underlying type: every 32-bit value is a valid value of the type.
typedef enum cpu_types : int32 {
    B_CPU_PPC_601 = 1,
    B_CPU_PPC_603 = 2,
    B_CPU_PPC_603e = 3,
    B_CPU_PPC_604 = 4,
    B_CPU_PPC_604e = 5,
    B_CPU_PPC_750 = 6,
    B_CPU_PPC_686 = 13,

    B_CPU_X86 = 0x1000,
    B_CPU_INTEL_X86 = 0x1000,
    B_CPU_INTEL_PENTIUM = 0x1051,
    B_CPU_INTEL_PENTIUM_PRO = 0x1061,
    B_CPU_INTEL_PENTIUM_II = 0x1063,
    B_CPU_AMD_X86 = 0x1100,
    B_CPU_AMD_K5 = 0x1150,
    B_CPU_AMD_K6 = 0x1156,
    B_CPU_CYRIX_X86 = 0x1200,
    B_CPU_IDT_X86 = 0x1300,
    B_CPU_RISE_X86 = 0x1400,

    B_CPU_X86_VENDOR_MASK = 0xff00
} cpu_type;

#endif  // _CPU_TYPES_H
