#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace testsupport {

/// Matches text that holds `line` as one whole line (from a line start to
/// its "\n"), so a longer or shorter message does not pass.
MATCHER_P(HasLine, line, "has the whole line \"" + std::string(line) + "\"")
{
    return ("\n" + arg).find("\n" + std::string(line) + "\n") != std::string::npos;
}

} // namespace testsupport

/// Runs statement in a child process and expects the engine's misuse stop:
/// killed by SIGABRT after writing `line` to standard error.
#define EXPECT_MISUSE(statement, line)                                                                                 \
    EXPECT_EXIT(statement, ::testing::KilledBySignal(SIGABRT), ::testsupport::HasLine(line))
