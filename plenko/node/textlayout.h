#pragma once

namespace plenko {

/// How a label places its glyphs (Text::setLayout).
enum class TextLayout {
    /// One line, glyphs side by side by their bitmap widths with a gap of a
    /// twentieth of the font size, bitmap bottoms on one line: the labels'
    /// original look, kept pixel for pixel. The default.
    Compact,
    /// As type is set: glyphs on the font's baseline at their bearings,
    /// advanced by the font's advances and kerning, descenders below the
    /// line; line breaks, alignment and wrapping apply.
    Typeset,
};

} // namespace plenko
