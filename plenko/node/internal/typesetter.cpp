#include "plenko/node/internal/typesetter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace plenko {

namespace {

constexpr char16_t kLineBreak = u'\n';
constexpr char16_t kSpace = u' ';

// 26.6 to whole pixels, halves rounded up (towards +infinity, also below 0).
int roundPixels(long value)
{
    const long shifted = value + 32;
    return static_cast<int>(shifted >= 0 ? shifted / 64 : -((-shifted + 63) / 64));
}

// Running sums: sums[i] is the total of values[0..i).
std::vector<long> prefixSums(const std::vector<long>& values)
{
    std::vector<long> sums(values.size() + 1, 0);
    for (size_t i = 0; i < values.size(); ++i)
        sums[i + 1] = sums[i] + values[i];
    return sums;
}

// The 26.6 width of units [begin, end) set on one line: their advances and
// the kerning between neighbours inside the run (not the pair the run
// starts after).
long runWidth(const std::vector<long>& advanceSums, const std::vector<long>& kerningSums, size_t begin, size_t end)
{
    if (end <= begin)
        return 0;
    return advanceSums[end] - advanceSums[begin] + kerningSums[end] - kerningSums[begin + 1];
}

} // namespace

Typesetter::Typesetter(FT_FaceRec_* face, int fontSize) : face(face), fontSize(fontSize)
{
}

void Typesetter::setSize() const
{
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(fontSize), static_cast<FT_UInt>(fontSize));
}

int Typesetter::lineHeight() const
{
    setSize();
    return roundPixels(face->size->metrics.height);
}

int Typesetter::ascender() const
{
    setSize();
    return roundPixels(face->size->metrics.ascender);
}

int Typesetter::descender() const
{
    setSize();
    return roundPixels(face->size->metrics.descender);
}

std::vector<long> Typesetter::advancesOf(const std::u16string& units) const
{
    setSize();
    std::vector<long> advances;
    advances.reserve(units.size());
    for (char16_t unit : units) {
        if (unit == kLineBreak) {
            advances.push_back(0);
            continue;
        }
        const bool loaded = FT_Load_Glyph(face, FT_Get_Char_Index(face, unit), FT_LOAD_DEFAULT) == 0;
        advances.push_back(loaded ? static_cast<long>(face->glyph->advance.x) : 0);
    }
    return advances;
}

std::vector<long> Typesetter::kerningOf(const std::u16string& units) const
{
    std::vector<long> kerning(units.size(), 0);
    if (!FT_HAS_KERNING(face))
        return kerning;
    setSize();
    FT_UInt previous = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == kLineBreak) {
            previous = 0;
            continue;
        }
        const FT_UInt index = FT_Get_Char_Index(face, units[i]);
        FT_Vector delta{0, 0};
        if (i > 0 && units[i - 1] != kLineBreak &&
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta) == 0)
            kerning[i] = static_cast<long>(delta.x);
        previous = index;
    }
    return kerning;
}

std::vector<Typesetter::Line> Typesetter::breakLines(const std::u16string& units, const std::vector<long>& advanceSums,
                                                     const std::vector<long>& kerningSums, float maxLineWidth) const
{
    std::vector<Line> lines;
    const bool wrapping = maxLineWidth > 0.0f;
    auto fits = [&](size_t begin, size_t end) {
        // Compared as it will be reported: in whole pixels.
        return static_cast<float>(roundPixels(runWidth(advanceSums, kerningSums, begin, end))) <= maxLineWidth;
    };

    size_t paragraph = 0;
    for (;;) {
        const size_t found = units.find(kLineBreak, paragraph);
        const size_t paragraphEnd = found == std::u16string::npos ? units.size() : found;

        size_t lineStart = paragraph;
        const size_t linesBefore = lines.size();
        // The last break opportunity that kept the line within the width:
        // the run of spaces [gapBegin, gapEnd).
        bool haveGap = false;
        size_t gapBegin = 0, gapEnd = 0;
        size_t scan = paragraph;
        while (wrapping) {
            // The next run of spaces after some text on this line, or the
            // paragraph's end as an empty one.
            size_t begin = scan;
            while (begin < paragraphEnd && units[begin] != kSpace)
                ++begin;
            size_t end = begin;
            while (end < paragraphEnd && units[end] == kSpace)
                ++end;
            if (begin == lineStart && begin < paragraphEnd) {
                // Leading spaces belong to the line's first word.
                scan = end;
                continue;
            }
            for (;;) {
                if (fits(lineStart, begin)) {
                    haveGap = true;
                    gapBegin = begin;
                    gapEnd = end;
                    break;
                }
                if (haveGap) {
                    lines.push_back({lineStart, gapBegin});
                    lineStart = gapEnd;
                    haveGap = false;
                    continue;
                }
                // One word wider than the line: it stands alone.
                lines.push_back({lineStart, begin});
                lineStart = end;
                break;
            }
            if (begin >= paragraphEnd)
                break;
            scan = end;
        }
        // What is left, and an empty paragraph, make the last line; spaces a
        // wrap dropped at the very end leave nothing for it.
        if (lineStart < paragraphEnd || lines.size() == linesBefore)
            lines.push_back({lineStart, paragraphEnd});

        if (found == std::u16string::npos)
            break;
        paragraph = found + 1;
    }
    return lines;
}

TypesetBox Typesetter::layout(const std::u16string& units, const std::vector<long>& advances, float maxLineWidth,
                              TextAlign align) const
{
    const std::vector<long> kerning = kerningOf(units);
    const std::vector<long> advanceSums = prefixSums(advances);
    const std::vector<long> kerningSums = prefixSums(kerning);
    const std::vector<Line> lines = breakLines(units, advanceSums, kerningSums, maxLineWidth);

    std::vector<int> widths;
    widths.reserve(lines.size());
    int boxWidth = 0;
    for (const Line& line : lines) {
        widths.push_back(roundPixels(runWidth(advanceSums, kerningSums, line.begin, line.end)));
        boxWidth = std::max(boxWidth, widths.back());
    }
    const int rise = ascender();
    const int step = lineHeight();
    const int count = static_cast<int>(lines.size());
    const int boxHeight = rise - descender() + (count - 1) * step;

    TypesetBox box;
    box.size = Vec2(static_cast<float>(boxWidth), static_cast<float>(boxHeight));
    box.places.resize(units.size());
    for (int k = 0; k < count; ++k) {
        const Line& line = lines[static_cast<size_t>(k)];
        int offset = 0;
        if (align == TextAlign::Center)
            offset = (boxWidth - widths[static_cast<size_t>(k)]) / 2;
        else if (align == TextAlign::Right)
            offset = boxWidth - widths[static_cast<size_t>(k)];
        const int baseline = boxHeight - rise - k * step;
        long pen = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin)
                pen += kerning[i];
            box.places[i] = TypesetPlace{offset + roundPixels(pen), baseline, true};
            pen += advances[i];
        }
    }
    return box;
}

} // namespace plenko
