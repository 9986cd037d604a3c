#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plenko/base/color4b.h"
#include "plenko/base/export.h"
#include "plenko/base/framecounters.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"
#include "plenko/base/vec2.h"

namespace plenko {

class EngineLifetime;

class Application;
class Application_Win32;
class EventDispatcher;
class GLView;
class DevTools;
class Inspector;
class Node;
class Renderer;
class Scene;
class Scheduler;

/// The engine-wide singleton that owns the running scene, the scheduler, the
/// view and the event dispatcher, and runs one frame in a fixed order of
/// steps. Frame-loop thread only, except addFuncToMainThread.
class PLENKO_API Director : public Ref {
public:
    /// The singleton, created on first use (count 1, not autoreleased).
    /// After the engine ended (see the destructor), asking for it before a
    /// new Application exists stops the process with one line naming the
    /// mistake.
    static Director* getInstance();

    /// Makes `scene` current, taking over the caller's reference (scenes
    /// are made with new), then calls its init(). The running scene leaves at
    /// once: the scheduler is cleared (every per-frame update and timed
    /// callback, whoever made it) and the listeners of its nodes are taken
    /// off, so it gets no update, input or draw from then on. The first
    /// scene clears nothing: what was scheduled before it (in main) belongs
    /// to no scene and runs on. The old scene is released
    /// with its tree at the end of the frame, so this may be called from
    /// anywhere, the old scene's own update, handlers, actions and HTTP
    /// answers included. Called before the application exists, or with a
    /// scene whose init() returns false, it ends the process with one error
    /// line saying so.
    void runWithScene(Scene* scene);
    /// Stops the frame loop after the current frame.
    void end();
    /// True once end() was called (or the window's close button was pressed).
    bool isEnd() const;

    /// The window's size in pixels as it was opened: the game's design size,
    /// which stays when the window is resized or full screen (the picture is
    /// scaled to fit, see GLView).
    const Vec2& getWindowSize() const;
    /// Frames per second, from the time between the starts of the last two
    /// frames (not capped, unlike getDeltaTime); 0 before the first frame.
    float getFPS() const;
    /// Real seconds between the starts of the last two frames, measured on
    /// the engine's counter and capped at 0.25 (a stall, a debugger stop or
    /// a dragged window must not make a game leap). 0 until two frames have
    /// started. Actions and timed callbacks do not use it: they keep their
    /// fixed step of 1/60 s.
    float getDeltaTime() const;
    /// Seconds spent clearing and drawing the scene in the last frame.
    float getRenderTime() const;
    /// The scheduler for timed and per-frame callbacks; owned by the director,
    /// not retained for the caller. Null before the application exists.
    Scheduler* getScheduler() const;
    /// The dispatcher for touch and keyboard listeners and the pointer
    /// position; owned by the director, not retained for the caller. Null
    /// before the application exists.
    EventDispatcher* getEventDispatcher() const;
    /// The window; owned by the director, not retained for the caller. Null
    /// before the application exists.
    GLView* getGLView() const;
    /// The scene being shown, or null before the first runWithScene; not
    /// retained for the caller.
    Scene* getRunningScene() const;
    /// The colour every frame starts from; opaque black by default. Set
    /// again before each frame's clear, so drawing cannot change it.
    void setClearColor(const Color4B& color);
    /// The colour set with setClearColor.
    const Color4B& getClearColor() const;
    /// Shows or hides the three status lines at the bottom left (frames per
    /// second, object count, render time); shown by default.
    void setShowDisplayStatus(bool show);
    /// Whether the status lines are drawn.
    bool isShowDisplayStatus() const;

    /// Shows or hides the inspector, an overlay at the top left drawn after
    /// the scene (over it, under the status lines): a graph of the last 120
    /// frame times (the intervals between frame starts; a bar per frame,
    /// green, or red past 1.1 x 1/60 s) against a yellow 1/60 s line half way
    /// up the graph, and the frame's counters (getFrameCounters()) as text.
    /// Hidden by default; hidden, it keeps no history and draws nothing, and
    /// the graph starts empty each time it is shown. Games bind it to a key
    /// of their choosing (Skimmo: F1).
    void setInspectorVisible(bool visible);
    /// Whether the inspector is shown.
    bool isInspectorVisible() const;
    /// What the last frame cost: its drawing counts (the scene's draw calls,
    /// quads, nodes visited and actions stepped, as the engine counted them)
    /// and the state now (textures held and their memory, sounds playing,
    /// HTTP requests waiting). All zero before the first frame.
    FrameCounters getFrameCounters() const;
    /// Logs the running scene's tree to standard error whatever the log level
    /// (the game asked for it), a line per node in drawing order, indented
    /// two spaces a level (past 32 levels, indented as the 32nd and written
    /// with their depth, "(depth 40) Sprite ..."): the class, the name in
    /// quotes (or the tag when the name was never set), the position, the
    /// content size, visible or hidden, the drawing order and the number of
    /// actions. Logs nothing without a scene.
    void dumpScene() const;
    /// Shows a PNG or JPEG picture as the pointer over the window
    /// (GLView::setCustomCursor), its hot spot at (hotX, hotY) pixels from
    /// the picture's top-left corner. False, the pointer unchanged, with one
    /// Warning line when the picture does not load, is a BMP (no
    /// transparency to shape a pointer with) or the hot spot lies outside.
    bool setCustomCursor(const std::string& picture, int hotX, int hotY);
    /// Replaces the view without retaining or releasing either: the director
    /// takes over the caller's reference to view, and its reference to the
    /// old view passes to the caller.
    void setGLView(GLView* view);

