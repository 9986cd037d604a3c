#pragma once

#include <string>

namespace plenko {

// Makes the files just renamed into folder survive what ends the program
// (a power cut on the desktop, a closed page in the browser). A failure
// cannot undo the renames, so it is not reported. Any thread.
void makeRenamesLast(const std::string& folder);

} // namespace plenko
