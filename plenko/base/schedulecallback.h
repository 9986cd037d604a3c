#pragma once

#include <functional>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"

namespace plenko {

class Scheduler;

/// One timed callback of the scheduler: called after `_interval` seconds,
/// `_repeat` times in all. Created with new by Scheduler::addSchedule; the
/// scheduler owns that reference, and it alone reads and changes the record.
class PLENKO_API ScheduleCallBack : public Ref {
public:
    /// An empty record with this id, filled in by the scheduler; a game
    /// schedules through Scheduler::addSchedule instead.
    explicit ScheduleCallBack(int id);
    /// Destroys the stored function and whatever it captured.
    ~ScheduleCallBack() override;

private:
    friend class Scheduler;

    std::function<void()> _callback;
    int _repeat;
    int _times;
    float _elapsed;
    float _interval;
    int _id;
    // Taken off during a pass: skipped from then on, and dropped when the
    // pass is over.
    bool _cancelled;
};

} // namespace plenko
