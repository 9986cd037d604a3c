#pragma once

#include "enginetest.h"
#include "xtest_pointer.h"

namespace testsupport {

/// An EngineTest on an X server of the test process's own (usePrivateDisplay)
/// with its pointer at hand, for tests that press and move the mouse: tests
/// running in parallel cannot move each other's pointer. The display-status
/// text is off so it never lands under a probed pixel. Each test starts with
/// the pointer at (5, 5) and no button held; a button still held at the end
/// is let go within a frame.
class PointerTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    XTestPointer pointer;
};

} // namespace testsupport
