#include "platform/font/font.h"

#include <algorithm>

namespace kradin {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// A line of the text: the bytes [begin, end), of which line breaks are not drawn.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    int width = 0;
};

// Cuts the text into lines one at a time, the way DrawText reads them.
class LineReader {
public:
    LineReader(Font& font, std::string_view text, int width, unsigned format)
        : font_(font), text_(text), width_(width), singleLine_((format & TextSingleLine) != 0),
          wordBreak_((format & TextWordBreak) != 0 && !singleLine_) {}

    // A text ending in a line break has no empty line after it.
    bool Next(Line& line) {
        if (pos_ >= text_.size()) {
            return false;
        }
        const std::size_t begin = pos_;
        std::size_t next = begin;
        while (next < text_.size() && (singleLine_ || text_[next] != '\n')) {
            ++next;
        }
        std::size_t end = next;
        while (end > begin && text_[end - 1] == '\r') {
            --end;
        }
        line = {begin, end, Width(begin, end)};
        if (wordBreak_ && line.width > width_) {
            pos_ = BreakWords(line);
            if (pos_ < end) {
                return true;
            }
        }
        pos_ = next < text_.size() ? next + 1 : next; // past the '\n'
        return true;
    }

    // Calls draw(glyph, penX) for every glyph of the line, the pen starting at x.
    template <typename Draw> int Walk(std::size_t begin, std::size_t end, int x, Draw draw) {
        const Glyph* previous = nullptr;
        for (std::size_t i = begin; i < end; ++i) {
            if (!IsDrawn(text_[i])) {
                continue;
            }
            const Glyph& glyph = font_.GlyphFor(static_cast<unsigned char>(text_[i]));
            if (previous != nullptr) {
                x += font_.Kerning(*previous, glyph);
            }
            draw(glyph, x);
            x += glyph.advance;
            previous = &glyph;
        }
        return x;
    }

private:
    bool IsDrawn(char c) const { return c != '\r' && c != '\n'; }

    int Width(std::size_t begin, std::size_t end) {
        return Walk(begin, end, 0, [](const Glyph&, int) {});
    }

    // A line can break where a word ends.
    bool IsWordEnd(std::size_t begin, std::size_t i) const {
        return i > begin && IsSpace(text_[i]) && !IsSpace(text_[i - 1]);
    }

    // The first byte of the line that does not fit in the width.
    std::size_t FirstUnfitting(const Line& line) {
        std::size_t unfitting = line.end;
        std::size_t i = line.begin;
        Walk(line.begin, line.end, 0, [&](const Glyph& glyph, int x) {
            while (!IsDrawn(text_[i])) {
                ++i;
            }
            if (unfitting == line.end && x + glyph.advance > width_) {
                unfitting = i;
            }
            ++i;
        });
        return unfitting;
    }

    // Shortens a line wider than the width to its words that fit, or, when not even the first
    // word fits, to the characters that fit (at least one). The spaces after the break belong to
    // neither line. Returns where the next line starts.
    std::size_t BreakWords(Line& line) {
        const std::size_t unfitting = FirstUnfitting(line);
        std::size_t cut = unfitting;
        while (cut > line.begin && !IsWordEnd(line.begin, cut)) {
            --cut;
        }
        if (cut == line.begin) {
            cut = std::max(unfitting, line.begin + 1);
        }
        std::size_t next = cut;
        while (next < line.end && IsSpace(text_[next])) {
            ++next;
        }
        line.end = cut;
        line.width = Width(line.begin, line.end);
        return next;
    }

    Font& font_;
    std::string_view text_;
    int width_;
    bool singleLine_;
    bool wordBreak_;
    std::size_t pos_ = 0;
};

int RectWidth(const TextRect& rect) {
    return rect.right - rect.left;
}
int RectHeight(const TextRect& rect) {
    return rect.bottom - rect.top;
}

// The lines the block is centred with: every line up to and including the first one that
// reaches below the rectangle.
int CentredLineCount(Font& font, std::string_view text, const TextRect& rect, unsigned format) {
    LineReader reader(font, text, RectWidth(rect), format);
    Line line;
    int count = 0;
    while (count * font.Height() <= RectHeight(rect) && reader.Next(line)) {
        ++count;
    }
    return count;
}

// Cuts a glyph quad to the rectangle, moving its atlas rectangle along.
bool ClipQuad(GlyphQuad& quad, const TextRect& clip) {
    const int cutLeft = std::max(0, clip.left - quad.screen.left);
    const int cutTop = std::max(0, clip.top - quad.screen.top);
    const int cutRight = std::max(0, quad.screen.right - clip.right);
    const int cutBottom = std::max(0, quad.screen.bottom - clip.bottom);
    quad.screen = {quad.screen.left + cutLeft, quad.screen.top + cutTop,
                   quad.screen.right - cutRight, quad.screen.bottom - cutBottom};
    quad.atlas = {quad.atlas.left + cutLeft, quad.atlas.top + cutTop, quad.atlas.right - cutRight,
                  quad.atlas.bottom - cutBottom};
    return quad.screen.left < quad.screen.right && quad.screen.top < quad.screen.bottom;
}

} // namespace

std::vector<GlyphQuad> LayoutText(Font& font, std::string_view text, const TextRect& rect,
                                  unsigned format) {
    std::vector<GlyphQuad> quads;
    const int lineHeight = font.Height();
    int top = rect.top;
    if ((format & TextVCenter) != 0) {
        // Truncated toward zero, as the original's integer division does.
        top += (RectHeight(rect) - CentredLineCount(font, text, rect, format) * lineHeight) / 2;
    }
    LineReader reader(font, text, RectWidth(rect), format);
    Line line;
    for (int y = top; y < rect.bottom && reader.Next(line); y += lineHeight) {
        const int x =
            (format & TextCenter) != 0 ? (rect.left + rect.right - line.width) / 2 : rect.left;
        const int baseline = y + font.Ascent();
        reader.Walk(line.begin, line.end, x, [&](const Glyph& glyph, int penX) {
            if (glyph.width == 0 || glyph.height == 0) {
                return;
            }
            const int left = penX + glyph.left;
            const int glyphTop = baseline - glyph.top;
            GlyphQuad quad{{left, glyphTop, left + glyph.width, glyphTop + glyph.height},
                           {glyph.atlasX, glyph.atlasY, glyph.atlasX + glyph.width,
                            glyph.atlasY + glyph.height}};
            if (ClipQuad(quad, rect)) {
                quads.push_back(quad);
            }
        });
    }
    return quads;
}

std::vector<std::string_view> BreakTextLines(Font& font, std::string_view text,
                                             const TextRect& rect, unsigned format) {
    LineReader reader(font, text, RectWidth(rect), format);
    Line line;
    std::vector<std::string_view> lines;
    while (reader.Next(line)) {
        lines.push_back(text.substr(line.begin, line.end - line.begin));
    }
    return lines;
}

TextExtent MeasureText(Font& font, std::string_view text, const TextRect& rect, unsigned format) {
    LineReader reader(font, text, RectWidth(rect), format);
    Line line;
    TextExtent extent;
    while (reader.Next(line)) {
        extent.width = std::max(extent.width, line.width);
        extent.height += font.Height();
    }
    return extent;
}

} // namespace kradin
