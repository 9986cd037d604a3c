#include "plenko/node/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "plenko/base/director.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/regularfile.h"
#include "plenko/base/internal/reloadfamilies.h"
#include "plenko/base/internal/reloadnotices.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/internal/windowcheck.h"
#include "plenko/base/log.h"
#include "plenko/base/resourcepath.h"
#include "plenko/node/internal/charbitmap.h"
#include "plenko/node/internal/freetypeerror.h"
#include "plenko/node/internal/globaltransform.h"
#include "plenko/node/internal/glyphcache.h"
#include "plenko/node/internal/glyphimage.h"
#include "plenko/node/internal/glyphwidths.h"
#include "plenko/node/internal/screentransform.h"
#include "plenko/node/internal/typesetter.h"
#include "plenko/node/internal/utf8.h"
#include "plenko/render/internal/renderer.h"

namespace plenko {

FT_LibraryRec_* Text::s_library = nullptr;
FT_FaceRec_* Text::s_face = nullptr;
bool Text::s_libraryinitialised = false;
TextLayout Text::s_defaultlayout = TextLayout::Compact;

namespace {

// Gap between neighbouring glyphs, as a fraction of the font size.
constexpr float kGapFactor = 0.05f;
// Drop from the position to the line's bottom at anchor y = 1, as a fraction
// of the font size.
constexpr float kBaselineFactor = 0.71f;
// Codes above this are centred rather than bottom-aligned.
constexpr unsigned short kLastBottomAlignedCode = 255;
constexpr float kCentreRaise = 0.42f;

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

// The largest font collections (every CJK face in one file) are a few tens of
// MiB; a file beyond this is not a font to copy into memory.
constexpr std::size_t kMaxFontBytes = 64u << 20;

// Opens the face of the font file at path from a copy of the file in memory,
// kept as long as the process (faces are never closed). A face mapped from
// the file itself would read whatever is later written over it, and fault
// past the end of a file cut short, which an editor saving the font or live
// reload's truncated writes both do. False with the reason: the file's own
// when it cannot be read (readFailed set), FreeType's otherwise.
bool openFace(FT_Library library, const std::string& path, FT_Face* face, std::string& reason,
              bool* readFailed = nullptr)
{
    static auto* copies = new std::vector<std::unique_ptr<std::string>>;
    auto bytes = std::make_unique<std::string>();
    if (readFailed)
        *readFailed = false;
    if (!readRegularFile(path, kMaxFontBytes, *bytes, &reason)) {
        if (readFailed)
            *readFailed = true;
        return false;
    }
    const FT_Error code = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes->data()),
                                             static_cast<FT_Long>(bytes->size()), 0, face);
    if (code != 0) {
        reason = freetypeErrorText(code);
        return false;
    }
    copies->push_back(std::move(bytes));
    return true;
}

// Faces of the fonts that labels chose, by path as given, opened once each
// and kept for the whole run; null for a path that could not be opened.
std::unordered_map<std::string, FT_Face>& chosenFaces()
{
    static auto* faces = new std::unordered_map<std::string, FT_Face>;
    return *faces;
}

// Faces that live reload replaced. Never closed: cached glyph images are
// keyed by face address, and a closed face's address could come back for
// another font while labels still hold its glyphs.
std::vector<FT_Face>& retiredFaces()
{
    static auto* faces = new std::vector<FT_Face>;
    return *faces;
}

FT_Face chosenFace(FT_Library library, const std::string& path)
{
    auto& faces = chosenFaces();
    auto found = faces.find(path);
    if (found != faces.end())
        return found->second;
    FT_Face face = nullptr;
    const StartupLog::Span span("font");
    std::string reason;
    if (!openFace(library, ResourcePath::find(path), &face, reason)) {
        face = nullptr;
        logAt(LogLevel::Warning, "Text: cannot open the font \"%s\" (%s); labels in it draw nothing", path.c_str(),
              reason.c_str());
    }
    faces.emplace(path, face);
    noteLoadedFile(path);
    return face;
}

