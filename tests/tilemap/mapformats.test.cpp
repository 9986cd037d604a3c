// The two map formats meet: a map written by hand in XML and its JSON twin
// read into the same model, every data encoding of both forms gives the same
// cells, and a gid's flip bits come apart as the editor sets them.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base64text.h"
#include "engine.h"
#include "plenko/tilemap/internal/tilegid.h"
#include "plenko/tilemap/internal/tilemapreader.h"

using namespace plenko;
using testsupport::base64;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Writes each gid as four bytes, lowest first, whatever the byte order of the machine running the
// test: 0x40000005 becomes 05 00 00 40. The flip bits therefore sit in the fourth byte, which has
// to survive the compression and base64 steps that follow.
std::string littleEndian(const std::vector<std::uint32_t>& gids)
{
    std::string bytes;
    for (std::uint32_t gid : gids)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>(gid >> shift & 0xff));
    return bytes;
}

// zlib's stream, or gzip's with windowBits 31.
std::string deflated(const std::string& bytes, bool gzip)
{
    // Zeroing the struct leaves zalloc, zfree and opaque null, which makes deflateInit2 use zlib's
    // own allocators. The 31 passed for gzip is the zlib value 15 plus 16, zlib's way to ask for a
    // gzip header and trailer.
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs an initialised stream, so it comes after deflateInit2. It gives an upper
    // limit for the packed size, so the single deflate call with Z_FINISH below has room to finish
    // and needs no loop.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    // next_in may be declared without const, hence the cast; deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts off the unused tail of the deflateBound estimate. Left in, those zero bytes would
    // follow the stream into the base64 text.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Puts the separator before each number but the first, and a line break after every third, to suit
// the maps here that are three cells wide: six gids give two lines, the first ending in a comma.
// The break is plain whitespace inside a JSON array, so the same text serves both forms.
std::string csv(const std::vector<std::uint32_t>& gids)
{
    std::string out;
    for (std::size_t i = 0; i < gids.size(); ++i)
        out += (i ? (i % 3 == 0 ? ",\n" : ",") : "") + std::to_string(gids[i]);
    return out;
}

// Prints every value field whatever the property's type, so a reader that fills a field the other
// leaves alone shows up as a difference. The int casts make enums and colour channels print as
// numbers.
void dumpProperties(std::ostream& out, const PropertyList& properties)
{
    for (const MapProperty& p : properties)
        out << " [" << p.name << " " << int(p.type) << " " << p.text << " " << p.integer << " " << p.number << " "
            << p.flag << " " << int(p.color.r) << "," << int(p.color.g) << "," << int(p.color.b) << ","
            << int(p.color.a) << "]";
    out << "\n";
}

// Every field of the model, one per line where it helps a diff; a tileset
// file's name without its ending (the XML map names a .tsx, its twin a .tsj).
std::string dump(const TileMapData& map)
{
    // Numbers with a fraction print with the stream's default six significant digits, which is
    // enough to show the short values of the twin maps in full. Gids and ids are integers and
    // print whole.
    std::ostringstream out;
    out << int(map.orientation) << " " << int(map.renderOrder) << " " << map.width << "x" << map.height << " "
        << map.tileWidth << "x" << map.tileHeight << " bg " << map.hasBackgroundColor << " "
        << int(map.backgroundColor.r) << "," << int(map.backgroundColor.g) << "," << int(map.backgroundColor.b) << ","
        << int(map.backgroundColor.a) << "\n";
    dumpProperties(out, map.properties);
    for (const TilesetData& s : map.tilesets) {
        // For a tileset held in the map itself the source is empty: rfind gives npos and substr
        // then returns the whole empty string. For a file, sets/things.tsx and sets/things.tsj
        // both come down to sets/things.
        out << "tileset " << s.firstGid << " " << s.name << " " << s.source.substr(0, s.source.rfind('.')) << " "
            << s.tileWidth << "x" << s.tileHeight << " sp " << s.spacing << " m " << s.margin << " n " << s.tileCount
            << " c " << s.columns << " " << s.image << " " << s.imageWidth << "x" << s.imageHeight << " trans "
            << s.hasTransparentColor << " " << int(s.transparentColor.r) << "," << int(s.transparentColor.g) << ","
            << int(s.transparentColor.b) << "," << int(s.transparentColor.a) << " off " << s.tileOffsetX << ","
            << s.tileOffsetY << "\n";
        dumpProperties(out, s.properties);
        for (const TileData& t : s.tiles) {
            out << " tile " << t.id << " " << t.image << " " << t.imageWidth << "x" << t.imageHeight;
            for (const TileAnimationFrame& f : t.animation)
                out << " (" << f.tileId << " " << f.durationMs << ")";
            dumpProperties(out, t.properties);
        }
    }
    // Layers print in the order the model holds them, so two maps with the same layers in another
    // order do not compare equal.
    for (const MapLayer& l : map.layers) {
        out << "layer " << int(l.kind) << " " << l.name << " " << l.visible << " " << l.opacity << " " << l.offsetX
            << "," << l.offsetY << " " << l.image << "\n";
        dumpProperties(out, l.properties);
        // The label is written to the stream before the call, which keeps a group's properties
        // apart from the layer's own in the text. A layer outside any group prints no such line.
        for (const PropertyList& group : l.groupProperties)
            dumpProperties(out << " group", group);
        // Gids print raw, flip bits included, so a lost flip changes the number.
        for (std::uint32_t gid : l.gids)
            out << " " << gid;
        out << "\n";
        for (const MapObject& o : l.objects) {
            out << " object " << o.id << " " << o.name << " " << o.type << " " << o.x << "," << o.y << " " << o.width
                << "x" << o.height << " r " << o.rotation << " " << o.visible << " " << int(o.shape) << " " << o.gid;
            for (const ObjectPoint& p : o.points)
                out << " " << p.x << "," << p.y;
            dumpProperties(out, o.properties);
        }
    }
    return out.str();
}

// One value for each cell of the 3 by 2 Deco layer. Zeros are empty cells, 7 and 8 belong to the
// second tileset, 1 to the first, and the flipped 8 puts a bit in the high byte.
const std::vector<std::uint32_t> kDecoCells = {0, 7, kGidFlipVertical | 8, 0, 0, 1};

// Must be kept in step with kTwinJson: a value changed in one has to change in the other.
// Visibility, opacity and rotation are mostly left out here but written out in the JSON, so the
// comparison also covers their defaults. The crate's gid 2147483655 is 0x80000007, tile 7 with the
// horizontal flip. DECO marks where withDeco puts the packed cells.
const char kTwinXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="left-up" width="3" height="2" tilewidth="16" tileheight="16" infinite="0" backgroundcolor="#80102030">
 <properties>
  <property name="title" value="Twin"/>
  <property name="lives" type="int" value="3"/>
  <property name="gravity" type="float" value="9.5"/>
  <property name="hard" type="bool" value="false"/>
  <property name="sky" type="color" value="#ff4080c0"/>
  <property name="music" type="file" value="song.ogg"/>
  <property name="boss" type="object" value="7"/>
 </properties>
 <tileset firstgid="1" name="ground" tilewidth="16" tileheight="16" spacing="2" margin="1" tilecount="6" columns="3">
  <tileoffset x="0" y="4"/>
  <image source="art/ground.png" trans="ff00ff" width="55" height="37"/>
  <tile id="2">
   <properties><property name="solid" type="bool" value="true"/></properties>
   <animation><frame tileid="2" duration="100"/><frame tileid="5" duration="150"/></animation>
  </tile>
 </tileset>
 <tileset firstgid="7" source="sets/things.tsx"/>
 <layer id="1" name="Back" width="3" height="2">
  <data encoding="csv">
1,2,3,
4,5,6
</data>
 </layer>
 <group id="2" name="Front" offsetx="4" offsety="-2" opacity="0.5">
  <properties><property name="depth" type="int" value="2"/></properties>
  <layer id="3" name="Deco" width="3" height="2" visible="0" opacity="0.5" offsetx="1">
   <data encoding="base64" compression="gzip">DECO</data>
  </layer>
  <objectgroup id="4" name="Things">
   <object id="1" name="start" type="spawn" x="8" y="24"><point/></object>
   <object id="2" name="pond" x="16" y="0" width="32" height="16" rotation="45"><ellipse/></object>
   <object id="3" name="wall" x="0" y="0" visible="0"><polygon points="0,0 16,0 16,8.5"/></object>
   <object id="4" name="path" x="0" y="32"><polyline points="0,0 48,-16"/></object>
   <object id="5" name="crate" gid="2147483655" x="32" y="32" width="16" height="16">
    <properties><property name="loot" value="coin"/></properties>
   </object>
  </objectgroup>
 </group>
 <imagelayer id="5" name="Sky"><image source="sky.png" width="64" height="64"/></imagelayer>
</map>
)";

