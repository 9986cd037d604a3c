/*
 * Splits an address into a region number (bits 20 and up) and a bit inside that region; insert()
 * makes a missing region, while erase() and contains() take one as address not in the set.
 */
#include "plenko/base/internal/liveaddresses.h"

namespace plenko {

void LiveAddresses::insert(const void* address)
{
    const auto key = reinterpret_cast<std::uintptr_t>(address);
    Region* region = find(key);
    if (!region) {
        std::unique_ptr<Region>& made = regions[key >> kRegionShift];
        // The braces zero every word, so a new region starts empty.
        made.reset(new Region{});
        region = made.get();
        recent[(key >> kRegionShift) % kRecent] = Recent{key >> kRegionShift, region};
    }
    // For example, 0x12345670 lies in region 0x123 at bit 0x4567 (17767): word 277, bit 39.
    const std::size_t bit = bitOf(key);
    (*region)[bit / 64] |= maskOf(bit);
}

void LiveAddresses::erase(const void* address)
{
    const auto key = reinterpret_cast<std::uintptr_t>(address);
    if (Region* region = find(key)) {
        const std::size_t bit = bitOf(key);
        (*region)[bit / 64] &= ~maskOf(bit);
    }
}

bool LiveAddresses::contains(const void* address) const
{
    const auto key = reinterpret_cast<std::uintptr_t>(address);
    const Region* region = find(key);
    const std::size_t bit = bitOf(key);
    return region && ((*region)[bit / 64] & maskOf(bit)) != 0;
}

LiveAddresses::Region* LiveAddresses::find(std::uintptr_t address) const
{
    const std::uintptr_t number = address >> kRegionShift;
    Recent& slot = recent[number % kRecent];
    if (slot.region && slot.number == number)
        return slot.region;
    const auto it = regions.find(number);
    if (it == regions.end())
        return nullptr;
    // The raw pointer stays good: erase() clears bits but keeps the region, and a rehash moves
    // only the unique_ptr.
    slot = Recent{number, it->second.get()};
    return slot.region;
}

} // namespace plenko
