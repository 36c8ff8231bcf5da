#pragma once

#include <array>
#include <string>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

inline constexpr const char* FONT_FAMILY = "consolas";
inline constexpr int PANEL_FONT_SIZE = 17;
inline constexpr int TITLE_FONT_SIZE = 80;
inline constexpr int MESSAGE_FONT_SIZE = 30;

// The panel and end-screen fonts, opened once.
struct Fonts {
    Fonts() = default;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    ~Fonts();

    TTF_Font* panel = nullptr;
    TTF_Font* title = nullptr;
    TTF_Font* message = nullptr;
    std::string file;  // the font file fontconfig chose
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
    SDL_Surface* image = nullptr;
};

// The line's image for this text, rendered again only when the text changed.
SDL_Surface* render_line(TextLine& line, TTF_Font* font, const std::string& text);

inline constexpr int PANEL_LINES = 13;

// Rendered text of the two panels, kept between frames.
struct PanelText {
    std::array<TextLine, PANEL_LINES> indicators;
    TextLine objectives_title;
    std::array<TextLine, 3> objectives;
};
