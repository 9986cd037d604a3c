#pragma once

#include <string>

namespace plenko {

/// An exclusive advisory lock on the lock file "<save file>.lock", held for
/// the object's lifetime, that keeps the writes of every process using the
/// same save file apart: each reads the file, changes it and replaces it
/// while no other is doing so. Blocks until the lock is had. The lock file
/// is made when missing and stays (removing it could let a waiting process
/// lock a file nobody else sees). A lock that cannot be had (a read-only
/// folder) is not an error: held() is false and the caller goes on without.
/// A process that dies holding the lock lets it go.
class SaveFileLock {
public:
    /// Locks the lock file of the save file at path.
    explicit SaveFileLock(const std::string& path);
    /// Unlocks.
    ~SaveFileLock();
    SaveFileLock(const SaveFileLock&) = delete;
    SaveFileLock& operator=(const SaveFileLock&) = delete;

    /// Whether the lock is held.
    bool held() const;

private:
    int _fd = -1;
};

} // namespace plenko
