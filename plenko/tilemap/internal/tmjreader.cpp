/*
 * Turns the text of a JSON map or tileset into TileMapData or TilesetData, reporting bad input by
 * throwing MapProblem. For a map, readMap takes the size first, then the tilesets, then the
 * layers, because tile layers are compared with the map's size, and ends with checkTileMap over
 * the whole. The field helpers treat an absent field and a null one alike and refuse a wrong type
 * with a text that begins with the place passed down as where. TmjContext carries the path, the
 * tileset source and one running budget through these calls.
 */
#include "plenko/tilemap/internal/tmjreader.h"

#include <nlohmann/json.hpp>

#include "plenko/base/internal/logtext.h"
#include "plenko/tilemap/internal/externaltileset.h"
#include "plenko/tilemap/internal/mapcheck.h"
#include "plenko/tilemap/internal/mapdata.h"
#include "plenko/tilemap/internal/maplimits.h"
#include "plenko/tilemap/internal/mapproblem.h"
#include "plenko/tilemap/internal/mapvalues.h"
#include "plenko/tilemap/internal/tilegid.h"

namespace plenko {

namespace {

using nlohmann::json;

// The reader of one JSON map, as TmxContext is for the XML form.
struct TmjContext {
    // References to the arguments of parseTmjMap, so a context must not outlive that call.
    const std::string& path;
    const TilesetSource& source;
    // One tally for the whole map: readLayers, readTileData and readObjects add to it, so nesting
    // layers in groups does not start a new count.
    MapBudget budget;
};

// The place "the map" and the key "width" give: the map: "width".
std::string fieldName(const std::string& where, const char* key)
{
    return where + ": \"" + key + "\"";
}

// The pointer leads into object and is good only while that lives unchanged.
const json* find(const json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// An absent field and an empty text look the same to the caller. Where the difference matters, as
// for colours, the caller asks find first.
std::string textField(const json& object, const char* key, const std::string& where)
{
    const json* value = find(object, key);
    if (!value)
        return "";
    if (!value->is_string())
        throw MapProblem{fieldName(where, key) + " is not text"};
    return value->get<std::string>();
}

double numberField(const json& object, const char* key, double otherwise, const std::string& where)
{
    const json* value = find(object, key);
    if (!value)
        return otherwise;
    if (!value->is_number())
        throw MapProblem{fieldName(where, key) + " is not a number"};
    return value->get<double>();
}

// The value passes through a double, so 3.0 and 3 reach the check as the same number. The default
// is returned unchecked and need not lie between least and most.
long long wholeField(const json& object, const char* key, long long least, long long most, long long otherwise,
                     const std::string& where)
{
    if (!find(object, key))
        return otherwise;
    return checkWholeNumber(numberField(object, key, 0.0, where), least, most, fieldName(where, key));
}

long long requiredWhole(const json& object, const char* key, long long least, long long most, const std::string& where)
{
    if (!find(object, key))
        throw MapProblem{where + ": no \"" + key + "\""};
    // The default of 0 is never used here, as the field is known to be present.
    return wholeField(object, key, least, most, 0, where);
}

// A coordinate that is left out counts as 0.
double coordinateField(const json& object, const char* key, const std::string& where)
{
    return checkCoordinate(numberField(object, key, 0.0, where), fieldName(where, key));
}

bool flagField(const json& object, const char* key, bool otherwise, const std::string& where)
{
    const json* value = find(object, key);
    if (!value)
        return otherwise;
    if (!value->is_boolean())
        throw MapProblem{fieldName(where, key) + " is not true or false"};
    return value->get<bool>();
}

const json& arrayField(const json& object, const char* key, const std::string& where)
{
    // Static, so the reference returned for an absent field stays valid after the call and callers
    // can simply loop over nothing.
    static const json empty = json::array();
    const json* value = find(object, key);
    if (!value)
        return empty;
    if (!value->is_array())
        throw MapProblem{fieldName(where, key) + " is not an array"};
    return *value;
}

// The index must be below array.size(), because the const subscript does no checking of its own.
// Items are counted from 0 in the message.
const json& objectAt(const json& array, std::size_t index, const std::string& where)
{
    const json& item = array[index];
    if (!item.is_object())
        throw MapProblem{where + ": item " + std::to_string(index) + " is not an object"};
    return item;
}

// The property's name and type must be set beforehand: the type decides which JSON kind is
// accepted and the name goes into the message.
void setPropertyValue(MapProperty& property, const json& value, const std::string& where)
{
    const std::string what = "property " + quotedName(property.name);
    switch (property.type) {
    case PropertyType::String:
    case PropertyType::File:
    case PropertyType::Color:
        if (!value.is_string())
            throw MapProblem{where + ": " + what + " is not text"};
        setPropertyFromText(property, value.get<std::string>());
        break;
    case PropertyType::Int:
    case PropertyType::Object:
        if (!value.is_number())
            throw MapProblem{where + ": " + what + " is not a number"};
        // The number is read as a double, which holds whole numbers exactly up to 2^53. Within
        // these limits integer and number therefore agree.
        property.integer = checkWholeNumber(value.get<double>(), -(1ll << 53), 1ll << 53, where + ": " + what);
        property.number = static_cast<double>(property.integer);
        break;
    case PropertyType::Float:
        if (!value.is_number())
            throw MapProblem{where + ": " + what + " is not a number"};
        property.number = value.get<double>();
        break;
    case PropertyType::Bool:
        if (!value.is_boolean())
            throw MapProblem{where + ": " + what + " is not true or false"};
        property.flag = value.get<bool>();
        break;
    }
}

PropertyList readProperties(const json& owner, const std::string& where)
{
    PropertyList properties;
    const json& list = arrayField(owner, "properties", where);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& item = objectAt(list, i, where + ": \"properties\"");
        MapProperty property;
        property.name = textField(item, "name", where + ": a property");
        // A property of a type parsePropertyType does not accept is dropped without a problem,
        // before its name or value is looked at.
        if (!parsePropertyType(textField(item, "type", where + ": a property"), property.type))
            continue;
        // Compares with the properties kept so far; a dropped one does not count as the first of
        // two.
        if (findProperty(properties, property.name))
            throw MapProblem{where + ": property " + quotedName(property.name) + " is given twice"};
        const json* value = find(item, "value");
        // A null value counts as missing, while an empty text, 0 and false are values.
        if (!value)
            throw MapProblem{where + ": property " + quotedName(property.name) + " has no value"};
        setPropertyValue(property, *value, where);
        properties.push_back(std::move(property));
    }
    return properties;
}

// A picture's path is resolved against namedBy, the file that holds the tileset, which need not be
// the map.
TileData readTile(const json& item, const std::string& namedBy, const std::string& where)
{
    TileData tile;
    tile.id = static_cast<std::uint32_t>(requiredWhole(item, "id", 0, kMaxTileCount - 1, where + ": a tile"));
    // From here on the messages can name the tile, which is why the id is read first.
    const std::string at = where + ": tile " + std::to_string(tile.id);
    tile.properties = readProperties(item, at);
    const std::string image = textField(item, "image", at);
    if (!image.empty()) {
        tile.image = resolveMapPath(namedBy, image);
        tile.imageWidth = static_cast<int>(wholeField(item, "imagewidth", 0, kMaxImageSide, 0, at));
        tile.imageHeight = static_cast<int>(wholeField(item, "imageheight", 0, kMaxImageSide, 0, at));
    }
    const json& animation = arrayField(item, "animation", at);
    // Checked before the loop, so an overlong list is refused without reading a frame.
    if (animation.size() > kMaxAnimationFrames)
        throw MapProblem{at + ": more than " + std::to_string(kMaxAnimationFrames) + " animation frames"};
    for (std::size_t i = 0; i < animation.size(); ++i) {
        const json& frame = objectAt(animation, i, at + ": \"animation\"");
        TileAnimationFrame step;
        // Held to the general limit here, not to the tile count of this tileset.
        step.tileId = static_cast<std::uint32_t>(requiredWhole(frame, "tileid", 0, kMaxTileCount - 1, at));
        // A duration of 0 is accepted; prepareTileset treats an animation that lasts 0 ms in total
        // as still.
        step.durationMs = static_cast<std::uint32_t>(requiredWhole(frame, "duration", 0, kMaxFrameDurationMs, at));
        tile.animation.push_back(step);
    }
    return tile;
}

// Serves tilesets inside a map and those in their own files, so it leaves firstGid and source at
// their defaults for the caller.
TilesetData readTileset(const json& object, const std::string& namedBy)
{
    TilesetData set;
    set.name = textField(object, "name", "a tileset");
    const std::string where = "tileset " + quotedName(set.name);
    set.tileWidth = static_cast<int>(requiredWhole(object, "tilewidth", 1, kMaxTileSide, where));
    set.tileHeight = static_cast<int>(requiredWhole(object, "tileheight", 1, kMaxTileSide, where));
    set.spacing = static_cast<int>(wholeField(object, "spacing", 0, kMaxImageSide, 0, where));
    set.margin = static_cast<int>(wholeField(object, "margin", 0, kMaxImageSide, 0, where));
    // An absent tile count or column number stays 0, which marks it as still to be worked out.
    set.tileCount = static_cast<std::uint32_t>(wholeField(object, "tilecount", 0, kMaxTileCount, 0, where));
    set.columns = static_cast<std::uint32_t>(wholeField(object, "columns", 0, kMaxTileCount, 0, where));
    if (const json* offset = find(object, "tileoffset")) {
        if (!offset->is_object())
            throw MapProblem{fieldName(where, "tileoffset") + " is not an object"};
        set.tileOffsetX = static_cast<int>(wholeField(*offset, "x", -kMaxImageSide, kMaxImageSide, 0, where));
        set.tileOffsetY = static_cast<int>(wholeField(*offset, "y", -kMaxImageSide, kMaxImageSide, 0, where));
    }
    const std::string image = textField(object, "image", where);
    if (!image.empty()) {
        set.image = resolveMapPath(namedBy, image);
        set.imageWidth = static_cast<int>(wholeField(object, "imagewidth", 0, kMaxImageSide, 0, where));
        set.imageHeight = static_cast<int>(wholeField(object, "imageheight", 0, kMaxImageSide, 0, where));
    }
    // Asked through find because textField would return the same empty text for an absent colour
    // as for an empty one.
    if (find(object, "transparentcolor")) {
        set.hasTransparentColor = true;
        set.transparentColor =
            parseMapColor(textField(object, "transparentcolor", where), fieldName(where, "transparentcolor"));
    }
    set.properties = readProperties(object, where);
    const json& tiles = arrayField(object, "tiles", where);
    if (tiles.size() > std::size_t(kMaxTileCount))
        throw MapProblem{where + ": more than " + std::to_string(kMaxTileCount) + " tiles"};
    for (std::size_t i = 0; i < tiles.size(); ++i)
        set.tiles.push_back(readTile(objectAt(tiles, i, fieldName(where, "tiles")), namedBy, where));
    return set;
}

TilesetData readMapTileset(const json& object, TmjContext& context)
{
    const std::string where = "tileset " + quotedName(textField(object, "name", "a tileset"));
    // The upper limit keeps the flag bits of a gid out of the first gid.
    const auto firstGid = static_cast<std::uint32_t>(requiredWhole(object, "firstgid", 1, ~kGidFlagMask, where));
    // With a source, the external file describes the tileset, and apart from the name used in
    // messages only the first gid is taken from this object.
    if (find(object, "source"))
        return loadExternalTileset(context.path, textField(object, "source", where), firstGid, context.source);
    TilesetData set = readTileset(object, context.path);
    set.firstGid = firstGid;
    try {
        completeTileset(set);
    } catch (const MapProblem& problem) {
        // The text from completeTileset is passed on with the tileset's name put in front.
        throw MapProblem{where + ": " + problem.text};
    }
    return set;
}

// Combines a layer's own fields with those of the group around it. In a group with opacity 0.5 and
// x offset 10, a layer with 0.5 and 4 ends up with 0.25 and 14, and a hidden group hides what it
// holds.
MapLayer readLayerFields(const json& object, LayerKind kind, const MapLayer& inherited, const std::string& where)
{
    MapLayer layer;
    layer.kind = kind;
    layer.name = textField(object, "name", where);
    layer.visible = inherited.visible && flagField(object, "visible", true, where);
    const double opacity = numberField(object, "opacity", 1.0, where);
    // Written as a negated range so that a NaN would be refused too.
    if (!(opacity >= 0.0 && opacity <= 1.0))
        throw MapProblem{fieldName(where, "opacity") + " is not between 0 and 1"};
    layer.opacity = inherited.opacity * static_cast<float>(opacity);
    layer.offsetX = inherited.offsetX + coordinateField(object, "offsetx", where);
    layer.offsetY = inherited.offsetY + coordinateField(object, "offsety", where);
    layer.properties = readProperties(object, where);
    // Kept apart from the layer's own properties; layerProperties joins them later.
    layer.groupProperties = inherited.groupProperties;
    return layer;
}

std::vector<std::uint32_t> gidsFromArray(const json& data, std::size_t count)
{
    // Must come before the loop, which indexes data up to count without further checks.
    if (data.size() != count)
        throw MapProblem{"the data holds " + std::to_string(data.size()) + " cells, the layer " +
                         std::to_string(count)};
    std::vector<std::uint32_t> gids(count);
    for (std::size_t i = 0; i < count; ++i) {
        const json& cell = data[i];
        // The unsigned test refuses -1 and 2.0. Comparing in 64 bits before the cast refuses
        // 4294967296, which would otherwise wrap to 0, the gid for no tile.
        if (!cell.is_number_unsigned() || cell.get<std::uint64_t>() > 0xffffffffu)
            throw MapProblem{"cell " + std::to_string(i) + " of the data is not a gid"};
        gids[i] = static_cast<std::uint32_t>(cell.get<std::uint64_t>());
    }
    return gids;
}

void readTileData(const json& object, const TileMapData& map, MapLayer& layer, TmjContext& context,
                  const std::string& where)
{
    // Looked for first, so such a layer gets this message and not one about its size or data.
    if (find(object, "chunks"))
        throw MapProblem{where + ": data in chunks (an infinite map) is not supported"};
    const long long width = requiredWhole(object, "width", 1, kMaxMapSide, where);
    const long long height = requiredWhole(object, "height", 1, kMaxMapSide, where);
    if (width != map.width || height != map.height)
        throw MapProblem{where + ": its size differs from the map's"};
    const std::size_t count = static_cast<std::size_t>(width * height);
    // Counted before the cells are decoded, so the budget sees the size ahead of the work.
    context.budget.addCells(width * height);
    const json* data = find(object, "data");
    if (!data)
        throw MapProblem{where + ": no data"};
    const std::string encoding = textField(object, "encoding", where);
    const std::string compression = textField(object, "compression", where);
    try {
        // Compression applies to base64 data alone; named beside a plain array, it is a
        // contradiction and is refused.
        if (encoding != "base64" && !compression.empty())
            throw MapProblem{"compression " + quotedName(compression) + " without base64"};
        // A layer that names no encoding holds its cells as a plain array, the same as "csv" here.
        if (encoding.empty() || encoding == "csv") {
            if (!data->is_array())
                throw MapProblem{"\"data\" is not an array"};
            layer.gids = gidsFromArray(*data, count);
        } else if (encoding == "base64") {
            if (!data->is_string())
                throw MapProblem{"\"data\" is not text"};
            layer.gids = gidsFromBase64(data->get<std::string>(), compression, count);
        } else {
            throw MapProblem{"unknown encoding " + quotedName(encoding)};
        }
    } catch (const MapProblem& problem) {
        // The decoding helpers do not know the layer, so its name is added here to whatever they
        // threw.
        throw MapProblem{where + ": " + problem.text};
    }
}

std::vector<ObjectPoint> readPoints(const json& list, const std::string& where)
{
    // The list comes straight from find with its type unchecked. A single point is enough to pass.
    if (!list.is_array() || list.empty())
        throw MapProblem{where + ": an outline without points"};
    if (list.size() > kMaxObjectPoints)
        throw MapProblem{where + ": more than " + std::to_string(kMaxObjectPoints) + " points"};
    std::vector<ObjectPoint> points;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& point = objectAt(list, i, where + ": points");
        points.push_back(ObjectPoint{coordinateField(point, "x", where), coordinateField(point, "y", where)});
    }
    return points;
}

MapObject readObject(const json& item, const std::string& layerWhere)
{
    MapObject object;
    // Read before the other fields because their messages name the object by it. An absent id
    // becomes 0.
    object.id = static_cast<std::uint32_t>(wholeField(item, "id", 0, 0xffffffffll, 0, layerWhere + ": object"));
    const std::string where = layerWhere + ": object " + std::to_string(object.id);
    object.name = textField(item, "name", where);
    // A class that is present wins over type, even when its text is empty.
    object.type = find(item, "class") ? textField(item, "class", where) : textField(item, "type", where);
    object.x = coordinateField(item, "x", where);
    object.y = coordinateField(item, "y", where);
    object.width = coordinateField(item, "width", where);
    object.height = coordinateField(item, "height", where);
    object.rotation = coordinateField(item, "rotation", where);
    object.visible = flagField(item, "visible", true, where);
    // The range covers all 32 bits, so flip bits in the gid are kept.
    object.gid = static_cast<std::uint32_t>(wholeField(item, "gid", 0, 0xffffffffll, 0, where));
    object.properties = readProperties(item, where);
    // The first match decides when several are given: an object with a gid is a tile even if it
    // also has a polygon. With none of them the shape keeps its default.
    if (object.gid != 0) {
        object.shape = ObjectShape::Tile;
    } else if (flagField(item, "ellipse", false, where)) {
        object.shape = ObjectShape::Ellipse;
    } else if (flagField(item, "point", false, where)) {
        object.shape = ObjectShape::Point;
    } else if (const json* polygon = find(item, "polygon")) {
        object.shape = ObjectShape::Polygon;
        object.points = readPoints(*polygon, where);
    } else if (const json* polyline = find(item, "polyline")) {
        object.shape = ObjectShape::Polyline;
        object.points = readPoints(*polyline, where);
    }
    return object;
}

void readObjects(const json& object, MapLayer& layer, TmjContext& context, const std::string& where)
{
    const json& objects = arrayField(object, "objects", where);
    // Counted from the array's size before the first object is read.
    context.budget.addObjects(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i)
        layer.objects.push_back(readObject(objectAt(objects, i, fieldName(where, "objects")), where));
}

// Flattens the tree: groups are not added to map.layers, they only pass their fields down, and the
// layers inside them are appended in the order they are met.
void readLayers(const json& list, const MapLayer& inherited, int depth, TileMapData& map, TmjContext& context)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& object = objectAt(list, i, "\"layers\"");
        const std::string type = textField(object, "type", "a layer");
        const std::string name = quotedName(textField(object, "name", "a layer"));
        if (type == "group") {
            const std::string where = "group " + name;
            // The outermost groups are at depth 0, so depths up to kMaxGroupDepth - 1 are read and
            // the recursion is bounded.
            if (depth == kMaxGroupDepth)
                throw MapProblem{where + ": groups nest more than " + std::to_string(kMaxGroupDepth) + " deep"};
            // The kind is a mere filler, as the group serves only as the inherited argument of the
            // call below.
            MapLayer group = readLayerFields(object, LayerKind::Tiles, inherited, where);
            // Added after the properties of the outer groups, which readLayerFields copied, so the
            // list runs from the outermost group inwards.
            group.groupProperties.push_back(group.properties);
            readLayers(arrayField(object, "layers", where), group, depth + 1, map, context);
            continue;
        }
        const std::string where = "layer " + name;
        // An unknown type fails the whole map; skipping it would leave a layer out unnoticed.
        if (type != "tilelayer" && type != "objectgroup" && type != "imagelayer")
            throw MapProblem{where + ": unknown type " + quotedName(type)};
        context.budget.addLayer();
        if (type == "tilelayer") {
            MapLayer layer = readLayerFields(object, LayerKind::Tiles, inherited, where);
            readTileData(object, map, layer, context, where);
            map.layers.push_back(std::move(layer));
        } else if (type == "objectgroup") {
            MapLayer layer = readLayerFields(object, LayerKind::Objects, inherited, where);
            readObjects(object, layer, context, where);
            map.layers.push_back(std::move(layer));
        } else {
            MapLayer layer = readLayerFields(object, LayerKind::Image, inherited, where);
            // An image layer that names no picture is still added, with an empty image, so it
            // keeps its place in the order.
            const std::string image = textField(object, "image", where);
            if (!image.empty())
                layer.image = resolveMapPath(context.path, image);
            map.layers.push_back(std::move(layer));
        }
    }
}

