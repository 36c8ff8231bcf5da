/*
 * Finds a font file, opens it at several sizes and turns strings into images that are kept until
 * their text changes. open_fonts comes first, since it also decides whether the panel font can use
 * the glyph cache. One render_line has the font draw the whole line; the other assembles it from
 * cached glyphs and falls back to the first where that cannot work. Both leave a white image with
 * the coverage in its alpha, and runs made from it for drawing.
 */
#include "hud/text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <stdexcept>

#include "render/canvas.h"
#include "script/printable.h"

namespace {

constexpr FcChar32 DEGREE_SIGN = 0x00B0;

std::string match_font_file(const char* family) {
    // A configuration of our own, destroyed once the file is found: the game
    // keeps nothing of fontconfig while it runs, and leaves nothing at exit.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) throw std::runtime_error("cannot start fontconfig");
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) {
        FcConfigDestroy(config);
        throw std::runtime_error("cannot look up fonts");
    }
    // Ask for a face that can write the degree sign of the panel.
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, DEGREE_SIGN);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    // Fontconfig expects both substitutions on a pattern before FcFontMatch: the configuration's
    // rules first, then defaults for whatever is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path points into the match, so it is copied into the string before the match is
    // destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    // Thrown only after everything from fontconfig has been released, so a failure leaks nothing.
    if (file.empty()) throw std::runtime_error("no usable font: fontconfig found none");
    return file;
}

TTF_Font* open_at(const std::string& file, int size) {
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) throw std::runtime_error("cannot open font \"" + file + "\": " + TTF_GetError());
    return font;
}

}  // namespace

Fonts::~Fonts() {
    // Fonts that were not opened are still null, as when open_fonts threw halfway. SDL_ttf must
    // still be running here, since fonts have to be closed before TTF_Quit.
    for (TTF_Font* f : {panel, title, message, panel_small})
        if (f) TTF_CloseFont(f);
}

void open_fonts(Fonts& fonts) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start the text layer: ") + TTF_GetError());
    fonts.file = match_font_file(FONT_FAMILY);
    fonts.panel = open_at(fonts.file, PANEL_FONT_SIZE);
    fonts.title = open_at(fonts.file, TITLE_FONT_SIZE);
    fonts.message = open_at(fonts.file, MESSAGE_FONT_SIZE);
    fonts.panel_small = open_at(fonts.file, SMALL_PANEL_FONT_SIZE);
    int advance = 0;
    // The advance of '0' stands for that of all glyphs, which holds only in a fixed-width font. If
    // a check fails, usable stays false and lines are rendered whole.
    fonts.panel_glyphs.usable =
        TTF_FontFaceIsFixedWidth(fonts.panel) &&
        TTF_GlyphMetrics32(fonts.panel, '0', nullptr, nullptr, nullptr, nullptr, &advance) == 0 && advance > 0;
    fonts.panel_glyphs.advance = advance;
}

TextLine::~TextLine() {
    if (image) SDL_FreeSurface(image);
}

const TextLine& render_line(TextLine& line, TTF_Font* font, const std::string& text) {
    // Only the text is compared, not the font, so a TextLine must be used with the same font
    // throughout or it would return an image in the old one.
    if (line.image && line.text == text) return line;
    if (line.image) SDL_FreeSurface(line.image);
    line.text = text;
    line.image = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    // The image is null at this point, so after a failure the next call tries again even though
    // the text is already stored.
    if (!line.image) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
    SDL_SetSurfaceBlendMode(line.image, SDL_BLENDMODE_BLEND);
    line.w = line.image->w;
    line.h = line.image->h;
    make_alpha_runs(line.runs, line.image, line.w, line.h);
    return line;
}

namespace {

// Code points of UTF-8 text; false for text that is not valid UTF-8.
bool decode(const std::string& text, std::vector<char32_t>& codes) {
    codes.clear();
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t n = utf8_character(std::string_view(text).substr(i), code);
        // A length of zero marks invalid input; going on would also loop forever, as i would not
        // advance.
        if (n == 0) return false;
        codes.push_back(code);
        i += n;
    }
    return true;
}

