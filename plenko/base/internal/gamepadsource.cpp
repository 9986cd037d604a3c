/*
 * Follows game controllers through SDL and turns their events into the engine's gamepad changes.
 * start() brings up SDL's controller subsystem and opens the pads already present; after that,
 * takeChanges() is called to drain SDL's queue. Changes pass through waiting, so those queued by
 * start() or addMappings() come out in order with the next takeChanges(). Each entry in pads
 * remembers the last reported buttons and axes, which filters out repeats and tells closePad()
 * what to release.
 */
#include "plenko/base/internal/gamepadsource.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/logtext.h"
#include "plenko/base/internal/sdlgamepadlibrary.h"
#include "plenko/base/internal/sdlsubsystems.h"
#include "plenko/base/log.h"

namespace plenko {

namespace {

// What most pads' sticks rest within; a game sets its own.
constexpr float kDefaultDeadZone = 0.15f;
// Staying below 1 keeps the divisor 1 - deadZone in shaped() well away from zero.
constexpr float kLargestDeadZone = 0.9f;
// Events taken from SDL's queue at once.
constexpr int kEventBatch = 64;

GamepadEvent change(GamepadEvent::Kind kind, int id)
{
    GamepadEvent event;
    event.kind = kind;
    event.id = id;
    return event;
}

} // namespace

std::unique_ptr<GamepadSource> GamepadSource::start()
{
    std::string error;
    const SdlGamepadFunctions* sdl = sdlGamepadFunctions(&error);
    if (!sdl) {
        logAt(LogLevel::Warning, "Gamepads: cannot load SDL, gamepads are off (%s)", error.c_str());
        return nullptr;
    }
    // SDL would otherwise take SIGINT and SIGTERM for its event queue.
    sdl->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    {
        std::lock_guard<std::mutex> starting(sdlSubsystemLock());
        // On failure no source is built, so no destructor quits a subsystem that did not start.
        if (sdl->initSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            logAt(LogLevel::Warning, "Gamepads: SDL's game controllers do not start, gamepads are off (%s)",
                  sdl->getError());
            return nullptr;
        }
    }
    // From here the source's destructor balances the successful initSubSystem().
    std::unique_ptr<GamepadSource> source(new GamepadSource(sdl));
    // Pads already there come as the first changes.
    source->openNewPads();
    return source;
}

GamepadSource::GamepadSource(const SdlGamepadFunctions* sdl) : sdl(sdl), deadZone(kDefaultDeadZone)
{
}

GamepadSource::~GamepadSource()
{
    // Controllers are closed while their subsystem is still up, then the subsystem is quit under
    // the same lock that guards its start.
    for (Pad& pad : pads)
        sdl->closeController(pad.controller);
    std::lock_guard<std::mutex> stopping(sdlSubsystemLock());
    sdl->quitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The result points into pads, so don't keep it across openNewPads() or closePad(), which add and
// erase entries.
GamepadSource::Pad* GamepadSource::findPad(int id)
{
    auto found = std::find_if(pads.begin(), pads.end(), [id](const Pad& pad) { return pad.id == id; });
    return found == pads.end() ? nullptr : &*found;
}

void GamepadSource::openNewPads()
{
    // A device index can shift as pads come and go, so pads are recognised by instance id.
    // Skipping ids already open makes repeated calls harmless.
    for (int index = 0; index < sdl->numJoysticks(); ++index) {
        if (!sdl->isGameController(index) || findPad(sdl->deviceInstanceId(index)))
            continue;
        _SDL_GameController* controller = sdl->openController(index);
        // A pad that fails to open gets no Connected change and is tried again on the next call.
        if (!controller)
            continue;
        Pad pad{controller, sdl->joystickInstanceId(sdl->controllerJoystick(controller)), {}, {}};
        GamepadEvent connected = change(GamepadEvent::Kind::Connected, pad.id);
        const char* name = sdl->controllerName(controller);
        // SDL may have no name for a controller, and a std::string must not be built from null.
        connected.name = name ? name : "";
        pads.push_back(pad);
        waiting.push_back(connected);
    }
}

void GamepadSource::closePad(std::size_t index)
{
    Pad& pad = pads[index];
    // SDL centres a pad that goes and lets go of its buttons, in that
    // order, before it says the pad went; whatever it still holds here is
    // given back the same way.
    for (std::size_t a = 0; a < pad.axes.size(); ++a) {
        if (pad.axes[a] == 0.0f)
            continue;
        GamepadEvent centred = change(GamepadEvent::Kind::AxisMoved, pad.id);
        centred.axis = static_cast<GamepadAxis>(a);
        waiting.push_back(centred);
    }
    for (std::size_t b = 0; b < pad.buttons.size(); ++b) {
        if (!pad.buttons[b])
            continue;
        GamepadEvent up = change(GamepadEvent::Kind::ButtonUp, pad.id);
        up.button = static_cast<GamepadButton>(b);
        waiting.push_back(up);
    }
    waiting.push_back(change(GamepadEvent::Kind::Disconnected, pad.id));
    sdl->closeController(pad.controller);
    // Erased last, because pad refers to this element until here; later pads move down one index.
    pads.erase(pads.begin() + static_cast<std::ptrdiff_t>(index));
}

// Maps a raw SDL axis value to -1..1, or 0..1 for a trigger, with the dead zone cut out and the
// rest stretched to full range. With a dead zone of 0.15, raw 16384 is about 0.5 and gives (0.5 -
// 0.15) / 0.85, about 0.41. Raw -32768 would fall just below -1, hence the clamp.
float GamepadSource::shaped(int raw, bool trigger) const
{
    const float value = std::clamp(static_cast<float>(raw) / 32767.0f, trigger ? 0.0f : -1.0f, 1.0f);
    const float size = std::fabs(value);
    if (size <= deadZone)
        return 0.0f;
    return std::copysign((size - deadZone) / (1.0f - deadZone), value);
}

void GamepadSource::takeChanges(std::vector<GamepadEvent>& changes)
{
    sdl->pumpEvents();
    SDL_Event events[kEventBatch];
    int count;
    // Repeats until the queue holds no controller events: 100 waiting events come as 64, then 36,
    // then none.
    while ((count = sdl->peepEvents(events, kEventBatch, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                                    SDL_CONTROLLERDEVICEREMAPPED)) > 0) {
        for (int i = 0; i < count; ++i) {
            const SDL_Event& event = events[i];
            if (event.type == SDL_CONTROLLERDEVICEADDED) {
                // The event only triggers a rescan, so one for a pad that start() already opened
                // adds nothing.
                openNewPads();
            } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
                for (std::size_t p = 0; p < pads.size(); ++p) {
                    if (pads[p].id == event.cdevice.which) {
                        closePad(p);
                        // closePad() has erased this entry, so the loop must not go on with the
                        // old position.
                        break;
                    }
                }
            } else if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) {
                // Null when the pad is not open, for instance already closed; the event is then
                // dropped.
                Pad* pad = findPad(event.cbutton.which);
                const std::size_t button = event.cbutton.button;
                const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
                // Buttons beyond the standard layout (paddles, a touchpad's
                // click) are not the engine's.
                if (!pad || button >= pad->buttons.size() || pad->buttons[button] == down)
                    continue;
                pad->buttons[button] = down;
                GamepadEvent changed =
                    change(down ? GamepadEvent::Kind::ButtonDown : GamepadEvent::Kind::ButtonUp, pad->id);
                changed.button = static_cast<GamepadButton>(button);
                waiting.push_back(changed);
            } else if (event.type == SDL_CONTROLLERAXISMOTION) {
                Pad* pad = findPad(event.caxis.which);
                const std::size_t axis = event.caxis.axis;
                if (!pad || axis >= pad->axes.size())
                    continue;
                // Relies on GamepadAxis numbering its axes as SDL does, with the triggers after
                // the sticks.
                const bool trigger = axis >= static_cast<std::size_t>(GamepadAxis::LeftTrigger);
                const float value = shaped(event.caxis.value, trigger);
                // Compared after shaping, so jitter inside the dead zone stays 0 and reports
                // nothing.
                if (value == pad->axes[axis])
                    continue;
                pad->axes[axis] = value;
                GamepadEvent moved = change(GamepadEvent::Kind::AxisMoved, pad->id);
                moved.axis = static_cast<GamepadAxis>(axis);
                moved.value = value;
                waiting.push_back(moved);
            }
        }
    }
    // The joysticks' own events say the same again: they would only fill
    // SDL's queue.
    sdl->flushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
    changes.insert(changes.end(), waiting.begin(), waiting.end());
    waiting.clear();
}

