#include "plenko/base/internal/defaultwritablefolder.h"

namespace plenko {

// A page's working directory lives in memory and is gone with the page: the
// files go to the folder web/prerun.js keeps in IndexedDB.
std::string defaultWritableFolder()
{
    return "/home/web_user/.local/share/";
}

} // namespace plenko
