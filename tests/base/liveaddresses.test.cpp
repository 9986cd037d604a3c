#include <gtest/gtest.h>

#include <cstdint>

#include "plenko/base/internal/liveaddresses.h"

using namespace plenko;

namespace {

const void* at(std::uintptr_t address)
{
    return reinterpret_cast<const void*>(address);
}

// Addresses 16 bytes apart, on both sides of a region's edge and far away:
// each is in the set exactly while it was inserted and not erased, and
// never stands for its neighbours.
TEST(LiveAddresses, HoldsExactlyTheAddressesInsertedAndNotErased)
{
    const std::uintptr_t edge = std::uintptr_t{0x7f3a00000000} + (std::uintptr_t{1} << 20);
    const std::uintptr_t addresses[] = {edge - 32, edge - 16, edge, edge + 16, edge + (std::uintptr_t{1} << 32)};
    LiveAddresses live;
    for (std::uintptr_t address : addresses)
        EXPECT_FALSE(live.contains(at(address)));
    for (std::uintptr_t address : addresses)
        live.insert(at(address));
    live.erase(at(edge - 16));
    live.erase(at(edge));
    live.erase(at(edge + 48)); // never inserted: nothing changes

    EXPECT_TRUE(live.contains(at(edge - 32)));
    EXPECT_FALSE(live.contains(at(edge - 16)));
    EXPECT_FALSE(live.contains(at(edge)));
    EXPECT_TRUE(live.contains(at(edge + 16)));
    EXPECT_TRUE(live.contains(at(edge + (std::uintptr_t{1} << 32))));
    EXPECT_FALSE(live.contains(at(edge + 32)));
    EXPECT_FALSE(live.contains(at(edge + (std::uintptr_t{1} << 32) + 16)));
    EXPECT_FALSE(live.contains(at(edge + (std::uintptr_t{2} << 32))));
}

} // namespace
