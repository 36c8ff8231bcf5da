#include "app/startup.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/asset_dir.h"
#include "frame/screen.h"
#include "frame/game_state.h"
#include "frame/present.h"
#include "app/quit_signals.h"
#include "render/aircraft.h"
#include "render/crisp_stretch.h"
#include "render/image.h"
#include "render/scenery.h"
#include "script/flight_script.h"

namespace {

constexpr const char* CAPTION = "2D Flight simulator";
constexpr double LANDSCAPE_SCALE = 0.25;
constexpr double CITY_SCALE = 0.2;
constexpr Uint32 DISPLAY_RETRY_MS = 500;
constexpr int MAX_DRAW_THREADS = 8;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

// Tries the display drivers once; true when one started. `why` collects
// SDL's reason for each that did not.
bool try_display(std::string& why) {
    why.clear();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        why = SDL_GetError();
        return false;
    }
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
            SDL_strcmp(driver, "evdev") == 0)
            continue;
        // A Wayland desktop has its socket in the runtime folder; without one
        // the attempt only prints the library's own complaint.
        if (SDL_strcmp(driver, "wayland") == 0 && !SDL_getenv("XDG_RUNTIME_DIR")) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        why += (why.empty() ? "" : "; ") + std::string(SDL_GetError());
    }
    if (why.empty()) why = "no display driver to try";
    return false;
}

// Without a desktop SDL would fall back to drivers that show nothing, and a
// game nobody can see must not look as if it had started. So unless a driver
// is asked for by name (as the tests do), only drivers that show a window are
// tried. An X server that has as many clients as it takes refuses the
// connection until one leaves, so a failed start is tried once more.
void start_display() {
    std::string why;
    if (try_display(why)) return;
    SDL_Delay(DISPLAY_RETRY_MS);
    if (try_display(why)) return;
    throw std::runtime_error("no display: the game needs a desktop to open its window on (" + why + ")");
}

// Milliseconds since `from` (a performance counter), and `from` moved on.
double lap(Uint64& from) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double ms = static_cast<double>(now - from) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    from = now;
    return ms;
}

void open_window(Game& game, const StartOptions& options, StartTimes& times) {
    Uint64 clock = SDL_GetPerformanceCounter();
    if (init_sdl_taking_quit_signals(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) fail("cannot start the graphics layer");
    start_display();
    times.display = lap(clock);
    if (options.size_from_desktop) {
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) fail("cannot read the desktop size");
        const Size size = start_up_size(desktop.w, desktop.h);
        // No frame is larger than a flight script can hold, whatever the desktop.
        game.flight.W = std::min(size.w, static_cast<double>(MAX_WINDOW_SIDE));
        game.flight.H = std::min(size.h, static_cast<double>(MAX_WINDOW_SIDE));
    } else {
        game.flight.W = options.W;
        game.flight.H = options.H;
    }
    Display& d = game.display;
    d.window = SDL_CreateWindow(CAPTION, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_pixels(game.flight.W),
                                window_pixels(game.flight.H), SDL_WINDOW_RESIZABLE);
    if (!d.window) fail("cannot open the window");
    start_presenting(d, options.present);
    times.window = lap(clock);
}

// The scene is drawn in bands on this many threads; each helper blits its
// own copies of the scene's pictures.
void start_drawing_threads(Game& game, int asked) {
    const int threads =
        std::clamp(asked > 0 ? asked : static_cast<int>(std::thread::hardware_concurrency()), 1, MAX_DRAW_THREADS);
    game.helper_pictures.clear();
    for (int n = 1; n < threads; ++n) {
        ScenePictures pictures;
        pictures.landscape = prepare_row_picture(duplicate_image(*game.landscape_picture.picture));
        pictures.city = prepare_row_picture(duplicate_image(*game.city_picture.picture));
        game.helper_pictures.push_back(std::move(pictures));
    }
    game.bands.start(threads - 1);
}

// The scene's pictures as loaded and prepared, before the game holds them.
struct ScenePicturesLoaded {
    RowPicture landscape;
    RowPicture city;
    LoadedImages images;
    CloudPictures cloud_images;
    CloudShapes cloud_shapes;
    StartTimes times;  // its rows, images and clouds
};

