#pragma once

#include <string>

namespace plenko {

// A save store's text as a recording's "key" line holds it: one word, with
// '%', blanks, control bytes and DEL written as %XX (two hex digits), every
// other byte as it is. Internal.
std::string escapeStoredText(const std::string& text);

// The text back from its word; false when a '%' is not followed by two hex
// digits.
bool unescapeStoredText(const std::string& word, std::string& text);

} // namespace plenko
