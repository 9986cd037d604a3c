/*
 * Supplies a fixed starting folder without consulting the environment or the disk.
 */
#include "plenko/base/internal/defaultwritablefolder.h"

namespace plenko {

std::string defaultWritableFolder()
{
    return std::string();
}

} // namespace plenko
