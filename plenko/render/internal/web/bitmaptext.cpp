#include "plenko/render/internal/bitmaptext.h"

#include "plenko/base/internal/logat.h"
#include "plenko/base/log.h"

namespace plenko {

// The browser's GL has no bitmap characters (nor a bitmap font to make the
// status font's picture from): the status lines and the inspector's text
// stay blank there, said once.
void startBitmapText()
{
    static bool said = false;
    if (said)
        return;
    logAt(LogLevel::Warning, "Status text: no bitmap font in the browser build, status lines are blank");
    said = true;
}

void writeBitmapText(const std::string&)
{
}

} // namespace plenko
