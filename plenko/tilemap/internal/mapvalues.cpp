/*
 * Turns the text and numbers of a map file into checked values, or throws a MapProblem that says
 * which field was wrong. The text parsers convert first, refuse leftovers, then check the range;
 * parseCoordinate ends in checkCoordinate, so text and numbers read as doubles meet the same
 * bound. setPropertyFromText picks the parser by the type already set in the property, so
 * parsePropertyType has to come first.
 */
#include "plenko/tilemap/internal/mapvalues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "plenko/base/internal/hexdigit.h"
#include "plenko/base/internal/logtext.h"
#include "plenko/tilemap/internal/maplimits.h"
#include "plenko/tilemap/internal/mapproblem.h"

namespace plenko {

namespace {

// Being noreturn, this lets the parsers below end in a refusal without a return value.
[[noreturn]] void refuse(const std::string& what, const std::string& text, const char* expected)
{
    throw MapProblem{what + " " + quotedName(text) + " is not " + expected};
}

} // namespace

std::string quotedName(const std::string& name, std::size_t limit)
{
    return "\"" + quotableText(name, limit) + "\"";
}

Color4B parseMapColor(const std::string& text, const std::string& what)
{
    // Skips the optional "#", so that only hex digits are counted and read.
    const std::size_t start = !text.empty() && text[0] == '#' ? 1 : 0;
    const std::size_t digits = text.size() - start;
    if (digits != 6 && digits != 8)
        refuse(what, text, "a colour");
    // Bytes are held as alpha, red, green, blue. Six digits are written from index 1 on and leave
    // alpha at 255: "#ff8000" gives {255, 255, 128, 0}, returned as red 255, green 128, blue 0,
    // alpha 255.
    unsigned char bytes[4] = {255, 0, 0, 0};
    unsigned char* into = digits == 8 ? bytes : bytes + 1;
    for (std::size_t i = 0; i < digits; i += 2) {
        const int high = hexDigit(text[start + i]);
        const int low = hexDigit(text[start + i + 1]);
        if (high < 0 || low < 0)
            refuse(what, text, "a colour");
        into[i / 2] = static_cast<unsigned char>(high * 16 + low);
    }
    return Color4B(bytes[1], bytes[2], bytes[3], bytes[0]);
}

MapOrientation parseOrientation(const std::string& text)
{
    if (text == "orthogonal")
        return MapOrientation::Orthogonal;
    if (text == "isometric")
        return MapOrientation::Isometric;
    if (text == "staggered")
        return MapOrientation::Staggered;
    if (text == "hexagonal")
        return MapOrientation::Hexagonal;
    refuse("orientation", text, "one the engine knows");
}

MapRenderOrder parseRenderOrder(const std::string& text)
{
    if (text.empty() || text == "right-down")
        return MapRenderOrder::RightDown;
    if (text == "right-up")
        return MapRenderOrder::RightUp;
    if (text == "left-down")
        return MapRenderOrder::LeftDown;
    if (text == "left-up")
        return MapRenderOrder::LeftUp;
    refuse("render order", text, "one the engine knows");
}

bool parsePropertyType(const std::string& text, PropertyType& type)
{
    // An empty word stands for String, so a property without a stated type is read as text.
    static const struct {
        const char* word;
        PropertyType type;
    } kTypes[] = {{"", PropertyType::String},     {"string", PropertyType::String}, {"int", PropertyType::Int},
                  {"float", PropertyType::Float}, {"bool", PropertyType::Bool},     {"color", PropertyType::Color},
                  {"file", PropertyType::File},   {"object", PropertyType::Object}};
    for (const auto& known : kTypes) {
        if (text == known.word) {
            type = known.type;
            return true;
        }
    }
    // Here type keeps the value the caller passed in; it is set only when the result is true.
    if (text == "class")
        return false;
    refuse("property type", text, "one the engine knows");
}

void setPropertyFromText(MapProperty& property, const std::string& text)
{
    const std::string what = "property " + quotedName(property.name);
    switch (property.type) {
    case PropertyType::String:
    case PropertyType::File:
        property.text = text;
        break;
    case PropertyType::Int:
    case PropertyType::Object:
        // Within 2^53 either way a double holds every whole number, so the copy in `number` is
        // exact.
        property.integer = parseWholeNumber(text, -(1ll << 53), 1ll << 53, what);
        property.number = static_cast<double>(property.integer);
        break;
    case PropertyType::Float: {
        errno = 0;
        char* end = nullptr;
        property.number = std::strtod(text.c_str(), &end);
        // The end check refuses trailing text such as "1.5x"; isfinite refuses "nan" as well as
        // "1e999", which strtod turns into infinity.
        if (text.empty() || *end != '\0' || !std::isfinite(property.number))
            refuse(what, text, "a number");
        break;
    }
    case PropertyType::Bool:
        if (text != "true" && text != "false")
            refuse(what, text, "true or false");
        property.flag = text == "true";
        break;
    case PropertyType::Color:
        // An unset colour is written as an empty value.
        property.color = text.empty() ? Color4B(0, 0, 0, 0) : parseMapColor(text, what);
        break;
    }
}

long long parseWholeNumber(const std::string& text, long long least, long long most, const std::string& what)
{
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test: strtoll reads nothing and leaves end at the terminator, which
    // would pass as 0.
    if (text.empty() || *end != '\0' || errno == ERANGE)
        refuse(what, text, "a whole number");
    if (value < least || value > most)
        throw MapProblem{what + " " + quotedName(text) + " is out of range"};
    return value;
}

double parseCoordinate(const std::string& text, const std::string& what)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        refuse(what, text, "a number");
    // strtod also accepts "inf" and "nan"; the range check refuses both.
    return checkCoordinate(value, what);
}

long long checkWholeNumber(double value, long long least, long long most, const std::string& what)
{
    // Written as a negated "in range" so that NaN, for which both comparisons are false, is
    // refused. The cast below then only sees values between the bounds.
    if (!(value >= static_cast<double>(least) && value <= static_cast<double>(most)))
        throw MapProblem{what + " is out of range"};
    if (value != std::floor(value))
        throw MapProblem{what + " is not a whole number"};
    return static_cast<long long>(value);
}

double checkCoordinate(double value, const std::string& what)
{
    // Negated for the same reason: NaN compares false and so throws.
    if (!(std::fabs(value) <= kMaxCoordinate))
        throw MapProblem{what + " is out of range"};
    return value;
}

std::string resolveMapPath(const std::string& namedBy, const std::string& path)
{
    // Works on the text of the paths alone, without looking at the disk: "../tiles/a.tsx" named by
    // "maps/level.tmx" becomes "tiles/a.tsx".
    const std::filesystem::path named(path);
    if (named.is_absolute())
        return named.lexically_normal().string();
    return (std::filesystem::path(namedBy).parent_path() / named).lexically_normal().string();
}

} // namespace plenko
