#pragma once

namespace testsupport {

/// Starts an X server of this test process's own (Xvfb, 1024 x 768 x 24) and
/// points DISPLAY at it, so tests that move the shared pointer cannot disturb
/// or be disturbed by tests running in parallel. Call before startEngine().
/// The server ends with the process. Returns false when it cannot start.
bool usePrivateDisplay();

} // namespace testsupport
