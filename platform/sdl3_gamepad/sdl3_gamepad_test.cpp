/*
 * Exercises the SDL3-style gamepad calls on SDL2 with virtual devices: listing and id numbering,
 * opening and closing, button and axis numbering, type mapping, counted subsystem starts and the
 * error conventions. Each test runs in a fixture that starts the gamepad subsystem once in SetUp
 * and ends one start in TearDown. Device state is read only after pumping events and updating the
 * gamepads, so unplugs and input changes show.
 */
#include "sdl3_gamepad.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "virtual_gamepad.h"

namespace {

using orbelin::testing::SdlSession;
using orbelin::testing::VirtualGamepad;
using orbelin::testing::VirtualGamepadSpec;

class Sdl3Gamepad : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(orbelin_sdl3_init_subsystem(ORBELIN_SDL3_INIT_GAMEPAD)); }
    void TearDown() override { orbelin_sdl3_quit_subsystem(ORBELIN_SDL3_INIT_GAMEPAD); }

    // The listed ids, after checking the count and the closing 0.
    static std::vector<std::uint32_t> gamepads() {
        // Starting at -1 shows that the call itself wrote the count.
        int count = -1;
        orbelin_sdl3_joystick_id* ids = orbelin_sdl3_get_gamepads(&count);
        EXPECT_NE(ids, nullptr);
        if (ids == nullptr) {
            return {};
        }
        std::vector<std::uint32_t> listed(ids, ids + count);
        // The array must end in 0 right after the counted ids; this is checked before the array is
        // freed.
        EXPECT_EQ(ids[count], 0U);
        orbelin_sdl3_free(ids);
        return listed;
    }

    static void update() {
        // Pumping first lets connects and disconnects show; the update then refreshes the state of
        // the opened gamepads.
        orbelin_sdl3_pump_events();
        orbelin_sdl3_update_gamepads();
    }

    SdlSession session_;
};

TEST_F(Sdl3Gamepad, ListsOnlyGamepadsWithIdsThatAreNeverZero) {
    // Nothing is connected yet, so no ids are counted.
    EXPECT_TRUE(gamepads().empty());

    VirtualGamepad first;
    VirtualGamepad plain_joystick({.gamepad = false});
    VirtualGamepad second;
    EXPECT_NE(first.instance_id(), 0U);
    EXPECT_NE(second.instance_id(), 0U);
    // The plain joystick is skipped, and the ids come in device order.
    EXPECT_EQ(gamepads(), (std::vector<std::uint32_t>{first.instance_id(), second.instance_id()}));

    // count may be NULL; the array still comes back.
    orbelin_sdl3_joystick_id* ids = orbelin_sdl3_get_gamepads(nullptr);
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids[0], first.instance_id());
    orbelin_sdl3_free(ids);

    first.unplug();
    update();
    EXPECT_EQ(gamepads(), std::vector<std::uint32_t>{second.instance_id()});
}

TEST_F(Sdl3Gamepad, OpensConnectedGamepadsOnly) {
    VirtualGamepad pad({.name = "Test pad"});
    VirtualGamepad plain_joystick({.gamepad = false});

    orbelin_sdl3_gamepad* gamepad = orbelin_sdl3_open_gamepad(pad.instance_id());
    ASSERT_NE(gamepad, nullptr);
    EXPECT_TRUE(orbelin_sdl3_gamepad_connected(gamepad));
    EXPECT_STREQ(orbelin_sdl3_get_gamepad_name(gamepad), "Test pad");
    EXPECT_EQ(gamepads(), std::vector<std::uint32_t>{pad.instance_id()});  // still listed while open
    // A second open shares the handle and needs its own close.
    EXPECT_EQ(orbelin_sdl3_open_gamepad(pad.instance_id()), gamepad);
    orbelin_sdl3_close_gamepad(gamepad);

    // Each id fails for its own reason. 0 is never valid, the plain joystick is not a gamepad, pad
    // plus 100 matches no connected device, and 0xFFFFFFFF minus one exceeds INT32_MAX, so no
    // search is made. Clearing the error first means the nonempty text was set by this call.
    for (const std::uint32_t id : {0U, plain_joystick.instance_id(), pad.instance_id() + 100U, 0xFFFFFFFFU}) {
        SCOPED_TRACE(id);
        orbelin_sdl3_clear_error();
        EXPECT_EQ(orbelin_sdl3_open_gamepad(id), nullptr);
        EXPECT_STRNE(orbelin_sdl3_get_error(), "");
    }

    pad.unplug();
    update();
    // The handle outlives the unplug and reports disconnected; the open still left needs the close
    // below.
    EXPECT_FALSE(orbelin_sdl3_gamepad_connected(gamepad));
    EXPECT_EQ(orbelin_sdl3_open_gamepad(pad.instance_id()), nullptr);
    orbelin_sdl3_close_gamepad(gamepad);

    orbelin_sdl3_close_gamepad(nullptr);
    EXPECT_FALSE(orbelin_sdl3_gamepad_connected(nullptr));
    EXPECT_EQ(orbelin_sdl3_get_gamepad_name(nullptr), nullptr);
    EXPECT_FALSE(orbelin_sdl3_get_gamepad_button(nullptr, ORBELIN_SDL3_GAMEPAD_BUTTON_SOUTH));
    EXPECT_EQ(orbelin_sdl3_get_gamepad_axis(nullptr, ORBELIN_SDL3_GAMEPAD_AXIS_LEFTX), 0);
}

