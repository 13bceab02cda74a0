#pragma once

/** LAMENTINE_ASSERT (condition): a check for programming errors in the DSP
    (a negative block length, a channel that does not exist, a delay longer
    than its buffer), never for outside input, which is validated where it
    enters. Active where LAMENTINE_CHECKS is 1 (Debug and the sanitizer
    builds); elsewhere it compiles to nothing, so the audio path stays free
    of branches and of anything that could throw or allocate.
*/
#if LAMENTINE_CHECKS
#include <cstdio>
#include <cstdlib>
#define LAMENTINE_ASSERT(condition)                                                                                    \
    ((condition)                                                                                                       \
         ? (void) 0                                                                                                    \
         : (std::fprintf (stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, #condition), std::abort()))
#else
#define LAMENTINE_ASSERT(condition) ((void) 0)
#endif
