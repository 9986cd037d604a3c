/*
 * Holds the one set of counters that FrameCount's inline methods update.
 */
#include "plenko/base/internal/framecount.h"

namespace plenko {

FrameCounters FrameCount::s_counts;

} // namespace plenko
