/*
 * Finds sheet frames in the JSON text by plain string search, without a parser. load() reads the
 * whole file and passes it to readFrame() for each name, which narrows the search to one frame
 * object, takes its four numbers through numberAfter() and stores them. The first failure sets
 * _error and ends the load; regions stored before it stay.
 */
#include "sheetframes.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The number after "key": within text[from, to); -1 when absent.
int numberAfter(const std::string& text, const std::string& key, std::size_t from, std::size_t to)
{
    const std::size_t at = text.find("\"" + key + "\"", from);
    // A key found at or past the end belongs to later text, so it counts as absent.
    if (at == std::string::npos || at >= to)
        return -1;
    const std::size_t colon = text.find(':', at);
    return colon < to ? std::atoi(text.c_str() + colon + 1) : -1;
}

} // namespace

bool SheetFrames::load(const std::string& jsonFile, std::initializer_list<const char*> names)
{
    std::ifstream file(jsonFile);
    std::stringstream content;
    content << file.rdbuf();
    const std::string text = content.str();
    if (!file || text.empty()) {
        _error = "cannot read " + jsonFile;
        return false;
    }
    for (const char* name : names) {
        if (!readFrame(text, name))
            return false;
    }
    return true;
}

bool SheetFrames::readFrame(const std::string& text, const std::string& name)
{
    const std::size_t entry = text.find("\"" + name + "\"");
    // npos is carried from search to search, so the one check below covers a missing name, frame
    // object or closing brace.
    const std::size_t frame = entry == std::string::npos ? entry : text.find("\"frame\"", entry);
    const std::size_t frameEnd = frame == std::string::npos ? frame : text.find('}', frame);
    if (frameEnd == std::string::npos) {
        _error = "no frame " + name;
        return false;
    }
    const std::size_t rotated = text.find("\"rotated\"", entry);
    const std::size_t entryEnd = text.find("\"trimmed\"", entry);
    if (rotated != std::string::npos && rotated < entryEnd &&
        text.compare(text.find(':', rotated) + 1, 5, " true") == 0) {
        _error = "frame " + name + " is stored rotated";
        return false;
    }
    Region region;
    region.x = numberAfter(text, "x", frame, frameEnd);
    region.y = numberAfter(text, "y", frame, frameEnd);
    region.width = numberAfter(text, "w", frame, frameEnd);
    region.height = numberAfter(text, "h", frame, frameEnd);
    // A missing number arrives as -1 and fails here; x and y may be 0, width and height may not.
    if (region.x < 0 || region.y < 0 || region.width <= 0 || region.height <= 0) {
        _error = "frame " + name + " has no usable region";
        return false;
    }
    _regions[name] = region;
    return true;
}
