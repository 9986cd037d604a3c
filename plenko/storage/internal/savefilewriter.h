#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "plenko/storage/internal/savechanges.h"

namespace plenko {

/// The one background thread that writes save files, fed by a queue.
///
/// A write takes the file's lock (SaveFileLock), so no other process writes
/// it meanwhile, reads what the file holds now, makes the queued changes in
/// it and replaces it atomically (see replaceFileAtomically): a crash leaves
/// the old content or the new one, and keys other processes wrote stay. A
/// file found damaged is first moved aside, as the store does on opening.
/// Changes of one file land in the order they were queued; changes still
/// waiting when newer ones for the same file arrive are joined with them
/// into one write. Changes that could not be written (a read-only folder)
/// go with the next write of the same file. At normal process exit the
/// queue is drained before the thread is joined; anything queued after that
/// is written on the caller's thread.
class SaveFileWriter {
public:
    /// The process's writer (never destroyed; stopped by an exit handler).
    static SaveFileWriter& instance();

    /// Queues changes for the file at path (an absolute path, so a later
    /// change of directory does not move it).
    void write(const std::string& path, SaveChanges changes);
    /// Blocks until the queue is empty and no write is under way.
    void waitUntilIdle();

private:
    struct Job {
        std::string path;
        SaveChanges changes;
    };

    SaveFileWriter() = default;
    void run();
    void shutdown();
    static void shutdownAtExit();
    static void land(Job job);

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
