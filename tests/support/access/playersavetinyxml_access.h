#pragma once

#include "plenko/storage/internal/playersavetinyxml.h"

namespace plenko {

// Test-only access to the save store: flush() returns before the file is
// written, and tests need to look at the file afterwards.
template <>
struct PlenkoTestAccess<plenko::PlayerSaveTinyXml> {
    /// Blocks until every write flushed so far has landed.
    static void waitForWrites() { plenko::PlayerSaveTinyXml::waitForPendingWrites(); }
};

} // namespace plenko
