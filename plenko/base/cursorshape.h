#pragma once

namespace plenko {

/// The pointer's shapes the window system has (GLView::setCursorShape).
enum class CursorShape {
    Arrow,            ///< the system's usual pointer
    Hand,             ///< a pointing hand, over things that can be clicked
    IBeam,            ///< a text cursor, over text that can be edited
    Crosshair,        ///< a crosshair, for aiming or picking a point
    ResizeHorizontal, ///< a double arrow left and right
    ResizeVertical,   ///< a double arrow up and down
};

} // namespace plenko
