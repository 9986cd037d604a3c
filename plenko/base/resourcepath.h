#pragma once

#include <string>
#include <vector>

#include "plenko/base/export.h"

namespace plenko {

/// Where the engine finds the files a game names by a relative path:
/// pictures (sprites, buttons, animation frames), sounds and fonts.
///
/// A relative name is tried, in this order: in the working directory (so a
/// game run from its own folder behaves as it always did), in the folder of
/// the running program, then in each folder added with add(), in the order
/// added. The first place where the file exists wins. An absolute name is
/// used as it is. A name found nowhere is used unchanged, so the loader's
/// failure message names what the game asked for.
///
/// Names stay as the game gave them everywhere else: the texture cache and
/// the sound cache are keyed by them. Files the engine writes (the save file,
/// the sine table) are not resources: they stay in the working directory.
/// Safe from any thread.
class PLENKO_API ResourcePath {
public:
    /// Adds a folder to search after the working directory and the program's
    /// folder. A relative folder is taken relative to the working directory
    /// at the time of this call. Adding a folder twice, or an empty name,
    /// changes nothing.
    static void add(const std::string& dir);
    /// The folders added so far, as absolute paths, in search order.
    static std::vector<std::string> getAddedPaths();
    /// Forgets every added folder (the working directory and the program's
    /// folder are always searched).
    static void clearAddedPaths();
    /// The program's own folder (from /proc/self/exe), without a trailing
    /// slash; empty when it cannot be told.
    static const std::string& getExecutableDir();
    /// The path to open for a resource name: see the class comment.
    static std::string find(const std::string& name);
};

/// Searches dir for pictures, sounds and fonts after the working directory
/// and the program's folder; the same as ResourcePath::add.
inline void addResourcePath(const std::string& dir)
{
    ResourcePath::add(dir);
}

} // namespace plenko
