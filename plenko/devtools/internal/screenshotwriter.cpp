#include "plenko/devtools/internal/screenshotwriter.h"

#include <utility>

#include "plenko/base/internal/atomicfile.h"
#include "plenko/base/internal/logat.h"
#include "plenko/render/internal/pngencoder.h"

namespace plenko {

ScreenshotWriter::~ScreenshotWriter()
{
    finish();
}

void ScreenshotWriter::submit(std::shared_ptr<const ScreenshotPixels> pixels, std::vector<std::string> paths,
                              std::vector<std::string> targets)
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (std::size_t i = 0; i < paths.size() && i < targets.size(); ++i)
            _jobs.push_back(Job{pixels, std::move(paths[i]), std::move(targets[i])});
    }
    if (!_thread.joinable()) {
        _stopping = false;
        _thread = std::thread(&ScreenshotWriter::run, this);
    }
    _wake.notify_one();
}

void ScreenshotWriter::finish()
{
    if (!_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void ScreenshotWriter::run()
{
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        // Pictures still queued when the engine ends are written all the
        // same: the game asked for them and the end waits for this thread.
        if (_jobs.empty())
            return;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();
        writeOne(*job.pixels, job.path, job.target);
        job = Job{};
        lock.lock();
    }
}

bool ScreenshotWriter::writeOne(const ScreenshotPixels& pixels, const std::string& path, const std::string& target)
{
    std::string png;
    std::string reason;
    if (!encodePng(pixels.rgb.data(), pixels.width, pixels.height, 3, true, png, reason) ||
        !replaceFileAtomically(target, png, &reason)) {
        logAt(LogLevel::Warning, "Screenshot not saved to \"%s\": %s", path.c_str(), reason.c_str());
        return false;
    }
    return true;
}

} // namespace plenko
