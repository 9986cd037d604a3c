#include "plenko/base/internal/durablefolder.h"

// web/library.js: copies the users' data folder to the browser's IndexedDB.
extern "C" void plenkoCopyFilesToIndexedDb();

namespace plenko {

void makeRenamesLast(const std::string&)
{
    plenkoCopyFilesToIndexedDb();
}

} // namespace plenko
