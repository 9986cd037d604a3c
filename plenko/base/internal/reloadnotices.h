#pragma once

namespace plenko {

/// Live reload's one notification: a cache that swapped new contents into a
/// resource (a texture, a sheet's frames) says so, and once every family
/// has taken the changed file, each user listening to that resource is
/// told once. Users work out what they derive from the contents then, so no
/// getter has to catch up.
///
/// Internal. Frame-loop thread only.
class ReloadNotices {
public:
    using Call = void (*)(void* listener);

    /// listener is told (call(listener)) after each reload of resource, until
    /// it stops listening. Listening twice keeps one entry.
    static void listen(const void* resource, void* listener, Call call);
    /// Nothing for a resource (null included) listener does not listen to.
    static void stopListening(const void* resource, void* listener);
    /// The cache swapped new contents into resource.
    static void changed(const void* resource);
    /// Tells the listeners of every resource changed since the last call, in
    /// the order the resources changed; a listener of two resources is told
    /// twice.
    static void deliver();
};

} // namespace plenko
