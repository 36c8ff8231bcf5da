// The frame's shortcuts leave exactly the pixels of the plain way: the
// translucent fill against SDL's blit of a translucent surface, the blend
// of a picture's pixel against SDL's alpha blit, the lines
// of text put together from cached glyphs against the font's own lines,
// and the clouds left out under newer ones against drawing every cloud.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frame/game_state.h"
#include "app/startup.h"
#include "hud/panels.h"
#include "hud/text.h"
#include "render/alpha_runs.h"
#include "render/canvas.h"
#include "render/image.h"
#include "render/primitives.h"
#include "render/scenery.h"
#include "render_fixture.h"

namespace {

std::uint32_t& pixel(SDL_Surface* s, int x, int y) { return pixel_line(s, y)[x]; }

std::vector<std::uint32_t> raw(SDL_Surface* s, int w, int h) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.push_back(pixel(s, x, y));
    return pixels;
}

// Every value of every channel, alpha included, under the fill.
void fill_every_value(SDL_Surface* s) {
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            pixel(s, x, y) = static_cast<std::uint32_t>((x ^ 0x5a) << 24 | x << 16 | y << 8 | ((x * 7 + y) & 255));
}

TEST(Shortcuts, TranslucentFillBlendsAsSdlBlitsATranslucentSurface) {
    Canvas canvas;
    canvas.reset(256, 256);
    // Odd edges, so that lines end with pixels blended on their own.
    SDL_Surface* shade = SDL_CreateRGBSurfaceWithFormat(0, 250, 300, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(shade && expected);
    SDL_SetSurfaceBlendMode(expected, SDL_BLENDMODE_NONE);
    for (Color color : {grey, Color{20, 20, 20}, white, Color{0, 0, 0}, background_sky_color}) {
        SDL_FillRect(shade, nullptr, SDL_MapRGB(shade->format, color.r, color.g, color.b));
        SDL_SetSurfaceBlendMode(shade, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(shade, TRANSLUCENT_ALPHA);
        fill_every_value(expected);
        SDL_Rect at{3, -10, 0, 0};
        SDL_BlitSurface(shade, nullptr, expected, &at);
        fill_every_value(canvas.frame);
        fill_translucent(canvas, SDL_Rect{3, -10, 250, 300}, color);
        EXPECT_EQ(raw(canvas.frame, 256, 256), raw(expected, 256, 256))
            << "colour " << int{color.r} << "," << int{color.g} << "," << int{color.b};
    }
    SDL_FreeSurface(expected);
    SDL_FreeSurface(shade);
}

// Every source alpha, with every value of a channel over every value under
// it, in each channel and the alpha of the frame.
TEST(Shortcuts, PixelBlendIsSdlsAlphaBlit) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(picture && frame);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    long wrong = 0;
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                pixel(picture, x, y) = a << 24 | static_cast<std::uint32_t>(x << 16 | (255 - x) << 8 | (x * 5 & 255));
        fill_every_value(frame);
        const std::vector<std::uint32_t> under = raw(frame, 256, 256);
        SDL_BlitSurface(picture, nullptr, frame, nullptr);
        const std::vector<std::uint32_t> sdl = raw(frame, 256, 256);
        const std::vector<std::uint32_t> source = raw(picture, 256, 256);
        for (std::size_t n = 0; n < sdl.size(); ++n)
            if (blend_pixel(source[n], under[n]) != sdl[n] && wrong++ < 5)
                ADD_FAILURE() << std::hex << "source " << source[n] << " over " << under[n] << ": SDL " << sdl[n]
                              << ", ours " << blend_pixel(source[n], under[n]);
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(frame);
    SDL_FreeSurface(picture);
}

// A picture with transparent, translucent and opaque pixels drawn from its
// runs, whole or its left part only, partly off the frame or limited to a
// band, against SDL's blit of the same part.
TEST(Shortcuts, PictureDrawnFromItsRunsIsSdlsBlit) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(picture);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::uint32_t alpha = (x * 7 + y * 3) % 5 == 0 ? 0 : (x + y) % 3 == 0 ? 255 : (x * 37 + y * 11) & 255;
            pixel(picture, x, y) = alpha << 24 | static_cast<std::uint32_t>(x * 6 << 16 | y * 8 << 8 | (x ^ y) * 4);
        }
    struct Case {
        int w;  // of the picture's part
        int x, y;
        Band band;
    };
    const Case cases[] = {
        {40, 5, 5, {}},  {40, -13, -7, {}},    {40, 50, 40, {}},     {40, -39, 69, {}},
        {25, 10, 3, {}}, {40, 20, 0, {8, 17}}, {40, 20, 0, {-5, 3}}, {40, 0, 0, {60, 99}},
    };
    Canvas ours;
    Canvas sdl;
    ours.reset(70, 70);
    sdl.reset(70, 70);
    for (const Case& c : cases) {
        for (Canvas* canvas : {&ours, &sdl})
            for (int y = 0; y < 70; ++y)
                for (int x = 0; x < 70; ++x)
                    pixel(canvas->frame, x, y) = static_cast<std::uint32_t>((x * 3 + y) << 24 | x << 16 | y << 8 | 7);
        AlphaRuns runs;
        make_alpha_runs(runs, picture, c.w, 30);
        draw_alpha_runs(ours, picture, runs, c.x, c.y, c.band);
        blit_clipped(sdl, picture, SDL_Rect{0, 0, c.w, 30}, c.x, c.y, c.band);
        EXPECT_EQ(raw(ours.frame, 70, 70), raw(sdl.frame, 70, 70))
            << "part " << c.w << " wide at " << c.x << "," << c.y << ", band " << c.band.first << "-" << c.band.end;
    }
    SDL_FreeSurface(picture);
}

