// Maps that cannot be used, in both forms: each is refused with one line that
// names the file and the place in it, leaves the model empty, and neither
// crashes nor waits nor takes the machine's memory.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base64text.h"
#include "engine.h"
#include "plenko/tilemap/internal/tilemapreader.h"
#include "specialfiles.h"

using namespace plenko;
using testsupport::base64;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Compresses at level 9 into a zlib stream. compressBound() gives the worst-case size for the
// buffer; compress2() then overwrites size with the real length, and the string is cut to it.
std::string zlibOf(const std::string& bytes)
{
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9);
    out.resize(size);
    return out;
}

// A 2 by 2 map of one tileset of 4 tiles around the given pieces.
std::string tmx(const std::string& data, const std::string& mapAttributes = "width=\"2\" height=\"2\"",
                const std::string& tileset = "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" "
                                             "tilecount=\"4\" columns=\"2\"><image source=\"t.png\"/></tileset>")
{
    // The layer stays 2 by 2 whatever mapAttributes says, so "width=3" makes a map and layer that
    // disagree. The data goes in as raw XML, which lets a case supply any element. The default
    // tileset covers gids 1 to 4.
    return "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" " + mapAttributes +
           " tilewidth=\"8\" tileheight=\"8\">\n" + tileset + "\n<layer name=\"Ground\" width=\"2\" height=\"2\">" +
           data + "</layer>\n</map>\n";
}

// The JSON counterpart of tmx(). layerFields lands at the end of the layer object, after a comma,
// so it must be one or more complete members without a trailing comma.
std::string tmj(const std::string& layerFields,
                const std::string& tileset = "{\"firstgid\": 1, \"name\": \"t\", \"tilewidth\": 8, "
                                             "\"tileheight\": 8, \"tilecount\": 4, \"image\": \"t.png\"}")
{
    return "{\"orientation\": \"orthogonal\", \"width\": 2, \"height\": 2, \"tilewidth\": 8, \"tileheight\": 8, "
           "\"tilesets\": [" +
           tileset + "], \"layers\": [{\"type\": \"tilelayer\", \"name\": \"Ground\", \"width\": 2, \"height\": 2, " +
           layerFields + "}]}";
}

std::string csvData(const std::string& cells)
{
    return "<data encoding=\"csv\">" + cells + "</data>";
}

// The compression attribute is written even when empty; the cases with "" stand for plain,
// uncompressed base64.
std::string base64Data(const std::string& text, const std::string& compression)
{
    return "<data encoding=\"base64\" compression=\"" + compression + "\">" + text + "</data>";
}

// A map holding only this reference makes the reader open a second file, found relative to the
// map's folder. The loop below writes that file only when a case gives tilesetText.
const std::string kExternal = "<tileset firstgid=\"1\" source=\"sets/t.tsx\"/>";

// One malformed map and a fragment of the reason it must give. tilesetText may be left out of the
// initialiser; then no tileset file is written, which is how the "tileset file missing" case comes
// about.
struct Case {
    const char* what;
    const char* file;                        // the map's name
    std::string text;                        // the map's
    const char* expected;                    // in the reason, after the map's name
    std::string tilesetText = std::string(); // of sets/t.tsx or sets/t.tsj when not empty
};

} // namespace

