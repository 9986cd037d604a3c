#pragma once

namespace plenko {

/// FreeType's own short text for one of its error codes ("unknown file
/// format"); "unknown error" for a code it does not list. Static storage.
const char* freetypeErrorText(int code);

} // namespace plenko
