// A game controller flies the aircraft through the held-key set: SDL's
// virtual joystick stands in for the hardware, headless.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "frame/frame.h"
#include "app/input.h"
#include "app/startup.h"
#include "app/title_menu.h"
#include "session/title_menu.h"
#include "render_fixture.h"

namespace {

// Drives virtual SDL controllers and checks what the game's input code makes of them: held keys,
// pause and help requests, and moves in the title menu. Values set on a pad reach SDL only when
// its events are next pumped, so the tests set the controls, poll, and then look at the result.
// The Gamepad fixture keeps the opened pads and the window events between polls, and MenuPad adds
// the stick state that menu input needs. The longest test flies two games side by side, one by pad
// and one by plain held keys, and compares them after each frame.
constexpr Sint16 FULL = 32767;

// A virtual controller, plugged in for the test's life unless unplugged.
struct VirtualPad {
    // The assertions sit in plug() because a fatal one returns from its function, which a
    // constructor does not allow. If attaching fails, joystick stays null and unplug() has nothing
    // to undo.
    VirtualPad() { plug(); }
    ~VirtualPad() { unplug(); }
    void plug() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        // The device index can shift as devices come and go, while the instance id stays with this
        // attachment, so the id is what unplug() searches by. Plugging in again gives a new id.
        id = SDL_JoystickGetDeviceInstanceID(index);
        // Held open here so that it can be driven; the game opens its own handle.
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
    }
    void unplug() {
        // A test may unplug the pad itself, and the destructor then calls this again. The null
        // handle makes the second call do nothing.
        if (!joystick) return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        // Detaching takes a current device index, so it is looked up afresh from the id instead of
        // reusing the index from plug().
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    // Sticks from -32768 to 32767; triggers from 0 (released) to 32767, which
    // a virtual joystick's raw axis gives over its whole range.
    void axis(SDL_GameControllerAxis a, Sint16 value) {
        const bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // SDL maps a trigger's raw range of -32768 to 32767 onto 0 to 32767. Doubling and shifting
        // undoes that: 0 becomes -32768 (released), 3000 becomes -26768 and 32767 becomes 32766. A
        // raw 0 would read as a trigger half pulled.
        SDL_JoystickSetVirtualAxis(joystick, a, trigger ? static_cast<Sint16>(2 * value - 32768) : value);
    }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
    void release_all() {
        // Going through axis() matters here: its 0 centres a stick but fully releases a trigger.
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) axis(static_cast<SDL_GameControllerAxis>(a), 0);
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) button(static_cast<SDL_GameControllerButton>(b), false);
    }

    int index = -1;
    SDL_JoystickID id = -1;
    SDL_Joystick* joystick = nullptr;
};

class Gamepad : public testing::Test {
   protected:
    // The game controller subsystem brings SDL's joystick and event subsystems with it, which the
    // virtual pad and the polling both need.
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    // A VirtualPad is a local of the test body, so it is closed and detached before this runs,
    // while SDL's joysticks are still up.
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    Requests poll() {
        // Cleared first, so that events holds what this one poll delivered and a frame given it
        // does not see an older event again.
        events.clear();
        return poll_input(pads, events);
    }

    Gamepads pads;
    std::vector<WindowEvent> events;
};

// The keyboard holds each flying key on the key its name names in SDL: the
// arrows and the letters, whatever the keyboard layout puts them.
TEST(Keyboard, EachFlyingKeyIsTheKeyOfItsName) {
    // In the order of FLYING_KEYS, since the two are compared index by index. The size check below
    // keeps a key added to one list alone from reading past the end or going untested.
    const SDL_Keycode expected[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_w, SDLK_s, SDLK_d, SDLK_q, SDLK_a};
    ASSERT_EQ(std::size(expected), FLYING_KEYS.size());
    for (std::size_t i = 0; i < FLYING_KEYS.size(); ++i) {
        SCOPED_TRACE(FLYING_KEYS[i].name);
        EXPECT_EQ(SDL_GetKeyFromName(FLYING_KEYS[i].name), expected[i]);
    }
}