// The picture's path is relative to this file, which is written into sets, so it leads to art
// beside the map. Two tiles of 16 by 32 fill the 32 by 32 picture and take gids 7 and 8 from the
// map's firstgid of 7.
const char kThingsTsx[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="things" tilewidth="16" tileheight="32" tilecount="2" columns="2">
 <image source="../art/things.png" width="32" height="32"/>
</tileset>
)";

// Says the same as kTwinXml in the other form's own terms: the transparent colour has a leading #,
// polygon points are objects instead of one string, and the group nests its children in a layers
// array. The Sky picture's size appears only in the XML, and dump prints no size for a layer's
// picture.
const char kTwinJson[] = R"({
 "type": "map", "version": "1.10", "orientation": "orthogonal", "renderorder": "left-up",
 "width": 3, "height": 2, "tilewidth": 16, "tileheight": 16, "infinite": false, "backgroundcolor": "#80102030",
 "properties": [
  {"name": "title", "type": "string", "value": "Twin"},
  {"name": "lives", "type": "int", "value": 3},
  {"name": "gravity", "type": "float", "value": 9.5},
  {"name": "hard", "type": "bool", "value": false},
  {"name": "sky", "type": "color", "value": "#ff4080c0"},
  {"name": "music", "type": "file", "value": "song.ogg"},
  {"name": "boss", "type": "object", "value": 7}
 ],
 "tilesets": [
  {"firstgid": 1, "name": "ground", "tilewidth": 16, "tileheight": 16, "spacing": 2, "margin": 1, "tilecount": 6,
   "columns": 3, "tileoffset": {"x": 0, "y": 4}, "image": "art/ground.png", "transparentcolor": "#ff00ff",
   "imagewidth": 55, "imageheight": 37,
   "tiles": [{"id": 2, "properties": [{"name": "solid", "type": "bool", "value": true}],
              "animation": [{"tileid": 2, "duration": 100}, {"tileid": 5, "duration": 150}]}]},
  {"firstgid": 7, "source": "sets/things.tsj"}
 ],
 "layers": [
  {"type": "tilelayer", "id": 1, "name": "Back", "width": 3, "height": 2, "x": 0, "y": 0, "opacity": 1,
   "visible": true, "data": [1, 2, 3, 4, 5, 6]},
  {"type": "group", "id": 2, "name": "Front", "offsetx": 4, "offsety": -2, "opacity": 0.5, "visible": true,
   "properties": [{"name": "depth", "type": "int", "value": 2}],
   "layers": [
    {"type": "tilelayer", "id": 3, "name": "Deco", "width": 3, "height": 2, "opacity": 0.5, "visible": false,
     "offsetx": 1, "encoding": "base64", "compression": "gzip", "data": "DECO"},
    {"type": "objectgroup", "id": 4, "name": "Things", "opacity": 1, "visible": true, "objects": [
     {"id": 1, "name": "start", "type": "spawn", "x": 8, "y": 24, "width": 0, "height": 0, "rotation": 0,
      "visible": true, "point": true},
     {"id": 2, "name": "pond", "type": "", "x": 16, "y": 0, "width": 32, "height": 16, "rotation": 45,
      "visible": true, "ellipse": true},
     {"id": 3, "name": "wall", "type": "", "x": 0, "y": 0, "width": 0, "height": 0, "rotation": 0,
      "visible": false, "polygon": [{"x": 0, "y": 0}, {"x": 16, "y": 0}, {"x": 16, "y": 8.5}]},
     {"id": 4, "name": "path", "type": "", "x": 0, "y": 32, "width": 0, "height": 0, "rotation": 0,
      "visible": true, "polyline": [{"x": 0, "y": 0}, {"x": 48, "y": -16}]},
     {"id": 5, "name": "crate", "type": "", "gid": 2147483655, "x": 32, "y": 32, "width": 16, "height": 16,
      "rotation": 0, "visible": true, "properties": [{"name": "loot", "type": "string", "value": "coin"}]}
    ]}
   ]},
  {"type": "imagelayer", "id": 5, "name": "Sky", "image": "sky.png", "opacity": 1, "visible": true}
 ]
}
)";

