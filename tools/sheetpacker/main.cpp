// Packs a folder of PNG pictures into one sheet picture and the JSON that
// SpriteSheet reads (the "hash" form: frames keyed by file name).
//
//     sheetpacker [--padding N] [--extrude N] <folder> <sheet.png> <sheet.json>
//
// Frames are placed on shelves, tallest first (ties by name), so the same
// pictures always give the same bytes. --padding leaves N transparent pixels
// between frames and around the sheet's edge; --extrude repeats each frame's
// edge pixels N times outward, inside the space that padding would leave,
// and adds to it. The sheet's "meta.image" is the picture's file name: keep
// the two files in one folder. Nothing is trimmed or rotated.
//
// Exit status 0 on success, 1 with one line on standard error otherwise.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "plenko/render/internal/pngdecoder.h"
#include "plenko/render/internal/pngencoder.h"

namespace {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba; // top row first
    int x = 0;                       // where the picture's own pixels start
    int y = 0;                       // in the sheet, from its top-left corner
};

struct Options {
    int padding = 0;
    int extrude = 0;
    std::string folder;
    std::string png;
    std::string json;
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "sheetpacker: %s\n", message.c_str());
    std::exit(1);
}

int count(const char* flag, const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 256)
        fail(std::string(flag) + " takes a whole number from 0 to 256, not \"" + text + "\"");
    return static_cast<int>(value);
}

Options parseArguments(int argc, char** argv)
{
    Options options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--padding" && i + 1 < argc) {
            options.padding = count(argv[i], argv[i + 1]);
            ++i;
        } else if (arg == "--extrude" && i + 1 < argc) {
            options.extrude = count(argv[i], argv[i + 1]);
            ++i;
        } else if (arg.rfind("--", 0) == 0) {
            fail("unknown option " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 3)
        fail("usage: sheetpacker [--padding N] [--extrude N] <folder> <sheet.png> <sheet.json>");
    options.folder = files[0];
    options.png = files[1];
    options.json = files[2];
    return options;
}

bool endsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        fail("cannot write " + path);
}

std::vector<Picture> readFolder(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        fail("cannot open the folder " + folder);
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (endsWith(entry->d_name, ".png"))
            names.push_back(entry->d_name);
    }
    closedir(dir);
    if (names.empty())
        fail("no .png files in " + folder);
    std::sort(names.begin(), names.end());

    std::vector<Picture> pictures;
    for (const std::string& name : names) {
        const std::string bytes = readFile(folder + "/" + name);
        plenko::DecodedPixels pixels;
        std::string reason;
        if (!plenko::decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pixels, reason))
            fail(folder + "/" + name + ": " + reason);
        Picture picture;
        picture.name = name;
        picture.width = pixels.width;
        picture.height = pixels.height;
        picture.rgba.assign(pixels.data, pixels.data + pixels.size);
        std::free(pixels.data);
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

// Shelves as wide as the widest cell or the side of a square of the cells'
// area, whichever is more; returns the sheet's size.
void place(std::vector<Picture>& pictures, const Options& options, int& sheetWidth, int& sheetHeight)
{
    const int border = options.extrude; // a cell is a picture with its extrusion
    const int gap = options.padding;
    std::vector<Picture*> order;
    long area = 0;
    int widest = 0;
    for (Picture& picture : pictures) {
        order.push_back(&picture);
        const int cellW = picture.width + 2 * border + gap;
        const int cellH = picture.height + 2 * border + gap;
        area += static_cast<long>(cellW) * cellH;
        widest = std::max(widest, cellW);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Picture* a, const Picture* b) { return a->height > b->height; });
    const int shelfWidth = std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area))))) + gap;

    int x = gap, y = gap, shelfHeight = 0;
    sheetWidth = 0;
    for (Picture* picture : order) {
        const int cellW = picture->width + 2 * border;
        const int cellH = picture->height + 2 * border;
        if (x > gap && x + cellW + gap > shelfWidth) {
            x = gap;
            y += shelfHeight + gap;
            shelfHeight = 0;
        }
        picture->x = x + border;
        picture->y = y + border;
        x += cellW + gap;
        shelfHeight = std::max(shelfHeight, cellH);
        sheetWidth = std::max(sheetWidth, x);
    }
    sheetHeight = y + shelfHeight + gap;
    if (sheetWidth > plenko::kMaxImageSide || sheetHeight > plenko::kMaxImageSide)
        fail("the sheet would be larger than the engine loads");
}

// Copies every picture into the sheet; each extruded pixel takes the colour
// of the nearest pixel of its picture's edge.
std::vector<unsigned char> compose(const std::vector<Picture>& pictures, int width, int height, int extrude)
{
    std::vector<unsigned char> sheet(static_cast<std::size_t>(width) * height * 4, 0);
    for (const Picture& picture : pictures) {
        for (int dy = -extrude; dy < picture.height + extrude; ++dy) {
            const int sy = std::clamp(dy, 0, picture.height - 1);
            for (int dx = -extrude; dx < picture.width + extrude; ++dx) {
                const int sx = std::clamp(dx, 0, picture.width - 1);
                const unsigned char* from = &picture.rgba[(static_cast<std::size_t>(sy) * picture.width + sx) * 4];
                unsigned char* to = &sheet[(static_cast<std::size_t>(picture.y + dy) * width + picture.x + dx) * 4];
                std::memcpy(to, from, 4);
            }
        }
    }
    return sheet;
}

std::string baseName(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string describe(const std::vector<Picture>& pictures, const Options& options, int width, int height)
{
    using nlohmann::json;
    // nlohmann's object keeps its keys sorted: the frames come out by name.
    json frames = json::object();
    for (const Picture& picture : pictures) {
        frames[picture.name] = {
            {"frame", {{"x", picture.x}, {"y", picture.y}, {"w", picture.width}, {"h", picture.height}}},
            {"rotated", false},
            {"trimmed", false},
            {"spriteSourceSize", {{"x", 0}, {"y", 0}, {"w", picture.width}, {"h", picture.height}}},
            {"sourceSize", {{"w", picture.width}, {"h", picture.height}}},
        };
    }
    const json sheet = {
        {"frames", frames},
        {"meta",
         {{"app", "sheetpacker"},
          {"image", baseName(options.png)},
          {"format", "RGBA8888"},
          {"size", {{"w", width}, {"h", height}}}}},
    };
    return sheet.dump(2) + "\n";
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parseArguments(argc, argv);
    std::vector<Picture> pictures = readFolder(options.folder);
    int width = 0, height = 0;
    place(pictures, options, width, height);
    const std::vector<unsigned char> sheet = compose(pictures, width, height, options.extrude);

    std::string png, reason;
    if (!plenko::encodePng(sheet.data(), width, height, 4, false, png, reason))
        fail(options.png + ": " + reason);
    writeFile(options.png, png);
    writeFile(options.json, describe(pictures, options, width, height));
    return 0;
}
