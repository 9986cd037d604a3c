#include "plenko/base/scheduler.h"

#include <algorithm>
#include <utility>

#include "plenko/base/schedulecallback.h"

namespace plenko {

Scheduler::Scheduler() : _step(1.0f / 60.0f), _firing(false), _clearRequested(false)
{
}

Scheduler::~Scheduler()
{
    for (ScheduleCallBack* record : _callbacks)
        record->release();
    for (ScheduleCallBack* record : _added)
        record->release();
}

void Scheduler::addSchedule(std::function<void()> func, float interval)
{
    addSchedule(std::move(func), interval, 1, 0);
}

void Scheduler::addSchedule(std::function<void()> func, float interval, int repeat, int id)
{
    ScheduleCallBack* record = new ScheduleCallBack(id);
    record->_callback = std::move(func);
    record->_interval = interval;
    record->_repeat = repeat;
    if (_firing)
        _added.push_back(record); // joins the list when the current pass is over
    else
        _callbacks.push_back(record);
}

void Scheduler::removeScheduler(int id)
{
    auto matches = [id](ScheduleCallBack* record) { return record->_id == id; };
    if (_firing) {
        // Removal during a pass is deferred so the walk stays valid; the
        // record is skipped from now on.
        for (ScheduleCallBack* record : _callbacks) {
            if (matches(record) && std::find(_removed.begin(), _removed.end(), record) == _removed.end()) {
                _removed.push_back(record);
                return;
            }
        }
        auto added = std::find_if(_added.begin(), _added.end(), matches);
        if (added != _added.end()) {
            (*added)->release();
            _added.erase(added);
        }
        return;
    }
    auto it = std::find_if(_callbacks.begin(), _callbacks.end(), matches);
    if (it != _callbacks.end()) {
        ScheduleCallBack* record = *it;
        _callbacks.erase(it);
        record->release();
    }
}

void Scheduler::addSchedulerPerFrame(Ref* target)
{
    _perframe.push_back(target);
}

void Scheduler::removeSchedulerPerFrame(Ref* target)
{
    auto it = std::find(_perframe.begin(), _perframe.end(), target);
    if (it != _perframe.end())
        _perframe.erase(it);
}

void Scheduler::update(float)
{
    // Per-frame objects: by index with the size read at every step, so
    // entries appended during the walk run in this pass.
    for (std::size_t i = 0; i < _perframe.size(); ++i)
        _perframe[i]->update();

    _firing = true;
    for (ScheduleCallBack* record : _callbacks) {
        if (_clearRequested)
            break;
        if (std::find(_removed.begin(), _removed.end(), record) != _removed.end())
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

    if (_clearRequested) {
        // A callback cleared the scheduler (a scene change): drop every record
        // the pass walked. Per-frame entries were cleared at once, and what
        // the new scene registered since then stays.
        _clearRequested = false;
        _removed.clear();
        releaseCallbacks();
    }
    for (ScheduleCallBack* record : _removed) {
        _callbacks.erase(std::find(_callbacks.begin(), _callbacks.end(), record));
        record->release();
    }
    _removed.clear();

    // Retire what has fired often enough; the others keep their order.
    std::vector<ScheduleCallBack*> kept;
    kept.reserve(_callbacks.size());
    for (ScheduleCallBack* record : _callbacks) {
        if (record->_times < record->_repeat)
            kept.push_back(record);
        else
            record->release();
    }
    _callbacks.swap(kept);
    _callbacks.insert(_callbacks.end(), _added.begin(), _added.end());
    _added.clear();
}

void Scheduler::clear()
{
    _perframe.clear();
    if (_firing) {
        _clearRequested = true;
        for (ScheduleCallBack* record : _added)
            record->release();
        _added.clear();
        return;
    }
    releaseCallbacks();
}

void Scheduler::releaseCallbacks()
{
    for (ScheduleCallBack* record : _callbacks)
        record->release();
    _callbacks.clear();
}

bool Scheduler::isExist(int id)
{
    for (ScheduleCallBack* record : _callbacks) {
        if (record->_id == id && std::find(_removed.begin(), _removed.end(), record) == _removed.end())
            return true;
    }
    for (ScheduleCallBack* record : _added) {
        if (record->_id == id)
            return true;
    }
    return false;
}

} // namespace plenko
