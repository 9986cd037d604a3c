#pragma once

#include <string>

#include "plenko/base/application.h"
#include "plenko/base/export.h"

namespace plenko {

/// The working application: its run() paces frames at 60 per second on the
/// engine's high-resolution counter until Director::end() is called. Between
/// frames the thread sleeps, so a paced game leaves the processor idle.
class PLENKO_API Application_Win32 : public Application {
public:
    /// Starts the engine and opens a window of width x height pixels with the
    /// given title. Without a display or OpenGL, writes one line on standard
    /// error and ends the process with status 1.
    Application_Win32(const std::string& title, int width, int height);
    /// The same with the title "Plenko" and a 1300 x 600 window.
    Application_Win32();

    /// Runs frames until the director is told to end; returns 0, or 1 after
    /// a replay that differed or could not start (Director::startReplay): a
    /// game returns it from main.
    int run() override;
    /// Does nothing.
    void init() override;
};

} // namespace plenko
