#pragma once

namespace plenko {

/// What one side of a blend is multiplied by: the source is the colour a
/// node draws (its picture's texel times its tint, alpha times its
/// opacity), the destination the pixel already under it.
enum class BlendFactor : unsigned char {
    Zero,
    One,
    SourceColor,
    OneMinusSourceColor,
    DestinationColor,
    OneMinusDestinationColor,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationAlpha,
    OneMinusDestinationAlpha,
};

/// How a node's pixels meet what is under them. With the source colour `s`
/// of straight alpha `a` over the destination `d`:
///
/// - Normal: `s*a + d*(1-a)` (the default);
/// - Additive: `d + s*a` (light, sparks);
/// - Multiply: `d*(1-a) + s*d*a` (shadows, tinting what is under);
/// - Screen: `d + s*a*(1-d)` (a softer light);
/// - PremultipliedAlpha: `s + d*(1-a)`, for pictures whose colours are
///   already multiplied by their alpha (the opacity of a sprite, label or
///   particle then scales its colours as well; a shape's colours are taken
///   as they are given);
/// - Opaque: `s`, whatever is under;
/// - custom(source, destination): `s*source + d*destination`, for the
///   colour and the alpha alike.
///
/// Set on a node with Node::setBlendMode; a picture that holds premultiplied
/// colours itself (a RenderTexture's) is drawn by the same formulas.
/// A plain value: copy it freely.
struct BlendMode {
    /// Which of the formulas above.
    enum class Kind : unsigned char { Normal, Additive, Multiply, Screen, PremultipliedAlpha, Opaque, Custom };

    /// The formula; Normal by default.
    Kind kind = Kind::Normal;
    /// What a Custom mode multiplies the source by; unused by the others.
    BlendFactor source = BlendFactor::SourceAlpha;
    /// What a Custom mode multiplies the destination by; unused by the
    /// others.
    BlendFactor destination = BlendFactor::OneMinusSourceAlpha;

    /// Source over: the default of every node.
    static const BlendMode Normal;
    /// Adds the colour, weighed by its alpha.
    static const BlendMode Additive;
    /// Multiplies what is under by the colour, weighed by its alpha.
    static const BlendMode Multiply;
    /// Lightens what is under by the colour's complement.
    static const BlendMode Screen;
    /// Source over for colours already multiplied by their alpha.
    static const BlendMode PremultipliedAlpha;
    /// Replaces what is under, alpha included.
    static const BlendMode Opaque;

    /// `s*source + d*destination`, the colour and the alpha alike.
    static constexpr BlendMode custom(BlendFactor source, BlendFactor destination)
    {
        return BlendMode{Kind::Custom, source, destination};
    }

    /// The same formula (for a Custom mode, the same factors).
    constexpr bool operator==(const BlendMode& other) const
    {
        return kind == other.kind &&
               (kind != Kind::Custom || (source == other.source && destination == other.destination));
    }
    /// Not the same formula.
    constexpr bool operator!=(const BlendMode& other) const { return !(*this == other); }
};

inline constexpr BlendMode BlendMode::Normal{BlendMode::Kind::Normal};
inline constexpr BlendMode BlendMode::Additive{BlendMode::Kind::Additive};
inline constexpr BlendMode BlendMode::Multiply{BlendMode::Kind::Multiply};
inline constexpr BlendMode BlendMode::Screen{BlendMode::Kind::Screen};
inline constexpr BlendMode BlendMode::PremultipliedAlpha{BlendMode::Kind::PremultipliedAlpha};
inline constexpr BlendMode BlendMode::Opaque{BlendMode::Kind::Opaque};

} // namespace plenko
