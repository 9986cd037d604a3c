#pragma once

#include <array>
#include <cstddef>
#include <typeinfo>

#include "plenko/base/internal/liveaddresses.h"

namespace plenko {

class Ref;

// The live objects of one kind of thread (the frame loop's, or all the
// others together), and the last objects released to 0 there, remembered by
// address so that a release() after an object's end can still name its
// class: a gone object cannot be read. Not thread-safe: the frame loop's is
// its own, the others' is locked. Internal.
class RefTracker {
public:
    void add(const Ref* object) { live.insert(object); }
    void remove(const Ref* object) { live.erase(object); }
    bool contains(const Ref* object) const { return live.contains(object); }

    /// Notes that object went through release() to 0, as a type.
    void rememberRelease(const Ref* object, const std::type_info& type);
    /// The class of the newest remembered release at this address, or null
    /// when none of the last few was there.
    const std::type_info* releasedType(const Ref* object) const;

    /// Calls visit(const Ref*) for every live object, in no particular order.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        live.forEach([&](const void* address) { visit(static_cast<const Ref*>(address)); });
    }

private:
    struct Released {
        const Ref* object = nullptr;
        const std::type_info* type = nullptr;
    };
    static constexpr std::size_t kRemembered = 64;

    LiveAddresses live;
    std::array<Released, kRemembered> released;
    std::size_t nextReleased = 0;
};

} // namespace plenko
