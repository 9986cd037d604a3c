#include "plenko/render/internal/bitmaptext.h"

#include <GL/freeglut.h>

#include "plenko/base/internal/startuplog.h"

namespace plenko {

// freeglut refuses to draw bitmap text before glutInit; nothing else of it
// is used, so it is started on first use.
void startBitmapText()
{
    static bool started = false;
    if (started)
        return;
    const StartupLog::Span span("status-font");
    int argc = 1;
    char name[] = "plenko";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    started = true;
}

void writeBitmapText(const std::string& text)
{
    for (char c : text)
        glutBitmapCharacter(GLUT_BITMAP_9_BY_15, static_cast<int>(static_cast<signed char>(c)));
}

} // namespace plenko
