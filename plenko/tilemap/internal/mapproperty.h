#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plenko/base/color4b.h"

namespace plenko {

// The kinds of custom property a map, tileset, tile, layer or object may
// carry. Properties of a custom class type (nested members) are skipped by
// the readers: nothing in the engine reads them yet.
enum class PropertyType { String, Int, Float, Bool, Color, File, Object };

// One custom property as the file gave it. Only the field of its type holds
// its value: `text` for String and File (a file is kept as written, not
// resolved), `integer` for Int and Object (an object's id, 0 for none),
// `number` for Float (and Int, as a double), `flag` for Bool, `color` for
// Color. Internal.
struct MapProperty {
    std::string name;
    PropertyType type = PropertyType::String;
    std::string text;
    std::int64_t integer = 0;
    double number = 0.0;
    bool flag = false;
    Color4B color{0, 0, 0, 0};
};

// In the file's order; names are unique within one list.
using PropertyList = std::vector<MapProperty>;

// The property called name, or null.
const MapProperty* findProperty(const PropertyList& properties, const std::string& name);

} // namespace plenko
