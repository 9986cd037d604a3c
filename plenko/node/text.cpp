#include "plenko/node/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "plenko/base/director.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/internal/windowcheck.h"
#include "plenko/base/log.h"
#include "plenko/base/resourcepath.h"
#include "plenko/node/internal/charbitmap.h"
#include "plenko/node/internal/drawwalk.h"
#include "plenko/node/internal/freetypeerror.h"
#include "plenko/node/internal/utf8.h"
#include "plenko/render/internal/quadbatch.h"

namespace plenko {

FT_LibraryRec_* Text::s_library = nullptr;
FT_FaceRec_* Text::s_face = nullptr;
bool Text::s_libraryinitialised = false;

namespace {

// Gap between neighbouring glyphs, as a fraction of the font size.
constexpr float kGapFactor = 0.05f;
// Drop from the position to the line's bottom at anchor y = 1, as a fraction
// of the font size.
constexpr float kBaselineFactor = 0.71f;
// Codes above this are centred rather than bottom-aligned.
constexpr unsigned short kLastBottomAlignedCode = 255;
constexpr float kCentreRaise = 0.42f;

// Copies the slot's bitmap into the glyph. Anything but 8-bit grey (a font's
// embedded 1-, 2- or 4-bit bitmaps) is converted first, so the copy always
// walks whole bytes within the bitmap's own rows.
void copySlotBitmap(FT_Library library, const FT_Bitmap& bitmap, const Color3B& color, CharBitMap* glyph)
{
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        glyph->setGreyBitmap(bitmap.buffer, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.pitch,
                             color);
        return;
    }
    FT_Bitmap grey;
    FT_Bitmap_Init(&grey);
    if (FT_Bitmap_Convert(library, &bitmap, &grey, 1) == 0 && grey.num_grays > 1) {
        // Converted levels run from 0 to num_grays - 1; coverage wants 0-255.
        const unsigned int top = grey.num_grays - 1;
        const size_t bytes =
            static_cast<size_t>(grey.rows) * static_cast<size_t>(grey.pitch < 0 ? -grey.pitch : grey.pitch);
        for (size_t k = 0; k < bytes; ++k)
            grey.buffer[k] = static_cast<unsigned char>(grey.buffer[k] * 255u / top);
        glyph->setGreyBitmap(grey.buffer, static_cast<int>(grey.width), static_cast<int>(grey.rows), grey.pitch, color);
    } else {
        glyph->setGreyBitmap(nullptr, 0, 0, 0, color);
    }
    FT_Bitmap_Done(library, &grey);
}

// Every label reaches FreeType here first, before any font is opened, so a
// label made before the window is reported as that rather than as a font
// problem.
FT_Library freeType(FT_Library& library, bool& initialised)
{
    requireWindow("Text");
    if (!initialised) {
        FT_Init_FreeType(&library);
        initialised = true;
    }
    return library;
}

// Faces of the fonts that labels chose, by path as given, opened once each
// and kept for the whole run; null for a path that could not be opened.
FT_Face chosenFace(FT_Library library, const std::string& path)
{
    static std::unordered_map<std::string, FT_Face> faces;
    auto found = faces.find(path);
    if (found != faces.end())
        return found->second;
    FT_Face face = nullptr;
    const StartupLog::Span span("font");
    if (FT_New_Face(library, ResourcePath::find(path).c_str(), 0, &face) != 0) {
        face = nullptr;
        logAt(LogLevel::Warning, "Text: cannot open the font \"%s\"; labels in it draw nothing", path.c_str());
    }
    faces.emplace(path, face);
    return face;
}

const char* const kFontFile = "3.ttf";

// The font's full path and why FreeType could not open it: the system's
// reason when the file itself cannot be read, FreeType's otherwise.
std::string describeFontFailure(FT_Error code)
{
    std::string path = ResourcePath::find(kFontFile);
    char directory[PATH_MAX];
    if (path[0] != '/' && getcwd(directory, sizeof directory))
        path = std::string(directory) + "/" + path;
    std::string reason;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
        reason = std::string("not a font FreeType can read (") + freetypeErrorText(code) + ")";
    } else {
        reason = std::strerror(errno);
    }
    return "cannot open the font \"" + path + "\": " + reason;
}

} // namespace

