/*
 * Takes a monotonic timestamp and sends it as one text line through a descriptor number found in
 * the environment, using a raw, unbuffered write.
 */
#include "firstswap.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

void reportFirstSwap()
{
    const char* fd = std::getenv("PLENKO_PROBE_FD");
    if (!fd)
        return;
    // Read before the text is formatted, so that work is not part of the reported time.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int length =
        std::snprintf(line, sizeof line, "1 %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (write(std::atoi(fd), line, static_cast<std::size_t>(length)) < 0)
        std::_Exit(3);
}