// Has to match kThingsTsx value for value, since the tileset's fields are printed for both maps.
const char kThingsTsj[] = R"({"type": "tileset", "version": "1.10", "name": "things", "tilewidth": 16,
 "tileheight": 32, "tilecount": 2, "columns": 2, "image": "../art/things.png", "imagewidth": 32, "imageheight": 32})";

// Packs the cells as little-endian bytes, then gzip, then base64, the encoding both twins declare
// for this layer. The search is case sensitive, so the layer name Deco is left alone and the
// marker is the first match. A text without the marker would make replace throw out_of_range, as
// find returns npos.
std::string withDeco(std::string text)
{
    const std::string deco = base64(deflated(littleEndian(kDecoCells), true));
    text.replace(text.find("DECO"), 4, deco);
    return text;
}

// Uses EXPECT because the fatal ASSERT macros work only in functions that return void. After a
// failed read the test goes on with whatever the map holds, so callers assert sizes before they
// index.
TileMapData read(const std::string& path)
{
    TileMapData map;
    std::string reason;
    EXPECT_TRUE(readTileMapFile(path, map, reason)) << reason;
    return map;
}

} // namespace

TEST(MapFormats, AnXmlMapAndItsJsonTwinGiveTheSameModel)
{
    TempDir dir;
    // The folder has to exist before the two tileset files are written into it. Both maps go in
    // the same directory, so the paths resolved from them have the same beginning in both dumps.
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("sets")));
    ASSERT_TRUE(writeFile(dir.file("twin.tmx"), withDeco(kTwinXml)));
    ASSERT_TRUE(writeFile(dir.file("twin.tmj"), withDeco(kTwinJson)));
    ASSERT_TRUE(writeFile(dir.file("sets/things.tsx"), kThingsTsx));
    ASSERT_TRUE(writeFile(dir.file("sets/things.tsj"), kThingsTsj));
    const TileMapData xml = read(dir.file("twin.tmx"));
    const TileMapData json = read(dir.file("twin.tmj"));
    // One string comparison covers all that dump prints. It cannot tell when both readers make the
    // same mistake, which is why fixed values are checked after it.
    EXPECT_EQ(dump(xml), dump(json));

    // What both say, checked once on one of them.
    EXPECT_EQ(xml.renderOrder, MapRenderOrder::LeftUp);
    ASSERT_TRUE(xml.hasBackgroundColor);
    // The colour text puts alpha first: #80102030 gives a 0x80, r 0x10, g 0x20 and b 0x30. The sky
    // property #ff4080c0 is read the same way, with 0xc0 as its blue.
    EXPECT_EQ(xml.backgroundColor.a, 0x80);
    EXPECT_EQ(xml.backgroundColor.r, 0x10);
    ASSERT_EQ(xml.properties.size(), 7u);
    EXPECT_DOUBLE_EQ(findProperty(xml.properties, "gravity")->number, 9.5);
    EXPECT_EQ(findProperty(xml.properties, "boss")->integer, 7);
    EXPECT_EQ(findProperty(xml.properties, "sky")->color.b, 0xc0);
    ASSERT_EQ(xml.tilesets.size(), 2u);
    EXPECT_EQ(xml.tilesets[0].image, dir.file("art/ground.png"));
    EXPECT_EQ(xml.tilesets[0].tileOffsetY, 4);
    // The path in the tileset file is taken from that file's folder, not the map's, and comes out
    // normalised: sets/../art/things.png becomes art/things.png.
    EXPECT_EQ(xml.tilesets[1].image, dir.file("art/things.png"));
    EXPECT_EQ(xml.tilesets[1].firstGid, 7u);

    // The group is flattened into its two children, in its place.
    ASSERT_EQ(xml.layers.size(), 4u);
    // The order is Back, Deco, Things, Sky: the group itself leaves no layer behind, so index 1 is
    // its first child.
    const MapLayer& deco = xml.layers[1];
    EXPECT_EQ(deco.name, "Deco");
    EXPECT_EQ(deco.gids, kDecoCells);
    EXPECT_FALSE(deco.visible);
    // A group's opacity multiplies and its offset adds: 0.5 times 0.5 is 0.25, x is 4 plus 1, and
    // y is -2 plus the layer's default 0.
    EXPECT_FLOAT_EQ(deco.opacity, 0.25f);
    EXPECT_DOUBLE_EQ(deco.offsetX, 5.0);
    EXPECT_DOUBLE_EQ(deco.offsetY, -2.0);
    // The group's properties stay in a list of their own for each enclosing group and are not
    // mixed into the layer's.
    ASSERT_EQ(deco.groupProperties.size(), 1u);
    EXPECT_EQ(findProperty(deco.groupProperties[0], "depth")->integer, 2);
    const MapLayer& things = xml.layers[2];
    // Deco being hidden does not touch its sibling. Things gives no opacity of its own, so it
    // shows the group's 0.5 times the default 1.
    EXPECT_TRUE(things.visible);
    EXPECT_FLOAT_EQ(things.opacity, 0.5f);
    ASSERT_EQ(things.objects.size(), 5u);
    EXPECT_EQ(things.objects[4].shape, ObjectShape::Tile);
    // Neither result can be 9 in this map, so a findTile that returned true without setting its
    // outputs would fail the checks below.
    std::size_t tileset = 9;
    std::uint32_t tileId = 9;
    // The crate's gid without its flip bit is 7, the first gid of the second tileset, so the
    // answer is tileset 1 and tile 7 - 7 = 0.
    ASSERT_TRUE(xml.findTile(things.objects[4].gid, tileset, tileId));
    EXPECT_EQ(tileset, 1u);
    EXPECT_EQ(tileId, 0u);
    EXPECT_EQ(xml.layers[3].kind, LayerKind::Image);
    EXPECT_EQ(xml.layers[3].image, dir.file("sky.png"));
}

