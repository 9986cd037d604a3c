#pragma once

#include <string>

#include "plenko/base/export.h"

namespace plenko {

/// The first object a game creates. Its constructor starts the engine: it
/// brings up the engine's singletons in a fixed order and has the director
/// open the window; run() is the frame loop of the concrete class. The
/// engine ends when the game releases the director after run() returns
/// (see ~Director); a new application may then start it again in the same
/// process.
class PLENKO_API Application {
public:
    /// Starts the engine with a window of the given title and size.
    Application(const std::string& title, int width, int height);
    /// "Plenko", 1300 x 600.
    Application();
    /// Destroying the application does not end the engine: the director's
    /// release does (after run() returns).
    virtual ~Application() = default;

    /// The frame loop: runs frames until the game ends and returns the
    /// process's exit status. Call it once, after the first scene was handed to
    /// Director::runWithScene.
    virtual int run() = 0;
    /// A hook for the concrete application's own start-up; the engine never
    /// calls it.
    virtual void init() = 0;

    /// The window title given to the constructor.
    const std::string& getTitle() const;
    /// The window width in pixels given to the constructor.
    int getWidth() const;
    /// The window height in pixels given to the constructor.
    int getHeight() const;

protected:
    /// The window title, as given to the constructor.
    std::string _title;
    /// The window width in pixels, as given to the constructor.
    int _width;
    /// The window height in pixels, as given to the constructor.
    int _height;

private:
    void startEngine();
};

} // namespace plenko
