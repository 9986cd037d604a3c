#pragma once

#include <string>
#include <utility>
#include <vector>

namespace plenko {

// The save store's values as a recording keeps them: each key once, with
// the text its getters read, in the store's order. Internal.
using SavedValues = std::vector<std::pair<std::string, std::string>>;

// The engine's store's values now; the store is made (its file read) when
// it did not exist yet.
SavedValues currentSavedValues();

// From now on the engine's store holds values, in place of what its file
// holds, and never reads, writes or renames that file: a replay plays on
// the store its recording began with. Changes stay in memory.
void replaceSaveStoreWith(const SavedValues& values);

} // namespace plenko
