/*
 * Drives the library against virtual gamepads and joysticks inside one SDL session per test. It
 * checks which gamepad becomes active, what the getters read, and how plugging and unplugging
 * change the collection. Each test creates its virtual devices, calls find through the fixture,
 * changes buttons and axes, calls update and then reads the getters. A change reaches the library
 * only on the next update. The fixture owns the one handle, closes any earlier handle when find is
 * called again, and closes the last one in TearDown.
 */
#include "dravenholt_gamepad.h"

#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "virtual_gamepad.h"

namespace {

using orbelin::testing::SdlSession;
using orbelin::testing::VirtualGamepad;
using orbelin::testing::VirtualGamepadSpec;

// SDL3's numbers, as the library's callers use them.
constexpr int kSouth = 0;
constexpr int kEast = 1;
constexpr int kNorth = 3;
constexpr int kStart = 6;
constexpr int kLeftX = 0;
constexpr int kLeftY = 1;
constexpr int kRightY = 3;
constexpr int kRightTrigger = 5;
constexpr int kTypeUnknown = 0;
constexpr int kTypeStandard = 1;
constexpr int kTypeXbox360 = 2;
constexpr int kTypeXboxOne = 3;
constexpr int kTypePs4 = 5;
constexpr int kTypePs5 = 6;
constexpr int kTypeSwitchPro = 7;

// Device specs whose ids make SDL report the types the tests pair them with. The names let the
// name getter tell the pads apart.
constexpr VirtualGamepadSpec kXbox360{.vendor_id = 0x045e, .product_id = 0x028e, .name = "First pad"};
constexpr VirtualGamepadSpec kPs4{.vendor_id = 0x054c, .product_id = 0x05c4, .name = "Second pad"};

class Gamepad : public ::testing::Test {
protected:
    // SDL_Quit in the session's destructor ends every start find made.
    void TearDown() override { dravenholt_gamepad_close(pads_); }

    // Closes the earlier handle before replacing it, so a test that calls find twice does not leak
    // one.
    GamepadCollection* find() {
        dravenholt_gamepad_close(pads_);
        pads_ = dravenholt_gamepad_find();
        return pads_;
    }
    void update() { dravenholt_gamepad_update(pads_); }
    std::uint32_t active() const { return dravenholt_gamepad_get_active_instance_id(pads_); }

    SdlSession session_;  // first, so that it goes last
    GamepadCollection* pads_ = nullptr;
};

TEST_F(Gamepad, FindWithoutGamepadsReturnsNullAndNoError) {
    // A joystick that is not a gamepad, so find must skip it and still return NULL. The stale
    // error checks that find clears the error text.
    VirtualGamepad plain_joystick({.gamepad = false});
    SDL_SetError("left over from earlier");

    EXPECT_EQ(find(), nullptr);
    EXPECT_STREQ(dravenholt_gamepad_get_error(), "");

    // The gamepad subsystem stays started until shutdown.
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0U);
    dravenholt_gamepad_shutdown();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0U);
}

TEST_F(Gamepad, FindOpensEveryGamepadAndNothingElse) {
    VirtualGamepad plain_joystick({.gamepad = false});
    VirtualGamepad first(kXbox360);

    ASSERT_NE(find(), nullptr);
    EXPECT_TRUE(dravenholt_gamepad_connected(pads_));
    EXPECT_STREQ(dravenholt_gamepad_get_name(pads_), "First pad");
    EXPECT_EQ(dravenholt_gamepad_get_instance_id(pads_), first.instance_id());
    // Nothing was used yet: no active gamepad, the type is the first one's.
    EXPECT_EQ(active(), 0U);
    // The type falls back to the first entry because nothing is active yet.
    EXPECT_EQ(dravenholt_gamepad_get_type(pads_), kTypeXbox360);
}

