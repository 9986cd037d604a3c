#pragma once

#include <string>

#include "plenko/storage/internal/playersavetinyxml.h"

namespace plenko {

// Test-only access to the save store: flush() returns before the file is
// written, and tests need to look at the file afterwards; the fuzz target
// and its corpus replay read save-file bytes from memory.
template <>
struct PlenkoTestAccess<plenko::PlayerSaveTinyXml> {
    /// Blocks until every write flushed so far has landed.
    static void waitForWrites() { plenko::PlayerSaveTinyXml::waitForPendingWrites(); }
    /// A new store (the caller deletes it) read from content, a save file's
    /// bytes, instead of the save file.
    static plenko::PlayerSaveTinyXml* readFrom(const std::string& content)
    {
        return new plenko::PlayerSaveTinyXml(content);
    }
};

} // namespace plenko