// Needs no window: the pictures are the game's own, in its own pixel format.
ScenePicturesLoaded load_scene_pictures() {
    ScenePicturesLoaded loaded;
    Uint64 clock = SDL_GetPerformanceCounter();
    // All landscape rows share one resized picture, all city rows another.
    loaded.landscape = prepare_row_picture(load_resized_image(LANDSCAPE_FILE, LANDSCAPE_SCALE));
    loaded.city = prepare_row_picture(load_resized_image(CITY_FILE, CITY_SCALE));
    loaded.times.rows = lap(clock);

    LoadedImages& images = loaded.images;
    images.cloud_image = load_image(CLOUD_FILE, CLOUD_LIMIT);
    images.airport_image_og = load_image(AIRPORT_FILE);
    images.crash_image_og = load_image(CRASH_FILE);
    images.plane_sprite_og = mirror_image(*load_image(GEAR_DOWN_FILE));
    images.plane2_sprite_og = mirror_image(*load_image(GEAR_UP_FILE));
    loaded.times.images = lap(clock);

    // Every stretch of the cloud, made once and shared by all clouds; crisp,
    // like the rest of the scenery, whatever the stretch.
    const Sprite& cloud = *images.cloud_image;
    for (int a = 1; a <= MAX_CLOUD_STRETCH; ++a)
        for (int b = 1; b <= MAX_CLOUD_STRETCH; ++b) {
            const auto k = static_cast<std::size_t>(stretch_index(a, b));
            loaded.cloud_images[k] = stretch_crisply(cloud, a * cloud.w, b * cloud.h);
            loaded.cloud_shapes[k] = cloud_shape(*loaded.cloud_images[k]);
        }
    loaded.times.clouds = lap(clock);
    return loaded;
}

// The pictures' thread: an SDL thread, whose own storage SDL frees when it
// ends. Waited for before the start-up goes on, also when it fails.
struct PictureLoad {
    PictureLoad() = default;
    PictureLoad(const PictureLoad&) = delete;
    PictureLoad& operator=(const PictureLoad&) = delete;
    ~PictureLoad() { wait(); }
    void wait() {
        if (thread) SDL_WaitThread(thread, nullptr);
        thread = nullptr;
    }
    ScenePicturesLoaded get() {
        wait();
        if (failure) std::rethrow_exception(failure);
        return std::move(loaded);
    }
    SDL_Thread* thread = nullptr;
    ScenePicturesLoaded loaded;
    std::exception_ptr failure;
};

int load_pictures(void* data) {
    auto& load = *static_cast<PictureLoad*>(data);
    try {
        load.loaded = load_scene_pictures();
    } catch (...) {
        load.failure = std::current_exception();
    }
    return 0;
}

void start_loading(void* data) {
    static_cast<PictureLoad*>(data)->thread = SDL_CreateThread(load_pictures, "pictures", data);
}

}  // namespace

Display::~Display() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
}

const SpriteHandle& cloud_picture(const Game& game, const Cloud& cloud) {
    return game.cloud_images[static_cast<std::size_t>(stretch_index(cloud.stretch_w, cloud.stretch_h))];
}

void start_up(Game& game, const StartOptions& options) {
    StartTimes unasked;
    StartTimes& times = options.times ? *options.times : unasked;
    // The pictures are read and scaled on a thread of their own while the
    // window opens: neither needs the other, and together they are most of
    // the start-up.
    PictureLoad pictures;
    start_thread_without_quit_signals(start_loading, &pictures);
    if (!pictures.thread) throw std::runtime_error(std::string("cannot start a thread: ") + SDL_GetError());
    game.headless = !options.window;
    game.drawing = options.window || options.draw;
    if (options.window) {
        open_window(game, options, times);
    } else {
        game.flight.W = options.W;
        game.flight.H = options.H;
    }
    Uint64 clock = SDL_GetPerformanceCounter();
    if (game.drawing) open_fonts(game.hud.fonts);
    times.fonts = lap(clock);
    ScenePicturesLoaded loaded = pictures.get();
    times.waited = lap(clock);
    times.rows = loaded.times.rows;
    times.images = loaded.times.images;
    times.clouds = loaded.times.clouds;
    game.landscape_picture = std::move(loaded.landscape);
    game.city_picture = std::move(loaded.city);
    game.images = std::move(loaded.images);
    game.cloud_images = std::move(loaded.cloud_images);
    game.cloud_shapes = std::move(loaded.cloud_shapes);
    const LoadedImages& images = game.images;

    // The flight measures its world by the pictures' sizes.
    PictureSizes sizes;
    sizes.aircraft = {static_cast<double>(images.plane_sprite_og->w), static_cast<double>(images.plane_sprite_og->h)};
    sizes.cloud_width = images.cloud_image->w;
    sizes.landscape_w = game.landscape_picture.picture->w;
    sizes.landscape_h = game.landscape_picture.picture->h;
    sizes.city_w = game.city_picture.picture->w;
    sizes.city_h = game.city_picture.picture->h;
    prepare_flight(game.flight, sizes, game.flight.W, game.flight.H, options.seed);
    if (game.drawing) start_drawing_threads(game, options.draw_threads);
    times.threads = lap(clock);

    game.run = true;
}

std::unique_ptr<Game> start_headless(const StartOptions& options) {
    auto game = std::make_unique<Game>();
    StartOptions headless = options;
    headless.window = false;
    start_up(*game, headless);
    finish_start_up(*game);
    return game;
}

void shut_down_graphics() {
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    // SDL has given the quit signals back to their default action; the
    // steps after this one still finish.
    catch_quit_signals();
}
