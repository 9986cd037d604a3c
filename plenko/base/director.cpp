#include "plenko/base/director.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "plenko/audio/internal/playingsounds.h"
#include "plenko/base/application.h"
#include "plenko/base/autoreleasepool.h"
#include "plenko/base/eventdispatcher.h"
#include "plenko/base/glview.h"
#include "plenko/base/internal/check.h"
#include "plenko/base/internal/classname.h"
#include "plenko/base/internal/clock.h"
#include "plenko/base/internal/enginelifetime.h"
#include "plenko/base/internal/engineoptions.h"
#include "plenko/base/internal/frameinput.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/serviceends.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/internal/windowcheck.h"
#include "plenko/base/scheduler.h"
#include "plenko/devtools/internal/devtools.h"
#include "plenko/network/internal/httppending.h"
#include "plenko/node/internal/glyphcache.h"
#include "plenko/node/internal/preorder.h"
#include "plenko/node/scene.h"
#include "plenko/render/image.h"
#include "plenko/render/internal/renderer.h"
#include "plenko/render/internal/texturememory.h"
#include "plenko/render/texturecache.h"

namespace plenko {

namespace {

// Guards the main-thread queue. Held only to append or to take the whole
// queue, never while a queued function runs, so a queued function may queue
// another (it runs in the next frame).
std::mutex s_queueMutex;

Director* s_director = nullptr;

// Longest step getDeltaTime() reports, in seconds.
constexpr float kMaxDeltaTime = 0.25f;

} // namespace

bool hasWindow()
{
    return s_director && s_director->getGLView();
}

Director* Director::getInstance()
{
    return EngineLifetime::instance(s_director, "Director");
}

Director::Director()
    : _isend(false), _showdisplaystatus(true), _fps(0.0f), _rendertime(0.0f), _frequency(1), _interval(0),
      _renderstart(0), _renderend(0), _framestart(-1), _deltatime(0.0f), _clearcolor(0, 0, 0, 255),
      _devtools(std::make_unique<DevTools>()), _inputfailed(false)
{
}

// The engine's one ending, in an order where nothing runs against a part
// that is already gone:
//  1. HTTP: no more requests; the one in flight is broken off, the worker
//     joined, and answers not yet delivered are released uncalled. From here
//     on no other thread runs engine code but the screenshot writer.
//  2. The screenshot writer writes the pictures it holds and is joined;
//     requests that no frame followed are dropped with their line. From
//     here on no other thread runs engine code.
//  3. Functions still queued for the frame-loop thread are dropped unrun.
//  4. The running scene goes to the pool behind what the last frame left
//     there, and one drain releases it all, while every service still
//     exists for the destructors of the game's objects. What the scene's
//     destruction hands to the pool (its buttons' listeners) goes in the
//     same drain.
//  5. The sound device closes; the save writes under way finish and the
//     store is freed; the animation, texture and glyph caches let go of what
//     they hold. The GL context is still current for the textures.
//  6. The scheduler and the event dispatcher go (nodes that end later have
//     nothing to sign off from), the pool is drained of what that released,
//     the renderer goes (no render state outlives the engine) and the view
//     goes with its window.
//  7. The pool is freed and every singleton pointer is null: the next
//     getInstance() of any service comes only with a new Application.
Director::~Director()
{
    EngineLifetime::beginEnd();
    endHttpClient();
    _devtools->engineEnding();
    _devtools.reset();
    {
        std::lock_guard<std::mutex> lock(s_queueMutex);
        _funcqueue.clear();
    }
    if (_currentscene)
        _currentscene.detach()->autorelease();
    AutoReleasePool::getInstance()->clear();
    endAudioEngine();
    endPlayerSave();
    endAnimationCache();
    endTextureCache();
    GlyphCache::releaseAll();
    EngineLifetime::endFrameServices();
    _scheduler.reset();
    _eventdispatcher.reset();
    AutoReleasePool::getInstance()->clear();
    _renderer.reset();
    _glview.reset();
    endAutoReleasePool();
    if (s_director == this)
        s_director = nullptr;
    EngineLifetime::finishEnd();
}

void Director::init(Application* app)
{
    // Each is made with new (count 1): the director takes that reference.
    _scheduler = RefPtr<Scheduler>::adopt(new Scheduler);
    _eventdispatcher = RefPtr<EventDispatcher>::adopt(EventDispatcher::create());
    _glview = RefPtr<GLView>::adopt(
        GLView::create(app->getTitle(), static_cast<float>(app->getWidth()), static_cast<float>(app->getHeight())));
    GLView::logGLInfo();
    _renderer = std::make_unique<Renderer>(_glview->getWindowSize());
    // A way to work on a game's art without touching its code.
    if (EngineOptions::current().watch)
        setWatchResources(true);
    startInputSessionFromEnvironment();
}

void Director::prepareFirstFrame()
{
    if (_showdisplaystatus && _glview)
        _glview->prepareStatus();
    StartupLog::mark("prepared");
}

void Director::mainLoop()
{
    StartupLog::mark("frame");
    markFrameStart();
    processOtherThreadFunc();
    _devtools->beforeUpdate();
    _scheduler->update(0.0f);
    _glview->pollEvents();
    deliverInput();

    _renderstart = Clock::counter();
    _renderer->beginFrame(*_glview, _clearcolor);
    if (_currentscene)
        _currentscene->drawScene();
    // Quads still waiting belong to this frame, under the status text.
    _renderer->endFrame();
    _lastdrawing = _renderer->drawing();
    StartupLog::mark("drawn");
    _renderend = Clock::counter();
    setRenderTime(static_cast<float>(static_cast<double>(_renderend - _renderstart) / static_cast<double>(_frequency)));

    _devtools->drawOverlay(getFrameCounters(), *_glview, *_renderer);

    if (_showdisplaystatus) {
        _glview->drawStatus();
        StartupLog::mark("status");
    }
    // What the overlays described is drawn before the frame is read back or
    // shown.
    _renderer->flush();
    // Read before the swap: what the back buffer holds after it is up to
    // the driver.
    _devtools->beforeSwap(*_glview);
    StartupLog::mark("swap");
    _glview->swapBuffers();
    StartupLog::finish();
    endInputFrame();
    AutoReleasePool::getInstance()->clear();

    // Players expect the title bar's close button to end the game the way an
    // exit button does.
    if (_glview->isCloseRequested())
        end();
}

void Director::runWithScene(Scene* scene)
{
    // Without the application's init() there is no scheduler, window or
    // event dispatcher for the scene to use.
    if (!_scheduler)
        plenkoMisuse("Director::runWithScene called before the application exists: construct the Application "
                     "(Application_Win32) first, then hand it the first scene");
    // A scene's timed callbacks and per-frame entries go with it. Those a
    // game made before any scene ran (in main) belong to no scene: the
    // first scene keeps them, or a program that scheduled its first timer
    // before its first scene would wait for a call that never comes.
    if (_currentscene)
        _scheduler->clear();
    // The old scene leaves at once: no more updates, timed callbacks, input
    // or drawing. Its release waits for the frame's drain, because the call
    // may come from the old scene's own code (an update, a handler, an
    // action, an HTTP answer) that is still on the stack.
    if (_currentscene) {
        silenceTree(_currentscene.get());
        _currentscene.detach()->autorelease();
    }
    // The caller's reference is taken over (scenes are made with new).
    _currentscene = RefPtr<Scene>::adopt(scene);
    if (!_currentscene->init())
        plenkoMisuse("%s::init() returned false in Director::runWithScene: a scene that fails to set up cannot "
                     "run; return true from init() once the scene is ready",
                     readableClassName(typeid(*_currentscene)).c_str());
    StartupLog::mark("scene");
}

void Director::silenceTree(Node* node)
{
    visitPreorder(node, [this](Node* each, int, int) { _eventdispatcher->removeEventListenersOf(each); });
}

void Director::end()
{
    _isend = true;
}

bool Director::isEnd() const
{
    return _isend;
}

const Vec2& Director::getWindowSize() const
{
    return _glview->getWindowSize();
}

float Director::getFPS() const
{
    return _fps;
}

float Director::getDeltaTime() const
{
    return _deltatime;
}

void Director::markFrameStart()
{
    const std::int64_t now = Clock::counter();
    if (_framestart >= 0) {
        const double seconds = static_cast<double>(now - _framestart) / static_cast<double>(Clock::frequency());
        _deltatime = static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(kMaxDeltaTime)));
        _devtools->frameStarted(seconds);
    }
    _framestart = now;
}

