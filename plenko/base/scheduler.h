#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"

namespace plenko {

class ScheduleCallBack;
class Director;

/// Per-frame updates and timed callbacks. Time advances by a fixed step of
/// 1/60 s per pass, whatever real time passed. Owned by the director, which
/// runs one pass per frame and clears it at every scene change after the
/// first (what a game scheduled before its first scene belongs to no scene
/// and is kept).
/// Frame-loop thread only.
class PLENKO_API Scheduler : public Ref {
public:
    /// An empty scheduler with the 1/60 s step. The director makes the one the
    /// engine runs: use Director::getScheduler().
    Scheduler();
    /// Releases the timed records; per-frame targets are not owned and are left
    /// alone.
    ~Scheduler() override;

    /// One call of func after `interval` seconds (repeat 1, id 0).
    void addSchedule(std::function<void()> func, float interval);
    /// `repeat` calls of func, one every `interval` seconds; `id` is for
    /// removeScheduler and need not be unique.
    void addSchedule(std::function<void()> func, float interval, int repeat, int id);
    /// Removes and releases the first record with this id, if any.
    void removeScheduler(int id);
    /// Calls target->update() every pass. Not retained: take the object off
    /// (or clear the list) before it is destroyed.
    void addSchedulerPerFrame(Ref* target);
    /// Removes the first entry equal to target, if any. Safe during a pass,
    /// from any update: no other entry misses its update because of it.
    void removeSchedulerPerFrame(Ref* target);

private:
    friend class Director;
    PLENKO_TEST_ACCESS

    void update(float ignored);
    void clear();
    bool isExist(int id);
    /// Drops the cancelled records, and those among the first `walked` that
    /// have fired often enough; the others keep their order.
    void sweep(std::size_t walked);

    std::vector<RefPtr<ScheduleCallBack>> _callbacks;
    /// Null entries are holes left by removals during the per-frame walk.
    std::vector<Ref*> _perframe;
    float _step;
    // True while a pass walks _callbacks. A callback may then only append
    // records (they wait behind the walk for the next pass) or cancel them
    // (they are skipped, and swept when the pass is over), so the walk
    // stays valid.
    bool _firing;
    // True while a pass walks _perframe (removals then leave holes).
    bool _walkingPerFrame;
};

} // namespace plenko
