#include "plenko/base/writablepath.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "plenko/base/internal/defaultwritablefolder.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/log.h"

namespace plenko {

namespace {

std::mutex s_mutex;
// Absolute and ending in "/", or "" for the working directory.
std::string s_folder = defaultWritableFolder();
// Folders already named in a line, so a game that hands getUserDataPath's
// answer to setWritablePath hears about a bad folder once.
std::set<std::string> s_reported;

bool isAbsolute(const char* path)
{
    return path && path[0] == '/';
}

std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Makes every missing folder on the way to folder with the given mode.
// Empty when folder exists (or now exists) and can be written; otherwise
// what stands in the way.
std::string makeFolder(const std::string& folder, mode_t mode)
{
    std::string partial;
    std::size_t from = 0;
    while (from < folder.size()) {
        std::size_t slash = folder.find('/', from + 1);
        if (slash == std::string::npos)
            slash = folder.size();
        partial = folder.substr(0, slash);
        from = slash;
        if (partial.empty() || partial == "/")
            continue;
        if (mkdir(partial.c_str(), mode) != 0 && errno != EEXIST)
            return "cannot make \"" + partial + "\": " + std::strerror(errno);
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return "not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return std::string();
}

// Makes folder; false after one line naming it (once per folder).
bool ensureFolder(const char* caller, const std::string& folder, mode_t mode)
{
    const std::string problem = makeFolder(folder, mode);
    if (problem.empty())
        return true;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_reported.insert(folder).second)
        logAt(LogLevel::Warning, "%s: the folder \"%s\" cannot be used (%s); values are kept in memory for this run",
              caller, folder.c_str(), problem.c_str());
    return false;
}

// Where the desktop keeps users' data: XDG_DATA_HOME when it is absolute,
// else ~/.local/share; "" when no home is known.
std::string dataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (isAbsolute(xdg))
        return xdg;
    const char* home = std::getenv("HOME");
    if (!isAbsolute(home)) {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (!isAbsolute(home))
        return std::string();
    return withSlash(home) + ".local/share";
}

} // namespace

bool WritablePath::setWritablePath(const std::string& dir)
{
    if (dir.empty()) {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_folder.clear();
        return true;
    }
    // Fixed now: the save writer runs on its own thread and the game may
    // change the working directory later.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(dir, error);
    if (error)
        absolute = dir;
    const std::string folder = withSlash(absolute.lexically_normal().string());
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_folder = folder;
    }
    return ensureFolder("setWritablePath", folder, 0777);
}

std::string WritablePath::getWritablePath()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_folder;
}

std::string WritablePath::getUserDataPath(const std::string& gameName)
{
    if (gameName.empty() || gameName == "." || gameName == ".." ||
        gameName.find_first_of(std::string("/\0", 2)) != std::string::npos) {
        logAt(LogLevel::Warning,
              "getUserDataPath: \"%s\" is not a folder name (empty, \".\", \"..\" or holding \"/\"); no folder given",
              gameName.c_str());
        return std::string();
    }
    const std::string home = dataHome();
    if (home.empty()) {
        logAt(LogLevel::Warning, "getUserDataPath: neither XDG_DATA_HOME nor a home folder is known; no folder given");
        return std::string();
    }
    const std::string folder = withSlash(home) + gameName + "/";
    // The desktop's convention: data folders made here are the user's alone.
    ensureFolder("getUserDataPath", folder, 0700);
    return folder;
}

} // namespace plenko