TEST(MalformedMaps, EachIsRefusedWithOneLineNamingTheFileAndThePlace)
{
    // 64 MiB of zero bytes, which deflate shrinks to well under 1 MiB, for a layer that needs only
    // 16 bytes. Built once and shared by the XML and JSON cases.
    const std::string bomb = base64(zlibOf(std::string(std::size_t(64) << 20, '\0')));
    // 100000 elements opened and never closed. The expected reason is the nesting limit of 64, not
    // the missing end tags, so the depth has to be checked while the text is being parsed.
    std::string deep = "<map>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    // Otherwise a valid map, so the orientation is the only thing to refuse. 10 is the length of
    // "orthogonal", whose first occurrence is the attribute's value.
    std::string roundMap = tmx(csvData("0,0,0,0"));
    roundMap.replace(roundMap.find("orthogonal"), 10, "round");
    // Cells count from 0 along the rows, so in a map 2 wide the second value is cell 1,0 and the
    // fourth is 1,1. A layer's 4 cells need 16 bytes at 4 bytes each, so 12 bytes are one cell
    // short. 4294967296 is 2 to the power 32, one beyond the largest 32-bit gid. 2147483653 is the
    // top bit, a flip flag, plus 5, hence "gid 5". In the overlap case the first tileset holds
    // gids 1 to 4, so a second starting at 3 collides.
    const std::vector<Case> cases = {
        {"not XML", "m.tmx", "<map orientation=\"orthogonal\"><layer>", "not XML: "},
        {"not a map", "m.tmx", "<tileset/>\n", "not a <map> document"},
        {"not JSON", "m.tmj", "{\"width\": ", "not JSON"},
        {"CSV one cell short", "m.tmx", tmx(csvData("1,2,3")),
         "layer \"Ground\": the CSV data holds 3 cells, the layer 4"},
        {"CSV one cell over", "m.tmx", tmx(csvData("1,2,3,4,1")), "layer \"Ground\": the CSV data holds more than"},
        {"CSV not numbers", "m.tmx", tmx(csvData("1,2,x,4")), "layer \"Ground\": the CSV data holds something other"},
        {"CSV beyond 32 bits", "m.tmx", tmx(csvData("1,2,3,4294967296")), "beyond 32 bits"},
        {"XML tile elements short", "m.tmx", tmx("<data><tile gid=\"1\"/></data>"), "holds 1 cells, the layer 4"},
        {"bad base64", "m.tmx", tmx(base64Data("AQAA@AAA", "")), "layer \"Ground\": the data is not base64"},
        {"base64 of the wrong length", "m.tmx", tmx(base64Data(base64(std::string(12, '\0')), "")),
         "the data holds 12 bytes, the layer's 4 cells need 16"},
        {"corrupt zlib", "m.tmx", tmx(base64Data(base64("this is no zlib stream"), "zlib")),
         "layer \"Ground\": the zlib data is corrupt"},
        {"zlib cut short", "m.tmx", tmx(base64Data(base64(zlibOf(std::string(16, '\0')).substr(0, 6)), "zlib")),
         "the zlib data ends early"},
        {"zlib of too few bytes", "m.tmx", tmx(base64Data(base64(zlibOf(std::string(8, '\0'))), "zlib")),
         "the zlib data holds 8 bytes, the layer needs 16"},
        {"a zlib bomb", "m.tmx", tmx(base64Data(bomb, "zlib")), "the zlib data holds more than the layer's 16 bytes"},
        {"gzip that is zlib", "m.tmx", tmx(base64Data(base64(zlibOf(std::string(16, '\0'))), "gzip")),
         "the gzip data is corrupt"},
        {"unknown compression", "m.tmx", tmx(base64Data("AAAA", "zstd")), "unknown compression \"zstd\""},
        {"unknown encoding", "m.tmx", tmx("<data encoding=\"hex\">00</data>"), "unknown encoding \"hex\""},
        {"huge declared size", "m.tmx", tmx(csvData("0"), "width=\"65536\" height=\"65536\""),
         "the map is larger than 4194304 cells"},
        {"negative size", "m.tmx", tmx(csvData("0"), "width=\"-2\" height=\"2\""), "\"width\" \"-2\" is out of range"},
        {"side beyond the limit", "m.tmx", tmx(csvData("0"), "width=\"99999999999999999999\" height=\"2\""),
         "is not a whole number"},
        {"layer of another size", "m.tmx", tmx(csvData("0"), "width=\"3\" height=\"2\""),
         "layer \"Ground\": its size differs from the map's"},
        {"infinite", "m.tmx", tmx(csvData("0,0,0,0"), "width=\"2\" height=\"2\" infinite=\"1\""),
         "infinite maps are not supported"},
        {"gid out of range", "m.tmx", tmx(csvData("1,99,0,0")), "layer \"Ground\": cell 1,0: gid 99 is in no tileset"},
        {"flipped gid out of range", "m.tmx", tmx(csvData("0,0,0,2147483653")), "cell 1,1: gid 5 is in no tileset"},
        {"tileset file missing", "m.tmx", tmx(csvData("0,0,0,0"), "width=\"2\" height=\"2\"", kExternal),
         "/sets/t.tsx\": cannot open the file"},
        {"tileset file not XML", "m.tmx", tmx(csvData("0,0,0,0"), "width=\"2\" height=\"2\"", kExternal),
         "/sets/t.tsx\": not XML", "<tileset"},
        {"tileset without a tile size", "m.tmx", tmx(csvData("0,0,0,0"), "width=\"2\" height=\"2\"", kExternal),
         "/sets/t.tsx\": tileset \"t\": no \"tilewidth\"", "<tileset name=\"t\"/>"},
        {"animation beyond the tileset", "m.tmx",
         tmx(csvData("0,0,0,0"), "width=\"2\" height=\"2\"",
             "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" columns=\"2\">"
             "<image source=\"t.png\"/><tile id=\"1\"><animation><frame tileid=\"9\" duration=\"1\"/></animation>"
             "</tile></tileset>"),
         "tileset \"t\": tile 1: an animation frame shows tile 9"},
        {"overlapping tilesets", "m.tmx",
         tmx(csvData("0,0,0,0"), "width=\"2\" height=\"2\"",
             "<tileset firstgid=\"1\" name=\"a\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" columns=\"2\">"
             "<image source=\"a.png\"/></tileset><tileset firstgid=\"3\" name=\"b\" tilewidth=\"8\" "
             "tileheight=\"8\" tilecount=\"4\" columns=\"2\"><image source=\"b.png\"/></tileset>"),
         "tileset \"b\": first gid 3 overlaps the tileset before it"},
        {"nested too deep", "m.tmx", deep, "elements nest more than 64 deep"},
        {"a name with control bytes", "m.tmx",
         "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">"
         "<layer name=\"a&#27;[2Jb\" width=\"2\" height=\"2\"><data encoding=\"csv\">1</data></layer></map>",
         "layer \"a\\x1b[2Jb\": the CSV data holds 1 cell, the layer 4"},
        {"unknown orientation", "m.tmx", roundMap, "orientation \"round\" is not one the engine knows"},
        {"JSON data one cell short", "m.tmj", tmj("\"data\": [1, 2, 3]"), "layer \"Ground\": the data holds 3 cells"},
        {"JSON gid not a number", "m.tmj", tmj("\"data\": [1, 2, -3, 4]"), "cell 2 of the data is not a gid"},
        {"JSON gid out of range", "m.tmj", tmj("\"data\": [1, 2, 3, 9]"), "cell 1,1: gid 9 is in no tileset"},
        {"JSON bad base64", "m.tmj", tmj("\"encoding\": \"base64\", \"data\": \"!!!!\""), "the data is not base64"},
        {"JSON zlib bomb", "m.json",
         tmj("\"encoding\": \"base64\", \"compression\": \"zlib\", \"data\": \"" + bomb + "\""),
         "the zlib data holds more than the layer's 16 bytes"},
        {"JSON unknown compression", "m.tmj", tmj("\"encoding\": \"base64\", \"compression\": \"lz\", \"data\": \"\""),
         "unknown compression \"lz\""},
        {"JSON wrong type", "m.tmj", tmj("\"data\": [0, 0, 0, 0], \"opacity\": \"full\""),
         "\"opacity\" is not a number"},
        {"JSON infinite", "m.tmj", tmj("\"chunks\": []"), "data in chunks (an infinite map) is not supported"},
        {"JSON tileset file not JSON", "m.tmj",
         tmj("\"data\": [0, 0, 0, 0]", "{\"firstgid\": 1, \"source\": \"sets/t.tsj\"}"), "/sets/t.tsj\": not JSON",
         "{"},
        {"JSON huge tile count", "m.tmj",
         tmj("\"data\": [0, 0, 0, 0]", "{\"firstgid\": 1, \"name\": \"t\", \"tilewidth\": 8, \"tileheight\": 8, "
                                       "\"tilecount\": 1e12, \"image\": \"t.png\"}"),
         "\"tilecount\" is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so a tileset file written for one case cannot satisfy the
        // next.
        TempDir dir;
        // Made for every case, so that in the missing-tileset case only the file is absent, not
        // its folder. A failed ASSERT leaves the whole test, and the remaining cases do not run.
        ASSERT_TRUE(std::filesystem::create_directory(dir.file("sets")));
        ASSERT_TRUE(writeFile(dir.file(c.file), c.text));
        if (!c.tilesetText.empty()) {
            // The tileset takes the form of its map: sets/t.tsx beside m.tmx, sets/t.tsj beside a
            // JSON map. The name must match the source written in the map text.
            ASSERT_TRUE(
                writeFile(dir.file(std::string(c.file) == "m.tmx" ? "sets/t.tsx" : "sets/t.tsj"), c.tilesetText));
        }
        // Made after the files are written, so the deadline and memory limit cover the reading and
        // not the setup. It ends with each iteration, giving every case a fresh 5 seconds.
        testsupport::LoadGuard guard(c.what);
        TileMapData map;
        // A leftover value from an earlier use of the model. The width check below then proves
        // that a refusal resets the map, which a model starting at 0 could not show.
        map.width = 5;
        std::string reason;
        EXPECT_FALSE(readTileMapFile(dir.file(c.file), map, reason));
        // rfind() with position 0 can match only at the very start, so this checks that the reason
        // begins with the map's own path, even when the trouble is in its tileset file.
        EXPECT_EQ(reason.rfind(dir.file(c.file) + ": ", 0), 0u) << reason;
        // Only a fragment is compared, because some reasons contain the temporary folder's path or
        // go on after the part that matters.
        EXPECT_NE(reason.find(c.expected), std::string::npos) << reason;
        // Keeps the reason to one line, whatever text from the file it quotes.
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
        EXPECT_EQ(map.width, 0);
        EXPECT_TRUE(map.layers.empty() && map.tilesets.empty() && map.file.empty());
    }
}

// A tileset named by a map may be a FIFO or a link to a device: refused by
// what it is, at once.
TEST(MalformedMaps, ATilesetThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    // The guard matters most here: opening a FIFO without a writer blocks, and /dev/zero never
    // reaches an end, so a reader that opened and read them would not return by itself.
    for (testsupport::SpecialFile kind : testsupport::allSpecialFiles()) {
        SCOPED_TRACE(testsupport::describe(kind));
        TempDir dir;
        ASSERT_TRUE(std::filesystem::create_directory(dir.file("sets")));
        // Takes the place of the tileset file that kExternal names. The map itself is valid, so
        // the tileset is the only reason to refuse it.
        ASSERT_TRUE(testsupport::makeSpecialFile(kind, dir.file("sets/t.tsx")));
        ASSERT_TRUE(writeFile(dir.file("m.tmx"), tmx(csvData("0,0,0,0"), "width=\"2\" height=\"2\"", kExternal)));
        testsupport::LoadGuard guard(testsupport::describe(kind));
        TileMapData map;
        std::string reason;
        EXPECT_FALSE(readTileMapFile(dir.file("m.tmx"), map, reason));
        // Compared whole, unlike in the table above: the reason names the map first, then the
        // tileset by its full path, and is the same for all three kinds.
        EXPECT_EQ(reason, dir.file("m.tmx") + ": tileset file \"" + dir.file("sets/t.tsx") + "\": not a regular file");

        // And so is the map itself.
        ASSERT_TRUE(testsupport::makeSpecialFile(kind, dir.file("n.tmj")));
        // map and reason are reused from the first read. The exact comparison that follows
        // therefore also requires the old reason to be replaced, not added to.
        EXPECT_FALSE(readTileMapFile(dir.file("n.tmj"), map, reason));
        EXPECT_EQ(reason, dir.file("n.tmj") + ": not a regular file");
    }
}
