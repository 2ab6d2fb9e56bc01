// The exported fronts of the variadic trace entry points on x86-64: the enablement test, then,
// only when the trace is wanted, a jump into the C++ body (Wisp.cpp) with every argument
// register, %al and the stack as the caller left them.
//
// A variadic C++ function builds its frame and spills the vector registers before its first
// statement, so a disabled trace written in C++ pays for that frame; here it pays for the test
// alone. The control block is read through the library's hidden mirror of CAM
// (wisp::gControlBlock, core/Enablement.h): one PC-relative load, nothing to interpose. The mask
// is read before the port: the block of "no viewer" has every mask clear, so both usual cases
// (nobody listens, or a viewer that wants other events) end after the mask.
#include "core/FrontLayout.h"

#if WISP_FRONTS_IN_ASSEMBLY

#ifdef __CET__
#define FRONT_ENTRY endbr64
#else
#define FRONT_ENTRY
#endif

#define CONTROL_BLOCK _ZN4wisp13gControlBlockE

        .hidden CONTROL_BLOCK
        .hidden wisp_send_simple
        .hidden wisp_enter_method

        .text

// void TraceSimple(WispCategory category, WispEvent event, unsigned long line,
//                  const char* file, const char* method, const char* format, ...)
// %edi category, %esi event.
        .globl _Z11TraceSimpleijmPKcS0_S0_z
        .type _Z11TraceSimpleijmPKcS0_S0_z, @function
        .p2align 4
_Z11TraceSimpleijmPKcS0_S0_z:
        .cfi_startproc
        FRONT_ENTRY
        cmpl $WISP_CATEGORY_COUNT, %edi  // unsigned: a negative category is outside too
        jae 1f
        movq CONTROL_BLOCK(%rip), %r10
        movl %edi, %r11d
        testl %esi, WISP_BLOCK_MASKS(%r10,%r11,4)
        jnz 2f  // the usual case falls through to its return: no branch taken
1:      ret
2:      cmpl $0, WISP_BLOCK_PORT(%r10)
        js 1b
        jmp wisp_send_simple
        .cfi_endproc
        .size _Z11TraceSimpleijmPKcS0_S0_z, . - _Z11TraceSimpleijmPKcS0_S0_z

// TraceMethod::TraceMethod(WispCategory category, unsigned long line, const char* file,
//                          const char* method, const char* format, ...)
// %rdi this, %esi category, %rdx line, %rcx file, %r8 method. The scope is filled whether or
// not its entry is wanted (its destructor traces the exit); the start time is read by the body
// when the entry is wanted, here when it is not.
        .globl _ZN11TraceMethodC2EimPKcS1_S1_z
        .type _ZN11TraceMethodC2EimPKcS1_S1_z, @function
        .globl _ZN11TraceMethodC1EimPKcS1_S1_z
        .type _ZN11TraceMethodC1EimPKcS1_S1_z, @function
        .p2align 4
_ZN11TraceMethodC2EimPKcS1_S1_z:
_ZN11TraceMethodC1EimPKcS1_S1_z:
        .cfi_startproc
        FRONT_ENTRY
        movl %esi, WISP_METHOD_CATEGORY(%rdi)
        movl %edx, WISP_METHOD_LINE(%rdi)
        movq %r8, WISP_METHOD_METHOD(%rdi)
        movq %rcx, WISP_METHOD_FILE(%rdi)
        cmpl $WISP_CATEGORY_COUNT, %esi
        jae 1f
        movq CONTROL_BLOCK(%rip), %r10
        movl %esi, %r11d
        testl $WISP_ENTRY_EVENT, WISP_BLOCK_MASKS(%r10,%r11,4)
        jnz 2f
1:      pushq %rdi  // also aligns the stack for the call
        .cfi_adjust_cfa_offset 8
        call _Z21real_time_clock_usecsv@PLT
        popq %rdi
        .cfi_adjust_cfa_offset -8
        movq %rax, WISP_METHOD_START(%rdi)
        ret
2:      cmpl $0, WISP_BLOCK_PORT(%r10)
        js 1b
        jmp wisp_enter_method  // (&this->start, category, line, file, method, format, ...)
        .cfi_endproc
        .size _ZN11TraceMethodC2EimPKcS1_S1_z, . - _ZN11TraceMethodC2EimPKcS1_S1_z
        .size _ZN11TraceMethodC1EimPKcS1_S1_z, . - _ZN11TraceMethodC1EimPKcS1_S1_z

#endif  // WISP_FRONTS_IN_ASSEMBLY

// No executable stack for the library because of this file.
#if defined(__ELF__)
        .section .note.GNU-stack, "", @progbits
#endif