void Director::setClearColor(const Color4B& color)
{
    _clearcolor = color;
}

const Color4B& Director::getClearColor() const
{
    return _clearcolor;
}

float Director::getRenderTime() const
{
    return _rendertime;
}

Scheduler* Director::getScheduler() const
{
    return _scheduler.get();
}

EventDispatcher* Director::getEventDispatcher() const
{
    return _eventdispatcher.get();
}

GLView* Director::getGLView() const
{
    return _glview.get();
}

Scene* Director::getRunningScene() const
{
    return _currentscene.get();
}

void Director::setShowDisplayStatus(bool show)
{
    _showdisplaystatus = show;
}

bool Director::isShowDisplayStatus() const
{
    return _showdisplaystatus;
}

void Director::setInspectorVisible(bool visible)
{
    _devtools->setInspectorVisible(visible);
}

bool Director::isInspectorVisible() const
{
    return _devtools->isInspectorVisible();
}

const Inspector* Director::shownInspector() const
{
    return _devtools->inspector();
}

FrameCounters Director::getFrameCounters() const
{
    FrameCounters counters = _lastdrawing;
    counters.textures = TextureMemory::count();
    counters.textureBytes = TextureMemory::bytes();
    counters.soundsPlaying = playingSoundCount();
    counters.httpPending = HttpPending::count();
    return counters;
}