TEST_F(Gamepad, EachStickTriggerAndButtonHoldsItsKey) {
    VirtualPad pad;
    // The first poll delivers the plugged-in event, on which the game opens the pad. Until then no
    // control on it can hold a key.
    poll();
    ASSERT_EQ(pads.open.size(), 1u);
    struct Case {
        const char* what;
        std::function<void(VirtualPad&)> press;
        // The one member of HeldKeys that the press should set, or null where it should set none.
        bool HeldKeys::*key;
    };
    // SDL's vertical stick axes grow downwards, so a stick pulled back or down is positive and one
    // pushed up is negative. Two controls may share a key: the right trigger and the right stick
    // pushed up both hold up.
    const Case cases[] = {
        {"left stick pulled", [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_LEFTY, FULL); }, &HeldKeys::left},
        {"left stick pushed", [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_LEFTY, -FULL); }, &HeldKeys::right},
        {"right trigger", [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, FULL); }, &HeldKeys::up},
        {"right stick up", [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_RIGHTY, -FULL); }, &HeldKeys::up},
        {"left trigger", [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, FULL); }, &HeldKeys::down},
        {"right stick down", [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_RIGHTY, FULL); }, &HeldKeys::down},
        {"right shoulder", [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true); }, &HeldKeys::q},
        {"left shoulder", [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true); }, &HeldKeys::a},
        {"Y", [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_Y, true); }, &HeldKeys::w},
        {"B", [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_B, true); }, &HeldKeys::s},
        {"A", [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_A, true); }, &HeldKeys::d},
        // A stick resting a little off centre holds nothing.
        {"left stick nudged", [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_LEFTY, 4000); }, nullptr},
        {"right trigger touched", [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 3000); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the previous case's control would still be held and its key would show up
        // in this one.
        pad.release_all();
        c.press(pad);
        poll();
        HeldKeys expected;
        if (c.key) expected.*c.key = true;
        // The whole set is compared, so a control that also holds a second key fails as surely as
        // one that misses its own.
        EXPECT_TRUE(read_held_keys(pads) == expected);
    }
}

TEST_F(Gamepad, StartPausesBackShowsHelp) {
    VirtualPad pad;
    poll();
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    Requests asked = poll();
    EXPECT_TRUE(asked.pause);
    EXPECT_FALSE(asked.help);
    // Start's release and Back's press arrive in the same poll. The pause request must come from
    // the press alone, so letting go of Start asks for nothing.
    pad.button(SDL_CONTROLLER_BUTTON_START, false);
    pad.button(SDL_CONTROLLER_BUTTON_BACK, true);
    asked = poll();
    EXPECT_FALSE(asked.pause);
    EXPECT_TRUE(asked.help);
}

TEST_F(Gamepad, PluggedInAndOutWhileRunning) {
    VirtualPad pad;
    poll();
    ASSERT_EQ(pads.open.size(), 1u);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, FULL);
    poll();
    EXPECT_TRUE(read_held_keys(pads).up);

    // Pulled out with the trigger still down: the key it held must be let go, or the aircraft
    // would keep its thrust input with no pad to release it.
    pad.unplug();
    poll();
    EXPECT_TRUE(pads.open.empty());
    EXPECT_FALSE(read_held_keys(pads).up);

    pad.plug();
    poll();
    ASSERT_EQ(pads.open.size(), 1u);
    pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    poll();
    EXPECT_TRUE(read_held_keys(pads).q);
}

// A take-off flown with the gamepad alone, frame by frame beside the same
// take-off flown with the keyboard's held keys: the same aircraft throughout.
TEST_F(Gamepad, FliesATakeOffAsTheKeysDo) {
    VirtualPad pad;
    poll();
    ASSERT_EQ(pads.open.size(), 1u);
    // The rules alone: no frame is drawn.
    std::filesystem::current_path(std::string(FLIGHTSIM_SOURCE_DIR) + "/assets");
    StartOptions options;
    options.draw = false;
    // Both games get the same seed and options, so the source of their held keys is the only
    // difference between them.
    options.seed = 7;
    auto by_pad = start_headless(options);
    auto by_keys = start_headless(options);

    struct Stage {
        // Frames of 17 ms each: 250 is 4.25 s, and the seven stages together are 2153 frames,
        // about 36.6 s of flight.
        long frames;
        bool thrust, flaps, pull, gear;
    };
    // Full thrust and flaps out to 20 degrees, roll, rotate to 7.48 degrees,
    // lift off, pull up into the climb, gear up.
    const Stage stages[] = {
        {250, true, true, false, false},  {850, true, false, false, false}, {187, true, false, true, false},
        {250, true, false, false, false}, {300, true, false, true, false},  {16, true, false, false, true},
        {300, true, false, false, false},
    };
    for (const Stage& s : stages) {
        // Each stage sets its controls once and holds them for all its frames. The pad and the
        // keys are set from the same flags, so they must change on the same frame.
        pad.release_all();
        pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, s.thrust ? FULL : 0);
        pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, s.flaps);
        pad.axis(SDL_CONTROLLER_AXIS_LEFTY, s.pull ? FULL : 0);
        pad.button(SDL_CONTROLLER_BUTTON_Y, s.gear);
        HeldKeys keys;
        keys.up = s.thrust;
        keys.q = s.flaps;
        keys.left = s.pull;
        keys.w = s.gear;
        for (long n = 0; n < s.frames; ++n) {
            // Polled before each frame, as in play, so a control changed at the start of a stage
            // already acts in that stage's first frame.
            poll();
            ASSERT_EQ(run_frame(*by_pad, 17, read_held_keys(pads), events), FrameResult::running);
            ASSERT_EQ(run_frame(*by_keys, 17, keys, {}), FrameResult::running);
            const Plane& a = *by_pad->flight.plane;
            const Plane& b = *by_keys->flight.plane;
            // Exact equality, with no tolerance: the same keys and frame times must give the same
            // arithmetic. The assertion stops at the first frame that differs, before the
            // difference grows.
            ASSERT_EQ(a.position, b.position) << "frame " << by_pad->flight.frame;
            ASSERT_EQ(a.altitude, b.altitude) << "frame " << by_pad->flight.frame;
            ASSERT_EQ(a.pitch, b.pitch) << "frame " << by_pad->flight.frame;
            ASSERT_EQ(a.gear_down, b.gear_down) << "frame " << by_pad->flight.frame;
        }
    }
    // Two aircraft that never left the runway would also match throughout, so these checks make
    // sure that the take-off really happened.
    const Plane& plane = *by_pad->flight.plane;
    EXPECT_TRUE(by_pad->flight.objectives.met[0]) << "altitude " << plane.altitude;
    EXPECT_GT(plane.flap_deflection, 19.9);
    EXPECT_FALSE(plane.gear_down);
    EXPECT_FALSE(plane.crashed);
}

}  // namespace

