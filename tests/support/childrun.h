#pragma once

#include <string>
#include <vector>

namespace testsupport {

/// What a run of the test program in a child process left.
struct ChildRun {
    /// The exit code, or -1 when it did not exit (a signal).
    int exitCode = -1;
    /// Its standard output and standard error, whole.
    std::string out;
    std::string err;
};

/// Runs this test program again in a child process, with only the running
/// test selected and this process's environment plus `extra` ("NAME=value",
/// later ones win): for what the engine reads once, at its library's load or
/// its start, such as the PLENKO_* switches.
ChildRun runThisTestInChild(const std::vector<std::string>& extra);

} // namespace testsupport