    /// Saves the next frame, exactly as it is shown (the status text
    /// included), as a PNG file at path: 8-bit RGB, the framebuffer's size
    /// in pixels (GLView::getFrameSize(): the window's size until it is
    /// resized or full screen, when the picture holds the bars too), top row
    /// first. A relative path is taken from the working
    /// directory at the time of the call. The pixels are read at the end of
    /// that frame, just before it is shown; the file is encoded and written
    /// on a thread of the engine's, through a temporary file that is renamed
    /// into place, so a reader never sees half a picture and the frame does
    /// not wait for the disk. Every request made before a frame gets that
    /// frame. A file that cannot be written (missing or read-only folder, a
    /// directory at path) leaves one Warning line naming the path and the
    /// reason and nothing else; a request with no frame after it before the
    /// engine ends leaves one such line too. Frame-loop thread.
    void saveScreenshot(const std::string& path);

    /// Live reload, for working on a game's art while it runs: with watch on,
    /// the pictures, sprite sheets, sound effects, fonts and tile maps (their
    /// tileset files and pictures too) that the game
    /// loaded (and loads from now on) are watched on disk, and each one that
    /// is written (closed after writing) or replaced by a rename is loaded
    /// again at the start of the next frame. Everything using it takes the
    /// new contents without the game doing anything: a Texture2D keeps its
    /// identity and takes the new pixels and size (see
    /// Texture2D::getReloadCount), so sprites showing the whole picture take
    /// its new size; a sprite showing a region keeps that region, cut to
    /// the new picture; sprites and animations showing a sheet's frame by
    /// name take the frame the sheet now gives under that name; effects
    /// play the new sound (copies playing the old one stop); labels are
    /// laid out again in the new font; a TileMap is read again whole. A file
    /// written in several steps or
    /// replaced by a rename is taken once, whole. A file that does not
    /// decode keeps the old contents and writes one Warning line naming it;
    /// a later write that decodes is taken. Off by default, and then
    /// costs nothing (no watch exists); PLENKO_WATCH=1 in the environment
    /// turns it on when the application starts. Linux only (inotify); where
    /// the system gives no watch, one Warning line says so and nothing is
    /// reloaded. Frame-loop thread.
    void setWatchResources(bool watch);
    /// Whether resources are watched (setWatchResources).
    bool isWatchingResources() const;
    /// Records this run from the next frame on to the file at path (made or
    /// emptied): the random seed (the sequence starts again from it, see
    /// random()), the window's design size, every input record the event
    /// dispatcher is given (pointer moves, buttons, wheel, entering and
    /// leaving, keys, typed characters) with the number of the frame it was
    /// delivered in, and at the end of every frame a 64-bit hash of the
    /// running scene's tree (each node's class, position, rotation, scale,
    /// opacity, visibility, texture file and region, and a label's string, in
    /// tree order), with the hashes of the nodes that changed. Text, one line
    /// per record, each starting with its frame number (the format:
    /// docs/recording-format.md); each frame's lines are written in one write
    /// at the frame's end, so a killed game leaves every whole frame. Setting
    /// PLENKO_RECORD=path does this when the application starts. Call it
    /// before the first runWithScene: a replay starts with the game. True when
    /// recording; false, with one Warning line, when the file cannot be
    /// written or path names a device, a FIFO, a socket or a directory
    /// (left as it was). The save store's values go into the header (the
    /// store is made now if the game has not used it yet), so that a replay
    /// starts from them. A write that fails later stops the recording with one
    /// Warning line. Replaces a recording or replay under way. Frame-loop
    /// thread.
    bool startRecording(const std::string& path);
    /// Replays the recording at path: sets its seed now (call it before the
    /// first runWithScene, so the game's first scene draws the same numbers),
    /// then gives every frame the recorded input instead of the real one
    /// (which is dropped; the window's close button still ends the game) and
    /// compares the scene's hash at each frame's end. The first frame that
    /// differs is told in one line (frame number, expected and actual
    /// hash, the first node in tree order that differs, by class and path of
    /// child indices) and the game ends after it, run() returning 1; a replay
    /// that reaches the recording's end writes "replay matched N frames" and
    /// the game ends, run() returning 0, the only way to 0. A game that ends
    /// before the recording's last frame (end(), the close button), or a line
    /// refused on the way (the file is read as the frames go, one frame
    /// ahead), makes run() return 1 with one line. These verdict lines are
    /// written whatever setLogLevel() says. The game plays on the save store
    /// the recording holds, never reading or writing the real save file
    /// (changes stay in memory); a recording without one says so in one
    /// Warning line and plays on the real store. With
    /// PLENKO_REPLAY_FAST=1 frames run back to back, unpaced (each still
    /// steps 1/60 s). The recording must come from a game of the same design
    /// size (the real window may be resized or full screen: positions are
    /// design pixels). Setting PLENKO_REPLAY=path does this when the
    /// application starts (and wins over PLENKO_RECORD); a replay that cannot
    /// start then ends the game before its first frame, run() returning 1.
    /// False, with one Error line naming the file and, for a malformed one,
    /// the line, when the file cannot be read, is not a regular file (a
    /// device, a FIFO, a directory: refused without reading), is not a
    /// recording, holds no whole frame or comes from another window size; a recording whose last frame was cut short
    /// replays its whole frames, with one Warning line. Replies from other
    /// threads (HTTP answers) and the real clock are not replayed. Frame-loop
    /// thread.
    bool startReplay(const std::string& path);

