/*
 * Runs the optional developer tools from hooks called at fixed points of a frame: the frame's
 * start, before the update, input, overlay, before the swap and the frame's end. The inspector,
 * resource watch and input session each sit behind a pointer that is null while the tool is off,
 * so its hook then does nothing. Screenshot requests wait in two lists until the next swap, when
 * one read of the framebuffer serves them all. An input session can also end the run, through the
 * result of frameEnded.
 */
#include "plenko/devtools/internal/devtools.h"

#include <GL/gl.h>
#include <unistd.h>

#include <climits>
#include <utility>

#include "plenko/base/glview.h"
#include "plenko/base/internal/logat.h"
#include "plenko/devtools/internal/inputsession.h"
#include "plenko/devtools/internal/inspector.h"
#include "plenko/devtools/internal/resourcewatch.h"
#include "plenko/devtools/internal/scenedump.h"
#include "plenko/devtools/internal/screenshotwriter.h"
#include "plenko/render/internal/renderer.h"

namespace plenko {

DevTools::DevTools() = default;

DevTools::~DevTools() = default;

void DevTools::frameStarted(double seconds)
{
    if (_inspector)
        _inspector->recordFrameTime(seconds);
}

void DevTools::beforeUpdate()
{
    if (_resourcewatch)
        _resourcewatch->reloadChanged();
}

void DevTools::filterInput(FrameInput& input)
{
    if (_inputsession)
        _inputsession->filterInput(input);
}

void DevTools::drawOverlay(const FrameCounters& counters, const GLView& view, Renderer& renderer)
{
    if (!_inspector)
        return;
    _inspector->draw(counters, view.getWindowSize(), renderer);
}

// Runs while the finished frame is still in the back buffer; after a swap its contents are
// undefined.
void DevTools::beforeSwap(const GLView& view)
{
    if (!_screenshotpaths.empty())
        takeScreenshots(view);
}

// False once the input session is over. The failure flag is copied out first, because the session
// that holds it is destroyed here.
bool DevTools::frameEnded(Node* scene)
{
    if (!_inputsession || _inputsession->endFrame(scene))
        return true;
    _inputfailed = _inputfailed || _inputsession->hasFailed();
    _inputsession.reset();
    return false;
}

void DevTools::engineEnding()
{
    _resourcewatch.reset();
    // Requests still queued here never reached a beforeSwap, so each is named in the log.
    for (const std::string& path : _screenshotpaths)
        logAt(LogLevel::Warning, "Screenshot not saved to \"%s\": the engine ended before the next frame",
              path.c_str());
    _screenshotpaths.clear();
    _screenshottargets.clear();
    _screenshotwriter.reset();
}

// Showing an inspector that is already visible keeps the existing one, with the frame times it was
// given.
void DevTools::setInspectorVisible(bool visible)
{
    if (!visible)
        _inspector.reset();
    else if (!_inspector)
        _inspector = std::make_unique<Inspector>();
}

bool DevTools::isInspectorVisible() const
{
    return _inspector != nullptr;
}

void DevTools::setWatchResources(bool watch)
{
    if (watch && !_resourcewatch)
        _resourcewatch = std::make_unique<ResourceWatch>();
    else if (!watch)
        _resourcewatch.reset();
}

bool DevTools::isWatchingResources() const
{
    return static_cast<bool>(_resourcewatch);
}

void DevTools::saveScreenshot(const std::string& path)
{
    std::string target = path;
    // Made absolute now: the file goes where the game's working directory
    // was when it asked, whatever it is when the writer gets to it.
    if (!path.empty() && path[0] != '/') {
        char cwd[PATH_MAX];
        // "shot.png" asked for in /games/demo becomes "/games/demo/shot.png". If getcwd fails, the
        // name stays relative.
        if (getcwd(cwd, sizeof cwd))
            target = std::string(cwd) + "/" + path;
    }
    // The two lists run in parallel: entry i of one is the name as asked for, entry i of the other
    // the file to write. Add to and clear both together.
    _screenshotpaths.push_back(path);
    _screenshottargets.push_back(std::move(target));
}

void DevTools::takeScreenshots(const GLView& view)
{
    auto pixels = std::make_shared<ScreenshotPixels>();
    // The whole framebuffer as shown, bars included: the window's size
    // until the window is resized or full screen.
    const Vec2 size = view.getFrameSize();
    pixels->width = static_cast<int>(size.x);
    pixels->height = static_cast<int>(size.y);
    // Three bytes per pixel, so 640 x 480 takes 921600. Widened before multiplying, so the product
    // is not computed in int.
    pixels->rgb.resize(static_cast<std::size_t>(pixels->width) * static_cast<std::size_t>(pixels->height) * 3);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    // Rows must be packed tightly to fit the buffer: at width 5 a row is 15 bytes, but an
    // alignment of 4 would pad it to 16 and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, pixels->width, pixels->height, GL_RGB, GL_UNSIGNED_BYTE, pixels->rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    if (!_screenshotwriter)
        _screenshotwriter = std::make_unique<ScreenshotWriter>();
    _screenshotwriter->submit(std::move(pixels), std::move(_screenshotpaths), std::move(_screenshottargets));
    _screenshotpaths.clear();
    _screenshottargets.clear();
}

bool DevTools::startRecording(const std::string& path, const Vec2& windowSize)
{
    // The new session is made before the assignment drops an earlier one; a null result also
    // leaves no session running.
    _inputsession = InputSession::record(path, windowSize);
    return _inputsession != nullptr;
}

bool DevTools::startReplay(const std::string& path, const Vec2& windowSize)
{
    _inputsession = InputSession::replay(path, windowSize);
    return _inputsession != nullptr;
}

bool DevTools::endInputSession()
{
    if (!_inputsession)
        return true;
    const bool complete = _inputsession->endEarly();
    _inputsession.reset();
    return complete;
}

bool DevTools::isUnpaced() const
{
    return _inputsession && _inputsession->isUnpaced();
}

bool DevTools::inputFailed() const
{
    return _inputfailed;
}

std::vector<std::string> DevTools::describe(Node* scene)
{
    return describeTree(scene);
}

} // namespace plenko
