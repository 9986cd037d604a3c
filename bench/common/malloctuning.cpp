/*
 * Sets two process-wide glibc heap parameters, or leaves both untouched on request.
 */
#include "malloctuning.h"

#include <malloc.h>

void tuneMalloc(bool keepDefaults)
{
    if (keepDefaults)
        return;
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
}
