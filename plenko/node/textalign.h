#pragma once

namespace plenko {

/// Where each line of a typeset label sits within the label's box
/// (Text::setAlignment). Compact labels have one line and ignore it.
enum class TextAlign {
    /// Lines start at the box's left edge. The default.
    Left,
    /// Lines are centred in the box, rounded down to a whole pixel.
    Center,
    /// Lines end at the box's right edge.
    Right,
};

} // namespace plenko
