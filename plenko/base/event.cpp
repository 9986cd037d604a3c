/*
 * Keeps the state listeners share; the dispatcher sets dirty and nulls target when the node is
 * destroyed.
 */
#include "plenko/base/event.h"

namespace plenko {

Event::Event() : target(nullptr), dirty(false)
{
}

Event::~Event() = default;

Node* Event::getTarget() const
{
    return target;
}

bool Event::isDirty()
{
    return dirty;
}

void Event::setDirty(bool value)
{
    dirty = value;
}

} // namespace plenko
