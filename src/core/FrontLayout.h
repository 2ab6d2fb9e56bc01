// What the assembly fronts of the trace entry points (TraceFront.S) know of the C++ side: the
// offsets they read and write, as plain numbers the assembler can use too. Wisp.cpp checks
// each number against the types it stands for.
#ifndef WISP_CORE_FRONT_LAYOUT_H
#define WISP_CORE_FRONT_LAYOUT_H

// The fronts exist for x86-64 ELF (the System V calling convention); elsewhere the entry points
// are written in C++ alone.
#if defined(__x86_64__) && defined(__ELF__)
#define WISP_FRONTS_IN_ASSEMBLY 1
#else
#define WISP_FRONTS_IN_ASSEMBLY 0
#endif

// wisp::ControlBlock
#define WISP_BLOCK_PORT 4
#define WISP_BLOCK_MASKS 8
#define WISP_CATEGORY_COUNT 100

// TraceMethod
#define WISP_METHOD_START 0
#define WISP_METHOD_CATEGORY 8
#define WISP_METHOD_LINE 12
#define WISP_METHOD_METHOD 16
#define WISP_METHOD_FILE 24

// The event of a method's entry.
#define WISP_ENTRY_EVENT 64

#endif  // WISP_CORE_FRONT_LAYOUT_H