TEST(Shortcuts, LinesFromCachedGlyphsAreTheFontsOwnLines) {
    auto game = start_headless_game();
    ASSERT_TRUE(game->hud.fonts.panel_glyphs.usable) << "the panel font is not of fixed width here";
    std::vector<std::string> texts = {"Objectives:", "0123456789", "-0.0", "Pitch: -12.5\u00b0", "WWW.jjj"};
    Plane plane = *game->flight.plane;
    for (double v : {0.0, -0.04, 3.75, -1234.55, 98765.4321, 1e6}) {
        plane.pitch = v;
        plane.altitude = v * 3;
        plane.position = v * 7;
        plane.vertical_speed = -v;
        for (const std::string& line : flight_indicator_lines(plane)) texts.push_back(line);
    }
    TextLine cached;
    for (const std::string& text : texts) {
        render_line(cached, game->hud.fonts.panel_glyphs, game->hud.fonts.panel, text);
        TextLine font;
        render_line(font, game->hud.fonts.panel, text);
        ASSERT_EQ(cached.w, font.w) << text;
        ASSERT_EQ(cached.h, font.h) << text;
        EXPECT_EQ(raw(cached.image, cached.w, cached.h), raw(font.image, font.w, font.h)) << text;
    }
}

// The frame's clouds as the frame chooses them, and every cloud alive drawn
// in order, over the same backdrop.
TEST(Shortcuts, CloudsLeftOutUnderNewerOnesChangeNoPixel) {
    auto game = start_headless_game(960, 720, 3);
    // Half an hour at rest piles clouds up ahead; the take-off runs into them.
    game->drawing = false;
    fly(*game, 100000);
    game->drawing = true;
    ASSERT_GT(game->flight.clouds.size(), 3000u);
    long compared = 0;
    long left_out = 0;
    Canvas& canvas = game->canvas;
    for (int step = 0; step < 24; ++step) {
        fly(*game, 25, held(true, false, false, false, false));
        const std::vector<Cloud> all = game->flight.clouds.in_order();
        choose_clouds(game->clouds_to_draw, game->flight.view, game->flight.W, game->flight.H, game->flight.clouds, game->cloud_images,
                      game->cloud_shapes, game->images.cloud_image->w);
        fill_rect(canvas, SDL_Rect{0, 0, canvas.frame->w, canvas.frame->h}, background_sky_color);
        CloudPieces room;
        draw_clouds(canvas, game->clouds_to_draw, game->cloud_images, game->cloud_shapes, room);
        const auto chosen = raw(canvas.frame, canvas.frame->w, canvas.frame->h);
        fill_rect(canvas, SDL_Rect{0, 0, canvas.frame->w, canvas.frame->h}, background_sky_color);
        long in_view = 0;
        for (const Cloud& c : all) {
            const Sprite& picture = *cloud_picture(*game, c);
            int x = 0;
            int y = 0;
            in_view += sprite_place(game->flight.view, game->flight.H, picture, static_cast<double>(c.position),
                                    static_cast<double>(c.altitude), x, y);
            draw_sprite(canvas, game->flight.view, game->flight.H, picture, static_cast<double>(c.position),
                        static_cast<double>(c.altitude));
        }
        ASSERT_EQ(chosen, raw(canvas.frame, canvas.frame->w, canvas.frame->h)) << "frame " << game->flight.frame;
        compared += in_view;
        left_out += in_view - static_cast<long>(game->clouds_to_draw.placed.size());
    }
    // The pile was in view and most of it hidden, so the shortcut was taken.
    EXPECT_GT(left_out, compared / 2);
}

// The same flight drawn on one thread and in bands on several: the same
// frames, pixel for pixel, through the take-off, the climb into the clouds
// and a resize; in the lowest window the aircraft's lines are also the
// indicators panel's.
TEST(Shortcuts, FrameDrawnInBandsOnSeveralThreadsIsTheFrameDrawnOnOne) {
    for (const auto& [w, h] : {std::pair{960, 720}, std::pair{1001, 555}, std::pair{640, 360}}) {
        auto one = start_headless_game(w, h, 9, 1);
        auto several = start_headless_game(w, h, 9, 3);
        ASSERT_EQ(one->bands.threads(), 1);
        ASSERT_EQ(several->bands.threads(), 3);
        // Clouds low enough to cross the frames of the take-off, the same in both.
        for (Game* g : {one.get(), several.get()}) {
            Random random(4);
            for (int n = 0; n < 400; ++n) {
                Cloud c;
                c.position = random.uniform(-100, 6000);
                c.altitude = random.uniform(0, 250);
                c.stretch_w = static_cast<int>(random.uniform(1, MAX_CLOUD_STRETCH));
                c.stretch_h = static_cast<int>(random.uniform(1, MAX_CLOUD_STRETCH));
                g->flight.clouds.add(c);
            }
        }
        long compared = 0;
        for (int step = 0; step < 40; ++step) {
            const HeldKeys keys = held(step < 12, step < 6, step >= 10 && step < 14, false, false);
            for (Game* g : {one.get(), several.get()}) {
                g->drawing = step % 4 == 3;
                fly(*g, 60, keys);
                if (step == 20) screen_configuration(*g, w - 37, h + 41);
            }
            if (!one->drawing) continue;
            const SDL_Surface* a = one->canvas.frame;
            const SDL_Surface* b = several->canvas.frame;
            ASSERT_EQ(raw(const_cast<SDL_Surface*>(a), a->w, a->h), raw(const_cast<SDL_Surface*>(b), b->w, b->h))
                << w << "x" << h << ", frame " << one->flight.frame;
            ++compared;
        }
        EXPECT_EQ(compared, 10);
        EXPECT_GT(several->clouds_to_draw.placed.size(), 0u) << "no cloud in the last frame";
    }
}

}  // namespace
