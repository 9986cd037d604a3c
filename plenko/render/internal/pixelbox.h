#pragma once

namespace plenko {

/// Whole pixels of the window (design pixels, origin bottom-left): columns
/// left to right - 1, rows bottom to top - 1.
struct PixelBox {
    int left;
    int bottom;
    int right;
    int top;
};

} // namespace plenko