Text::Text()
    : text(), fontSize(30), stringDirty(true), colorDirty(false), color(255, 255, 255), charBitMaps(), size(0.0f, 0.0f),
      face(defaultFace()), fontFile()
{
}

Text::Text(const std::string& fontFile)
    : text(), fontSize(30), stringDirty(true), colorDirty(false), color(255, 255, 255), charBitMaps(), size(0.0f, 0.0f),
      face(chosenFace(freeType(s_library, s_libraryinitialised), fontFile)), fontFile(fontFile)
{
}

FT_FaceRec_* Text::defaultFace()
{
    std::string error;
    if (!loadFont(&error)) {
        logAt(LogLevel::Error, "open ttf file error");
        logAt(LogLevel::Error, "Text: %s", error.c_str());
        // Without the font no label can ever be drawn; the run cannot go on.
        std::exit(1);
    }
    return s_face;
}

bool Text::loadFont(std::string* error)
{
    FT_Library library = freeType(s_library, s_libraryinitialised);
    if (s_face)
        return true;
    const StartupLog::Span span("font");
    FT_Error code = FT_New_Face(library, ResourcePath::find(kFontFile).c_str(), 0, &s_face);
    if (code == 0)
        return true;
    s_face = nullptr;
    if (error)
        *error = describeFontFailure(code);
    return false;
}

Text::~Text()
{
    clear();
    Ref::s_objectcount -= static_cast<int>(text.size());
}

Text* Text::create(const std::string& text)
{
    Text* label = new Text;
    label->autorelease();
    label->setString(text);
    return label;
}

Text* Text::create(const std::string& text, const std::string& fontFile)
{
    Text* label = fontFile.empty() ? new Text : new Text(fontFile);
    label->autorelease();
    label->setString(text);
    return label;
}

void Text::setFontFile(const std::string& path)
{
    face = path.empty() ? defaultFace() : chosenFace(freeType(s_library, s_libraryinitialised), path);
    fontFile = path;
    stringDirty = true;
}

const std::string& Text::getFontFile() const
{
    return fontFile;
}

Vec2 Text::getContentSize()
{
    refreshGlyphs();
    return size;
}

void Text::setString(const std::string& value)
{
    Ref::s_objectcount -= static_cast<int>(text.size());
    text = value;
    stringDirty = true;
    Ref::s_objectcount += static_cast<int>(text.size());
}

const std::string& Text::getString() const
{
    return text;
}

void Text::setFontSize(int value)
{
    fontSize = value;
    stringDirty = true;
}

int Text::getFontSize() const
{
    return fontSize;
}

void Text::setColor(Color3B value)
{
    color = value;
    colorDirty = true;
}

const Color3B& Text::getColor() const
{
    return color;
}

CharBitMap* Text::getCharBitMapData(unsigned short charCode)
{
    CharBitMap* glyph = new CharBitMap;
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(fontSize), static_cast<FT_UInt>(fontSize));
    const FT_UInt index = FT_Get_Char_Index(face, charCode);
    FT_Load_Glyph(face, index, FT_LOAD_DEFAULT);
    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);

    copySlotBitmap(s_library, face->glyph->bitmap, color, glyph);
    glyph->charCode = charCode;
    const int bitmapWidth = glyph->width;
    if (charCode == 32)
        glyph->width = static_cast<int>(fontSize / 2.0);
    logOutAt(LogLevel::Debug, " char %d   %d %d", charCode, bitmapWidth, glyph->height);

    glyph->uploadTexture();
    return glyph;
}

