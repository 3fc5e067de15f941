@ Counting wrappers for the run-time helpers: each notes its call and then
@ jumps to the real helper with every register as it was, so that helpers
@ returning in r0-r3 or in the flags (the cdcmp family) work unchanged.
    .syntax unified
    .arm
    .text

    .set helper_index, 0
    .macro COUNTED name
    .global __wrap___aeabi_\name
    .type __wrap___aeabi_\name, %function
    .align 2
__wrap___aeabi_\name:
    push {r0-r3, r12, lr}
    mov r0, #helper_index
    bl steplane_count_helper
    pop {r0-r3, r12, lr}
    b __real___aeabi_\name
    .set helper_index, helper_index + 1
    .endm

#define HELPER(name, kind) COUNTED name
#include "HelperList.h"

    .section .note.GNU-stack,"",%progbits
