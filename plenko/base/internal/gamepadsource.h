#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "plenko/base/gamepad.h"

struct _SDL_GameController;

namespace plenko {

struct SdlGamepadFunctions;

/// The pads as SDL 2's game controllers see them, turned into the engine's
/// gamepad changes once per frame: each pad SDL knows (built in, or by a
/// mapping added) is opened as it comes, its buttons and axes in the
/// standard layout, axes through the dead zone. A pad that goes away first
/// gives back what it held (releases, axes at 0), then its disconnection,
/// so nothing a game follows is left dangling. Internal. Main thread.
class GamepadSource {
public:
    /// Loads SDL and starts its game controllers; null, with one Warning
    /// line saying why, when that cannot be done (the game then runs on
    /// without gamepads).
    static std::unique_ptr<GamepadSource> start();
    /// Closes the pads and stops SDL's game controllers.
    ~GamepadSource();
    GamepadSource(const GamepadSource&) = delete;
    GamepadSource& operator=(const GamepadSource&) = delete;

    /// Appends the changes since the last call, in the order they happened.
    void takeChanges(std::vector<GamepadEvent>& changes);

    /// Mappings in SDL's community format (one pad a line; comments and
    /// other systems' lines are skipped): how many were taken (new, or in
    /// place of one SDL had), or -1 with the first refused line and why in
    /// error when none was. Pads they make known connect at the next frame.
    int addMappings(const std::string& text, std::string* error);
    /// Rumbles pad id's two motors (0 to 1 each) for seconds; false when
    /// the pad has no rumble or is not there.
    bool rumble(int id, float low, float high, float seconds);
    /// Stick and trigger values at or below deadZone (0 to 0.9) read as 0;
    /// beyond it they are stretched to reach 1 at the end of their travel.
    void setDeadZone(float deadZone);
    float getDeadZone() const { return deadZone; }

private:
    struct Pad {
        _SDL_GameController* controller;
        int id;
        std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> buttons{};
        std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes{};
    };

    explicit GamepadSource(const SdlGamepadFunctions* sdl);
    /// Opens every pad SDL knows as a controller that is not open yet.
    void openNewPads();
    void closePad(std::size_t index);
    Pad* findPad(int id);
    /// The value a raw axis reading becomes, through the dead zone.
    float shaped(int raw, bool trigger) const;

    const SdlGamepadFunctions* sdl;
    std::vector<Pad> pads;
    // Changes found outside takeChanges (pads a mapping made known),
    // handed out by the next call.
    std::vector<GamepadEvent> waiting;
    float deadZone;
};

} // namespace plenko
