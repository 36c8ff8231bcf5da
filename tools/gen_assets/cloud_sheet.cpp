/*
 * Paints one cloud at each pair of whole stretch factors onto a single sheet, over sky and hills,
 * and saves it as a PNG. The generated pictures are first copied into SDL surfaces owned by
 * sprites, and the landscape is shrunk; then the grid is filled, width factor growing to the right
 * and height factor downwards. A surface that cannot be created raises an exception, which the
 * entry function turns into false and an error text.
 */
#include "cloud_sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "pictures.h"
#include "render/canvas.h"
#include "render/colors.h"
#include "render/crisp_stretch.h"
#include "render/image.h"
#include "world/clouds.h"

namespace gen {

namespace {

constexpr int kMargin = 16;               // around each cloud at its largest
constexpr double kLandscapeScale = 0.25;  // as the game draws the landscape rows

// The new surface is handed to the Sprite and is not freed here.
SpriteHandle to_sprite(const Image& img) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.width(), img.height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) throw std::runtime_error(SDL_GetError());
    for (int y = 0; y < img.height(); ++y) {
        Uint32* row = pixel_line(s, y);
        for (int x = 0; x < img.width(); ++x) {
            const Rgba c = img.get(x, y);
            // Alpha goes in the top byte, so opaque red is 0xFFFF0000. The casts come before the
            // shifts because 255 << 24 does not fit a signed int.
            row[x] =
                static_cast<Uint32>(c.a) << 24 | static_cast<Uint32>(c.r) << 16 | static_cast<Uint32>(c.g) << 8 | c.b;
        }
    }
    return std::make_shared<const Sprite>(s);
}

void draw_sheet(SDL_Surface* sheet, const Sprite& cloud, const Sprite& landscape, int cell_w, int cell_h) {
    SDL_FillRect(sheet, nullptr,
                 SDL_MapRGB(sheet->format, background_sky_color.r, background_sky_color.g, background_sky_color.b));
    for (int b = 1; b <= MAX_CLOUD_STRETCH; ++b)
        for (int a = 1; a <= MAX_CLOUD_STRETCH; ++a) {
            SDL_Rect cell{(a - 1) * cell_w, (b - 1) * cell_h, cell_w, cell_h};
            // The last landscape tile can be wider than what is left of the cell; the clip keeps
            // it out of the neighbouring one.
            SDL_SetClipRect(sheet, &cell);
            // The hills rise to about the cell's middle, under the middle of the cloud.
            const int horizon = cell.y + cell_h / 2;
            for (int x = cell.x; x < cell.x + cell_w; x += landscape.w) {
                // Made anew for each tile, since SDL_BlitSurface writes the clipped rectangle back
                // into it.
                SDL_Rect at{x, horizon - landscape.h / 8, landscape.w, landscape.h};
                SDL_BlitSurface(landscape.surface, nullptr, sheet, &at);
            }
            const SpriteHandle stretched = stretch_crisply(cloud, a * cloud.w, b * cloud.h);
            SDL_Rect at{cell.x + (cell_w - stretched->w) / 2, cell.y + (cell_h - stretched->h) / 2, stretched->w,
                        stretched->h};
            SDL_BlitSurface(stretched->surface, nullptr, sheet, &at);
        }
    SDL_SetClipRect(sheet, nullptr);
}

}  // namespace

bool write_cloud_sheet(const std::string& path, std::string& error) {
    try {
        const SpriteHandle cloud = to_sprite(draw_cloud());
        const SpriteHandle hills = to_sprite(draw_landscape());
        const SpriteHandle landscape = resize_image(*hills, whole_pixels(hills->w * kLandscapeScale),
                                                    whole_pixels(hills->h * kLandscapeScale), false);
        // Cells are sized for the largest stretch, so the grid is even. With a largest factor of
        // 4, a cloud 96 wide would need 4 * 96 + 2 * 16 = 416.
        const int cell_w = MAX_CLOUD_STRETCH * cloud->w + 2 * kMargin;
        const int cell_h = MAX_CLOUD_STRETCH * cloud->h + 2 * kMargin;
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, MAX_CLOUD_STRETCH * cell_w, MAX_CLOUD_STRETCH * cell_h,
                                                            32, SDL_PIXELFORMAT_RGB24);
        if (!sheet) throw std::runtime_error(SDL_GetError());
        draw_sheet(sheet, *cloud, *landscape, cell_w, cell_h);
        // Saved under a temporary name and then renamed, so a failed save leaves an existing file
        // at the path as it was.
        const std::string temporary = path + ".tmp";
        const bool saved = IMG_SavePNG(sheet, temporary.c_str()) == 0;
        SDL_FreeSurface(sheet);
        std::error_code ec;
        if (saved) std::filesystem::rename(temporary, path, ec);
        if (!saved || ec) {
            // The message has to be taken before the clean-up below, which overwrites ec.
            error = saved ? ec.message() : IMG_GetError();
            std::filesystem::remove(temporary, ec);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace gen