// A new face for a font file that changed, in place of *face; false (the
// old face kept) with the reason when it does not open.
bool replaceFace(FT_Library library, const std::string& path, FT_Face& face, std::string& reason)
{
    FT_Face fresh = nullptr;
    if (!openFace(library, ResourcePath::find(path), &fresh, reason))
        return false;
    if (face)
        retiredFaces().push_back(face);
    face = fresh;
    return true;
}

const char* const kFontFile = "3.ttf";

// The width a glyph takes in the line: its bitmap's, except the space,
// which renders nothing and is given half the font size.
int layoutWidth(unsigned short charCode, int bitmapWidth, int fontSize)
{
    return charCode == 32 ? static_cast<int>(fontSize / 2.0) : bitmapWidth;
}

// The line's width from its glyphs' layout widths: each width plus a gap
// between neighbours. Measuring and drawing both sum through here, in the
// same order and precision, so the two agree to the bit.
float lineWidth(const std::vector<int>& widths, float gap)
{
    float width = 0.0f;
    for (int w : widths)
        width += w + gap;
    // Gaps lie only between neighbours; an empty line is 0 wide, not -gap.
    if (!widths.empty())
        width -= gap;
    return width;
}

// The font's full path and why it could not be opened: the system's reason
// when the file itself cannot be opened or read, FreeType's otherwise.
std::string describeFontFailure(const std::string& reason, bool readFailed)
{
    std::string path = ResourcePath::find(kFontFile);
    char directory[PATH_MAX];
    if (path[0] != '/' && getcwd(directory, sizeof directory))
        path = std::string(directory) + "/" + path;
    // The line says it cannot open the font: only the system's words follow.
    const std::string opening = "cannot open the file (";
    std::string why = reason;
    if (!readFailed)
        why = "not a font FreeType can read (" + reason + ")";
    else if (why.compare(0, opening.size(), opening) == 0 && why.back() == ')')
        why = why.substr(opening.size(), why.size() - opening.size() - 1);
    return "cannot open the font \"" + path + "\": " + why;
}

} // namespace

Text::Text()
    : text(), fontSize(30), stringDirty(true), colorDirty(false), color(255, 255, 255), charBitMaps(), size(0.0f, 0.0f),
      face(defaultFace()), fontFile(), centres(), layout(s_defaultlayout), alignment(TextAlign::Left),
      maxLineWidth(0.0f), placesDirty(false), boxQuads(), measuredSize(), measured(false)
{
    listenToFont();
}

Text::Text(const std::string& fontFile)
    : text(), fontSize(30), stringDirty(true), colorDirty(false), color(255, 255, 255), charBitMaps(), size(0.0f, 0.0f),
      face(chosenFace(freeType(s_library, s_libraryinitialised), fontFile)), fontFile(fontFile), centres(),
      layout(s_defaultlayout), alignment(TextAlign::Left), maxLineWidth(0.0f), placesDirty(false), boxQuads(),
      measuredSize(), measured(false)
{
    listenToFont();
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
    std::string reason;
    bool readFailed = false;
    if (openFace(library, ResourcePath::find(kFontFile), &s_face, reason, &readFailed)) {
        noteLoadedFile(kFontFile);
        return true;
    }
    s_face = nullptr;
    if (error)
        *error = describeFontFailure(reason, readFailed);
    return false;
}

Text::~Text()
{
    ReloadNotices::stopListening(listenedFont, this);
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
    listenToFont();
    invalidateLayout();
}

const std::string& Text::getFontFile() const
{
    return fontFile;
}

Vec2 Text::getContentSize() const
{
    // Built glyphs are the layout itself; until then, the font's metrics
    // give the same numbers without the GL context.
    if (!stringDirty && !placesDirty)
        return size;
    if (!measured) {
        measuredSize = measure();
        measured = true;
    }
    return measuredSize;
}

Vec2 Text::measure() const
{
    return layout == TextLayout::Typeset ? measureBox() : measureLine();
}

