#pragma once

#include <initializer_list>
#include <map>
#include <string>

/// Where the frames of a packed sheet lie in its picture, read from the
/// sheet's JSON file (as the game's build writes it: "frames" keyed by
/// name, each with "frame" {x, y, w, h}) for the peer, which draws the
/// same sheet with texture rectangles. Picture pixels, origin top-left.
class SheetFrames {
public:
    struct Region {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    /// Reads the regions of the named frames; false (with the reason in
    /// error()) when the file cannot be read, a frame is missing or stored
    /// rotated (the peer draws frames upright only).
    bool load(const std::string& jsonFile, std::initializer_list<const char*> names);
    const Region& region(const std::string& name) const { return _regions.at(name); }
    const std::string& error() const { return _error; }

private:
    bool readFrame(const std::string& text, const std::string& name);

    std::map<std::string, Region> _regions;
    std::string _error;
};
