/*
 * Keeps the listeners and their callbacks under each resource's address, plus a queue of changed
 * resources. changed() only queues; the callbacks run from deliver(), which takes the queue and
 * walks it. Addresses serve as keys and are not dereferenced here.
 */
#include "plenko/base/internal/reloadnotices.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plenko {

namespace {

struct Listeners {
    std::unordered_map<const void*, std::unordered_map<void*, ReloadNotices::Call>> byResource;
    std::vector<const void*> changed;
};

// Never destroyed: a node the game keeps until the process exits stops
// listening from its destructor, after static objects may have gone.
Listeners& listeners()
{
    static Listeners* all = new Listeners;
    return *all;
}

} // namespace

void ReloadNotices::listen(const void* resource, void* listener, Call call)
{
    listeners().byResource[resource][listener] = call;
}

void ReloadNotices::stopListening(const void* resource, void* listener)
{
    auto& byResource = listeners().byResource;
    const auto found = byResource.find(resource);
    if (found == byResource.end())
        return;
    found->second.erase(listener);
    if (found->second.empty())
        byResource.erase(found);
}

void ReloadNotices::changed(const void* resource)
{
    std::vector<const void*>& changed = listeners().changed;
    // A repeat keeps its first place: A, B, A is delivered as A, B.
    if (std::find(changed.begin(), changed.end(), resource) == changed.end())
        changed.push_back(resource);
}

void ReloadNotices::deliver()
{
    // Taken out first, so a resource that a callback marks as changed waits for the next deliver()
    // instead of growing the list being walked.
    const std::vector<const void*> changed = std::move(listeners().changed);
    listeners().changed.clear();
    for (const void* resource : changed) {
        const auto found = listeners().byResource.find(resource);
        if (found == listeners().byResource.end())
            continue;
        // Copied: a listener told may listen elsewhere or stop.
        const std::vector<std::pair<void*, Call>> told(found->second.begin(), found->second.end());
        for (const auto& [listener, call] : told) {
            // Looked up afresh before each call: an earlier callback may have stopped this
            // listener, whose pointer may then dangle.
            const auto still = listeners().byResource.find(resource);
            if (still != listeners().byResource.end() && still->second.count(listener))
                call(listener);
        }
    }
}

} // namespace plenko