// The title menu with a gamepad: the d-pad and the left stick move the
// choice (the stick once per push, however many events a push makes), A
// chooses, B goes back.
class MenuPad : public Gamepad {
   protected:
    // Every pending event through the menu; the last choice made.
    MenuChoice drive(TitleMenu& menu) {
        // Stays at its default when no event chooses anything, so a caller can tell from its
        // action whether A did something.
        MenuChoice made;
        SDL_Event event;
        Requests ignored;
        while (SDL_PollEvent(&event)) {
            // The game's own handler goes first, because it opens a pad when its plugged-in event
            // arrives. The pause and help requests it may raise are dropped, as the menu has no
            // use for them.
            handle_event(event, pads, events, ignored);
            const std::optional<MenuInput> input = menu_input(event, stick);
            if (!input) continue;
            switch (input->kind) {
                case MenuInput::Kind::up: move_choice(menu, -1); break;
                case MenuInput::Kind::down: move_choice(menu, 1); break;
                case MenuInput::Kind::choose: made = choose(menu); break;
                case MenuInput::Kind::back: go_back(menu); break;
                default: ADD_FAILURE() << "a pointer's input from a gamepad"; break;
            }
        }
        return made;
    }
    void tap(VirtualPad& pad, SDL_GameControllerButton b, TitleMenu& menu) {
        // The press is driven through before the release. A virtual pad reports only its state at
        // the time of the pump, so setting both at once would lose the press.
        pad.button(b, true);
        drive(menu);
        pad.button(b, false);
        drive(menu);
    }
    // Carried from event to event and across drive() calls. It lets menu_input tell a push still
    // going on from a new one.
    int stick = 0;
};

TEST_F(MenuPad, DpadStickAAndB) {
    VirtualPad pad;
    TitleMenu menu;
    drive(menu);
    ASSERT_EQ(pads.open.size(), 1u);
    tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, menu);
    EXPECT_EQ(menu.chosen, 1u) << "Challenges";
    tap(pad, SDL_CONTROLLER_BUTTON_A, menu);
    ASSERT_EQ(menu.page, MenuPage::challenges);
    // One push down, past the threshold in several steps: one row.
    for (const Sint16 deflection : {Sint16{9000}, Sint16{20000}, Sint16{30000}, FULL}) {
        pad.axis(SDL_CONTROLLER_AXIS_LEFTY, deflection);
        drive(menu);
    }
    // The page opened on row 0, so four deflections of one push moved the choice by one.
    EXPECT_EQ(menu.chosen, 1u) << "short-final, one row for one push";
    // Back to the centre ends the push. Only then does the next deflection downwards count as a
    // second one.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    drive(menu);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, FULL);
    drive(menu);
    EXPECT_EQ(menu.chosen, 2u) << "a second push, a second row";
    // Straight from full down to full up, with no stop at the centre: the reversal counts as a
    // push of its own, from row 2 to row 1.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -FULL);
    drive(menu);
    EXPECT_EQ(menu.chosen, 1u) << "pushed up, one row up";
    // Not driven on its own: the first drive() inside tap() delivers the centring along with the A
    // press, and the centring must not move the choice.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    tap(pad, SDL_CONTROLLER_BUTTON_A, menu);
    EXPECT_EQ(menu.page, MenuPage::challenge);
    EXPECT_EQ(menu.challenge, 1u);
    // The first B goes from the challenge to the list, the second from the list to the main page,
    // where the choice is again on row 1, the row that opened the list.
    tap(pad, SDL_CONTROLLER_BUTTON_B, menu);
    tap(pad, SDL_CONTROLLER_BUTTON_B, menu);
    EXPECT_EQ(menu.page, MenuPage::main);
    EXPECT_EQ(menu.chosen, 1u);
    tap(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, menu);
    // Pressed by hand because tap() discards the choice that drive() returns, and that choice is
    // what is checked here.
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(drive(menu).action, MenuAction::fly) << "A on Fly";
}
