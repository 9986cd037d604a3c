#pragma once

#include <string>

#include "plenko/base/export.h"

namespace plenko {

/// The first object a game creates. Its constructor brings up the engine's
/// singletons in a fixed order and has the director open the window;
/// run() is the frame loop of the concrete class.
class PLENKO_API Application {
public:
    /// Starts the engine with a window of the given title and size.
    Application(const std::string& title, int width, int height);
    /// "Plenko", 1300 x 600.
    Application();

    virtual int run() = 0;
    virtual void init() = 0;

    const std::string& getTitle() const;
    int getWidth() const;
    int getHeight() const;

protected:
    std::string _title;
    int _width;
    int _height;

private:
    void startEngine();
};

} // namespace plenko
