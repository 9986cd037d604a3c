/*
 * Writes the text of one status line, chosen by its number, into the caller's buffer.
 */
#include "plenko/base/internal/statuslines.h"

#include <cstdio>

namespace plenko {

void formatStatusLine(int line, float fps, float renderTime, int objectCount, char* buffer, std::size_t size)
{
    switch (line) {
    case 0:
        std::snprintf(buffer, size, "%.1f/%.1f", fps, 1.0 / renderTime);
        break;
    case 1:
        std::snprintf(buffer, size, "%d", objectCount);
        break;
    default:
        std::snprintf(buffer, size, "%f", renderTime);
        // Index 7 exists only in a buffer of eight bytes or more; 0.016667 becomes "0.01666".
        if (size > 7)
            buffer[7] = '\0';
        break;
    }
}

} // namespace plenko
