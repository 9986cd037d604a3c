/*
 * Collects edits to a TinyXML document in a list and replays them on another document. Recording
 * and appending both go through record(), which shortens the list where the replayed result stays
 * the same. applyTo() then walks what is left, oldest first, so the order of the list decides the
 * outcome.
 */
#include "plenko/storage/internal/savechanges.h"

#include <tinyxml.h>

#include <utility>

namespace plenko {

namespace {

TiXmlElement* firstElement(TiXmlDocument& document, const std::string& key)
{
    for (TiXmlElement* element = document.FirstChildElement(); element; element = element->NextSiblingElement()) {
        if (element->ValueStr() == key)
            return element;
    }
    return nullptr;
}

} // namespace

// Defined here because destroying the unique_ptr in a Change needs the complete TiXmlElement,
// which the header only declares.
SaveChanges::SaveChanges() = default;
SaveChanges::~SaveChanges() = default;
SaveChanges::SaveChanges(SaveChanges&&) noexcept = default;
SaveChanges& SaveChanges::operator=(SaveChanges&&) noexcept = default;

void SaveChanges::put(const TiXmlElement& element)
{
    record(Change{Kind::Put, element.ValueStr(), std::make_unique<TiXmlElement>(element)});
}

void SaveChanges::remove(const std::string& key)
{
    record(Change{Kind::Remove, key, nullptr});
}

void SaveChanges::clear()
{
    record(Change{Kind::Clear, std::string(), nullptr});
}

void SaveChanges::append(SaveChanges&& later)
{
    for (Change& change : later._changes)
        record(std::move(change));
    // The moved-from changes are still in the vector, their elements now null.
    later._changes.clear();
}

bool SaveChanges::empty() const
{
    return _changes.empty();
}

void SaveChanges::record(Change change)
{
    if (change.kind == Kind::Clear) {
        // The Clear itself must stay in the list, since the target document may hold nodes of its
        // own.
        _changes.clear();
        _changes.push_back(std::move(change));
        return;
    }
    if (change.kind == Kind::Put) {
        // Changes of other keys in between do not touch this key, so the
        // earlier put can take the new element where it stands.
        for (auto it = _changes.rbegin(); it != _changes.rend() && it->kind != Kind::Clear; ++it) {
            if (it->key != change.key)
                continue;
            // A removal ends the search: with a and b in the file, remove a then put a must replay
            // both, which moves a behind b.
            if (it->kind != Kind::Put)
                break;
            it->element = std::move(change.element);
            return;
        }
    }
    _changes.push_back(std::move(change));
}

void SaveChanges::applyTo(TiXmlDocument& document) const
{
    for (const Change& change : _changes) {
        switch (change.kind) {
        case Kind::Put:
            // TinyXML inserts a clone in both branches, so the recorded element stays owned here.
            if (TiXmlElement* existing = firstElement(document, change.key))
                document.ReplaceChild(existing, *change.element);
            else
                document.InsertEndChild(*change.element);
            break;
        case Kind::Remove:
            if (TiXmlElement* existing = firstElement(document, change.key))
                document.RemoveChild(existing);
            break;
        case Kind::Clear:
            document.Clear();
            break;
        }
    }
}

} // namespace plenko
