#include "plenko/storage/internal/savefilewriter.h"

#include <sys/stat.h>
#include <tinyxml.h>

#include <cstdlib>
#include <map>
#include <set>
#include <system_error>

#include "plenko/base/internal/atomicfile.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/log.h"
#include "plenko/storage/internal/savefilelock.h"
#include "plenko/storage/internal/savefilerecovery.h"
#include "plenko/storage/internal/savefiletext.h"

namespace plenko {

namespace {

// What the file at path holds now, parsed into document. A damaged file
// (written by hand, or by something that does not replace it whole) goes
// aside before it is replaced, and what came before the damage is kept.
// Anything but a plain file, or one that cannot be read, counts as empty:
// replacing it is what fails, and says so.
void readCurrent(const std::string& path, TiXmlDocument& document)
{
    struct stat info;
    std::string content;
    std::string unreadable;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    if (!readSaveFile(path, content, &unreadable)) {
        keepUnreadableFile(path, unreadable, "the file holds only the values written now");
        return;
    }
    const std::string damage = parseSaveText(content, document);
    if (damage.empty())
        return;
    std::string error;
    const std::string aside = keepFileAside(path, &error);
    if (!aside.empty())
        logAt(LogLevel::Warning,
              "PlayerSave: \"%s\" is not well-formed XML (%s); kept it as \"%s\"; what comes before the error stays "
              "in the file",
              path.c_str(), damage.c_str(), aside.c_str());
    else
        logAt(LogLevel::Warning,
              "PlayerSave: \"%s\" is not well-formed XML (%s) and cannot be kept aside (%s); what comes before the "
              "error stays in the file",
              path.c_str(), damage.c_str(), error.c_str());
}

// The changes made in what the file holds now, and the file replaced by the
// result; false with the reason in error when it cannot be replaced.
bool mergeIntoFile(const std::string& path, const SaveChanges& changes, std::string* error)
{
    TiXmlDocument document;
    readCurrent(path, document);
    changes.applyTo(document);
    std::string text;
    if (!printSaveDocument(document, text)) {
        *error = "out of memory";
        return false;
    }
    return replaceFileAtomically(path, text, error);
}

} // namespace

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

void SaveFileWriter::land(Job job)
{
    // A file that cannot be written now will not be writable at the next
    // change either (a read-only folder): one line says so for the run,
    // and another only after it has been written again in between. What
    // did not get in is tried again with the next change, as a whole-file
    // write would have carried it.
    static std::mutex failuresMutex;
    static std::set<std::string> unwritable;
    static std::map<std::string, SaveChanges> unwritten;
    {
        std::lock_guard<std::mutex> lock(failuresMutex);
        auto earlier = unwritten.find(job.path);
        if (earlier != unwritten.end()) {
            earlier->second.append(std::move(job.changes));
            job.changes = std::move(earlier->second);
            unwritten.erase(earlier);
        }
    }
    std::string error;
    bool written;
    {
        // Without the lock (a read-only folder) the write goes ahead as it
        // would have alone, and fails there on its own.
        const SaveFileLock lock(job.path);
        written = mergeIntoFile(job.path, job.changes, &error);
    }
    std::lock_guard<std::mutex> lock(failuresMutex);
    if (written) {
        unwritable.erase(job.path);
        return;
    }
    if (unwritable.insert(job.path).second)
        logAt(LogLevel::Warning, "PlayerSave: cannot write \"%s\" (%s); the values stay in memory for this run",
              job.path.c_str(), error.c_str());
    unwritten[job.path] = std::move(job.changes);
}

void SaveFileWriter::write(const std::string& path, SaveChanges changes)
{
    std::unique_lock<std::mutex> lock(_mutex);
    if (_threadgone) {
        // Nothing else writes any more: landing it under the lock keeps
        // such late writes in order too.
        land(Job{path, std::move(changes)});
        return;
    }
    bool joined = false;
    for (Job& job : _jobs) {
        if (job.path == path) {
            job.changes.append(std::move(changes));
            joined = true;
            break;
        }
    }
    if (!joined)
        _jobs.push_back(Job{path, std::move(changes)});
    if (!_started) {
        try {
            _thread = std::thread(&SaveFileWriter::run, this);
            _started = true;
        } catch (const std::system_error&) {
            // No thread to be had: write on the caller's thread from now on.
            _threadgone = true;
            for (Job& job : _jobs)
                land(std::move(job));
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
        land(std::move(job));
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
