#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace plenko {

/// The one background thread that writes save files, fed by a queue.
///
/// Texts of one file land in the order they were queued; a text still
/// waiting when a newer one for the same file arrives is replaced by it, as
/// it would be overwritten at once anyway. Each file is replaced atomically
/// (see replaceFileAtomically), so a crash leaves the old content or the new
/// one. At normal process exit the queue is drained before the thread is
/// joined; anything queued after that is written on the caller's thread.
class SaveFileWriter {
public:
    /// The process's writer (never destroyed; stopped by an exit handler).
    static SaveFileWriter& instance();

    /// Queues bytes to become the whole content of the file at path (an
    /// absolute path, so a later change of directory does not move it).
    void write(const std::string& path, std::string bytes);
    /// Blocks until the queue is empty and no write is under way.
    void waitUntilIdle();

private:
    struct Job {
        std::string path;
        std::string bytes;
    };

    SaveFileWriter() = default;
    void run();
    void shutdown();
    static void shutdownAtExit();
    static void land(const Job& job);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    std::thread _thread;
    bool _started = false;
    bool _stopping = false;
    // Set by the thread as it leaves (under the lock): from then on nobody
    // takes jobs from the queue, so writes are done by their callers.
    bool _threadgone = false;
    bool _writing = false;
};

} // namespace plenko
