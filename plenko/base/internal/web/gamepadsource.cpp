#include "plenko/base/internal/gamepadsource.h"

#include "plenko/base/internal/logat.h"
#include "plenko/base/log.h"

namespace plenko {

// The browser build has no SDL: the game goes on without gamepads.
std::unique_ptr<GamepadSource> GamepadSource::start()
{
    logAt(LogLevel::Warning, "Gamepads: not in the browser build yet, gamepads are off");
    return nullptr;
}

// start() never makes a source, so nothing below runs.
GamepadSource::~GamepadSource() = default;

void GamepadSource::takeChanges(std::vector<GamepadEvent>&)
{
}

int GamepadSource::addMappings(const std::string&, std::string* error)
{
    if (error)
        *error = "no gamepads in the browser build";
    return -1;
}

bool GamepadSource::rumble(int, float, float, float)
{
    return false;
}

void GamepadSource::setDeadZone(float value)
{
    deadZone = value;
}

} // namespace plenko
