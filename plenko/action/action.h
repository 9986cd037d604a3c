#pragma once

#include "plenko/action/easing.h"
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
    /// The target is not owned: nothing to release here.
    ~Action() override;

    /// Stores the node acted on (no reference taken).
    virtual void setTarget(Node* target);
    /// Actions are never cloned: returns null.
    Action* copy() const override;

    /// The node acted on (not retained), or null before Node::runAction.
    Node* getTatget() const;
    /// A number of the game's own choosing (0 by default); the engine never
    /// reads it.
    int getTag();
    /// Sets the number getTag returns.
    void setTag(int tag);
    /// Holds the action where it is: its updates change nothing until resume().
    /// Animation and Sequence do not honour it (see theirs).
    void pause();
    /// Lets a paused action go on from where it was held.
    void resume();

protected:
    friend class ActionMgr;
    PLENKO_TEST_ACCESS

    /// No target, no duration, running, not started, not done; count 1, owned
    /// by the caller (subclasses' create() autorelease it).
    Action();
    /// One step; nothing in the base.
    void update() override;
    /// True once the action has finished; its manager then drops it.
    bool isDone() const;
    /// One step of child, for actions that drive others (Sequence): the
    /// protected update() of another object is out of a derived class's
    /// reach, but not out of Action's.
    static void stepChild(Action* child);
    /// Whether child has finished, for the same actions.
    static bool isChildDone(const Action* child);
    /// Puts the action back as it was before its first update, to run again
    /// (Repeat): not done, no time counted, its start read again at its next
    /// update. Actions that keep more state extend it.
    virtual void restart();
    /// restart() of child, for actions that drive others.
    static void restartChild(Action* child);
    /// Told by an action that will restart it (Repeat, RepeatForever):
    /// actions that would let go of their children when they finish keep
    /// them instead. Nothing in the base.
    virtual void willRepeat();
    /// willRepeat() of child.
    static void willRepeatChild(Action* child);
    /// Makes child's progress follow curve (Ease): moves, turns, scalings
    /// and fades take it; other actions run as they are.
    static void easeChild(Action* child, const EaseCurve& curve);
    /// The progress at fraction (0 to 1) of the duration: fraction itself,
    /// or eased when an Ease gave a curve.
    float progressAt(float fraction) const { return eased ? curve.at(fraction) : fraction; }

    /// Which comparison of the elapsed time with the duration finishes an
    /// interval action: moves finish once it is past the duration, turns,
    /// scalings, fades and calls once it reaches it. The two give different
    /// step counts under float accumulation (0.1 s: 7 updates against 6), and
    /// games are timed by them.
    enum class Ending { PastDuration, AtDuration };
    /// What an interval action does on one update (see advance).
    enum class Step {
        /// Paused: nothing changes.
        Hold,
        /// One step along the way.
        Next,
        /// The finishing step: set the end value; done is already set.
        Last,
    };
    /// The time step every interval action shares: adds one frameTime to
    /// elapsed and says whether this update is an ordinary step or the last
    /// one. The last one is the update on which the elapsed time passes or
    /// reaches the duration (by ending), or the first update when the
    /// duration is <= 0; it sets done and resets elapsed. A paused action
    /// holds without counting.
    Step advance(Ending ending);

    /// The fixed time step, 1/60 s as the nearest float, added per update.
    float frameTime;
    /// Length in seconds.
    float duration;
    /// Set by the subclass when the action has finished.
    bool done;
    /// Seconds counted so far, in frameTime steps.
    float elapsed;
    /// The node acted on (not owned).
    Node* target;
    /// The game's own number (getTag).
    int tag;
    /// False while paused.
    bool running;
    /// Whether the start value was read (or, for the By actions, the step is
    /// known from the start).
    bool started;
    /// The easing an Ease gave (see eased).
    EaseCurve curve;
    /// True once an Ease gave a curve.
    bool eased = false;
};

} // namespace plenko
