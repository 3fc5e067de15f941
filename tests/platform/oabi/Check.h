/* The libc programs' one check: a failed one is printed with its line and
 * counted, and the program's status is the count (0: all held). */
#pragma once

#include <stdio.h>

static int failures;

#define CHECK(condition)                                                     \
    do {                                                                     \
        if (!(condition)) {                                                  \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
            failures++;                                                      \
        }                                                                    \
    } while (0)
