/*
 * Finds a font file through fontconfig, opens it at three sizes and renders lines of text into
 * surfaces cached in their TextLine. open_fonts has to run before render_line, which needs an open
 * font. Failures leave as std::runtime_error, and fonts opened before one stay in Fonts for its
 * destructor to close.
 */
#include "game/text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <stdexcept>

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
    // Both substitutions have to come before FcFontMatch, which then gives the nearest font, even
    // one of another family.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path belongs to the match, so it is copied into file before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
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
    for (TTF_Font* f : {panel, title, message})
        if (f) TTF_CloseFont(f);
}

void open_fonts(Fonts& fonts) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start the text layer: ") + TTF_GetError());
    fonts.file = match_font_file(FONT_FAMILY);
    fonts.panel = open_at(fonts.file, PANEL_FONT_SIZE);
    fonts.title = open_at(fonts.file, TITLE_FONT_SIZE);
    fonts.message = open_at(fonts.file, MESSAGE_FONT_SIZE);
}

TextLine::~TextLine() {
    if (image) SDL_FreeSurface(image);
}

// The surface stays the line's own and is valid until the line is rendered with another text or
// destroyed. Only the text is compared, not the font, so a line must keep to one font.
SDL_Surface* render_line(TextLine& line, TTF_Font* font, const std::string& text) {
    if (line.image && line.text == text) return line.image;
    if (line.image) SDL_FreeSurface(line.image);
    line.text = text;
    line.image = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    // A failed render leaves image null, so the next call with the same text tries again.
    if (!line.image)
        throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
    SDL_SetSurfaceBlendMode(line.image, SDL_BLENDMODE_BLEND);
    return line.image;
}