    /// Queues func for the start of the next frame on the frame-loop thread.
    /// Callable from any thread, a queued function included (what it queues
    /// runs in the next frame).
    void addFuncToMainThread(const std::function<void()>& func);
    /// Takes the whole queue under the queue lock, then runs it in arrival
    /// order with the lock free; functions queued meanwhile wait for the
    /// next call.
    void processOtherThreadFunc();

    /// Ends the engine, in this order: the HTTP client stops (the request in
    /// flight is broken off, no callback runs any more), the screenshots
    /// being written are finished and their writer ends, functions queued
    /// for the frame-loop thread are dropped unrun, the running scene is
    /// released with its tree and the pool drained, the sound device closes,
    /// the save store finishes its writes, the animation, texture and glyph
    /// caches are emptied, the scheduler, event dispatcher and view (its window
    /// closes) go, and every service's singleton is freed. A game does this
    /// with Director::getInstance()->release() after run() returns; a new
    /// Application may then start the engine again in the same process.
    ~Director() override;

private:
    // Creates the singleton (getInstance()).
    friend class EngineLifetime;
    friend class Application;
    friend class Application_Win32;
    friend int runFrameLoop();
    PLENKO_TEST_ACCESS

    Director();
    void init(Application* app);
    /// What the first frame would otherwise start with, done while the run
    /// loop waits for that frame to be due: the status text's font when the
    /// status is shown.
    void prepareFirstFrame();
    void mainLoop();
    /// Takes off the listeners of node and of everything under it.
    void silenceTree(Node* node);
    void setFPS(float fps);
    void setRenderTime(float seconds);
    void setCounterFrequency(std::int64_t frequency, std::int64_t interval);
    /// Notes the start of a frame and works out the delta time from it.
    void markFrameStart();
    /// Sprites and labels collect their quads and draw them in batches
    /// (true, the default) or draw each quad at once by itself (false), the
    /// reference the batches are compared with.
    void setQuadBatching(bool on);
    /// Opaque pictures drawn without blending and transparent margins left
    /// out where the pixels stay the same (true, the default), or every quad
    /// drawn whole and blended (false): the reference the first is compared
    /// with.
    void setFillSaving(bool on);

    /// PLENKO_REPLAY or else PLENKO_RECORD, when set (init()).
    void startInputSessionFromEnvironment();
    /// The frame's input step: the view's queued input (or a replay's) to
    /// the event dispatcher, past a recording or replay.
    void deliverInput();
    /// The frame is drawn: a recording writes it, a replay checks it.
    void endInputFrame();
    /// The frame loop is over (run()): a replay that had frames left fails.
    void endInputSession();
    /// True while frames should run back to back (a fast replay).
    bool isUnpaced() const;
    /// The inspector while it is shown; null while hidden.
    const Inspector* shownInspector() const;
    /// What run() returns: 1 after a replay that differed, could not start
    /// or go on, or did not reach its recording's end; else 0.
    int getExitStatus() const;

    bool _isend;
    bool _showdisplaystatus;
    float _fps;
    float _rendertime;
    RefPtr<Scheduler> _scheduler;
    RefPtr<GLView> _glview;
    // The engine's one way into drawing, made with the window and ended
    // before it.
    std::unique_ptr<Renderer> _renderer;
    RefPtr<EventDispatcher> _eventdispatcher;
    std::int64_t _frequency;
    std::int64_t _interval;
    std::int64_t _renderstart;
    std::int64_t _renderend;
    /// Counter value at the start of the last frame; -1 before the first.
    std::int64_t _framestart;
    float _deltatime;
    Color4B _clearcolor;
    RefPtr<Scene> _currentscene;
    std::vector<std::function<void()>> _funcqueue;
    /// The drawing counts of the last frame's scene.
    FrameCounters _lastdrawing;
    /// Recording and replay, the inspector, live reload and screenshots,
    /// reached at the frame's fixed points (FrameObserver).
    std::unique_ptr<DevTools> _devtools;
    /// A replay asked for by the environment could not start, or one ended
    /// before its recording did.
    bool _inputfailed;
};

} // namespace plenko