// Returns how many mappings SDL accepted, or -1 when there were refusals and no successes. Two
// accepted and one refused gives 2, with error, when given, describing the first refusal.
int GamepadSource::addMappings(const std::string& text, std::string* error)
{
    // Line by line, as the database is written: SDL's own reader of a whole
    // file counts only mappings new to it, not those that replace one.
    int taken = 0;
    int refused = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // After a last line without a newline this lies past the end of text, which ends the loop.
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // A line for another system would bind the wrong buttons here.
        const std::size_t platform = line.find("platform:");
        // The field must be followed by a comma (15 characters in all) or end the line, so a
        // longer system name starting with Linux does not match. Lines without a platform are
        // still tried.
        if (platform != std::string::npos && line.compare(platform, 15, "platform:Linux,") != 0 &&
            line.compare(platform, std::string::npos, "platform:Linux") != 0)
            continue;
        // SDL returns 1 for a new mapping and 0 for a replaced one; both count as taken.
        if (sdl->addMapping(line.c_str()) >= 0) {
            ++taken;
        } else if (refused++ == 0 && error) {
            *error = "line \"" + quotableText(line, 40) + "\": " + sdl->getError();
        }
    }
    // A new mapping can make a connected joystick count as a game controller; its Connected change
    // waits for the next takeChanges().
    openNewPads();
    return taken == 0 && refused > 0 ? -1 : taken;
}

// False when the pad is not open or SDL refuses the rumble.
bool GamepadSource::rumble(int id, float low, float high, float seconds)
{
    Pad* pad = findPad(id);
    if (!pad)
        return false;
    auto strength = [](float value) {
        // NaN is caught first because clamp would let it through to lround. A strength of 0.5
        // becomes 32767.5 and rounds to 32768.
        return static_cast<Uint16>(std::lround((std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f)) * 65535.0f));
    };
    // Limited to a minute, and the cast below drops any fraction of a millisecond.
    const float milliseconds = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, 60.0f) * 1000.0f;
    return sdl->rumble(pad->controller, strength(low), strength(high), static_cast<Uint32>(milliseconds)) == 0;
}

void GamepadSource::setDeadZone(float value)
{
    // Axis values already reported stay as they are; the new zone applies from each axis's next
    // SDL event.
    deadZone = std::isnan(value) ? kDefaultDeadZone : std::clamp(value, 0.0f, kLargestDeadZone);
}

} // namespace plenko
