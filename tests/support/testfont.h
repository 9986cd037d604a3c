#pragma once

#include <string>

namespace testsupport {

/// The font file the suite's labels use: the run folder's copy when the
/// build made one (PLENKO_FONT_FILE), else the system's original of it.
extern const char* const kSystemFont;

/// The bytes of that font file.
std::string fontBytes();

} // namespace testsupport
