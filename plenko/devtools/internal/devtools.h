#pragma once

// devtools/ holds the engine's tools that are not part of a game's frame:
// recording and replay of input (recording*, replaysession, inputsession,
// linestream, storedtext, scenehash), the inspector and the scene dump, live
// reload's file watch (resourcewatch, filewatcher), the screenshot writer
// and the frame-time log. It sits above the nodes and the renderer it reads;
// the director reaches it through FrameObserver and the controls below, and
// nothing under it includes it.

#include <memory>
#include <string>
#include <vector>

#include "plenko/base/internal/frameobserver.h"
#include "plenko/base/vec2.h"

namespace plenko {

class InputSession;
class Inspector;
class ResourceWatch;
class ScreenshotWriter;

/// The tools of one engine, made with its director and ended in its
/// teardown. Each tool exists only while asked for: with none asked for,
/// every frame call is a test of a null pointer.
class DevTools final : public FrameObserver {
public:
    DevTools();
    ~DevTools() override;
    DevTools(const DevTools&) = delete;
    DevTools& operator=(const DevTools&) = delete;

    void frameStarted(double seconds) override;
    void beforeUpdate() override;
    void filterInput(FrameInput& input) override;
    void drawOverlay(const FrameCounters& counters, const GLView& view, Renderer& renderer) override;
    void beforeSwap(const GLView& view) override;
    bool frameEnded(Node* scene) override;
    void engineEnding() override;

    void setInspectorVisible(bool visible);
    bool isInspectorVisible() const;
    /// The overlay while shown; null while hidden.
    const Inspector* inspector() const { return _inspector.get(); }

    void setWatchResources(bool watch);
    bool isWatchingResources() const;

    /// Saves the next frame's picture to path (relative paths from the
    /// working directory now).
    void saveScreenshot(const std::string& path);

    /// False when the recording or replay cannot start (it says why).
    bool startRecording(const std::string& path, const Vec2& windowSize);
    bool startReplay(const std::string& path, const Vec2& windowSize);
    /// The frame loop is over: false when a replay had frames left.
    bool endInputSession();
    /// True while frames should run back to back (a fast replay).
    bool isUnpaced() const;
    /// A recording or replay that ended itself did so by failing.
    bool inputFailed() const;

    /// The scene's tree, a line per node (Director::dumpScene).
    static std::vector<std::string> describe(Node* scene);

private:
    /// Reads the back buffer for every pending screenshot.
    void takeScreenshots(const GLView& view);

    /// saveScreenshot() requests waiting for the end of the next frame: the
    /// paths as given and where they point (absolute).
    std::vector<std::string> _screenshotpaths;
    std::vector<std::string> _screenshottargets;
    /// Made by the first frame that saves a screenshot.
    std::unique_ptr<ScreenshotWriter> _screenshotwriter;
    /// Made only while resources are watched.
    std::unique_ptr<ResourceWatch> _resourcewatch;
    std::unique_ptr<Inspector> _inspector;
    /// The recording or replay under way, if any.
    std::unique_ptr<InputSession> _inputsession;
    bool _inputfailed = false;
};

} // namespace plenko
