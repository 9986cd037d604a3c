#pragma once

#include <string>

namespace plenko {

// Where the engine writes its files (the save store, the sine table) until
// the game chooses with WritablePath::setWritablePath: "" for the working
// directory, else an absolute folder ending in "/".
std::string defaultWritableFolder();

} // namespace plenko
