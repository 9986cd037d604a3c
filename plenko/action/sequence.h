#pragma once

#include <vector>

#include "plenko/action/action.h"
#include "plenko/base/export.h"
#include "plenko/base/refptr.h"

namespace plenko {

/// Runs actions one after another on the same node. The update after a
/// child has finished already gives the next child its first update; once
/// the last child has finished, one more update releases the children and
/// finishes the sequence (children finishing on updates a and b: the
/// sequence finishes on update a + b + 1). A sequence that a Repeat or
/// RepeatForever runs keeps its children to run them again. pause() on the
/// sequence itself does nothing; pausing its current child holds it.
/// Ownership: create() returns an autoreleased sequence that holds one
/// reference on each child until it finishes or is destroyed. Frame-loop
/// thread only.
class PLENKO_API Sequence : public Action {
public:
    /// new Sequence of the given actions in order, autoreleased. The list
    /// ends at the first null pointer (call as create(a, b, nullptr); the
    /// closing null may be left out). A null first action gives an empty
    /// sequence that finishes on its first update.
    template <typename... More>
    static Sequence* create(Action* first, More... more)
    {
        Action* list[] = {first, more..., nullptr};
        return createWithList(list);
    }

    /// Releases the children still held.
    ~Sequence() override;

    /// Stores node and hands it to every child, in order, so each child
    /// knows its node from the start.
    void setTarget(Node* node) override;

protected:
    /// Use create(): no children.
    Sequence();
    /// One 1/60 s step of the current child, as the class comment describes.
    void update() override;
    /// Back to its first child, every child restarted.
    void restart() override;
    /// Keeps the children when finished, and tells them too.
    void willRepeat() override;
    /// Retains action and appends it.
    void addAction(Action* action);
    /// Releases every child in order and empties the list.
    void clear();

private:
    /// The non-template part of create(): list ends at a null pointer.
    static Sequence* createWithList(Action* const* list);

    int index;
    std::vector<RefPtr<Action>> actions;
    bool repeating = false;
};

} // namespace plenko