Vec2 Text::measureLine() const
{
    std::vector<int> widths;
    if (face) {
        const std::u16string units = decodeUtf8(text);
        widths.reserve(units.size());
        for (char16_t unit : units) {
            const unsigned short code = static_cast<unsigned short>(unit);
            const int bitmapWidth = code == 32 ? 0 : GlyphWidths::bitmapWidth(face, fontSize, code);
            widths.push_back(layoutWidth(code, bitmapWidth, fontSize));
        }
    }
    return Vec2(lineWidth(widths, kGapFactor * fontSize), static_cast<float>(fontSize));
}

Vec2 Text::measureBox() const
{
    if (!face)
        return Vec2(0.0f, 0.0f);
    const Typesetter typesetter(face, fontSize);
    const std::u16string units = decodeUtf8(text);
    return typesetter.layout(units, typesetter.advancesOf(units), maxLineWidth, alignment).size;
}

void listLoadedFonts(std::vector<std::string>& names)
{
    if (Text::s_face)
        names.push_back(kFontFile);
    for (const auto& entry : chosenFaces()) {
        if (entry.second)
            names.push_back(entry.first);
    }
}

bool reloadFonts(const std::string& path)
{
    if (!Text::s_library)
        return false;
    bool reloaded = false;
    auto reloadOne = [&](const std::string& name, FT_Face& face) {
        if (canonicalFilePath(ResourcePath::find(name)) != path)
            return;
        std::string reason;
        if (replaceFace(Text::s_library, name, face, reason)) {
            ReloadNotices::changed(&face);
            reloaded = true;
        } else
            logAt(LogLevel::Warning, "Text: the font \"%s\" changed but does not open (%s): the old font stays",
                  name.c_str(), reason.c_str());
    };
    if (Text::s_face)
        reloadOne(kFontFile, Text::s_face);
    for (auto& entry : chosenFaces())
        reloadOne(entry.first, entry.second);
    return reloaded;
}

void Text::listenToFont()
{
    // The slot live reload replaces the face in: the default font's, or
    // the chosen font's entry (map entries keep their address).
    const void* slot = fontFile.empty() ? static_cast<const void*>(&s_face) : &chosenFaces()[fontFile];
    if (slot == listenedFont)
        return;
    ReloadNotices::stopListening(listenedFont, this);
    ReloadNotices::listen(slot, this, &Text::takeFontReload);
    listenedFont = slot;
}

void Text::takeFontReload(void* label)
{
    Text* text = static_cast<Text*>(label);
    FT_Face current = text->fontFile.empty() ? s_face : chosenFace(s_library, text->fontFile);
    if (current != text->face) {
        text->face = current;
        text->invalidateLayout();
    }
}

void Text::invalidateLayout()
{
    stringDirty = true;
    measured = false;
}

void Text::invalidatePlaces()
{
    placesDirty = true;
    measured = false;
}

void Text::setLayout(TextLayout value)
{
    if (value == layout)
        return;
    layout = value;
    invalidatePlaces();
}

TextLayout Text::getLayout() const
{
    return layout;
}

void Text::setDefaultLayout(TextLayout value)
{
    s_defaultlayout = value;
}

TextLayout Text::getDefaultLayout()
{
    return s_defaultlayout;
}

void Text::setAlignment(TextAlign value)
{
    if (value == alignment)
        return;
    alignment = value;
    invalidatePlaces();
}

TextAlign Text::getAlignment() const
{
    return alignment;
}

void Text::setMaxLineWidth(float width)
{
    const float value = width > 0.0f ? width : 0.0f;
    if (value == maxLineWidth)
        return;
    maxLineWidth = value;
    invalidatePlaces();
}

float Text::getMaxLineWidth() const
{
    return maxLineWidth;
}

void Text::setString(const std::string& value)
{
    Ref::s_objectcount -= static_cast<int>(text.size());
    text = value;
    invalidateLayout();
    Ref::s_objectcount += static_cast<int>(text.size());
}

const std::string& Text::getString() const
{
    return text;
}

void Text::setFontSize(int value)
{
    fontSize = value;
    invalidateLayout();
}

int Text::getFontSize() const
{
    return fontSize;
}

