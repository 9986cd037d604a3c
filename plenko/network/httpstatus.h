#pragma once

namespace plenko {

/// The outcome of an HTTP request.
enum HttpStatus {
    SUCCESS = 0,     ///< code 200 and the whole body arrived
    NO_RESPONSE = 1, ///< code 0: no status line arrived (refused, timed out, unresolved)
    FAILED = 2,      ///< any other code, or a transfer that broke off after the status line
};

} // namespace plenko
