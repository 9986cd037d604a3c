#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plenko/base/color4b.h"
#include "plenko/base/export.h"

namespace plenko {

/// The custom properties the map editor gave a map, a layer, a tile or an
/// object, by name. Each getter gives its fallback when there is no
/// property of that name or its type does not fit: getString reads string
/// and file properties (a file as written, not resolved), getInt integers
/// and object references (the object's id), getFloat floats and integers,
/// getBool booleans, getColor colours. A plain value: copy it freely.
class PLENKO_API TileMapProperties {
public:
    /// What a property holds, as the editor typed it.
    enum class Type { String, Int, Float, Bool, Color, File, Object };

    /// One property as the file gave it; only the field of its type holds
    /// its value (see the getters).
    struct Entry {
        /// Unique within one list.
        std::string name;
        /// Which field below holds the value.
        Type type = Type::String;
        /// String and File.
        std::string text;
        /// Int, and Object (the object's id, 0 for none).
        std::int64_t integer = 0;
        /// Float, and Int as a double.
        double number = 0.0;
        /// Bool.
        bool flag = false;
        /// Color.
        Color4B color{0, 0, 0, 0};
    };

    /// No properties.
    TileMapProperties() = default;
    /// These, in this order (names unique).
    explicit TileMapProperties(std::vector<Entry> entries);

    /// True when a property of this name exists, of any type.
    bool has(const std::string& name) const;
    ///@{
    /// The value of the property called name, or fallback (see above).
    std::string getString(const std::string& name, const std::string& fallback = "") const;
    std::int64_t getInt(const std::string& name, std::int64_t fallback = 0) const;
    double getFloat(const std::string& name, double fallback = 0.0) const;
    bool getBool(const std::string& name, bool fallback = false) const;
    Color4B getColor(const std::string& name, const Color4B& fallback = Color4B{0, 0, 0, 0}) const;
    ///@}
    /// Every property, in the file's order.
    const std::vector<Entry>& getEntries() const { return entries; }

private:
    const Entry* find(const std::string& name) const;

    std::vector<Entry> entries;
};

} // namespace plenko