void Text::setColor(const Color3B& value)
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
    GlyphImage* image = GlyphCache::acquire(s_library, face, fontSize, charCode, color);
    glyph->setImage(image);
    glyph->charCode = charCode;
    glyph->height = image->getHeight();
    glyph->width = layoutWidth(charCode, image->getWidth(), fontSize);
    logOutAt(LogLevel::Debug, " char %d   %d %d", charCode, image->getWidth(), glyph->height);
    return glyph;
}

void Text::updateString()
{
    // Without a font there is nothing to draw: a chosen font that failed
    // was reported when it was opened.
    if (face) {
        const std::u16string units = decodeUtf8(text);
        charBitMaps.reserve(units.size());
        for (char16_t unit : units)
            charBitMaps.push_back(RefPtr<CharBitMap>::adopt(getCharBitMapData(static_cast<unsigned short>(unit))));
    }
    layOut();
}

void Text::layOut()
{
    centres.clear();
    boxQuads.clear();
    if (layout == TextLayout::Typeset)
        layOutBox();
    else
        layOutLine();
    placesDirty = false;
}

void Text::layOutBox()
{
    if (!face) {
        size = Vec2(0.0f, 0.0f);
        return;
    }
    // The glyphs' images carry the advances the measuring reads from the
    // font, so the box drawn is the box measured.
    std::u16string units;
    std::vector<long> advances;
    units.reserve(charBitMaps.size());
    advances.reserve(charBitMaps.size());
    for (const RefPtr<CharBitMap>& glyph : charBitMaps) {
        units.push_back(static_cast<char16_t>(glyph->charCode));
        advances.push_back(glyph->getImage()->getMetrics().advance);
    }
    const TypesetBox box = Typesetter(face, fontSize).layout(units, advances, maxLineWidth, alignment);
    size = box.size;
    boxQuads.reserve(charBitMaps.size());
    for (size_t i = 0; i < charBitMaps.size(); ++i) {
        const TypesetPlace& place = box.places[i];
        const GlyphImage* image = charBitMaps[i]->getImage();
        if (!place.shown || image->getWidth() == 0 || image->getHeight() == 0) {
            boxQuads.emplace_back();
            continue;
        }
        // Bearings are measured from the pen: right to the bitmap's left
        // column, up to its top row.
        const GlyphMetrics& metrics = image->getMetrics();
        const float left = static_cast<float>(place.x + metrics.left);
        const float bottom = static_cast<float>(place.baseline + metrics.top - image->getHeight());
        boxQuads.emplace_back(left, bottom, static_cast<float>(image->getWidth()),
                              static_cast<float>(image->getHeight()));
    }
}

void Text::layOutLine()
{
    const float gap = kGapFactor * fontSize;
    std::vector<int> widths;
    widths.reserve(charBitMaps.size());
    for (const RefPtr<CharBitMap>& glyph : charBitMaps)
        widths.push_back(glyph->width);
    size = Vec2(lineWidth(widths, gap), static_cast<float>(fontSize));

    // Each glyph's centre, from the line's left edge: placed by the widths
    // of it and its left neighbour. Summed here once, in the order and
    // precision the drawing always used, instead of on every frame.
    centres.reserve(charBitMaps.size());
    float sum = 0.0f;
    for (size_t i = 0; i < charBitMaps.size(); ++i) {
        const float w = static_cast<float>(charBitMaps[i]->width);
        if (i == 0)
            sum += w / 2.0f;
        else
            sum += (charBitMaps[i - 1]->width + w) / 2.0f + gap;
        centres.push_back(sum);
    }
}

void Text::clear()
{
    charBitMaps.clear();
    centres.clear();
    boxQuads.clear();
}

void Text::updateColor()
{
    const std::uint32_t rgb = packRgb(color);
    for (RefPtr<CharBitMap>& glyph : charBitMaps) {
        const GlyphImage* image = glyph->getImage();
        if (image && image->getKey().rgb != rgb)
            glyph->setImage(GlyphCache::acquireRecoloured(image, color));
    }
}

bool Text::drawContent(const GlobalTransform& global)
{
    if (visible) {
        refreshGlyphs();
        if (colorDirty) {
            updateColor();
            colorDirty = false;
        }
        if (layout == TextLayout::Typeset)
            drawBox(global);
        else
            drawGlyphs(global);
    }
    return true;
}

