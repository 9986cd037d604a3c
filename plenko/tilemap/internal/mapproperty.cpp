/*
 * Finds a property by scanning the list in order; the result points into the caller's list.
 */
#include "plenko/tilemap/internal/mapproperty.h"

namespace plenko {

const MapProperty* findProperty(const PropertyList& properties, const std::string& name)
{
    for (const MapProperty& property : properties)
        if (property.name == name)
            return &property;
    return nullptr;
}

} // namespace plenko