TEST_F(Gamepad, GettersReadTheActiveGamepadAndNameTheFirst) {
    VirtualGamepad first(kXbox360);
    VirtualGamepad second(kPs4);
    ASSERT_NE(find(), nullptr);

    second.set_button(kEast, true);
    // -1234 is far below the half-way mark, so only the button makes this pad active; the axis
    // getter still reads the raw value.
    second.set_axis(kLeftY, -1234);
    update();
    EXPECT_EQ(active(), second.instance_id());
    EXPECT_EQ(dravenholt_gamepad_get_button(pads_, kEast), 1);
    EXPECT_EQ(dravenholt_gamepad_get_button(pads_, kSouth), 0);
    EXPECT_EQ(dravenholt_gamepad_get_axis(pads_, kLeftY), -1234);
    EXPECT_EQ(dravenholt_gamepad_get_type(pads_), kTypePs4);
    // The name and instance id stay with the first gamepad even though the second one is active.
    EXPECT_STREQ(dravenholt_gamepad_get_name(pads_), "First pad");
    EXPECT_EQ(dravenholt_gamepad_get_instance_id(pads_), first.instance_id());

    // Reads are live; letting go keeps the gamepad active.
    second.set_button(kEast, false);
    update();
    EXPECT_EQ(active(), second.instance_id());
    EXPECT_EQ(dravenholt_gamepad_get_button(pads_, kEast), 0);
}

TEST_F(Gamepad, UnpluggingTheActiveGamepadLeavesNoneActive) {
    VirtualGamepad first(kXbox360);
    VirtualGamepad second(kPs4);
    ASSERT_NE(find(), nullptr);
    second.set_button(kSouth, true);
    update();
    ASSERT_EQ(active(), second.instance_id());

    // The first pad's stick is off centre, though not far enough to count as use.
    first.set_axis(kLeftX, 15000);
    second.unplug();
    update();
    // With the active pad gone nothing is active, so the button and axis read 0 even though the
    // first pad's stick sits at 15000. Only the type falls back to the first pad.
    EXPECT_EQ(active(), 0U);
    EXPECT_EQ(dravenholt_gamepad_get_button(pads_, kSouth), 0);
    EXPECT_EQ(dravenholt_gamepad_get_axis(pads_, kLeftX), 0);
    EXPECT_EQ(dravenholt_gamepad_get_type(pads_), kTypeXbox360);
    EXPECT_TRUE(dravenholt_gamepad_connected(pads_));
    EXPECT_STREQ(dravenholt_gamepad_get_name(pads_), "First pad");
}

TEST_F(Gamepad, UnpluggedGamepadsLeaveTheOthersInOrder) {
    VirtualGamepad a({.name = "A"});
    VirtualGamepad b({.name = "B"});
    VirtualGamepad c({.name = "C"});
    ASSERT_NE(find(), nullptr);

    // Removal keeps the order, so with A gone B is first. C's press in the same update makes C
    // active.
    a.unplug();
    c.set_button(kNorth, true);
    update();
    EXPECT_STREQ(dravenholt_gamepad_get_name(pads_), "B");
    EXPECT_EQ(dravenholt_gamepad_get_instance_id(pads_), b.instance_id());
    EXPECT_EQ(active(), c.instance_id());

    // Losing a gamepad that is not active leaves the active one alone.
    b.unplug();
    update();
    EXPECT_STREQ(dravenholt_gamepad_get_name(pads_), "C");
    EXPECT_EQ(active(), c.instance_id());
    EXPECT_EQ(dravenholt_gamepad_get_button(pads_, kNorth), 1);

    c.unplug();
    update();
    // The handle stays valid with no gamepads, and each getter returns its neutral value.
    EXPECT_FALSE(dravenholt_gamepad_connected(pads_));
    EXPECT_EQ(active(), 0U);
    EXPECT_STREQ(dravenholt_gamepad_get_name(pads_), "");
    EXPECT_EQ(dravenholt_gamepad_get_instance_id(pads_), 0U);
    EXPECT_EQ(dravenholt_gamepad_get_type(pads_), kTypeUnknown);
}

