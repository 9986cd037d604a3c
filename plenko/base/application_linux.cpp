#include "plenko/base/application_linux.h"

Application_Linux::Application_Linux() : Application()
{
}

int Application_Linux::run()
{
    return 0;
}