TEST_F(Sdl3Gamepad, ButtonsKeepTheirNumbers) {
    VirtualGamepad pad;
    orbelin_sdl3_gamepad* gamepad = orbelin_sdl3_open_gamepad(pad.instance_id());
    ASSERT_NE(gamepad, nullptr);

    // Pressing one SDL2 button at a time must light exactly the SDL3 button with the same number;
    // MISC2 to MISC6 lie past TOUCHPAD and stay false throughout.
    for (int pressed = 0; pressed < SDL_CONTROLLER_BUTTON_MAX; ++pressed) {
        SCOPED_TRACE(pressed);
        pad.set_button(pressed, true);
        update();
        for (int button = 0; button < ORBELIN_SDL3_GAMEPAD_BUTTON_COUNT; ++button) {
            const auto sdl3_button = static_cast<orbelin_sdl3_gamepad_button>(button);
            EXPECT_EQ(orbelin_sdl3_get_gamepad_button(gamepad, sdl3_button), button == pressed) << button;
        }
        pad.set_button(pressed, false);
    }

    // Outside the enumeration nothing is ever held.
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        pad.set_button(button, true);
    }
    update();
    // Even with every button held, these numbers fail the range check before SDL2 is asked.
    for (const int button : {-1, int{ORBELIN_SDL3_GAMEPAD_BUTTON_COUNT}, 1000, INT32_MIN}) {
        EXPECT_FALSE(orbelin_sdl3_get_gamepad_button(gamepad, static_cast<orbelin_sdl3_gamepad_button>(button)))
            << button;
    }
    orbelin_sdl3_close_gamepad(gamepad);
}

TEST_F(Sdl3Gamepad, AxesKeepTheirNumbersAndRanges) {
    VirtualGamepad pad;
    orbelin_sdl3_gamepad* gamepad = orbelin_sdl3_open_gamepad(pad.instance_id());
    ASSERT_NE(gamepad, nullptr);

    pad.set_axis(ORBELIN_SDL3_GAMEPAD_AXIS_LEFTX, -32768);
    pad.set_axis(ORBELIN_SDL3_GAMEPAD_AXIS_LEFTY, 100);
    pad.set_axis(ORBELIN_SDL3_GAMEPAD_AXIS_RIGHTX, 32767);
    pad.set_axis(ORBELIN_SDL3_GAMEPAD_AXIS_RIGHTY, -5);
    pad.set_axis(ORBELIN_SDL3_GAMEPAD_AXIS_LEFT_TRIGGER, 32767);
    // A trigger set below its range must read 0, keeping triggers within 0..32767.
    pad.set_axis(ORBELIN_SDL3_GAMEPAD_AXIS_RIGHT_TRIGGER, -32768);
    update();

    EXPECT_EQ(orbelin_sdl3_get_gamepad_axis(gamepad, ORBELIN_SDL3_GAMEPAD_AXIS_LEFTX), -32768);
    EXPECT_EQ(orbelin_sdl3_get_gamepad_axis(gamepad, ORBELIN_SDL3_GAMEPAD_AXIS_LEFTY), 100);
    EXPECT_EQ(orbelin_sdl3_get_gamepad_axis(gamepad, ORBELIN_SDL3_GAMEPAD_AXIS_RIGHTX), 32767);
    EXPECT_EQ(orbelin_sdl3_get_gamepad_axis(gamepad, ORBELIN_SDL3_GAMEPAD_AXIS_RIGHTY), -5);
    EXPECT_EQ(orbelin_sdl3_get_gamepad_axis(gamepad, ORBELIN_SDL3_GAMEPAD_AXIS_LEFT_TRIGGER), 32767);
    EXPECT_EQ(orbelin_sdl3_get_gamepad_axis(gamepad, ORBELIN_SDL3_GAMEPAD_AXIS_RIGHT_TRIGGER), 0);
    for (const int axis : {-1, int{ORBELIN_SDL3_GAMEPAD_AXIS_COUNT}, 1000}) {
        EXPECT_EQ(orbelin_sdl3_get_gamepad_axis(gamepad, static_cast<orbelin_sdl3_gamepad_axis>(axis)), 0)
            << axis;
    }
    orbelin_sdl3_close_gamepad(gamepad);
}

