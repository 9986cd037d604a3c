/*
 * Turns the text of an XML map or tileset file into TileMapData or TilesetData. Text passes
 * through parseDocument, which checks nesting before TinyXML parses it. readMap then takes the
 * map's own fields, the tilesets and the layer tree in that order, and checkTileMap looks at the
 * finished result. Problems are thrown as MapProblem, with enclosing readers putting the name of
 * the layer or tileset in front. One TmxContext goes by reference through the whole read, so its
 * budget adds up across layers and groups. The map's size must be set before the layers are read,
 * because tile layers are compared with it.
 */
#include "plenko/tilemap/internal/tmxreader.h"

#include <tinyxml.h>

#include "plenko/base/internal/logtext.h"
#include "plenko/storage/internal/savefiletext.h"
#include "plenko/tilemap/internal/externaltileset.h"
#include "plenko/tilemap/internal/mapcheck.h"
#include "plenko/tilemap/internal/mapdata.h"
#include "plenko/tilemap/internal/maplimits.h"
#include "plenko/tilemap/internal/mapproblem.h"
#include "plenko/tilemap/internal/mapvalues.h"
#include "plenko/tilemap/internal/tilegid.h"
#include <cstring>

namespace plenko {

namespace {

// The reader of one XML map: its file's path (where relative paths start),
// its tileset files and the running totals of what it read.
struct TmxContext {
    // Both references point at the caller's arguments, so a context must not outlive the
    // parseTmxMap call that builds it.
    const std::string& path;
    const TilesetSource& source;
    // Shared by the whole read: layers, cells and objects are added as they are met, however deep
    // in groups they sit.
    MapBudget budget;
};

// How deeply elements nest, stopping past limit: TinyXML parses nested
// elements by recursion, so a file of many thousand open tags would use up
// the stack. Tags are counted outside comments, quoted attribute values,
// CDATA and declarations, so none of those can hide one.
bool nestsWithin(const std::string& text, int limit)
{
    // Open elements at the current position. With limit 2, "<a><b/><c>" goes 1, 1, 2, and a
    // further "<d>" would make 3 and end the scan with false.
    int depth = 0;
    std::size_t at = 0;
    const std::size_t end = text.size();
    // Moves past the next mark, or to the end of the text if there is none, which ends the main
    // loop.
    auto skipPast = [&](const char* mark) {
        const std::size_t found = text.find(mark, at);
        at = found == std::string::npos ? end : found + std::strlen(mark);
    };
    while ((at = text.find('<', at)) != std::string::npos) {
        // Comments and CDATA have to be tested before the plain "<!" case, since both start that
        // way. Otherwise the first ">" inside a comment such as "<!-- a > <b> -->" would end it,
        // and the "<b>" would count as a tag.
        if (text.compare(at, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (text.compare(at, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0) {
            skipPast(">");
        } else if (text.compare(at, 2, "</") == 0) {
            --depth;
            skipPast(">");
        } else {
            // An opening tag: to its ">", quotes skipped; "/>" closes it too.
            char quote = 0;
            ++at;
            // Inside quotes a ">" does not end the tag, so <a t="x > y"> is read up to its last
            // character. Quote holds which mark opened the value, so an apostrophe within double
            // quotes does not close it.
            while (at < end && (quote || text[at] != '>')) {
                if (quote && text[at] == quote)
                    quote = 0;
                else if (!quote && (text[at] == '"' || text[at] == '\''))
                    quote = text[at];
                ++at;
            }
            // The order of the tests matters: depth grows only for a tag that has its ">" and is
            // not self-closing. An unfinished tag is left for the parser to report.
            if (at < end && text[at - 1] != '/' && ++depth > limit)
                return false;
            // May step one beyond the end after an unfinished tag; find then gives npos and the
            // loop stops.
            ++at;
        }
    }
    // True says nothing about whether the tags match or the text is well formed; parseSaveText
    // decides that.
    return true;
}

// Null when the attribute is absent, which is how callers tell a missing value from an empty one.
const char* attribute(const TiXmlElement& element, const char* name)
{
    return element.Attribute(name);
}

// A missing attribute and an empty one both come back as "", so use attribute() where the
// difference counts.
std::string textAttribute(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? value : "";
}

// Names the attribute in error messages, for example: the map: "width".
std::string fieldName(const std::string& where, const char* name)
{
    return where + ": \"" + name + "\"";
}

// The fallback is returned as it is, without being held against least and most.
long long wholeAttribute(const TiXmlElement& element, const char* name, long long least, long long most,
                         long long otherwise, const std::string& where)
{
    const char* value = attribute(element, name);
    return value ? parseWholeNumber(value, least, most, fieldName(where, name)) : otherwise;
}

long long requiredWhole(const TiXmlElement& element, const char* name, long long least, long long most,
                        const std::string& where)
{
    if (!attribute(element, name))
        throw MapProblem{where + ": no \"" + name + "\""};
    // The 0 is never returned, as the attribute was just found to be present.
    return wholeAttribute(element, name, least, most, 0, where);
}

double coordinateAttribute(const TiXmlElement& element, const char* name, double otherwise, const std::string& where)
{
    const char* value = attribute(element, name);
    return value ? parseCoordinate(value, fieldName(where, name)) : otherwise;
}

// A missing flag counts as true, so objects and layers are visible unless the file says 0.
bool flagAttribute(const TiXmlElement& element, const char* name, const std::string& where)
{
    return wholeAttribute(element, name, 0, 1, 1, where) == 1;
}

// A missing opacity is 1. Out-of-range values are refused rather than clamped, so multiplying
// opacities down through groups stays between 0 and 1.
float opacityAttribute(const TiXmlElement& element, const std::string& where)
{
    const double opacity = coordinateAttribute(element, "opacity", 1.0, where);
    if (opacity < 0.0 || opacity > 1.0)
        throw MapProblem{fieldName(where, "opacity") + " is not between 0 and 1"};
    return static_cast<float>(opacity);
}

// GetText gives null when the element's first child is not text, as in an empty element; that
// becomes "".
std::string elementText(const TiXmlElement& element)
{
    const char* text = element.GetText();
    return text ? text : "";
}

// Reads the owner's direct "properties" child, so the properties of nested tiles or objects do not
// mix with those of the element around them. No such child gives an empty list.
PropertyList readProperties(const TiXmlElement& owner, const std::string& where)
{
    PropertyList properties;
    const TiXmlElement* list = owner.FirstChildElement("properties");
    if (!list)
        return properties;
    for (const TiXmlElement* item = list->FirstChildElement("property"); item;
         item = item->NextSiblingElement("property")) {
        MapProperty property;
        property.name = textAttribute(*item, "name");
        // A property whose type is not recognised is dropped before the duplicate check, so its
        // name does not clash with a later one.
        if (!parsePropertyType(textAttribute(*item, "type"), property.type))
            continue;
        if (findProperty(properties, property.name))
            throw MapProblem{where + ": property " + quotedName(property.name) + " is given twice"};
        // The value attribute wins, even when empty; without it the value is the element's own
        // text, the form used for strings of several lines.
        const char* value = attribute(*item, "value");
        setPropertyFromText(property, value ? value : elementText(*item));
        properties.push_back(std::move(property));
    }
    return properties;
}

// A tileset's or tile's picture.
void readImage(const TiXmlElement& image, const std::string& namedBy, std::string& file, int& width, int& height,
               const std::string& where)
{
    const std::string source = textAttribute(image, "source");
    if (source.empty())
        throw MapProblem{where + ": an image names no file"};
    // Relative to the file that names the picture, which for an external tileset is the tileset's
    // file and not the map's.
    file = resolveMapPath(namedBy, source);
    // A size that is not given is stored as 0.
    width = static_cast<int>(wholeAttribute(image, "width", 0, kMaxImageSide, 0, where + ": image"));
    height = static_cast<int>(wholeAttribute(image, "height", 0, kMaxImageSide, 0, where + ": image"));
}

// Ids are local to the tileset and start at 0, so the highest one allowed is kMaxTileCount - 1.
// The id is read first because later messages name the tile by it.
TileData readTile(const TiXmlElement& element, const std::string& namedBy, const std::string& where)
{
    TileData tile;
    tile.id = static_cast<std::uint32_t>(requiredWhole(element, "id", 0, kMaxTileCount - 1, where + ": a tile"));
    const std::string at = where + ": tile " + std::to_string(tile.id);
    tile.properties = readProperties(element, at);
    if (const TiXmlElement* image = element.FirstChildElement("image"))
        readImage(*image, namedBy, tile.image, tile.imageWidth, tile.imageHeight, at);
    if (const TiXmlElement* animation = element.FirstChildElement("animation")) {
        for (const TiXmlElement* frame = animation->FirstChildElement("frame"); frame;
             frame = frame->NextSiblingElement("frame")) {
            // Tested before adding, so exactly kMaxAnimationFrames frames are accepted and the
            // next one throws.
            if (tile.animation.size() == kMaxAnimationFrames)
                throw MapProblem{at + ": more than " + std::to_string(kMaxAnimationFrames) + " animation frames"};
            TileAnimationFrame step;
            step.tileId = static_cast<std::uint32_t>(requiredWhole(*frame, "tileid", 0, kMaxTileCount - 1, at));
            step.durationMs = static_cast<std::uint32_t>(requiredWhole(*frame, "duration", 0, kMaxFrameDurationMs, at));
            tile.animation.push_back(step);
        }
    }
    return tile;
}

// The fields of a tileset, embedded or its own file's root; namedBy is the
// file that holds it.
TilesetData readTileset(const TiXmlElement& element, const std::string& namedBy)
{
    // The first gid is not set here: it belongs to the map's reference to the tileset, and
    // readMapTileset fills it in for an embedded one.
    TilesetData set;
    set.name = textAttribute(element, "name");
    const std::string where = "tileset " + quotedName(set.name);
    set.tileWidth = static_cast<int>(requiredWhole(element, "tilewidth", 1, kMaxTileSide, where));
    set.tileHeight = static_cast<int>(requiredWhole(element, "tileheight", 1, kMaxTileSide, where));
    set.spacing = static_cast<int>(wholeAttribute(element, "spacing", 0, kMaxImageSide, 0, where));
    set.margin = static_cast<int>(wholeAttribute(element, "margin", 0, kMaxImageSide, 0, where));
    // Tilecount and columns may be missing and are then 0, unlike the tile size, which is
    // required.
    set.tileCount = static_cast<std::uint32_t>(wholeAttribute(element, "tilecount", 0, kMaxTileCount, 0, where));
    set.columns = static_cast<std::uint32_t>(wholeAttribute(element, "columns", 0, kMaxTileCount, 0, where));
    if (const TiXmlElement* offset = element.FirstChildElement("tileoffset")) {
        // The offset may be negative, so its range reaches as far below zero as above.
        set.tileOffsetX = static_cast<int>(wholeAttribute(*offset, "x", -kMaxImageSide, kMaxImageSide, 0, where));
        set.tileOffsetY = static_cast<int>(wholeAttribute(*offset, "y", -kMaxImageSide, kMaxImageSide, 0, where));
    }
    if (const TiXmlElement* image = element.FirstChildElement("image")) {
        readImage(*image, namedBy, set.image, set.imageWidth, set.imageHeight, where);
        // The flag records that a colour was given, so no colour value has to stand for "none".
        if (const char* trans = attribute(*image, "trans")) {
            set.hasTransparentColor = true;
            set.transparentColor = parseMapColor(trans, fieldName(where, "trans"));
        }
    }
    set.properties = readProperties(element, where);
    for (const TiXmlElement* tile = element.FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
        if (set.tiles.size() == std::size_t(kMaxTileCount))
            throw MapProblem{where + ": more than " + std::to_string(kMaxTileCount) + " tiles"};
        set.tiles.push_back(readTile(*tile, namedBy, where));
    }
    return set;
}

// Every tileset element in a map needs a first gid of at least 1, as gid 0 marks an empty cell.
// The upper limit has the kGidFlagMask bits clear, which keeps first gids apart from the flag
// bits.
TilesetData readMapTileset(const TiXmlElement& element, TmxContext& context)
{
    const auto firstGid = static_cast<std::uint32_t>(
        requiredWhole(element, "firstgid", 1, ~kGidFlagMask, "tileset " + quotedName(textAttribute(element, "name"))));
    // With a source attribute the tileset comes from its own file, found from the map's path, and
    // the element's other fields are not read into the result.
    if (const char* source = attribute(element, "source"))
        return loadExternalTileset(context.path, source, firstGid, context.source);
    TilesetData set = readTileset(element, context.path);
    set.firstGid = firstGid;
    // The first gid is already set when completeTileset runs. Only this call is wrapped, because
    // readTileset puts the tileset's name in its own messages and would otherwise show it twice.
    try {
        completeTileset(set);
    } catch (const MapProblem& problem) {
        throw MapProblem{"tileset " + quotedName(set.name) + ": " + problem.text};
    }
    return set;
}

// What layers of every kind share; `inherited` is the group the layer is in.
MapLayer readLayerFields(const TiXmlElement& element, LayerKind kind, const MapLayer& inherited,
                         const std::string& where)
{
    // Combines the layer's own values with its group's, which already include those of the groups
    // further out. A layer at opacity 0.5 and offsetx 4 in a group at 0.5 and 16 ends up at 0.25
    // and 20, and a hidden group hides what is in it.
    MapLayer layer;
    layer.kind = kind;
    layer.name = textAttribute(element, "name");
    layer.visible = inherited.visible && flagAttribute(element, "visible", where);
    layer.opacity = inherited.opacity * opacityAttribute(element, where);
    layer.offsetX = inherited.offsetX + coordinateAttribute(element, "offsetx", 0.0, where);
    layer.offsetY = inherited.offsetY + coordinateAttribute(element, "offsety", 0.0, where);
    layer.properties = readProperties(element, where);
    // The layer's own properties stay separate from its groups', which are kept as a list from the
    // outermost group inwards.
    layer.groupProperties = inherited.groupProperties;
    return layer;
}

// The unencoded form, one "tile" element per cell. A missing gid means 0, an empty cell, so the
// element still takes up its place in the row.
std::vector<std::uint32_t> readTileElements(const TiXmlElement& data, std::size_t count)
{
    std::vector<std::uint32_t> gids;
    gids.reserve(count);
    for (const TiXmlElement* tile = data.FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
        // Stops at the first surplus cell, so the list does not grow beyond the layer's size.
        if (gids.size() == count)
            throw MapProblem{"the data holds more than the layer's " + std::to_string(count) + " cells"};
        // The full 32 bits are accepted, since a gid may carry flag bits above its tile number.
        gids.push_back(static_cast<std::uint32_t>(wholeAttribute(*tile, "gid", 0, 0xffffffffll, 0, "a tile")));
    }
    if (gids.size() != count)
        throw MapProblem{"the data holds " + std::to_string(gids.size()) + " cells, the layer " +
                         std::to_string(count)};
    return gids;
}

void readTileData(const TiXmlElement& element, const TileMapData& map, MapLayer& layer, TmxContext& context,
                  const std::string& where)
{
    const long long width = requiredWhole(element, "width", 1, kMaxMapSide, where);
    const long long height = requiredWhole(element, "height", 1, kMaxMapSide, where);
    // Matching the map's size also bounds the product below, because readMap has already held
    // width times height to kMaxLayerCells.
    if (width != map.width || height != map.height)
        throw MapProblem{where + ": its size differs from the map's"};
    const std::size_t count = static_cast<std::size_t>(width * height);
    // Counted before any cell is decoded, so the budget hears of a layer's cells before memory is
    // reserved for them.
    context.budget.addCells(width * height);
    const TiXmlElement* data = element.FirstChildElement("data");
    if (!data)
        throw MapProblem{where + ": no data"};
    // Checked before decoding: cells inside chunks are not direct children of the data, so the
    // readers below would report a wrong cell count instead of the real reason.
    if (data->FirstChildElement("chunk"))
        throw MapProblem{where + ": data in chunks (an infinite map) is not supported"};
    const std::string encoding = textAttribute(*data, "encoding");
    const std::string compression = textAttribute(*data, "compression");
    try {
        // Compression is accepted with base64 alone; with csv or plain elements it is an error
        // rather than ignored.
        if (encoding != "base64" && !compression.empty())
            throw MapProblem{"compression " + quotedName(compression) + " without base64"};
        if (encoding.empty())
            layer.gids = readTileElements(*data, count);
        else if (encoding == "csv")
            layer.gids = gidsFromCsv(elementText(*data), count);
        else if (encoding == "base64")
            layer.gids = gidsFromBase64(elementText(*data), compression, count);
        else
            throw MapProblem{"unknown encoding " + quotedName(encoding)};
    } catch (const MapProblem& problem) {
        // The decoders do not know which layer they work for, so its name is put in front here.
        throw MapProblem{where + ": " + problem.text};
    }
}

// Splits at the first comma: "12.5,-3" gives x 12.5 and y -3. Anything after a second comma stays
// in the text parsed as y.
ObjectPoint readPoint(const std::string& pair, const std::string& where)
{
    const std::size_t comma = pair.find(',');
    if (comma == std::string::npos)
        throw MapProblem{where + ": a point " + quotedName(pair) + " is not x,y"};
    return ObjectPoint{parseCoordinate(pair.substr(0, comma), where + ": a point"),
                       parseCoordinate(pair.substr(comma + 1), where + ": a point")};
}

std::vector<ObjectPoint> readPoints(const TiXmlElement& element, const std::string& where)
{
    std::vector<ObjectPoint> points;
    const std::string text = textAttribute(element, "points");
    std::size_t at = 0;
    // Runs of spaces count as one separator. In "0,0 16,8" the first pair ends at 3 and the next
    // starts at 4; no space follows it, so min turns npos into the size, 8, and the next search
    // finds nothing.
    while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (points.size() == kMaxObjectPoints)
            throw MapProblem{where + ": more than " + std::to_string(kMaxObjectPoints) + " points"};
        points.push_back(readPoint(text.substr(at, end - at), where));
        at = end;
    }
    // Reached for a missing, empty or blank attribute alike, so a polygon or polyline that is read
    // has at least one point.
    if (points.empty())
        throw MapProblem{where + ": an outline without points"};
    return points;
}

MapObject readObject(const TiXmlElement& element, const std::string& layerWhere)
{
    MapObject object;
    // A missing id becomes 0, and later messages then name the object as 0.
    object.id = static_cast<std::uint32_t>(wholeAttribute(element, "id", 0, 0xffffffffll, 0, layerWhere + ": object"));
    const std::string where = layerWhere + ": object " + std::to_string(object.id);
    object.name = textAttribute(element, "name");
    // A class attribute takes precedence over type, even when it is empty, because its presence is
    // what is tested.
    object.type = attribute(element, "class") ? textAttribute(element, "class") : textAttribute(element, "type");
    object.x = coordinateAttribute(element, "x", 0.0, where);
    object.y = coordinateAttribute(element, "y", 0.0, where);
    object.width = coordinateAttribute(element, "width", 0.0, where);
    object.height = coordinateAttribute(element, "height", 0.0, where);
    object.rotation = coordinateAttribute(element, "rotation", 0.0, where);
    object.visible = flagAttribute(element, "visible", where);
    // All 32 bits are let through, so flag bits stay in the object's gid.
    object.gid = static_cast<std::uint32_t>(wholeAttribute(element, "gid", 0, 0xffffffffll, 0, where));
    object.properties = readProperties(element, where);
    // The first match decides the shape. A gid other than 0 makes a tile object whatever child
    // elements it has, and with no match the shape keeps MapObject's default.
    if (object.gid != 0) {
        object.shape = ObjectShape::Tile;
    } else if (element.FirstChildElement("ellipse")) {
        object.shape = ObjectShape::Ellipse;
    } else if (element.FirstChildElement("point")) {
        object.shape = ObjectShape::Point;
    } else if (const TiXmlElement* polygon = element.FirstChildElement("polygon")) {
        object.shape = ObjectShape::Polygon;
        object.points = readPoints(*polygon, where);
    } else if (const TiXmlElement* polyline = element.FirstChildElement("polyline")) {
        object.shape = ObjectShape::Polyline;
        object.points = readPoints(*polyline, where);
    }
    return object;
}

void readObjects(const TiXmlElement& element, MapLayer& layer, TmxContext& context, const std::string& where)
{
    for (const TiXmlElement* item = element.FirstChildElement("object"); item;
         item = item->NextSiblingElement("object")) {
        // Counted one at a time before the object is read, so the total covers the objects of all
        // layers so far.
        context.budget.addObjects(1);
        layer.objects.push_back(readObject(*item, where));
    }
}

std::string layerLabel(const TiXmlElement& element, const char* kind)
{
    return std::string(kind) + " " + quotedName(textAttribute(element, "name"));
}

// The layers among element's children, in order, into map.layers; groups
// are flattened into their children.
void readLayers(const TiXmlElement& parent, const MapLayer& inherited, int depth, TileMapData& map, TmxContext& context)
{
    // Goes through the children of every kind in one loop, not tag by tag, because the order of
    // map.layers must follow the file's order.
    for (const TiXmlElement* child = parent.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string tag = child->ValueStr();
        if (tag == "group") {
            const std::string where = layerLabel(*child, "group");
            // Depth is 0 for groups directly in the map, so kMaxGroupDepth groups may sit inside
            // one another and one more throws. This also bounds the recursion.
            if (depth == kMaxGroupDepth)
                throw MapProblem{where + ": groups nest more than " + std::to_string(kMaxGroupDepth) + " deep"};
            // The group is held as a MapLayer just to hand its combined values down. Its kind is a
            // filler: children set their own, and the group itself is not added to map.layers.
            MapLayer group = readLayerFields(*child, LayerKind::Tiles, inherited, where);
            // Appended after the lists of the outer groups, and before the recursion so that the
            // children inherit it.
            group.groupProperties.push_back(group.properties);
            readLayers(*child, group, depth + 1, map, context);
            continue;
        }
        // Other children, such as "properties" and "tileset", are read elsewhere or ignored.
        if (tag != "layer" && tag != "objectgroup" && tag != "imagelayer")
            continue;
        // Groups do not reach this line, so the budget counts the layers that are stored.
        context.budget.addLayer();
        const std::string where = layerLabel(*child, "layer");
        if (tag == "layer") {
            MapLayer layer = readLayerFields(*child, LayerKind::Tiles, inherited, where);
            readTileData(*child, map, layer, context, where);
            map.layers.push_back(std::move(layer));
        } else if (tag == "objectgroup") {
            MapLayer layer = readLayerFields(*child, LayerKind::Objects, inherited, where);
            readObjects(*child, layer, context, where);
            map.layers.push_back(std::move(layer));
        } else {
            MapLayer layer = readLayerFields(*child, LayerKind::Image, inherited, where);
            // An image layer without a picture is kept with no file set, whereas readImage refuses
            // a tileset or tile image without a source.
            if (const TiXmlElement* image = child->FirstChildElement("image"))
                if (const char* source = attribute(*image, "source"))
                    layer.image = resolveMapPath(context.path, source);
            map.layers.push_back(std::move(layer));
        }
    }
}

// The document of an XML file's text, its root element named root.
const TiXmlElement& parseDocument(const std::string& text, TiXmlDocument& document, const char* root)
{
    // Must come before parseSaveText, since the recursion this guards against happens during
    // parsing.
    if (!nestsWithin(text, kMaxXmlDepth))
        throw MapProblem{"elements nest more than " + std::to_string(kMaxXmlDepth) + " deep"};
    // An empty string means success; otherwise it is the parser's message.
    const std::string error = parseSaveText(text, document);
    if (!error.empty())
        throw MapProblem{"not XML: " + error};
    const TiXmlElement* element = document.RootElement();
    if (!element || element->ValueStr() != root)
        throw MapProblem{std::string("not a <") + root + "> document"};
    // The reference points into document, so the caller has to keep document alive while it uses
    // the element.
    return *element;
}

void readMap(const std::string& text, TileMapData& map, TmxContext& context)
{
    // Owns the elements that the readers below walk through, so it lives until the map is
    // complete.
    TiXmlDocument document;
    const TiXmlElement& root = parseDocument(text, document, "map");
    const std::string where = "the map";
    map.orientation = parseOrientation(textAttribute(root, "orientation"));
    map.renderOrder = parseRenderOrder(textAttribute(root, "renderorder"));
    // Refused before the size is read; readTileData also turns down chunked data in a layer.
    if (wholeAttribute(root, "infinite", 0, 1, 0, where) == 1)
        throw MapProblem{"infinite maps are not supported"};
    map.width = static_cast<int>(requiredWhole(root, "width", 1, kMaxMapSide, where));
    map.height = static_cast<int>(requiredWhole(root, "height", 1, kMaxMapSide, where));
    // Widened to 64 bits before multiplying, so the product of two large sides cannot overflow
    // int. Each side being in range does not mean that the area is.
    if (std::int64_t(map.width) * map.height > kMaxLayerCells)
        throw MapProblem{"the map is larger than " + std::to_string(kMaxLayerCells) + " cells"};
    map.tileWidth = static_cast<int>(requiredWhole(root, "tilewidth", 1, kMaxTileSide, where));
    map.tileHeight = static_cast<int>(requiredWhole(root, "tileheight", 1, kMaxTileSide, where));
    if (const char* background = attribute(root, "backgroundcolor")) {
        map.hasBackgroundColor = true;
        map.backgroundColor = parseMapColor(background, "the map's background colour");
    }
    map.properties = readProperties(root, where);
    for (const TiXmlElement* set = root.FirstChildElement("tileset"); set; set = set->NextSiblingElement("tileset")) {
        if (map.tilesets.size() == kMaxTilesets)
            throw MapProblem{"more than " + std::to_string(kMaxTilesets) + " tilesets"};
        map.tilesets.push_back(readMapTileset(*set, context));
    }
    // A default MapLayer is what top-level layers inherit from, so changing MapLayer's default
    // visibility, opacity or offsets changes the layers read here.
    readLayers(root, MapLayer(), 0, map, context);
    // Runs last because it is given the whole map, with both tilesets and layers in place.
    checkTileMap(map);
}

} // namespace

TilesetData parseTsxTileset(const std::string& text, const std::string& path)
{
    TiXmlDocument document;
    // Path serves as the file that names the pictures, so they are found from the tileset's own
    // place. The first gid is not set and completeTileset is not called here.
    return readTileset(parseDocument(text, document, "tileset"), path);
}

bool parseTmxMap(const std::string& text, const std::string& path, const TilesetSource& source, TileMapData& map,
                 std::string& reason)
{
    // Each call makes a new context, so budget totals do not carry over from one map to the next.
    // The lambda captures by reference and uses the arguments of this call.
    return readMapOrExplain(path, map, reason, [&] {
        TmxContext context{path, source, MapBudget()};
        readMap(text, map, context);
    });
}

} // namespace plenko
