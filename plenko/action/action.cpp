/*
 * Keeps the state and time counting that actions share. A subclass's update() can call advance(),
 * act on the Step it returns, and leave the done flag for its manager to read. The static child
 * helpers let one action step, restart or ease another through Action's protected members.
 */
#include "plenko/action/action.h"

namespace plenko {

// frameTime is the 32-bit float nearest 1/60 (0.016666668): every update adds
// exactly this much, so step counts follow float accumulation, not real time.
Action::Action()
    : frameTime(1.0f / 60.0f), duration(0.0f), done(false), elapsed(0.0f), target(nullptr), tag(0), running(true),
      started(false)
{
}

Action::~Action() = default;

void Action::setTarget(Node* node)
{
    target = node;
}

Action* Action::copy() const
{
    return nullptr;
}

Node* Action::getTatget() const
{
    return target;
}

int Action::getTag()
{
    return tag;
}

void Action::setTag(int value)
{
    tag = value;
}

void Action::pause()
{
    running = false;
}

void Action::resume()
{
    running = true;
}

void Action::update()
{
}

bool Action::isDone() const
{
    return done;
}

void Action::stepChild(Action* child)
{
    child->update();
}

bool Action::isChildDone(const Action* child)
{
    return child->isDone();
}

// Leaves running, target, duration and curve alone, so an action paused before a restart is still
// paused after it.
void Action::restart()
{
    done = false;
    elapsed = 0.0f;
    started = false;
}

void Action::restartChild(Action* child)
{
    child->restart();
}

void Action::willRepeat()
{
}

void Action::willRepeatChild(Action* child)
{
    child->willRepeat();
}

void Action::easeChild(Action* child, const EaseCurve& given)
{
    child->curve = given;
    child->eased = true;
}

Action::Step Action::advance(Ending ending)
{
    if (!running)
        return Step::Hold;
    // Written so that a zero, negative or NaN duration skips the counting and finishes at once.
    if (duration > 0.0f) {
        elapsed += frameTime;
        const bool reached = ending == Ending::PastDuration ? elapsed > duration : elapsed >= duration;
        if (!reached)
            return Step::Next;
    }
    // done stays true until restart(), while the count is already back at zero.
    elapsed = 0.0f;
    done = true;
    return Step::Last;
}

} // namespace plenko
