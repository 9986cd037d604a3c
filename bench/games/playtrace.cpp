/*
 * Formats the totals: 600 frames, 12 events and sum 1234.5 give 600/12/1234.5.
 */
#include "playtrace.h"

#include <cstdio>

std::string PlayTrace::json() const
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "\"trace\": \"%ld/%ld/%.1f\"", _frames, _events, _sum);
    return buffer;
}