void Text::refreshGlyphs()
{
    if (!stringDirty) {
        if (placesDirty)
            layOut();
        return;
    }
    // The old glyphs go only once the new ones hold their images, so the
    // characters both strings have are not rendered and uploaded again.
    std::vector<RefPtr<CharBitMap>> previous;
    previous.swap(charBitMaps);
    clear();
    updateString();
    stringDirty = false;
}

void Text::drawGlyphs(const GlobalTransform& global)
{
    const float fs = static_cast<float>(fontSize);
    Renderer& renderer = *Renderer::current();

    // Texels are modulated by this colour: without it the glyphs would take
    // whatever colour the drawing before them left behind.
    CentredQuad quad;
    quad.colour = QuadColour{1.0f, 1.0f, 1.0f, opacity};
    quad.blend = blendMode;
    quad.scale = global.scale;

    bool drewAny = false;
    for (size_t i = 0; i < charBitMaps.size(); ++i) {
        const CharBitMap* glyph = charBitMaps[i].get();
        quad.texture = glyph->getTextureID();
        quad.coords = glyph->getCoords();
        // No texture: the engine ended (GlyphCache::releaseAll) while this
        // label lived on.
        if (quad.texture == 0 || !glyph->hasTexels())
            continue;
        const float h = static_cast<float>(glyph->height);
        // Characters up to U+00FF stand on the line; others (CJK and the
        // like) are centred a little above it.
        const float raise = glyph->charCode > kLastBottomAlignedCode ? kCentreRaise * fs : h / 2.0f;
        quad.centre = Vec2(global.position.x + centres[i] - size.x * anchorPoint.x,
                           global.position.y + raise - kBaselineFactor * fs * anchorPoint.y);
        quad.size = Vec2(static_cast<float>(glyph->width), h);
        drewAny = renderer.drawCentred(quad) || drewAny;
    }
    // The colour is left current as if every glyph had been drawn, out of
    // sight or not, as it is for a label with no glyphs at all.
    if (!drewAny)
        renderer.leaveColour(quad.colour);
}

Vec2 Text::boxCorner(const Vec2& boxSize) const
{
    return Vec2(std::floor(-boxSize.x * anchorPoint.x + 0.5f), std::floor(-boxSize.y * anchorPoint.y + 0.5f));
}

void Text::drawBox(const GlobalTransform& global)
{
    const ScreenTransform toScreen(global);
    const Vec2 corner = boxCorner(size);
    Renderer& renderer = *Renderer::current();

    PictureQuad quad;
    quad.colour = QuadColour{1.0f, 1.0f, 1.0f, opacity};
    quad.blend = blendMode;
    // The same corner order as a compact glyph's: texel row 0 is the
    // bottom.
    // Wholly off one side of the window: clipped away whole, so leaving it
    // out changes no pixel.
    quad.skipOffWindow = true;

    bool drewAny = false;
    for (size_t i = 0; i < charBitMaps.size(); ++i) {
        const Rect& box = boxQuads[i];
        quad.texture = charBitMaps[i]->getTextureID();
        if (box.isEmpty() || quad.texture == 0 || !charBitMaps[i]->hasTexels())
            continue;
        quad.coords = charBitMaps[i]->getCoords();
        const float left = corner.x + box.x, bottom = corner.y + box.y;
        quad.corners[0] = toScreen.toWindow(Vec2(left, bottom));
        quad.corners[1] = toScreen.toWindow(Vec2(left + box.width, bottom));
        quad.corners[2] = toScreen.toWindow(Vec2(left + box.width, bottom + box.height));
        quad.corners[3] = toScreen.toWindow(Vec2(left, bottom + box.height));
        drewAny = renderer.drawPicture(quad) || drewAny;
    }
    if (!drewAny)
        renderer.leaveColour(quad.colour);
}

Rect Text::getContentRect() const
{
    const Vec2 content = getContentSize();
    if (layout == TextLayout::Typeset)
        return Rect(boxCorner(content), content);
    return Rect(Vec2(-content.x * anchorPoint.x, -content.y * anchorPoint.y), content);
}

} // namespace plenko
