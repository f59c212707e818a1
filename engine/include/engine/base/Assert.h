/*
 * Stops a debug build at the first broken precondition, naming the condition, message and place on
 * stderr, and compiles to nothing under NDEBUG.
 */
#pragma once

#include <cstdio>
#include <cstdlib>

/// Programmer errors only; outside data is checked and logged, never asserted.
#ifdef NDEBUG
#define ENGINE_ASSERT(cond, msg) ((void)0)
#else
// A condition must have no side effects, since NDEBUG builds don't evaluate it. The do/while
// wrapper keeps the macro one statement in an unbraced if/else.
#define ENGINE_ASSERT(cond, msg)                                                                        \
    do {                                                                                                \
        if (!(cond)) {                                                                                  \
            std::fprintf(stderr, "Assertion failed: %s (%s) at %s:%d\n", #cond, msg, __FILE__, __LINE__); \
            std::abort();                                                                               \
        }                                                                                               \
    } while (0)
#endif