// Looks a glyph up, rendering and storing it on first use. The reference points into a vector that
// may grow, so it holds only until the next call that adds a glyph.
const GlyphCache::Glyph& glyph_of(GlyphCache& cache, TTF_Font* font, char32_t code) {
    for (const GlyphCache::Glyph& g : cache.glyphs)
        if (g.code == code) return g;
    // Rendered as a line of its own: the glyph exactly as a line places it.
    TextLine single;
    std::string utf8;
    if (code < 0x80) {
        utf8 = static_cast<char>(code);
    } else if (code < 0x800) {
        // Two-byte UTF-8, as for the degree sign 0xB0: 0xC0 | 2 gives 0xC2, and 0x80 | 0x30 gives
        // 0xB0.
        utf8 = {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
    } else if (code < 0x10000) {
        utf8 = {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
                static_cast<char>(0x80 | (code & 0x3F))};
    } else {
        utf8 = {static_cast<char>(0xF0 | code >> 18), static_cast<char>(0x80 | (code >> 12 & 0x3F)),
                static_cast<char>(0x80 | (code >> 6 & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
    }
    render_line(single, font, utf8);
    SDL_Surface* s = single.image;
    // The coverage is copied out because single frees its surface on return.
    GlyphCache::Glyph glyph{code, s->w, s->h, std::vector<unsigned char>(grid_index(0, s->h, s->w))};
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const std::uint32_t* row = pixel_line(s, y);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            glyph.alpha[grid_index(x, y, s->w)] = a;
        }
    }
    SDL_UnlockSurface(s);
    cache.glyphs.push_back(std::move(glyph));
    return cache.glyphs.back();
}

// Room for a few more glyphs than asked, so that a line growing by a digit
// keeps its image.
constexpr int SPARE_GLYPHS = 8;

}  // namespace

const TextLine& render_line(TextLine& line, GlyphCache& glyphs, TTF_Font* font, const std::string& text) {
    if (line.image && line.text == text) return line;
    thread_local std::vector<char32_t> codes;
    if (!glyphs.usable || text.empty() || !decode(text, codes)) return render_line(line, font, text);

    int w = 0;
    int h = 0;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const GlyphCache::Glyph& g = glyph_of(glyphs, font, codes[k]);
        // A glyph image can be wider than the advance. With an advance of 10, a third glyph 12 px
        // wide ends at 2 * 10 + 12 = 32.
        w = std::max(w, static_cast<int>(k) * glyphs.advance + g.w);
        h = std::max(h, g.h);
    }
    if (!line.image || line.image->w < w || line.image->h != h) {
        if (line.image) SDL_FreeSurface(line.image);
        line.image =
            SDL_CreateRGBSurfaceWithFormat(0, w + SPARE_GLYPHS * glyphs.advance, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!line.image) throw std::runtime_error(std::string("cannot make a line of text: ") + SDL_GetError());
        SDL_SetSurfaceBlendMode(line.image, SDL_BLENDMODE_BLEND);
    }
    line.text = text;
    line.w = w;
    line.h = h;
    // White everywhere, the coverage in the alpha, as the font renders a line.
    SDL_Surface* s = line.image;
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = pixel_line(s, y);
        // Clears the old text's alpha, which the OR below would otherwise mix in. Pixels past w
        // may keep old text; the runs leave them out.
        std::fill(row, row + w, Uint32{0x00FFFFFF});
    }
    for (std::size_t k = 0; k < codes.size(); ++k) {
        // The measuring loop has already cached every glyph of the line, so nothing is rendered
        // here.
        const GlyphCache::Glyph& g = glyph_of(glyphs, font, codes[k]);
        const int left = static_cast<int>(k) * glyphs.advance;
        for (int y = 0; y < g.h; ++y) {
            std::uint32_t* row = pixel_line(s, y) + left;
            const unsigned char* coverage = &g.alpha[grid_index(0, y, g.w)];
            // OR rather than assignment, so that a glyph reaching into its neighbour's cell does
            // not erase it. Coverage 0x80 on a clear pixel gives 0x80FFFFFF.
            for (int x = 0; x < g.w; ++x) row[x] |= Uint32{coverage[x]} << 24;
        }
    }
    make_alpha_runs(line.runs, line.image, line.w, line.h);
    return line;
}
