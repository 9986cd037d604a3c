#pragma once

namespace plenko {

/// The outcome of an HTTP request, derived from the response code alone.
enum HttpStatus {
    SUCCESS = 0,     ///< code 200
    NO_RESPONSE = 1, ///< code 0: no status line arrived (refused, timed out, unresolved)
    FAILED = 2,      ///< any other code
};

} // namespace plenko
