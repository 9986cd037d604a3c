#pragma once

#include <cstdint>

#include "plenko/base/export.h"

namespace plenko {

/// Base of every shared engine object: an intrusive reference count that
/// starts at 1, a deferred release through the autorelease pool, and
/// membership of the process-wide list of live objects that printTrack()
/// reports.
///
/// Ownership: the creator owns the first reference; retain() adds an owner,
/// release() removes one and deletes the object when the count reaches 0.
/// Counts are plain integers and change on the frame-loop thread only (the
/// process's main thread, where the application runs). Objects may be constructed on any
/// thread: those made on the frame-loop thread join its own list without a
/// lock and are released and end there only (doing either on another thread
/// is a misuse that stops the process); those made elsewhere join a locked
/// list and may end on any thread.
class PLENKO_API Ref {
public:
    /// Count 1, owned by the creator; joins the live-object list.
    Ref();
    /// Leaves the live-object list. Called by release() at count 0; deleting a
    /// Ref that still has other owners leaves them dangling. An object made
    /// on the frame-loop thread and destroyed on another stops the process
    /// with one error line.
    virtual ~Ref();

    /// Not copyable: a copy would share no count with the original.
    Ref(const Ref&) = delete;
    /// Not assignable, for the same reason.
    Ref& operator=(const Ref&) = delete;

    /// Adds one owner.
    void retain();
    /// Drops one owner; deletes the object at exactly 0. Releasing an object
    /// whose count is already 0 (one release() too many) ends the process
    /// with one error line naming the class; an address that a new object
    /// has taken meanwhile cannot be told from that object.
    void release();
    /// Schedules one release() for the end of the current frame (the pool's
    /// drain). The count is not changed now.
    void autorelease();
    /// The number of owners; 1 for a new object, plus one per retain() and
    /// holder.
    int getReferenceCount() const;

    /// Called once per frame while the object is on the scheduler's
    /// per-frame list. Does nothing here.
    virtual void update();

    /// Writes the leak report through log(): one line per live object,
    /// oldest first, then the number of live objects. Frame-loop thread
    /// only.
    static void printTrack();

    /// Free counter for the status display: sprites add 1 each, text labels
    /// the byte length of their string. Ref itself never changes it.
    static int s_objectcount;

private:
    int _referencecount;
    // Where the object stands in the order of making (see ref.cpp): 0 when
    // made on the frame-loop thread, else its number among the objects made
    // on other threads; and the number of objects the frame-loop thread had
    // made by then.
    std::uint32_t _madeElsewhere;
    std::uint64_t _madeAfter;
};

} // namespace plenko
