/*
 * Starts the engine through the base constructor but runs no frames.
 */
#include "plenko/base/application_linux.h"

namespace plenko {

Application_Linux::Application_Linux() : Application()
{
}

int Application_Linux::run()
{
    return 0;
}

} // namespace plenko
