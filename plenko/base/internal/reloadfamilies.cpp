/*
 * Hands each noted file name to at most one listener, and gives paths an absolute form in which
 * they can be matched.
 */
#include "plenko/base/internal/reloadfamilies.h"

#include <limits.h>
#include <stdlib.h>

namespace plenko {

namespace {

void (*s_listener)(const std::string& name) = nullptr;

} // namespace

void noteLoadedFile(const std::string& name)
{
    if (s_listener)
        s_listener(name);
}

void setLoadedFileListener(void (*listener)(const std::string& name))
{
    s_listener = listener;
}

std::string canonicalFilePath(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    // For "/a.png" the slash is at 0 and substr would give an empty folder, which realpath
    // refuses, hence "/".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved))
        return path;
    const std::string base(resolved);
    return (base == "/" ? "" : base) + "/" + name;
}

} // namespace plenko
