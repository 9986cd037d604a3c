#pragma once

#include <string>

namespace plenko {

/// The buttons of the standard gamepad layout, by where they sit: South is
/// the bottom face button (A on one maker's pads, the cross on another's),
/// East the right one, West the left one, North the top one.
enum class GamepadButton {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,     ///< the left stick pressed in
    RightStick,    ///< the right stick pressed in
    LeftShoulder,  ///< the left bumper
    RightShoulder, ///< the right bumper
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count, ///< not a button: how many there are
};

/// The axes of the standard layout. Sticks go from -1 to 1 (x to the right,
/// y down, as the pads report them); triggers from 0 (let go) to 1.
enum class GamepadAxis {
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count, ///< not an axis: how many there are
};

/// One change of a gamepad, as listeners and recordings see it.
struct GamepadEvent {
    /// What changed.
    enum class Kind {
        Connected,    ///< a pad came (name set)
        Disconnected, ///< a pad went
        ButtonDown,   ///< a button went down (button set)
        ButtonUp,     ///< a button went up (button set)
        AxisMoved,    ///< an axis moved (axis and value set)
    };
    /// What changed.
    Kind kind = Kind::Connected;
    /// The pad's id: given when it connects, never given to another pad
    /// during the run.
    int id = 0;
    /// For ButtonDown and ButtonUp.
    GamepadButton button = GamepadButton::South;
    /// For AxisMoved.
    GamepadAxis axis = GamepadAxis::LeftX;
    /// For AxisMoved: the new value, after the dead zone.
    float value = 0.0f;
    /// For Connected: the pad's name.
    std::string name;
};

} // namespace plenko