// Each way either form writes a layer's cells, with flip bits in the high
// cells.
TEST(MapFormats, EveryDataEncodingGivesTheSameCells)
{
    // Six cells for a 3 by 2 layer, with ids from 0 to 4 to stay within the four tiles of the
    // tileset below. The empty cell sits between filled ones, so dropping it would shift the rest.
    const std::vector<std::uint32_t> cells = {1, 0, kGidFlipHorizontal | 2, 3, kGidFlipDiagonal | kGidFlipVertical | 1,
                                              4};
    const std::string bytes = littleEndian(cells);
    std::string tileElements;
    // An empty cell is written as a tile element with no gid at all, so this case also covers the
    // missing attribute counting as 0.
    for (std::uint32_t gid : cells)
        tileElements += gid ? "<tile gid=\"" + std::to_string(gid) + "\"/>" : "<tile/>";
    const std::string array = csv(cells);
    // Each data string is a whole fragment, an XML data element or a run of JSON members, ready to
    // drop into the layer below. The plain XML base64 case has line breaks and spaces around its
    // text, which the reader must skip, and one JSON case uses the ending .json instead of .tmj.
    const struct {
        const char* name;
        const char* file;
        std::string data;
    } kCases[] = {
        {"XML tile elements", "a.tmx", "<data>" + tileElements + "</data>"},
        {"XML CSV", "a.tmx", "<data encoding=\"csv\">" + csv(cells) + "</data>"},
        {"XML base64", "a.tmx", "<data encoding=\"base64\">\n   " + base64(bytes) + "\n  </data>"},
        {"XML base64 zlib", "a.tmx",
         "<data encoding=\"base64\" compression=\"zlib\">" + base64(deflated(bytes, false)) + "</data>"},
        {"XML base64 gzip", "a.tmx",
         "<data encoding=\"base64\" compression=\"gzip\">" + base64(deflated(bytes, true)) + "</data>"},
        {"JSON array", "a.tmj", "\"data\": [" + array + "]"},
        {"JSON base64", "a.tmj", "\"encoding\": \"base64\", \"data\": \"" + base64(bytes) + "\""},
        {"JSON base64 zlib", "a.json",
         "\"encoding\": \"base64\", \"compression\": \"zlib\", \"data\": \"" + base64(deflated(bytes, false)) + "\""},
        {"JSON base64 gzip", "a.tmj",
         "\"encoding\": \"base64\", \"compression\": \"gzip\", \"data\": \"" + base64(deflated(bytes, true)) + "\""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, since most of them share the name a.tmx or a.tmj.
        TempDir dir;
        // a.tmx is the only XML name in the table, so any other name gets the JSON wrapper.
        const bool json = std::string(c.file) != "a.tmx";
        const std::string text =
            json ? R"({"orientation": "orthogonal", "width": 3, "height": 2, "tilewidth": 8, "tileheight": 8,
                      "tilesets": [{"firstgid": 1, "name": "t", "tilewidth": 8, "tileheight": 8, "tilecount": 4,
                      "columns": 4, "image": "t.png"}],
                      "layers": [{"type": "tilelayer", "name": "L", "width": 3, "height": 2, )" +
                       c.data + "}]}"
                 : R"(<map orientation="orthogonal" width="3" height="2" tilewidth="8" tileheight="8">
                      <tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="4" columns="4">
                      <image source="t.png"/></tileset>
                      <layer name="L" width="3" height="2">)" +
                       c.data + "</layer></map>";
        ASSERT_TRUE(writeFile(dir.file(c.file), text));
        const TileMapData map = read(dir.file(c.file));
        ASSERT_EQ(map.layers.size(), 1u);
        // Compares with the raw cells, flip bits still in place: the reader must not strip them
        // while decoding.
        EXPECT_EQ(map.layers[0].gids, cells);
    }
}

TEST(MapFormats, AGidSplitsIntoItsTileAndFlips)
{
    // The single-flag rows check each of the top four bits alone. The last two rows mark the
    // border: 0xf0000000 has every flag and id 0, while 0x0fffffff is the largest id and has no
    // flag.
    const struct {
        std::uint32_t gid;
        std::uint32_t id;
        bool horizontal, vertical, diagonal, hexagonal;
    } kCases[] = {
        {0, 0, false, false, false, false},
        {5, 5, false, false, false, false},
        {0x80000005u, 5, true, false, false, false},
        {0x40000005u, 5, false, true, false, false},
        {0x20000005u, 5, false, false, true, false},
        {0x10000005u, 5, false, false, false, true},
        {0xa0000173u, 0x173, true, false, true, false}, // a quarter turn clockwise
        {0xf0000000u, 0, true, true, true, true},
        {0x0fffffffu, 0x0fffffff, false, false, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.gid);
        const TileGid parts = splitGid(c.gid);
        EXPECT_EQ(parts.id, c.id);
        EXPECT_EQ(parts.flipHorizontal, c.horizontal);
        EXPECT_EQ(parts.flipVertical, c.vertical);
        EXPECT_EQ(parts.flipDiagonal, c.diagonal);
        EXPECT_EQ(parts.rotateHexagonal120, c.hexagonal);
    }

    // A flipped gid finds the same tile as its plain one.
    TileMapData map;
    // Two tilesets with no gap between them: the first covers gids 1 to 4, the second 5 and 6.
    map.tilesets.resize(2);
    map.tilesets[0].firstGid = 1;
    map.tilesets[0].tileCount = 4;
    map.tilesets[0].image = "a.png";
    map.tilesets[1].firstGid = 5;
    map.tilesets[1].tileCount = 2;
    map.tilesets[1].image = "b.png";
    std::size_t tileset = 0;
    std::uint32_t tileId = 0;
    // With the flips removed 6 is left, which is not below the second firstGid of 5, so the tile
    // is 6 - 5 = 1 in tileset 1.
    ASSERT_TRUE(map.findTile(kGidFlipHorizontal | kGidFlipDiagonal | 6, tileset, tileId));
    EXPECT_EQ(tileset, 1u);
    EXPECT_EQ(tileId, 1u);
    // The last gid of the first tileset, one short of where the second begins: 4 - 1 = 3.
    ASSERT_TRUE(map.findTile(4, tileset, tileId));
    EXPECT_EQ(tileset, 0u);
    EXPECT_EQ(tileId, 3u);
    // 7 is 5 plus the count of 2, one past the last tile, so no tileset owns it.
    EXPECT_FALSE(map.findTile(7, tileset, tileId));
    // Flip bits over id 0 still mean an empty cell, which has no tile to find.
    EXPECT_FALSE(map.findTile(kGidFlipVertical, tileset, tileId));
}
