#pragma once

#include <gtest/gtest.h>

#include "frame.h"
#include "plenko/node/scene.h"

namespace testsupport {

/// The fixture of tests that need the engine: every test starts an engine of
/// its own (startEngine) with a fresh empty scene running, and ends it
/// afterwards (endEngine), as a game ends, so nothing of one test reaches
/// the next, and every test also checks that the engine ends cleanly.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs one frame of the director with a probe drawn after everything
    /// else in the running scene, and returns what that frame drew.
    Frame drawFrame();

    /// The running scene made for this test (the director owns it).
    plenko::Scene* scene = nullptr;
};

} // namespace testsupport
