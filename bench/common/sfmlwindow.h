#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

/// The peer's window: 360 x 640, fixed size, vsync off (the frame programs
/// measure drawing, not the display's rate).
void openPeerWindow(sf::RenderWindow& window, const char* title);
