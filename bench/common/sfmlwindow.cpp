/*
 * Creates the window first, because the vsync setting applies to an existing window.
 */
#include "sfmlwindow.h"

void openPeerWindow(sf::RenderWindow& window, const char* title)
{
    window.create(sf::VideoMode(360, 640), title, sf::Style::Titlebar | sf::Style::Close);
    window.setVerticalSyncEnabled(false);
}
