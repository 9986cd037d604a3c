#pragma once

#include <array>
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
// and adding one allocates nothing once its region exists. The regions last
// used are remembered by their low number bits, so objects of one heap
// stretch (neighbouring regions) skip the region lookup.
// Not thread-safe: the caller locks or keeps the set to one thread.
// Internal.
class LiveAddresses {
public:
    void insert(const void* address);
    void erase(const void* address);
    bool contains(const void* address) const;

    /// Calls visit(address) for every address in the set, lowest first
    /// within a region; regions come in no particular order.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (const auto& [number, region] : regions) {
            for (std::size_t word = 0; word < kWordsPerRegion; ++word) {
                for (std::uint64_t bits = (*region)[word]; bits; bits &= bits - 1) {
                    const std::size_t bit = word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
                    visit(reinterpret_cast<const void*>((number << kRegionShift) | (bit << kGranuleShift)));
                }
            }
        }
    }

private:
    static constexpr unsigned kGranuleShift = 4;
    static constexpr unsigned kRegionShift = 20;
    static constexpr std::size_t kBitsPerRegion = std::size_t{1} << (kRegionShift - kGranuleShift);
    static constexpr std::size_t kWordsPerRegion = kBitsPerRegion / 64;
    using Region = std::array<std::uint64_t, kWordsPerRegion>;

    // The region holding address, or null when none was made.
    Region* find(std::uintptr_t address) const;
    static std::size_t bitOf(std::uintptr_t address) { return (address >> kGranuleShift) & (kBitsPerRegion - 1); }
    static std::uint64_t maskOf(std::size_t bit) { return std::uint64_t{1} << (bit % 64); }

    std::unordered_map<std::uintptr_t, std::unique_ptr<Region>> regions;
    // The regions find() answered last, by region number modulo the size.
    struct Recent {
        std::uintptr_t number = 0;
        Region* region = nullptr;
    };
    static constexpr std::size_t kRecent = 16;
    mutable std::array<Recent, kRecent> recent{};
};

} // namespace plenko
