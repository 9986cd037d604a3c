#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace plenko {

// A set of object addresses kept as one bit per 16 bytes of address space,
// in 1 MiB regions made on first use and kept. Objects of at least 16 bytes
// never share a bit. Unlike a hash set, objects that lie near each other
// share the set's cache lines, so asking about thousands of objects in any
// order touches a few kilobytes instead of a cold line (or two) per object,
// and adding one allocates nothing once its region exists. Not thread-safe:
// the caller locks. Internal.
class LiveAddresses {
public:
    void insert(const void* address);
    void erase(const void* address);
    bool contains(const void* address) const;

private:
    static constexpr unsigned kGranuleShift = 4;
    static constexpr unsigned kRegionShift = 20;
    static constexpr std::size_t kBitsPerRegion = std::size_t{1} << (kRegionShift - kGranuleShift);
    using Region = std::bitset<kBitsPerRegion>;

    // The region holding address, or null when none was made.
    Region* find(std::uintptr_t address) const;
    static std::size_t bitOf(std::uintptr_t address) { return (address >> kGranuleShift) & (kBitsPerRegion - 1); }

    std::unordered_map<std::uintptr_t, std::unique_ptr<Region>> regions;
};

} // namespace plenko
