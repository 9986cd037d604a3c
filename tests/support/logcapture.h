#pragma once

#include <mutex>
#include <string>

#include "plenko/base/internal/logsink.h"

namespace testsupport {

/// For its lifetime, catches every line the engine writes through log() and
/// log1() instead of letting it reach standard error and standard output;
/// afterwards the writer it replaced is back. Lines from any thread are kept,
/// each whole and with its "\n".
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Everything log() wrote so far (the standard-error lines).
    std::string err() const;
    /// Everything log1() wrote so far (the standard-output lines).
    std::string out() const;

private:
    mutable std::mutex _mutex;
    std::string _err;
    std::string _out;
    plenko::LogSink::Writer _previous;
};

} // namespace testsupport
