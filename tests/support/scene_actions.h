#pragma once

#include <functional>

#include "plenko/action/action.h"

namespace testsupport {

/// An action that follows the common time step and counts its updates. It
/// sets done on update `finishOn` (never when 0), runs `onUpdate` inside each
/// counted update, and reports its destruction through `destroyed`.
class CountingAction : public plenko::Action {
public:
    static CountingAction* create(int finishOn = 0)
    {
        CountingAction* action = new CountingAction;
        action->finishOn = finishOn;
        action->autorelease();
        return action;
    }

    ~CountingAction() override
    {
        if (destroyed)
            *destroyed = true;
    }

    bool finished() const { return isDone(); }
    float elapsedTime() const { return elapsed; }
    float step() const { return frameTime; }
    float length() const { return duration; }
    bool isRunning() const { return running; }
    bool isStarted() const { return started; }

    int updates = 0;
    int finishOn = 0;
    std::function<void(CountingAction*)> onUpdate;
    bool* destroyed = nullptr;

protected:
    void update() override
    {
        if (!running)
            return;
        elapsed += frameTime;
        ++updates;
        if (onUpdate)
            onUpdate(this);
        if (finishOn > 0 && updates >= finishOn)
            done = true;
    }
};

} // namespace testsupport
