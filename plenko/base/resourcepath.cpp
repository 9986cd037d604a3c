/*
 * Resolves resource names by testing candidate paths on disk, one folder after another. add()
 * brings folders into one absolute form before storing them, so find() has only to join and test.
 * Found paths are not cached, so each lookup sees the files as they are then.
 */
#include "plenko/base/resourcepath.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace plenko {

namespace {

std::mutex s_pathsMutex;

// The caller holds s_pathsMutex while it uses the returned reference.
std::vector<std::string>& addedPaths()
{
    static std::vector<std::string> paths;
    return paths;
}

bool exists(const std::string& path)
{
    // F_OK asks for existence alone, so a directory or an unreadable file counts too.
    return ::access(path.c_str(), F_OK) == 0;
}

std::string joined(const std::string& dir, const std::string& name)
{
    if (dir.empty() || dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

std::string readExecutableDir()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::string();
    return program.parent_path().string();
}

} // namespace

void ResourcePath::add(const std::string& dir)
{
    if (dir.empty())
        return;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(dir, error);
    if (error)
        absolute = dir;
    // One spelling per folder lets the duplicate test compare strings: from /game, "res/../snd/"
    // becomes "/game/snd/" and, without its slash, "/game/snd". The root "/" keeps its slash.
    // Symbolic links are not resolved.
    std::string path = absolute.lexically_normal().string();
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::lock_guard<std::mutex> lock(s_pathsMutex);
    std::vector<std::string>& paths = addedPaths();
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
        paths.push_back(path);
}

std::vector<std::string> ResourcePath::getAddedPaths()
{
    std::lock_guard<std::mutex> lock(s_pathsMutex);
    return addedPaths();
}

void ResourcePath::clearAddedPaths()
{
    std::lock_guard<std::mutex> lock(s_pathsMutex);
    addedPaths().clear();
}

const std::string& ResourcePath::getExecutableDir()
{
    // The program cannot move while it runs.
    static const std::string dir = readExecutableDir();
    return dir;
}

std::string ResourcePath::find(const std::string& name)
{
    if (name.empty() || name[0] == '/' || exists(name))
        return name;
    const std::string& programDir = getExecutableDir();
    if (!programDir.empty()) {
        std::string candidate = joined(programDir, name);
        if (exists(candidate))
            return candidate;
    }
    // Walks a copy, so the lock is not held during the file tests and another thread may add
    // folders meanwhile.
    for (const std::string& dir : getAddedPaths()) {
        std::string candidate = joined(dir, name);
        if (exists(candidate))
            return candidate;
    }
    return name;
}

} // namespace plenko
