/*
 * Sends GLFW error texts either straight to the log or into a held list, chosen by one flag. A
 * hold ends in releaseGlfwErrors, which writes the list in arrival order, or in exitWithoutWindow,
 * which prints only the newest entry.
 */
#include "plenko/base/internal/window/glfwerrors.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plenko/base/internal/logat.h"
#include "plenko/base/log.h"

namespace plenko {

namespace {

// GLFW calls back on the thread that made the failing call: the main thread.
bool s_holding = false;
std::vector<std::string> s_held;

void writeError(const char* description)
{
    logOutAt(LogLevel::Error, "%s", description);
}

} // namespace

void reportGlfwError(int, const char* description)
{
    if (s_holding)
        s_held.push_back(description ? description : "");
    else
        writeError(description ? description : "");
}

void holdGlfwErrors()
{
    s_holding = true;
}

void releaseGlfwErrors()
{
    s_holding = false;
    for (const std::string& description : s_held)
        writeError(description.c_str());
    s_held.clear();
}

void exitWithoutWindow(const char* what)
{
    const char* display = std::getenv("DISPLAY");
    std::string where = display && *display ? "on display \"" + std::string(display) + "\"" : "(DISPLAY is not set)";
    // The list fills only during a hold, so without one this line has no reason to give.
    std::string why = s_held.empty() ? "no reason given" : s_held.back();
    std::fprintf(stderr, "Plenko: %s %s: %s\n", what, where.c_str(), why.c_str());
    std::fflush(stderr);
    std::exit(1);
}

} // namespace plenko
