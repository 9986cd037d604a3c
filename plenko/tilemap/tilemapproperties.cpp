/*
 * Keeps custom properties as a plain list and answers a lookup by scanning for the name, then
 * checking that the stored type suits the getter.
 */
#include "plenko/tilemap/tilemapproperties.h"

#include <utility>

namespace plenko {

TileMapProperties::TileMapProperties(std::vector<Entry> given) : entries(std::move(given))
{
}

const TileMapProperties::Entry* TileMapProperties::find(const std::string& name) const
{
    for (const Entry& entry : entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

bool TileMapProperties::has(const std::string& name) const
{
    // Goes by name alone, so it can be true where a getter still gives its fallback.
    return find(name) != nullptr;
}

std::string TileMapProperties::getString(const std::string& name, const std::string& fallback) const
{
    const Entry* entry = find(name);
    return entry && (entry->type == Type::String || entry->type == Type::File) ? entry->text : fallback;
}

std::int64_t TileMapProperties::getInt(const std::string& name, std::int64_t fallback) const
{
    const Entry* entry = find(name);
    // A Float is not rounded to fit: it gives the fallback.
    return entry && (entry->type == Type::Int || entry->type == Type::Object) ? entry->integer : fallback;
}

double TileMapProperties::getFloat(const std::string& name, double fallback) const
{
    const Entry* entry = find(name);
    // An Int is read from number, not integer, so whoever fills an Int entry must set both fields.
    return entry && (entry->type == Type::Float || entry->type == Type::Int) ? entry->number : fallback;
}

bool TileMapProperties::getBool(const std::string& name, bool fallback) const
{
    const Entry* entry = find(name);
    return entry && entry->type == Type::Bool ? entry->flag : fallback;
}

Color4B TileMapProperties::getColor(const std::string& name, const Color4B& fallback) const
{
    const Entry* entry = find(name);
    return entry && entry->type == Type::Color ? entry->color : fallback;
}

} // namespace plenko
