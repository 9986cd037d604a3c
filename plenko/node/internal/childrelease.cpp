#include "plenko/node/internal/childrelease.h"

#include "plenko/node/node.h"

namespace plenko {

namespace {

// Waiting holders, the next one last. Kept for the thread's life: a release
// of a large tree grows it once.
thread_local std::vector<RefPtr<Node>> t_waiting;
thread_local bool t_releasing = false;

} // namespace

void ChildRelease::release(std::vector<RefPtr<Node>>& dropped)
{
    for (auto child = dropped.rbegin(); child != dropped.rend(); ++child) {
        if (*child)
            t_waiting.push_back(std::move(*child));
    }
    dropped.clear();
    if (t_releasing)
        return;
    t_releasing = true;
    while (!t_waiting.empty()) {
        // Out of the list before the release: the destructor it may run
        // pushes onto the same list.
        RefPtr<Node> next = std::move(t_waiting.back());
        t_waiting.pop_back();
        next.reset();
    }
    t_releasing = false;
}

} // namespace plenko
