#pragma once

#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

namespace plenko {

/// What one process changed in its save document since its last write, in
/// order: keys stored (the element as it now is), keys removed, everything
/// cleared. Applied to whatever the file holds at the time of the write, so
/// keys another process wrote meanwhile stay, and a key both changed ends
/// with the later write.
///
/// Each change concerns the first top-level element of its key, as the
/// store's lookups do. A key stored again before the write only updates the
/// change already recorded, which keeps a new key's place in the file the
/// place of its first store. Movable, not copyable; any thread, one at a
/// time.
class SaveChanges {
public:
    SaveChanges();
    ~SaveChanges();
    SaveChanges(SaveChanges&&) noexcept;
    SaveChanges& operator=(SaveChanges&&) noexcept;
    SaveChanges(const SaveChanges&) = delete;
    SaveChanges& operator=(const SaveChanges&) = delete;

    /// The key named by element now holds element (copied: later changes
    /// to element are not seen).
    void put(const TiXmlElement& element);
    /// The key's first element is gone.
    void remove(const std::string& key);
    /// Every node is gone; earlier changes no longer matter.
    void clear();
    /// Adds the changes of later after these, as if each had been recorded
    /// here; later is left empty.
    void append(SaveChanges&& later);
    /// True when nothing was recorded.
    bool empty() const;

    /// Makes the same changes in document, in order.
    void applyTo(TiXmlDocument& document) const;

private:
    enum class Kind { Put, Remove, Clear };
    struct Change {
        Kind kind;
        std::string key;
        std::unique_ptr<TiXmlElement> element; // Put only
    };

    void record(Change change);

    std::vector<Change> _changes;
};

} // namespace plenko
