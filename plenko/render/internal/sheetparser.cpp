#include "plenko/render/internal/sheetparser.h"

#include <cstdint>
#include <exception>
#include <set>

#include <nlohmann/json.hpp>

#include "plenko/base/internal/logtext.h"

namespace plenko {

namespace {

using nlohmann::json;

// Far beyond any picture the decoders accept, and small enough that sums of
// two sides stay exact in a float.
constexpr std::int64_t kMaxCoordinate = 1 << 20;

// Why a sheet cannot be used, thrown from deep in the field checks and caught
// in parseSheet.
struct Problem {
    std::string text;
};

// Names come from the file: quoted so that a log line carrying one stays
// one line with no control bytes in it.
std::string frameLabel(const std::string& name)
{
    return "frame \"" + quotableText(name) + "\"";
}

const json& member(const json& object, const char* key, const std::string& where)
{
    const auto found = object.find(key);
    if (found == object.end())
        throw Problem{where + ": no \"" + key + "\""};
    return *found;
}

const json& objectMember(const json& object, const char* key, const std::string& where)
{
    const json& value = member(object, key, where);
    if (!value.is_object())
        throw Problem{where + ": \"" + key + "\" is not an object"};
    return value;
}

float coordinate(const json& object, const char* key, const std::string& where, std::int64_t least)
{
    const json& value = member(object, key, where);
    if (!value.is_number_integer())
        throw Problem{where + ": \"" + key + "\" is not a whole number"};
    // Both signed and unsigned JSON integers convert to int64 here; an
    // unsigned one beyond its range only becomes negative and is refused.
    const std::int64_t number = value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(kMaxCoordinate)
                                    ? kMaxCoordinate + 1
                                    : value.get<std::int64_t>();
    if (number < least || number > kMaxCoordinate)
        throw Problem{where + ": \"" + key + "\" is out of range"};
    return static_cast<float>(number);
}

bool flag(const json& object, const char* key, const std::string& where)
{
    const auto found = object.find(key);
    if (found == object.end())
        return false;
    if (!found->is_boolean())
        throw Problem{where + ": \"" + key + "\" is not true or false"};
    return found->get<bool>();
}

SpriteSheet::Frame readFrame(const std::string& name, const json& entry)
{
    const std::string at = frameLabel(name);
    if (!entry.is_object())
        throw Problem{at + ": not an object"};
    SpriteSheet::Frame frame;
    const json& box = objectMember(entry, "frame", at);
    frame.region = Rect(coordinate(box, "x", at, 0), coordinate(box, "y", at, 0), coordinate(box, "w", at, 1),
                        coordinate(box, "h", at, 1));
    frame.rotated = flag(entry, "rotated", at);
    const bool trimmed = flag(entry, "trimmed", at);
    frame.sourceSize = Vec2(frame.region.width, frame.region.height);
    if (!trimmed && entry.find("sourceSize") == entry.end())
        return frame;

    // A trimmed frame is the part of a larger picture that was not
    // transparent: where that part sat, measured from the picture's top.
    const json& source = objectMember(entry, "sourceSize", at);
    frame.sourceSize = Vec2(coordinate(source, "w", at, 1), coordinate(source, "h", at, 1));
    const json& placed = objectMember(entry, "spriteSourceSize", at);
    const float left = coordinate(placed, "x", at, 0);
    const float top = coordinate(placed, "y", at, 0);
    if (coordinate(placed, "w", at, 1) != frame.region.width || coordinate(placed, "h", at, 1) != frame.region.height)
        throw Problem{at + ": \"spriteSourceSize\" and \"frame\" differ in size"};
    if (left + frame.region.width > frame.sourceSize.x || top + frame.region.height > frame.sourceSize.y)
        throw Problem{at + ": \"spriteSourceSize\" reaches outside \"sourceSize\""};
    frame.offset = Vec2(left, frame.sourceSize.y - top - frame.region.height);
    return frame;
}

void readFrames(const json& frames, ParsedSheet& sheet)
{
    if (frames.is_object()) {
        for (const auto& item : frames.items())
            sheet.frames.emplace_back(item.key(), readFrame(item.key(), item.value()));
        return;
    }
    if (!frames.is_array())
        throw Problem{"\"frames\" is neither an object nor an array"};
    std::set<std::string> seen;
    for (std::size_t index = 0; index < frames.size(); ++index) {
        const json& entry = frames[index];
        const std::string at = "frame " + std::to_string(index);
        if (!entry.is_object())
            throw Problem{at + ": not an object"};
        const json& name = member(entry, "filename", at);
        if (!name.is_string())
            throw Problem{at + ": \"filename\" is not a string"};
        const std::string text = name.get<std::string>();
        if (!seen.insert(text).second)
            throw Problem{frameLabel(text) + ": named twice"};
        sheet.frames.emplace_back(text, readFrame(text, entry));
    }
}

} // namespace

bool parseSheet(const std::string& text, ParsedSheet& sheet, std::string& error)
{
    sheet = ParsedSheet();
    // No exception may leave the engine: parse errors come back as a
    // discarded value, and the field checks throw only our own Problem, but
    // a failed allocation inside the library is caught all the same.
    try {
        const json root = json::parse(text, nullptr, false);
        if (root.is_discarded())
            throw Problem{"not JSON"};
        if (!root.is_object())
            throw Problem{"not a JSON object"};
        const json& meta = objectMember(root, "meta", "the sheet");
        const json& image = member(meta, "image", "\"meta\"");
        if (!image.is_string() || image.get<std::string>().empty())
            throw Problem{"\"meta\": \"image\" is not a file name"};
        sheet.image = image.get<std::string>();
        readFrames(member(root, "frames", "the sheet"), sheet);
        for (const auto& named : sheet.frames) {
            if (named.first.empty())
                throw Problem{"a frame has an empty name"};
        }
        return true;
    } catch (const Problem& problem) {
        error = problem.text;
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    sheet = ParsedSheet();
    return false;
}

bool frameFitsPicture(const SpriteSheet::Frame& frame, const Vec2& picture)
{
    const Rect& r = frame.region;
    const float across = frame.rotated ? r.height : r.width;
    const float down = frame.rotated ? r.width : r.height;
    return r.x >= 0.0f && r.y >= 0.0f && across > 0.0f && down > 0.0f && r.x + across <= picture.x &&
           r.y + down <= picture.y;
}

} // namespace plenko