TEST_F(Sdl3Gamepad, TypesFollowTheDevice) {
    struct Case {
        const char* what;
        std::uint16_t vendor_id;
        std::uint16_t product_id;
        orbelin_sdl3_gamepad_type type;
    };
    // Without vendor and product ids SDL2 calls the pad virtual: a plain
    // standard gamepad, as are the families SDL3 no longer tells apart.
    const Case cases[] = {
        {"no ids", 0x0000, 0x0000, ORBELIN_SDL3_GAMEPAD_TYPE_STANDARD},
        {"unknown ids", 0x1234, 0x5678, ORBELIN_SDL3_GAMEPAD_TYPE_STANDARD},
        {"Xbox 360", 0x045e, 0x028e, ORBELIN_SDL3_GAMEPAD_TYPE_XBOX360},
        {"Xbox One", 0x045e, 0x02ea, ORBELIN_SDL3_GAMEPAD_TYPE_XBOXONE},
        {"PS3", 0x054c, 0x0268, ORBELIN_SDL3_GAMEPAD_TYPE_PS3},
        {"PS4", 0x054c, 0x05c4, ORBELIN_SDL3_GAMEPAD_TYPE_PS4},
        {"PS5", 0x054c, 0x0ce6, ORBELIN_SDL3_GAMEPAD_TYPE_PS5},
        {"Switch Pro", 0x057e, 0x2009, ORBELIN_SDL3_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO},
        {"Joy-Con left", 0x057e, 0x2006, ORBELIN_SDL3_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_LEFT},
        {"Joy-Con right", 0x057e, 0x2007, ORBELIN_SDL3_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT},
        {"Joy-Con pair", 0x057e, 0x2008, ORBELIN_SDL3_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_PAIR},
        {"Amazon Luna", 0x1949, 0x0419, ORBELIN_SDL3_GAMEPAD_TYPE_STANDARD},
        {"Google Stadia", 0x18d1, 0x9400, ORBELIN_SDL3_GAMEPAD_TYPE_STANDARD},
        {"NVIDIA Shield", 0x0955, 0x7214, ORBELIN_SDL3_GAMEPAD_TYPE_STANDARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh pad for each case, gone at the end of the iteration; its type is read by id
        // without opening it.
        VirtualGamepad pad({.vendor_id = c.vendor_id, .product_id = c.product_id});
        EXPECT_EQ(orbelin_sdl3_get_gamepad_type_for_id(pad.instance_id()), c.type);
    }
    // 0 fails the id check at once; 12345 matches no connected device.
    EXPECT_EQ(orbelin_sdl3_get_gamepad_type_for_id(0), ORBELIN_SDL3_GAMEPAD_TYPE_UNKNOWN);
    EXPECT_EQ(orbelin_sdl3_get_gamepad_type_for_id(12345), ORBELIN_SDL3_GAMEPAD_TYPE_UNKNOWN);
}

TEST_F(Sdl3Gamepad, FollowsSdl3ReturnConventions) {
    // Only the gamepad subsystem is served; starts are counted.
    EXPECT_FALSE(orbelin_sdl3_init_subsystem(ORBELIN_SDL3_INIT_GAMEPAD | 0x20U));
    // 0x2000 combined with 0x20 prints as 0x2020 through the PRIx32 format.
    EXPECT_NE(std::string(orbelin_sdl3_get_error()).find("0x2020"), std::string::npos);
    // No bits is a success that starts nothing.
    EXPECT_TRUE(orbelin_sdl3_init_subsystem(0));
    EXPECT_TRUE(orbelin_sdl3_init_subsystem(ORBELIN_SDL3_INIT_GAMEPAD));
    orbelin_sdl3_quit_subsystem(ORBELIN_SDL3_INIT_GAMEPAD);
    // The second start is counted, so one quit leaves the start made in SetUp running.
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0U);

    EXPECT_FALSE(orbelin_sdl3_set_error("%s %d", "code", 7));
    EXPECT_STREQ(orbelin_sdl3_get_error(), "code 7");
    EXPECT_TRUE(orbelin_sdl3_clear_error());
    EXPECT_STREQ(orbelin_sdl3_get_error(), "");
    // Freeing NULL must do nothing.
    orbelin_sdl3_free(nullptr);
}

TEST_F(Sdl3Gamepad, QuitEndsOnlyWhatWasStarted) {
    // This quit ends the one start made by SetUp.
    orbelin_sdl3_quit_subsystem(ORBELIN_SDL3_INIT_GAMEPAD);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0U);
    // One quit too many leaves the joystick subsystem to whoever started it.
    orbelin_sdl3_quit_subsystem(ORBELIN_SDL3_INIT_GAMEPAD);
    // Zero flags end nothing.
    orbelin_sdl3_quit_subsystem(0);
    // The extra quit was skipped because the gamepad subsystem was not running, so the joystick
    // subsystem stays initialised for whatever else started it.
    EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0U);
    ASSERT_TRUE(orbelin_sdl3_init_subsystem(ORBELIN_SDL3_INIT_GAMEPAD));  // for TearDown
}

}  // namespace