void Text::updateString()
{
    // Without a font there is nothing to draw: a chosen font that failed
    // was reported when it was opened.
    if (face) {
        for (char16_t unit : decodeUtf8(text))
            charBitMaps.push_back(RefPtr<CharBitMap>::adopt(getCharBitMapData(static_cast<unsigned short>(unit))));
    }

    const float gap = kGapFactor * fontSize;
    size = Vec2(0.0f, static_cast<float>(fontSize));
    for (const RefPtr<CharBitMap>& glyph : charBitMaps)
        size.x += glyph->width + gap;
    // Gaps lie only between neighbours; an empty line is 0 wide, not -gap.
    if (!charBitMaps.empty())
        size.x -= gap;
}

void Text::clear()
{
    for (RefPtr<CharBitMap>& glyph : charBitMaps)
        glyph->deleteTexture();
    charBitMaps.clear();
}

void Text::updateColor()
{
    for (RefPtr<CharBitMap>& glyph : charBitMaps) {
        glyph->setTexelColor(color);
        glyph->deleteTexture();
        glyph->uploadTexture();
    }
}

void Text::draw()
{
    const bool fromWalk = DrawWalk::enter();
    if (visible) {
        refreshGlyphs();
        if (colorDirty) {
            updateColor();
            colorDirty = false;
        }
        drawGlyphs();
    }
    stepAndDrawChildren();
    DrawWalk::leave(fromWalk);
}

void Text::refreshGlyphs()
{
    if (!stringDirty)
        return;
    clear();
    updateString();
    stringDirty = false;
}

void Text::drawGlyphs()
{
    const Vec2& window = Director::getInstance()->getWindowSize();
    const Vec2 scale = getGlobalScale();
    const Vec2 origin = getGlobalPosition();
    const float fs = static_cast<float>(fontSize);
    const float gap = kGapFactor * fs;

    // Texels are modulated by this colour: without it the glyphs would take
    // whatever colour the drawing before them left behind.
    const QuadColour colour{1.0f, 1.0f, 1.0f, opacity};
    QuadBatch& batch = QuadBatch::shared();
    if (charBitMaps.empty()) {
        batch.leaveColour(colour);
        return;
    }

    // Texel row 0 is the glyph's bottom row, so t = 0 is the bottom:
    //   (0,1) 3 ---- 2 (1,1)
    //         |      |
    //   (0,0) 0 ---- 1 (1,0)
    static const float kGlyphCoords[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};

    float sum = 0.0f; // line's left edge to the current glyph's centre
    for (size_t i = 0; i < charBitMaps.size(); ++i) {
        const CharBitMap* glyph = charBitMaps[i].get();
        const float w = static_cast<float>(glyph->width);
        const float h = static_cast<float>(glyph->height);
        if (i == 0)
            sum += w / 2.0f;
        else
            sum += (charBitMaps[i - 1]->width + w) / 2.0f + gap;

        // Characters up to U+00FF stand on the line; others (CJK and the
        // like) are centred a little above it.
        const float raise = glyph->charCode > kLastBottomAlignedCode ? kCentreRaise * fs : h / 2.0f;
        const float cx = origin.x + sum - size.x * anchorPoint.x;
        const float cy = origin.y + raise - kBaselineFactor * fs * anchorPoint.y;

        // Pixels to device coordinates (identity projection).
        const float x = cx * 2.0f / window.x - 1.0f;
        const float y = cy * 2.0f / window.y - 1.0f;
        const float hx = w / window.x * scale.x;
        const float hy = h / window.y * scale.y;
        const float corners[8] = {x - hx, y - hy, x + hx, y - hy, x + hx, y + hy, x - hx, y + hy};
        batch.add(glyph->textureID, colour, corners, kGlyphCoords);
    }
}

Rect Text::getContentRect() const
{
    // Measuring may rebuild the glyphs, which changes no visible state.
    const Vec2 line = const_cast<Text*>(this)->getContentSize();
    return Rect(Vec2(-line.x * anchorPoint.x, -line.y * anchorPoint.y), line);
}

} // namespace plenko
