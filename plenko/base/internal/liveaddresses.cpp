/*
 * Splits an address into a region number, its bits from 20 up, and a bit number within that
 * region, so each operation comes down to one map lookup and one bit.
 */
#include "plenko/base/internal/liveaddresses.h"

namespace plenko {

void LiveAddresses::insert(const void* address)
{
    const auto key = reinterpret_cast<std::uintptr_t>(address);
    // Address 0x100020 gives region 1 and bit 2; operator[] adds a null entry for a new region,
    // filled just below.
    std::unique_ptr<Region>& region = regions[key >> kRegionShift];
    if (!region)
        region.reset(new Region);
    region->set(bitOf(key));
}

void LiveAddresses::erase(const void* address)
{
    const auto key = reinterpret_cast<std::uintptr_t>(address);
    if (Region* region = find(key))
        region->reset(bitOf(key));
}

bool LiveAddresses::contains(const void* address) const
{
    const auto key = reinterpret_cast<std::uintptr_t>(address);
    const Region* region = find(key);
    return region && region->test(bitOf(key));
}

LiveAddresses::Region* LiveAddresses::find(std::uintptr_t address) const
{
    const auto it = regions.find(address >> kRegionShift);
    return it == regions.end() ? nullptr : it->second.get();
}

} // namespace plenko
