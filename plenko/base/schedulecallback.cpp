/*
 * Starts a timed-callback record with its counters at zero and not cancelled.
 */
#include "plenko/base/schedulecallback.h"

namespace plenko {

ScheduleCallBack::ScheduleCallBack(int id)
    : _repeat(0), _times(0), _elapsed(0.0f), _interval(0.0f), _id(id), _cancelled(false)
{
}

ScheduleCallBack::~ScheduleCallBack() = default;

} // namespace plenko