// The root object of a JSON file's text.
json parseRoot(const std::string& text)
{
    // The last argument turns exceptions off: malformed text gives a discarded value, and the
    // failure is reported as a MapProblem like the others.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded())
        throw MapProblem{"not JSON"};
    // An array or a bare number is valid JSON too, but the field helpers need an object.
    if (!root.is_object())
        throw MapProblem{"not a JSON object"};
    return root;
}

void readMap(const std::string& text, TileMapData& map, TmjContext& context)
{
    const json root = parseRoot(text);
    const std::string where = "the map";
    const std::string type = textField(root, "type", where);
    // A file without a type is accepted; one that says it is something else, such as a tileset, is
    // turned away by name.
    if (!type.empty() && type != "map")
        throw MapProblem{"not a map but " + quotedName(type)};
    map.orientation = parseOrientation(textField(root, "orientation", where));
    map.renderOrder = parseRenderOrder(textField(root, "renderorder", where));
    if (flagField(root, "infinite", false, where))
        throw MapProblem{"infinite maps are not supported"};
    map.width = static_cast<int>(requiredWhole(root, "width", 1, kMaxMapSide, where));
    map.height = static_cast<int>(requiredWhole(root, "height", 1, kMaxMapSide, where));
    // Multiplied in 64 bits, so the product cannot overflow before it is compared.
    if (std::int64_t(map.width) * map.height > kMaxLayerCells)
        throw MapProblem{"the map is larger than " + std::to_string(kMaxLayerCells) + " cells"};
    map.tileWidth = static_cast<int>(requiredWhole(root, "tilewidth", 1, kMaxTileSide, where));
    map.tileHeight = static_cast<int>(requiredWhole(root, "tileheight", 1, kMaxTileSide, where));
    if (find(root, "backgroundcolor")) {
        map.hasBackgroundColor = true;
        map.backgroundColor = parseMapColor(textField(root, "backgroundcolor", where), "the map's background colour");
    }
    map.properties = readProperties(root, where);
    const json& tilesets = arrayField(root, "tilesets", where);
    if (tilesets.size() > kMaxTilesets)
        throw MapProblem{"more than " + std::to_string(kMaxTilesets) + " tilesets"};
    for (std::size_t i = 0; i < tilesets.size(); ++i)
        map.tilesets.push_back(readMapTileset(objectAt(tilesets, i, "\"tilesets\""), context));
    // The default MapLayer stands for the parent of the outermost layers, so its defaults are what
    // they inherit.
    readLayers(arrayField(root, "layers", where), MapLayer(), 0, map, context);
    // Comes last because it needs the tilesets and the layers together.
    checkTileMap(map);
}

} // namespace

// The path is that of the tileset's own file, so its pictures are found from that folder. The
// first gid stays 0 for the caller to set, and a MapProblem passes through to it.
TilesetData parseTsjTileset(const std::string& text, const std::string& path)
{
    return readTileset(parseRoot(text), path);
}

bool parseTmjMap(const std::string& text, const std::string& path, const TilesetSource& source, TileMapData& map,
                 std::string& reason)
{
    return readMapOrExplain(path, map, reason, [&] {
        // Made inside the call, so each map starts with a fresh budget.
        TmjContext context{path, source, MapBudget()};
        readMap(text, map, context);
    });
}

} // namespace plenko
