#pragma once

#include <string>

#include "plenko/base/color4b.h"
#include "plenko/tilemap/internal/mapproperty.h"
#include "plenko/tilemap/internal/tilemapdata.h"

namespace plenko {

// The words and numbers both map formats share, read from their text. Each
// throws MapProblem naming `what` (a field's name) when the text is not one
// of them. Internal.

// "#aarrggbb", "#rrggbb", or either without the "#" (as the XML form writes a
// transparent colour).
Color4B parseMapColor(const std::string& text, const std::string& what);
MapOrientation parseOrientation(const std::string& text);
MapRenderOrder parseRenderOrder(const std::string& text);
// False for "class", whose members are skipped.
bool parsePropertyType(const std::string& text, PropertyType& type);
// The value of a property given as text, as the XML form writes every type.
void setPropertyFromText(MapProperty& property, const std::string& text);

// A whole number from decimal text in [least, most].
long long parseWholeNumber(const std::string& text, long long least, long long most, const std::string& what);
// A finite number from decimal text within kMaxCoordinate either way.
double parseCoordinate(const std::string& text, const std::string& what);
// A whole number or a number within range checks; for JSON values read as a
// double.
long long checkWholeNumber(double value, long long least, long long most, const std::string& what);
double checkCoordinate(double value, const std::string& what);

// A path named in the file at `namedBy`, taken relative to that file's folder
// (an absolute one is kept).
std::string resolveMapPath(const std::string& namedBy, const std::string& path);

} // namespace plenko
