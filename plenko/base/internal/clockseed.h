#pragma once

#include <cstdint>

namespace plenko {

// A seed from the wall and steady clocks: two runs started within one tick
// of the wall clock still differ. Internal.
std::uint64_t clockSeed();

} // namespace plenko
