#pragma once

#include <functional>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"

namespace plenko {

/// One timed callback of the scheduler: called after `_interval` seconds,
/// `_repeat` times in all. Created with new by Scheduler::addSchedule; the
/// scheduler owns that reference.
class PLENKO_API ScheduleCallBack : public Ref {
public:
    explicit ScheduleCallBack(int id);
    ~ScheduleCallBack() override;

    std::function<void()> _callback;
    int _repeat;
    int _times;
    float _elapsed;
    float _interval;
    int _id;
};

} // namespace plenko
