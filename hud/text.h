#pragma once

#include <array>
#include <string>
#include <vector>

#include "render/alpha_runs.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

inline constexpr const char* FONT_FAMILY = "consolas";
inline constexpr int PANEL_FONT_SIZE = 17;
inline constexpr int TITLE_FONT_SIZE = 80;
inline constexpr int MESSAGE_FONT_SIZE = 30;
// The assist panel falls back to this size where a window is too small for the panel font.
inline constexpr int SMALL_PANEL_FONT_SIZE = 12;

// The glyphs of one font, each rendered once by the font: a line whose
// numbers changed is put together from them with blits, not rendered
// again. Only for a font of fixed width, where the font places each glyph
// one advance after the last and lets overlapping glyphs add their
// coverage bits together, so the line comes out as the font renders it.
struct GlyphCache {
    struct Glyph {
        char32_t code;
        int w;
        int h;
        std::vector<unsigned char> alpha;  // coverage, w x h
    };
    bool usable = false;
    int advance = 0;  // px
    std::vector<Glyph> glyphs;
};

// The panel and end-screen fonts, opened once.
struct Fonts {
    Fonts() = default;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    ~Fonts();

    TTF_Font* panel = nullptr;
    TTF_Font* title = nullptr;
    TTF_Font* message = nullptr;
    TTF_Font* panel_small = nullptr;
    std::string file;  // the font file fontconfig chose
    GlyphCache panel_glyphs;
};

// Finds the family through fontconfig (falling back to what it offers, with
// the degree sign) and opens it at the three sizes. Throws on failure.
void open_fonts(Fonts& fonts);

// One line of text kept rendered until it changes.
struct TextLine {
    TextLine() = default;
    TextLine(const TextLine&) = delete;
    TextLine& operator=(const TextLine&) = delete;
    ~TextLine();

    std::string text;
    SDL_Surface* image = nullptr;  // may be wider than the line: room kept for longer ones
    int w = 0;                     // px, the line's own size
    int h = 0;
    AlphaRuns runs;  // of the line's own w x h pixels
};

// The line's image for this text, rendered again only when the text changed.
const TextLine& render_line(TextLine& line, TTF_Font* font, const std::string& text);

// The same from the font's glyph cache: only glyphs not seen before are
// rendered by the font.
const TextLine& render_line(TextLine& line, GlyphCache& glyphs, TTF_Font* font, const std::string& text);

inline constexpr int PANEL_LINES = 13;

// Rendered text of the two panels, kept between frames.
struct PanelText {
    std::array<TextLine, PANEL_LINES> indicators;
    TextLine objectives_title;
    std::array<TextLine, 3> objectives;
};
