#pragma once

#include <string>

#include "plenko/base/export.h"

namespace plenko {

/// Where a game's files go: the folder the engine writes its own files to,
/// and the desktop's folder for a game's data. Static functions only; they
/// work before any Application exists and from any thread.
class PLENKO_API WritablePath {
public:
    /// Sets the folder where the engine writes what it keeps between runs: the
    /// save store's "PlenkoPlayerSave.xml" and the sine table's "sin.dat".
    /// Works before any Application exists, which is when a game should call
    /// it: the save store reads its file once, when the Application creates
    /// it, and keeps that file until the engine ends (a later call moves the
    /// next engine's store, not the running one's); the sine table is read or
    /// written once per process, at the first sine. A relative dir is taken
    /// from the working directory of this call. The folder is made (with its
    /// parents) when missing. An empty dir goes back to the working directory
    /// (the default). Returns false, with one log line, when the folder cannot
    /// be made or written; it is used all the same, so the values stay in
    /// memory for the run as in a read-only working directory.
    static bool setWritablePath(const std::string& dir);

    /// The folder set by setWritablePath, absolute and ending in "/", or ""
    /// for the working directory (the default), so getWritablePath() + name is
    /// the path of a file in it either way.
    static std::string getWritablePath();

    /// The desktop's folder for a game's own data: "$XDG_DATA_HOME/<gameName>/",
    /// or "$HOME/.local/share/<gameName>/" when XDG_DATA_HOME is unset, empty or
    /// not absolute; made (with its parents, new folders private to the user)
    /// when missing. Pass it to setWritablePath to keep the save file there.
    /// A gameName that is empty, "." or "..", or holds "/", could lead out of
    /// the folder: it is refused with one log line and "" is returned. A folder
    /// that cannot be made is named in one log line and returned all the same.
    static std::string getUserDataPath(const std::string& gameName);
};

} // namespace plenko
