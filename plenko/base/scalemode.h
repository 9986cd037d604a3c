#pragma once

namespace plenko {

/// How the game's picture is scaled into a window of another size
/// (GLView::setScaleMode).
enum class ScaleMode {
    /// As large as fits, by any factor (the default): the picture fills one
    /// axis of the window.
    Fit,
    /// As large as fits by a whole factor (2, 3, ...), so every design pixel
    /// covers the same square of window pixels: for pixel art. A window
    /// smaller than the design scales down as Fit does.
    WholeNumbers,
};

/// How textures are sampled where the picture is scaled
/// (GLView::setScaleFilter).
enum class ScaleFilter {
    /// Blended between neighbouring texels (the default): smooth.
    Smooth,
    /// The nearest texel: crisp blocks, for pixel art.
    Nearest,
};

} // namespace plenko
