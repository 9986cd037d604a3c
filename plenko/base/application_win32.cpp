/*
 * Connects the application to the frame loop: the base constructor starts the engine, and run()
 * passes on runFrameLoop()'s result.
 */
#include "plenko/base/application_win32.h"

#include "plenko/base/internal/frameloop.h"

namespace plenko {

Application_Win32::Application_Win32(const std::string& title, int width, int height)
    : Application(title, width, height)
{
}

Application_Win32::Application_Win32() : Application()
{
}

int Application_Win32::run()
{
    return runFrameLoop();
}

void Application_Win32::init()
{
}

} // namespace plenko
