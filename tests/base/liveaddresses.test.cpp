#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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

// Regions whose numbers share their low bits take turns in the set's memory
// of recent regions: asking about one never answers for the other. The
// listing gives back exactly what is in the set.
TEST(LiveAddresses, RegionsThatShareARecentSlotAndTheListingStayExact)
{
    const std::uintptr_t region = std::uintptr_t{1} << 20;
    const std::uintptr_t base = std::uintptr_t{0x7f3a00000000};
    const std::uintptr_t a = base + 48;
    const std::uintptr_t b = base + 16 * region + 48; // the same slot as a
    const std::uintptr_t c = base + 17 * region - 16; // the next region, its last granule
    LiveAddresses live;
    live.insert(at(a));
    EXPECT_FALSE(live.contains(at(b)));
    live.insert(at(b));
    live.insert(at(c));
    EXPECT_TRUE(live.contains(at(a)));
    EXPECT_TRUE(live.contains(at(b)));
    live.erase(at(a));
    EXPECT_TRUE(live.contains(at(b)));
    EXPECT_FALSE(live.contains(at(a)));
    live.insert(at(a + 16));

    std::vector<std::uintptr_t> listed;
    live.forEach([&](const void* address) { listed.push_back(reinterpret_cast<std::uintptr_t>(address)); });
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::uintptr_t>{a + 16, b, c}));
}

} // namespace
