#pragma once

#include "plenko/base/copy.h"
#include "plenko/base/export.h"
#include "plenko/base/ref.h"

namespace plenko {

class ActionMgr;
class Node;

/// Base of every action: the target node (not owned), the fixed 1/60 s time
/// step, the elapsed time and the done flag. Actions are made by the
/// subclasses' create() functions (autoreleased) and run with
/// Node::runAction. Frame-loop thread only.
class PLENKO_API Action : public Ref, public Copy {
public:
    ~Action() override;

    /// Stores the node acted on (no reference taken).
    virtual void setTarget(Node* target);
    /// Actions are never cloned: returns null.
    Action* copy() const override;

    Node* getTatget() const;
    int getTag();
    void setTag(int tag);
    void pause();
    void resume();

protected:
    friend class ActionMgr;
    PLENKO_TEST_ACCESS

    Action();
    /// One step; nothing in the base.
    void update() override;
    bool isDone() const;
    /// One step of child, for actions that drive others (Sequence): the
    /// protected update() of another object is out of a derived class's
    /// reach, but not out of Action's.
    static void stepChild(Action* child);
    /// Whether child has finished, for the same actions.
    static bool isChildDone(const Action* child);

    float frameTime;
    float duration;
    bool done;
    float elapsed;
    Node* target;
    int tag;
    bool running;
    bool started;
};

} // namespace plenko