TEST_F(Gamepad, AnAxisCountsAsUsedWhenItCrossesHalfWay) {
    struct Case {
        int axis;
        std::int16_t from;
        std::int16_t to;
        bool used;
    };
    // Each case moves one axis and states whether that move counts as use. Only going from below
    // 16000 in magnitude to 16000 or more does: 15999 to 16000 counts, but 16000 to 20000 does
    // not, since the axis was already active.
    const Case cases[] = {
        {kLeftX, 15999, 16000, true},
        {kLeftX, 16000, 20000, false},
        {kLeftX, 0, -16000, true},
        {kLeftX, 0, -15999, false},
        {kLeftX, 0, -32768, true},
        {kLeftX, -16000, 16000, false},  // active all along
        {kRightY, 0, 32767, true},
        {kRightTrigger, -32768, 32767, true},  // a trigger at rest reads 0
    };
    VirtualGamepad marker;
    VirtualGamepad probe;
    ASSERT_NE(find(), nullptr);

    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axis " << c.axis << " from " << c.from << " to " << c.to);
        // Updating after setting the start value stores it as the probe's sampled state. That may
        // itself make the probe active, which the marker step below takes back.
        probe.set_axis(c.axis, c.from);
        update();
        // The marker pad takes the active role, so that only the probe's next
        // move can take it back.
        marker.set_button(kSouth, true);
        update();
        marker.set_button(kSouth, false);
        update();
        ASSERT_EQ(active(), marker.instance_id());

        probe.set_axis(c.axis, c.to);
        update();
        // The probe becomes active only if the move to c.to is a new use.
        EXPECT_EQ(active() == probe.instance_id(), c.used);
        if (c.used) {
            EXPECT_EQ(dravenholt_gamepad_get_axis(pads_, c.axis), c.to);
        }
        // Returns the axis to rest, which is inactive, so the next case starts from a known state.
        probe.set_axis(c.axis, c.axis == kRightTrigger ? -32768 : 0);
        update();
    }
}

TEST_F(Gamepad, AButtonHeldWhenTheGamepadOpensCountsAsUse) {
    VirtualGamepad first;
    VirtualGamepad second;
    second.set_button(kNorth, true);
    ASSERT_NE(find(), nullptr);
    EXPECT_EQ(active(), 0U);  // find does not sample

    // Entries start with every button up, so North, held since before find, counts as going down
    // on the first sample.
    update();
    EXPECT_EQ(active(), second.instance_id());
    EXPECT_EQ(dravenholt_gamepad_get_button(pads_, kNorth), 1);

    // Held on: no new use, so a use of the first pad sticks.
    first.set_button(kSouth, true);
    // North is still held on second, which is no new use, so first's new press is the only use and
    // first takes over.
    update();
    EXPECT_EQ(active(), first.instance_id());
}

TEST_F(Gamepad, GamepadsPluggedInLaterAreAppended) {
    VirtualGamepad first({.name = "First"});
    ASSERT_NE(find(), nullptr);

    // Plugged in after find: update must skip the plain joystick and append the new gamepad after
    // First. Start held at its first sample then makes it active.
    VirtualGamepad plain_joystick({.gamepad = false});
    VirtualGamepad late({.name = "Late"});
    late.set_button(kStart, true);
    update();
    EXPECT_EQ(active(), late.instance_id());
    EXPECT_EQ(dravenholt_gamepad_get_button(pads_, kStart), 1);
    EXPECT_STREQ(dravenholt_gamepad_get_name(pads_), "First");

    first.unplug();
    update();
    EXPECT_STREQ(dravenholt_gamepad_get_name(pads_), "Late");
    EXPECT_EQ(dravenholt_gamepad_get_instance_id(pads_), late.instance_id());

    // An emptied collection takes up the next gamepad.
    late.unplug();
    update();
    ASSERT_FALSE(dravenholt_gamepad_connected(pads_));
    // Plugged in while the collection is empty; the same handle picks it up on the next update.
    VirtualGamepad again({.name = "Again"});
    update();
    EXPECT_TRUE(dravenholt_gamepad_connected(pads_));
    EXPECT_STREQ(dravenholt_gamepad_get_name(pads_), "Again");
}

