#include "plenko/base/autoreleasepool.h"

#include <algorithm>

#include "plenko/base/internal/enginelifetime.h"
#include "plenko/base/internal/serviceends.h"
#include "plenko/base/ref.h"

namespace plenko {

namespace {

AutoReleasePool* s_instance = nullptr;

} // namespace

AutoReleasePool* AutoReleasePool::getInstance()
{
    return EngineLifetime::instance<AutoReleasePool>(s_instance, "AutoReleasePool");
}

void endAutoReleasePool()
{
    // Still reachable while it drains: a release may autorelease more.
    if (s_instance)
        s_instance->clear();
    delete EngineLifetime::takeInstance(s_instance);
}

AutoReleasePool::AutoReleasePool()
{
    _objects.reserve(100);
}

AutoReleasePool::~AutoReleasePool()
{
    clear();
}

void AutoReleasePool::addObjct(Ref* object)
{
    _objects.push_back(object);
}

void AutoReleasePool::removeObject(Ref* object)
{
    auto it = std::find(_objects.begin(), _objects.end(), object);
    if (it != _objects.end())
        _objects.erase(it);
}

void AutoReleasePool::clear()
{
    // The size is read again at every step: a destructor run by this drain
    // may autorelease more objects, and they are released here too.
    for (std::size_t i = 0; i < _objects.size(); ++i)
        _objects[i]->release();
    _objects.clear();
}

int AutoReleasePool::getSize() const
{
    return static_cast<int>(_objects.size());
}

} // namespace plenko
