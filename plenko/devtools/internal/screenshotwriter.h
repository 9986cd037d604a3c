#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plenko {

/// One frame as read from the back buffer: packed 8-bit R, G, B, bottom row
/// first (as glReadPixels gives it), shared by every request of that frame.
struct ScreenshotPixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

/// Encodes frames read on the frame loop as PNG files and writes them on a
/// thread of its own, so a frame never waits for zlib or the disk. The
/// thread starts with the first picture. Each file is written through a
/// temporary file and a rename: a reader sees no file or the whole picture.
/// A file that cannot be written leaves one Warning line naming it and the
/// reason, nothing else. submit() and finish() are for one thread (the frame
/// loop).
class ScreenshotWriter {
public:
    ScreenshotWriter() = default;
    /// finish().
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    /// Queues pixels to be written to each of paths (as asked: shown in the
    /// warning) at the matching entry of targets (where it goes: an absolute
    /// path, so a later change of working directory does not move it).
    void submit(std::shared_ptr<const ScreenshotPixels> pixels, std::vector<std::string> paths,
                std::vector<std::string> targets);
    /// Writes everything queued, then ends the thread. Returns at once when
    /// no thread was started; submit() may start a new one afterwards.
    void finish();

    /// Encodes pixels and writes them to target, false with one Warning line
    /// naming path on failure. Any thread.
    static bool writeOne(const ScreenshotPixels& pixels, const std::string& path, const std::string& target);

private:
    struct Job {
        std::shared_ptr<const ScreenshotPixels> pixels;
        std::string path;
        std::string target;
    };

    void run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace plenko