TEST_F(Gamepad, OfTwoGamepadsUsedInOneUpdateTheLaterWins) {
    VirtualGamepad first;
    VirtualGamepad second;
    ASSERT_NE(find(), nullptr);

    // Both pads are used in one update. Entries are sampled in opening order, so second, opened
    // later, wins.
    first.set_button(kSouth, true);
    second.set_axis(kLeftX, 30000);
    update();
    EXPECT_EQ(active(), second.instance_id());

    // First's South is still held, so only East is new; second's axis stays active and is no new
    // use either.
    first.set_button(kEast, true);
    update();
    EXPECT_EQ(active(), first.instance_id());
}

TEST_F(Gamepad, NumbersOutsideTheRangesReadZero) {
    VirtualGamepad pad;
    // Every button is held and every axis is at its maximum, so a 0 from the getters below cannot
    // come from a released button or a centred axis.
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        pad.set_button(button, true);
    }
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
        pad.set_axis(axis, 32767);
    }
    ASSERT_NE(find(), nullptr);
    update();
    ASSERT_EQ(active(), pad.instance_id());
    ASSERT_EQ(dravenholt_gamepad_get_button(pads_, kSouth), 1);
    ASSERT_EQ(dravenholt_gamepad_get_axis(pads_, kLeftX), 32767);

    // Just outside 0..25, plus far-off and extreme ints.
    for (const int button : {-1, 26, 1000, INT_MIN, INT_MAX}) {
        EXPECT_EQ(dravenholt_gamepad_get_button(pads_, button), 0) << button;
    }
    for (const int axis : {-1, 6, 1000, INT_MIN, INT_MAX}) {
        EXPECT_EQ(dravenholt_gamepad_get_axis(pads_, axis), 0) << axis;
    }
}

TEST_F(Gamepad, TheTypeIsTheActiveGamepadsSdl3Type) {
    struct Case {
        VirtualGamepadSpec model;
        int type;
    };
    // The empty spec gives a gamepad of no known model, which the test expects SDL to report as
    // the standard type.
    const Case cases[] = {
        {{.vendor_id = 0x045e, .product_id = 0x02ea}, kTypeXboxOne},
        {{}, kTypeStandard},
        {{.vendor_id = 0x054c, .product_id = 0x0ce6}, kTypePs5},
        {{.vendor_id = 0x057e, .product_id = 0x2009}, kTypeSwitchPro},
    };
    VirtualGamepad pads[] = {VirtualGamepad(cases[0].model), VirtualGamepad(cases[1].model),
                             VirtualGamepad(cases[2].model), VirtualGamepad(cases[3].model)};
    ASSERT_NE(find(), nullptr);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Each press is a new use, so each pad becomes active in turn and the type follows it.
        pads[i].set_button(kSouth, true);
        update();
        ASSERT_EQ(active(), pads[i].instance_id());
        EXPECT_EQ(dravenholt_gamepad_get_type(pads_), cases[i].type);
        // Released before the next pad's press. The release is sampled on the next update and
        // counts as no use.
        pads[i].set_button(kSouth, false);
    }
}

// Every call taking a handle accepts NULL; none of these touches SDL.
TEST(GamepadWithoutHandle, EveryCallAcceptsNull) {
    dravenholt_gamepad_close(nullptr);
    dravenholt_gamepad_update(nullptr);
    EXPECT_FALSE(dravenholt_gamepad_connected(nullptr));
    EXPECT_EQ(dravenholt_gamepad_get_button(nullptr, kSouth), 0);
    EXPECT_EQ(dravenholt_gamepad_get_axis(nullptr, kLeftX), 0);
    EXPECT_EQ(dravenholt_gamepad_get_active_instance_id(nullptr), 0U);
    EXPECT_STREQ(dravenholt_gamepad_get_name(nullptr), "");
    EXPECT_EQ(dravenholt_gamepad_get_instance_id(nullptr), 0U);
    EXPECT_EQ(dravenholt_gamepad_get_type(nullptr), kTypeUnknown);
}

}  // namespace
