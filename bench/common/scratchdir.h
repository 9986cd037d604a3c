#pragma once

#include <string>

/// A fresh directory under /tmp that becomes the working directory while the
/// object lives (the engine writes "sin.dat" and its save file there), and
/// is removed with its content afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
    std::string _previous;
};
