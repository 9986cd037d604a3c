#include "plenko/base/ref.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <mutex>
#include <typeinfo>
#include <vector>

#include <unistd.h>

#include "plenko/base/autoreleasepool.h"
#include "plenko/base/internal/check.h"
#include "plenko/base/internal/classname.h"
#include "plenko/base/internal/reftracker.h"
#include "plenko/base/log.h"

namespace plenko {

int Ref::s_objectcount = 0;

namespace {

// Two objects never share an address bit (see LiveAddresses).
static_assert(sizeof(Ref) >= 16, "a Ref spans at least one 16-byte granule");

// The frame-loop thread is the process's main thread, where the application
// runs. Its objects are tracked without a lock, since only it touches them.
// The HTTP worker (and any other thread) makes objects too: those go to one
// locked tracker.
enum class ThreadKind : unsigned char { Unknown, FrameLoop, Other };

// Initial-exec: one load from the thread block, no call, on every make and
// end.
thread_local ThreadKind t_kind __attribute__((tls_model("initial-exec"))) = ThreadKind::Unknown;

bool onFrameLoopThread()
{
    if (t_kind == ThreadKind::Unknown)
        t_kind = gettid() == getpid() ? ThreadKind::FrameLoop : ThreadKind::Other;
    return t_kind == ThreadKind::FrameLoop;
}

// The number of objects the frame-loop thread has made. Only it writes the
// count (a plain store, no read-modify-write); other threads read it to
// place their objects among its ones in printTrack's order.
std::atomic<std::uint64_t> s_madeOnFrameLoop(0);

RefTracker& frameLoopTracker()
{
    // Never destroyed: objects may still end during exit.
    static RefTracker* tracker = new RefTracker;
    return *tracker;
}

struct OtherThreads {
    std::mutex mutex;
    RefTracker tracker;
    std::uint32_t made = 0;
};

OtherThreads& otherThreads()
{
    static OtherThreads* others = new OtherThreads;
    return *others;
}

bool isLive(const Ref* object)
{
    if (onFrameLoopThread() && frameLoopTracker().contains(object))
        return true;
    OtherThreads& others = otherThreads();
    std::lock_guard<std::mutex> lock(others.mutex);
    return others.tracker.contains(object);
}

void rememberRelease(const Ref* object, const std::type_info& type)
{
    if (onFrameLoopThread()) {
        frameLoopTracker().rememberRelease(object, type);
        return;
    }
    OtherThreads& others = otherThreads();
    std::lock_guard<std::mutex> lock(others.mutex);
    others.tracker.rememberRelease(object, type);
}

// The class of the gone object at this address, this thread's newest release
// first; null when it was deleted some other way or too long ago.
const std::type_info* classOfReleased(const Ref* object)
{
    const std::type_info* type = onFrameLoopThread() ? frameLoopTracker().releasedType(object) : nullptr;
    if (!type) {
        OtherThreads& others = otherThreads();
        std::lock_guard<std::mutex> lock(others.mutex);
        type = others.tracker.releasedType(object);
    }
    return type;
}

[[noreturn]] void stopOnReleaseAtZero(const std::string& className)
{
    plenkoMisuse("%s released with a reference count of 0: call release() once per retain() and once for an object "
                 "made with new; objects from create() are released by the autorelease pool unless retained",
                 className.c_str());
}

// A release() that found no live object. Another thread cannot see the
// frame-loop thread's objects, so there it may also be one of those.
[[noreturn]] void stopOnReleaseOfNoObject(const Ref* object)
{
    if (const std::type_info* type = classOfReleased(object))
        stopOnReleaseAtZero(readableClassName(*type));
    if (onFrameLoopThread())
        stopOnReleaseAtZero("Ref");
    plenkoMisuse("Ref released on another thread with a reference count of 0, or made on the frame-loop thread: "
                 "counts of the frame-loop thread's objects change there only; hand the release to it "
                 "(Director::addFuncToMainThread)");
}

} // namespace

Ref::Ref() : _referencecount(1), _madeElsewhere(0), _madeAfter(0)
{
    if (onFrameLoopThread()) {
        _madeAfter = s_madeOnFrameLoop.load(std::memory_order_relaxed) + 1;
        s_madeOnFrameLoop.store(_madeAfter, std::memory_order_relaxed);
        frameLoopTracker().add(this);
        return;
    }
    OtherThreads& others = otherThreads();
    std::lock_guard<std::mutex> lock(others.mutex);
    // Never 0, which stands for the frame-loop thread.
    others.made = others.made == UINT32_MAX ? 1 : others.made + 1;
    _madeElsewhere = others.made;
    _madeAfter = s_madeOnFrameLoop.load(std::memory_order_relaxed);
    others.tracker.add(this);
}

Ref::~Ref()
{
    if (_madeElsewhere == 0) {
        // The class is gone by now: only Ref is left to name.
        if (!onFrameLoopThread())
            plenkoMisuse("An object made on the frame-loop thread was destroyed on another thread: end it on the "
                         "frame-loop thread (Director::addFuncToMainThread)");
        frameLoopTracker().remove(this);
        return;
    }
    OtherThreads& others = otherThreads();
    std::lock_guard<std::mutex> lock(others.mutex);
    others.tracker.remove(this);
}

void Ref::retain()
{
    ++_referencecount;
}

void Ref::release()
{
    // A gone object cannot be read (not even its class), so the address is
    // checked first; a count of 0 on a live object means it is being
    // destroyed right now.
    if (!isLive(this))
        stopOnReleaseOfNoObject(this);
    if (_referencecount <= 0)
        stopOnReleaseAtZero(readableClassName(typeid(*this)));
    --_referencecount;
    if (_referencecount == 0) {
        rememberRelease(this, typeid(*this));
        delete this;
    }
}

void Ref::autorelease()
{
    AutoReleasePool::getInstance()->addObjct(this);
}

int Ref::getReferenceCount() const
{
    return _referencecount;
}

void Ref::update()
{
}

void Ref::printTrack()
{
    std::vector<const Ref*> objects;
    const auto collect = [&objects](const Ref* object) { objects.push_back(object); };
    if (onFrameLoopThread())
        frameLoopTracker().forEach(collect);
    OtherThreads& others = otherThreads();
    // Held to the end, so no object made elsewhere ends while it is listed.
    std::lock_guard<std::mutex> lock(others.mutex);
    others.tracker.forEach(collect);
    if (objects.empty()) {
        log("[Memeory]: all objects are delete");
        return;
    }
    // An object made elsewhere comes after the frame-loop objects made before
    // it and before the next one; among themselves, objects come in the
    // order they were made.
    std::sort(objects.begin(), objects.end(), [](const Ref* a, const Ref* b) {
        return a->_madeAfter != b->_madeAfter ? a->_madeAfter < b->_madeAfter : a->_madeElsewhere < b->_madeElsewhere;
    });
    for (const Ref* object : objects) {
        log("[Memeory]:Ref's count %d\t    %s \t\tobject still in memeory address 0x%" PRIxPTR,
            object->getReferenceCount(), readableClassName(typeid(*object)).c_str(),
            reinterpret_cast<std::uintptr_t>(object));
    }
    log("[Memeory Track]: %d objects are alive\n", static_cast<int>(objects.size()));
}

} // namespace plenko
