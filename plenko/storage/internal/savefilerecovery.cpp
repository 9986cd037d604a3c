/*
 * Moves a save file that could not be used out of the way by renaming it, and deletes temporary
 * files whose writing process has ended. Both work purely on names beside the save file: the aside
 * name is the path plus a UTC stamp, while the sweep parses a process id back out of each
 * directory entry.
 */
#include "plenko/storage/internal/savefilerecovery.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "plenko/base/internal/logat.h"
#include "plenko/base/log.h"

namespace plenko {

namespace {

std::string utcStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// lstat does not follow links, so a dangling symbolic link also counts as a taken name.
bool exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool allDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The writer's process id when name is "<base>.<pid>-<n>.tmp" (the names the
// atomic file writer gives its temporary files), otherwise 0.
pid_t writerOf(const std::string& name, const std::string& base)
{
    const std::string suffix = ".tmp";
    // The length test leaves at least one character for the middle and keeps the subtractions
    // below from wrapping.
    if (name.size() <= base.size() + 1 + suffix.size() || name.compare(0, base.size() + 1, base + ".") != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    std::string middle = name.substr(base.size() + 1, name.size() - base.size() - 1 - suffix.size());
    std::string::size_type dash = middle.find('-');
    // With base "save.xml", "save.xml.4321-7.tmp" gives middle "4321-7", dash 4 and the result
    // 4321. At most nine digits are accepted before the dash, so the number fits a 32-bit signed
    // integer and stol cannot throw.
    if (dash == std::string::npos || !allDigits(middle.substr(0, dash)) || !allDigits(middle.substr(dash + 1)) ||
        dash > 9)
        return 0;
    return static_cast<pid_t>(std::stol(middle.substr(0, dash)));
}

} // namespace

std::string keepFileAside(const std::string& path, std::string* error)
{
    const std::string stem = path + ".unreadable-" + utcStamp();
    std::string target = stem;
    // A second file within the same second gets "-2", then "-3", up to "-999".
    for (int n = 2; exists(target) && n < 1000; ++n)
        target = stem + "-" + std::to_string(n);
    // rename silently replaces an existing target, so a name still taken after the loop counts as
    // failure.
    if (exists(target) || std::rename(path.c_str(), target.c_str()) != 0) {
        if (error)
            *error = exists(target) ? std::string("no free name") : std::strerror(errno);
        return "";
    }
    return target;
}

void keepUnreadableFile(const std::string& path, const std::string& why, const char* after)
{
    std::string error;
    const std::string aside = keepFileAside(path, &error);
    if (!aside.empty())
        logAt(LogLevel::Warning, "PlayerSave: \"%s\" cannot be read (%s); kept it as \"%s\"; %s", path.c_str(),
              why.c_str(), aside.c_str(), after);
    else
        logAt(LogLevel::Warning, "PlayerSave: \"%s\" cannot be read (%s) and cannot be kept aside (%s); %s",
              path.c_str(), why.c_str(), error.c_str(), after);
}

int removeStaleTemporaries(const std::string& path)
{
    const std::filesystem::path file(path);
    // A bare file name has no parent path, so the current directory is searched.
    const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : ".";
    const std::string base = file.filename().string();
    std::error_code failed;
    int removed = 0;
    // Stepped with an error code: a listing that fails half-way must not
    // throw out of the store's constructor.
    for (std::filesystem::directory_iterator entry(directory, failed), end; !failed && entry != end;
         entry.increment(failed)) {
        pid_t writer = writerOf(entry->path().filename().string(), base);
        // Signal 0 sends nothing and only probes the process. Only ESRCH proves it gone: EPERM
        // means it runs under another user, and its file stays.
        if (writer > 0 && kill(writer, 0) == -1 && errno == ESRCH && unlink(entry->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace plenko
