#include "plenko/base/scheduler.h"

#include <algorithm>
#include <utility>

#include "plenko/base/schedulecallback.h"

namespace plenko {

Scheduler::Scheduler() : _step(1.0f / 60.0f), _firing(false), _walkingPerFrame(false)
{
}

Scheduler::~Scheduler() = default;

void Scheduler::addSchedule(std::function<void()> func, float interval)
{
    addSchedule(std::move(func), interval, 1, 0);
}

void Scheduler::addSchedule(std::function<void()> func, float interval, int repeat, int id)
{
    // Made with new: the list takes that one reference.
    RefPtr<ScheduleCallBack> record = RefPtr<ScheduleCallBack>::adopt(new ScheduleCallBack(id));
    record->_callback = std::move(func);
    record->_interval = interval;
    record->_repeat = repeat;
    _callbacks.push_back(std::move(record));
}

void Scheduler::removeScheduler(int id)
{
    for (auto it = _callbacks.begin(); it != _callbacks.end(); ++it) {
        ScheduleCallBack* record = it->get();
        if (record->_cancelled || record->_id != id)
            continue;
        if (_firing) {
            record->_cancelled = true;
            return;
        }
        // Out of the list before the release.
        takeOut(_callbacks, it);
        return;
    }
}

void Scheduler::addSchedulerPerFrame(Ref* target)
{
    _perframe.push_back(target);
}

void Scheduler::removeSchedulerPerFrame(Ref* target)
{
    auto it = std::find(_perframe.begin(), _perframe.end(), target);
    if (it == _perframe.end())
        return;
    // During the walk the entry becomes a hole, swept once the walk is
    // over: erasing it would shift the next entry into the slot the walk
    // has just passed, and that entry would miss its update.
    if (_walkingPerFrame)
        *it = nullptr;
    else
        _perframe.erase(it);
}

void Scheduler::update(float)
{
    // Per-frame objects: by index with the size read at every step, so
    // entries appended during the walk run in this pass; entries taken off
    // during it are holes until it is over.
    _walkingPerFrame = true;
    for (std::size_t i = 0; i < _perframe.size(); ++i) {
        if (Ref* target = _perframe[i])
            target->update();
    }
    _walkingPerFrame = false;
    _perframe.erase(std::remove(_perframe.begin(), _perframe.end(), nullptr), _perframe.end());

    // Timed callbacks: only the records there when the pass began. Nothing
    // is released during the walk, so a record outlives its own callback.
    const std::size_t walked = _callbacks.size();
    _firing = true;
    for (std::size_t i = 0; i < walked; ++i) {
        ScheduleCallBack* record = _callbacks[i].get();
        if (record->_cancelled)
            continue;
        record->_elapsed += _step;
        if (record->_elapsed >= record->_interval) {
            record->_elapsed = 0.0f;
            if (record->_callback)
                record->_callback();
            record->_times += 1;
        }
    }
    _firing = false;
    sweep(walked);
}

void Scheduler::sweep(std::size_t walked)
{
    // Settled before any release: a record's callback may hold objects
    // whose destructors reach the scheduler again.
    std::vector<RefPtr<ScheduleCallBack>> retired;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _callbacks.size(); ++i) {
        const ScheduleCallBack* record = _callbacks[i].get();
        if (record->_cancelled || (i < walked && record->_times >= record->_repeat))
            retired.push_back(std::move(_callbacks[i]));
        else
            _callbacks[kept++] = std::move(_callbacks[i]);
    }
    _callbacks.resize(kept);
}

void Scheduler::clear()
{
    if (_walkingPerFrame)
        std::fill(_perframe.begin(), _perframe.end(), nullptr);
    else
        _perframe.clear();
    if (_firing) {
        // A scene change from inside a callback: everything there now is
        // skipped and swept after the pass; what is added later stays.
        for (RefPtr<ScheduleCallBack>& record : _callbacks)
            record->_cancelled = true;
        return;
    }
    std::vector<RefPtr<ScheduleCallBack>> dropped;
    dropped.swap(_callbacks);
}

bool Scheduler::isExist(int id)
{
    for (const RefPtr<ScheduleCallBack>& record : _callbacks) {
        if (!record->_cancelled && record->_id == id)
            return true;
    }
    return false;
}

} // namespace plenko