void Director::dumpScene() const
{
    // Asked for by the game: written whatever the log level.
    for (const std::string& line : DevTools::describe(_currentscene.get()))
        logResult("%s", line.c_str());
}

void Director::setGLView(GLView* view)
{
    _glview.detach();
    _glview = RefPtr<GLView>::adopt(view);
}

void Director::setWatchResources(bool watch)
{
    _devtools->setWatchResources(watch);
}

bool Director::isWatchingResources() const
{
    return _devtools->isWatchingResources();
}

void Director::addFuncToMainThread(const std::function<void()>& func)
{
    std::lock_guard<std::mutex> lock(s_queueMutex);
    _funcqueue.push_back(func);
}

void Director::processOtherThreadFunc()
{
    // Taken out whole and run outside the lock: what the functions queue
    // (an HTTP answer that queues more work, say) waits for the next frame
    // instead of waiting for a lock its own thread holds.
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(s_queueMutex);
        due.swap(_funcqueue);
    }
    for (std::function<void()>& func : due)
        func();
}

void Director::saveScreenshot(const std::string& path)
{
    _devtools->saveScreenshot(path);
}

bool Director::startRecording(const std::string& path)
{
    return _devtools->startRecording(path, getWindowSize());
}

bool Director::startReplay(const std::string& path)
{
    return _devtools->startReplay(path, getWindowSize());
}

void Director::startInputSessionFromEnvironment()
{
    const EngineOptions& options = EngineOptions::current();
    if (!options.replay.empty()) {
        if (!options.record.empty())
            logAt(LogLevel::Warning, "PLENKO_REPLAY and PLENKO_RECORD are both set: replaying, not recording");
        // A replay that cannot start must not turn into a run on real input
        // that a test or a developer would take for the replay.
        if (!startReplay(options.replay)) {
            _inputfailed = true;
            end();
        }
    } else if (!options.record.empty()) {
        startRecording(options.record);
    }
}

void Director::deliverInput()
{
    FrameInput input = FrameInput::takeFrom(*_glview);
    _eventdispatcher->takeGamepadChanges(input.pads);
    _devtools->filterInput(input);
    _eventdispatcher->deliver(input);
}

void Director::endInputFrame()
{
    if (!_devtools->frameEnded(_currentscene.get()))
        end();
}

void Director::endInputSession()
{
    _inputfailed = !_devtools->endInputSession() || _inputfailed;
}

bool Director::isUnpaced() const
{
    return _devtools->isUnpaced();
}

int Director::getExitStatus() const
{
    return _inputfailed || _devtools->inputFailed() ? 1 : 0;
}

void Director::setFPS(float fps)
{
    _fps = fps;
}

void Director::setQuadBatching(bool on)
{
    if (_renderer)
        _renderer->setBatching(on);
}

void Director::setFillSaving(bool on)
{
    if (_renderer)
        _renderer->setFillSaving(on);
}

void Director::setRenderTime(float seconds)
{
    _rendertime = seconds;
}

void Director::setCounterFrequency(std::int64_t frequency, std::int64_t interval)
{
    _frequency = frequency;
    _interval = interval;
}

bool Director::setCustomCursor(const std::string& picture, int hotX, int hotY)
{
    RefPtr<Image> image = RefPtr<Image>::adopt(new Image);
    image->initWithFile(picture);
    const int width = static_cast<int>(image->getRect().x);
    const int height = static_cast<int>(image->getRect().y);
    if (!image->getData())
        return false;
    const ImageType type = image->getImageType();
    if (type == BMP) {
        logAt(LogLevel::Warning, "Cursor not set from \"%s\": a BMP picture has no transparency; use a PNG",
              picture.c_str());
        return false;
    }
    // JPEG buffers are RGB: opaque pixels.
    const int channels = type == JPG ? 3 : 4;
    const unsigned char* data = image->getData();
    std::vector<unsigned char> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), data + i * channels, data + i * channels + 3);
        rgba.push_back(channels == 4 ? data[i * channels + 3] : 255);
    }
    if (_glview && _glview->setCustomCursor(rgba, width, height, hotX, hotY))
        return true;
    logAt(LogLevel::Warning, "Cursor not set from \"%s\": hot spot (%d, %d) outside its %d x %d pixels, or no window",
          picture.c_str(), hotX, hotY, width, height);
    return false;
}

} // namespace plenko
