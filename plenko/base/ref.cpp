#include "plenko/base/ref.h"

#include <cxxabi.h>

#include <cinttypes>
#include <cstdlib>
#include <mutex>
#include <string>
#include <typeinfo>

#include "plenko/base/autoreleasepool.h"
#include "plenko/base/log.h"

namespace plenko {

int Ref::s_objectcount = 0;

namespace {

// The live-object list: a doubly-linked list threaded through the objects
// themselves, oldest first. The HTTP worker constructs objects too, so every
// change and walk happens under this lock.
struct TrackedList {
    std::mutex mutex;
    Ref* head = nullptr;
    Ref* tail = nullptr;
    int count = 0;
};

TrackedList& tracked()
{
    // Never destroyed: objects may still unlink themselves during exit.
    static TrackedList* list = new TrackedList;
    return *list;
}

std::string readableClassName(const Ref* object)
{
    const char* mangled = typeid(*object).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Engine classes are reported by the names a game writes after
    // "using namespace plenko" (Ref, Sprite), as the report always read.
    const std::string engine = "plenko::";
    if (name.compare(0, engine.size(), engine) == 0)
        name.erase(0, engine.size());
    return name;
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
}

void Ref::retain()
{
    ++_referencecount;
}

void Ref::release()
{
    --_referencecount;
    if (_referencecount == 0)
        delete this;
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
            object->getReferenceCount(), readableClassName(object).c_str(), reinterpret_cast<std::uintptr_t>(object));
    }
    log("[Memeory Track]: %d objects are alive\n", list.count);
}

} // namespace plenko
