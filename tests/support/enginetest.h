#pragma once

#include <gtest/gtest.h>

#include "frame.h"
#include "plenko/node/scene.h"

namespace testsupport {

/// The fixture of tests that need the engine: it is brought up once per test
/// process (startEngine), every test starts with a fresh empty scene running,
/// and the autorelease pool is drained after every test so leftovers of one
/// test never reach the next.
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
