#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plenko {
class Application_Win32;
}

namespace testsupport {

/// Brings the engine up when it is not running: an Application_Win32 with a
/// real window (360 x 640 unless told otherwise) under the current DISPLAY.
/// While it runs, returns the running one (whatever the size asked).
plenko::Application_Win32* startEngine(int width = 360, int height = 640);
/// Ends the running engine as a game does (the director's release after
/// run()) and destroys its application; the next startEngine() starts a
/// fresh one. Does nothing when no engine runs.
void endEngine();
/// True between startEngine() and endEngine().
bool engineRunning();

/// Runs one frame of the director (Director::mainLoop).
void runFrame();
void runFrames(int count);

/// Drains the autorelease pool (nothing when no engine runs).
void drainPool();

/// A fresh temporary directory, $TMPDIR/plenko-test-<Suite.Test>-XXXXXX
/// (/tmp when TMPDIR is not set; the running test's name), that becomes the working directory for the object's
/// lifetime; removed with its content afterwards, or at exit() when the
/// object is never destroyed, or when an interrupt, termination, hang-up or
/// abort that would end the process arrives. A process killed outright
/// (SIGKILL) leaves it: ./test.sh runs the suites under a parent folder of
/// its own for that.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
    std::string _previous;
};

/// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::string& path);
/// Writes bytes to a file; true on success.
bool writeFile(const std::string& path, const std::string& bytes);
/// The value of an environment variable, or fallback.
std::string env(const char* name, const std::string& fallback = "");

} // namespace testsupport
