#pragma once

#include <vector>

#include "plenko/action/action.h"
#include "plenko/base/export.h"
#include "plenko/base/refptr.h"

namespace plenko {

/// Runs actions side by side on the same node: every update steps each one
/// that has not finished, in the order given, and the spawn finishes on the
/// update on which the last of them does (a move of 0.5 s beside a turn of
/// 1 s: with the turn). Ownership: create() returns an autoreleased action
/// that holds one reference on each child. Frame-loop thread only.
class PLENKO_API Spawn : public Action {
public:
    /// new Spawn of the given actions, autoreleased. The list ends at the
    /// first null pointer (the closing null may be left out); none finishes
    /// on the first update.
    template <typename... More>
    static Spawn* create(Action* first, More... more)
    {
        Action* list[] = {first, more..., nullptr};
        return createWithList(list);
    }
    /// Releases the children.
    ~Spawn() override;

    /// Stores node and hands it to every child.
    void setTarget(Node* node) override;

protected:
    /// One update of every child still running.
    void update() override;
    /// Every child restarted.
    void restart() override;
    /// Passes the word on to every child.
    void willRepeat() override;

private:
    Spawn() = default;
    /// The non-template part of create(): list ends at a null pointer.
    static Spawn* createWithList(Action* const* list);

    std::vector<RefPtr<Action>> actions;
};

} // namespace plenko
