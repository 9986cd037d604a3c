#include "plenko/storage/internal/savefilewriter.h"

#include <cstdlib>
#include <set>
#include <system_error>

#include "plenko/base/internal/atomicfile.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/log.h"

namespace plenko {

SaveFileWriter& SaveFileWriter::instance()
{
    // Never destroyed: a store may still flush from another exit handler or
    // static destructor after this one has been stopped.
    static SaveFileWriter* writer = [] {
        SaveFileWriter* made = new SaveFileWriter;
        std::atexit(&SaveFileWriter::shutdownAtExit);
        return made;
    }();
    return *writer;
}

void SaveFileWriter::land(const Job& job)
{
    // A file that cannot be written now will not be writable at the next
    // change either (a read-only folder): one line says so for the run,
    // and another only after it has been written again in between.
    static std::mutex unwritableMutex;
    static std::set<std::string> unwritable;
    std::string error;
    const bool written = replaceFileAtomically(job.path, job.bytes, &error);
    std::lock_guard<std::mutex> lock(unwritableMutex);
    if (written) {
        unwritable.erase(job.path);
    } else if (unwritable.insert(job.path).second) {
        logAt(LogLevel::Warning, "PlayerSave: cannot write \"%s\" (%s); the values stay in memory for this run",
              job.path.c_str(), error.c_str());
    }
}

void SaveFileWriter::write(const std::string& path, std::string bytes)
{
    std::unique_lock<std::mutex> lock(_mutex);
    if (_threadgone) {
        // Nothing else writes any more: landing it under the lock keeps
        // such late writes in order too.
        land(Job{path, std::move(bytes)});
        return;
    }
    bool replaced = false;
    for (Job& job : _jobs) {
        if (job.path == path) {
            job.bytes = std::move(bytes);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        _jobs.push_back(Job{path, std::move(bytes)});
    if (!_started) {
        try {
            _thread = std::thread(&SaveFileWriter::run, this);
            _started = true;
        } catch (const std::system_error&) {
            // No thread to be had: write on the caller's thread from now on.
            _threadgone = true;
            for (const Job& job : _jobs)
                land(job);
            _jobs.clear();
            return;
        }
    }
    lock.unlock();
    _wake.notify_one();
}

void SaveFileWriter::run()
{
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty())
            break;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        _writing = true;
        lock.unlock();
        land(job);
        lock.lock();
        _writing = false;
        if (_jobs.empty())
            _idle.notify_all();
    }
    _threadgone = true;
    _idle.notify_all();
}

void SaveFileWriter::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_writing; });
}

void SaveFileWriter::shutdown()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stopping)
            return;
        _stopping = true;
        if (!_started) {
            _threadgone = true;
            return;
        }
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void SaveFileWriter::shutdownAtExit()
{
    instance().shutdown();
}

} // namespace plenko
