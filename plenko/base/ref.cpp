#include "plenko/base/ref.h"

#include <array>
#include <cinttypes>
#include <mutex>
#include <typeinfo>

#include "plenko/base/autoreleasepool.h"
#include "plenko/base/internal/check.h"
#include "plenko/base/internal/classname.h"
#include "plenko/base/internal/liveaddresses.h"
#include "plenko/base/log.h"

namespace plenko {

int Ref::s_objectcount = 0;

namespace {

// An object that release() took to 0, remembered by address so that a
// release() after its end can still name its class.
struct ReleasedObject {
    const Ref* object = nullptr;
    const std::type_info* type = nullptr;
};

constexpr std::size_t kRememberedReleases = 64;

// Two objects never share an address bit (see LiveAddresses).
static_assert(sizeof(Ref) >= 16, "a Ref spans at least one 16-byte granule");

// The live-object list: a doubly-linked list threaded through the objects
// themselves, oldest first. The HTTP worker constructs objects too, so every
// change and walk happens under this lock. The set answers "is this address a
// live object?" without touching the object, which release() must not read
// once it is gone.
struct TrackedList {
    std::mutex mutex;
    Ref* head = nullptr;
    Ref* tail = nullptr;
    int count = 0;
    LiveAddresses live;
    std::array<ReleasedObject, kRememberedReleases> released;
    std::size_t nextReleased = 0;
};

TrackedList& tracked()
{
    // Never destroyed: objects may still unlink themselves during exit.
    static TrackedList* list = new TrackedList;
    return *list;
}

bool isLive(const Ref* object)
{
    TrackedList& list = tracked();
    std::lock_guard<std::mutex> lock(list.mutex);
    return list.live.contains(object);
}

void rememberRelease(const Ref* object, const std::type_info& type)
{
    TrackedList& list = tracked();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.released[list.nextReleased] = ReleasedObject{object, &type};
    list.nextReleased = (list.nextReleased + 1) % kRememberedReleases;
}

// The class of the gone object at this address, newest release first; "Ref"
// when it was deleted some other way or too long ago.
std::string classOfReleased(const Ref* object)
{
    TrackedList& list = tracked();
    std::lock_guard<std::mutex> lock(list.mutex);
    for (std::size_t back = 1; back <= kRememberedReleases; ++back) {
        const ReleasedObject& entry =
            list.released[(list.nextReleased + kRememberedReleases - back) % kRememberedReleases];
        if (entry.object == object && entry.type)
            return readableClassName(*entry.type);
    }
    return "Ref";
}

[[noreturn]] void stopOnReleaseAtZero(const std::string& className)
{
    plenkoMisuse("%s released with a reference count of 0: call release() once per retain() and once for an object "
                 "made with new; objects from create() are released by the autorelease pool unless retained",
                 className.c_str());
}

} // namespace

Ref::Ref() : _referencecount(1), _trackprev(nullptr), _tracknext(nullptr)
{
    TrackedList& list = tracked();
    std::lock_guard<std::mutex> lock(list.mutex);
    _trackprev = list.tail;
    if (list.tail)
        list.tail->_tracknext = this;
    else
        list.head = this;
    list.tail = this;
    ++list.count;
    list.live.insert(this);
}

Ref::~Ref()
{
    TrackedList& list = tracked();
    std::lock_guard<std::mutex> lock(list.mutex);
    if (_trackprev)
        _trackprev->_tracknext = _tracknext;
    else
        list.head = _tracknext;
    if (_tracknext)
        _tracknext->_trackprev = _trackprev;
    else
        list.tail = _trackprev;
    --list.count;
    list.live.erase(this);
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
        stopOnReleaseAtZero(classOfReleased(this));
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
    TrackedList& list = tracked();
    std::lock_guard<std::mutex> lock(list.mutex);
    if (list.count == 0) {
        log("[Memeory]: all objects are delete");
        return;
    }
    for (const Ref* object = list.head; object; object = object->_tracknext) {
        log("[Memeory]:Ref's count %d\t    %s \t\tobject still in memeory address 0x%" PRIxPTR,
            object->getReferenceCount(), readableClassName(typeid(*object)).c_str(),
            reinterpret_cast<std::uintptr_t>(object));
    }
    log("[Memeory Track]: %d objects are alive\n", list.count);
}

} // namespace plenko
