// Test support: SDL2 virtual joysticks that SDL's game controller layer takes
// for gamepads, driven from tests and benchmarks without any hardware.
#pragma once

#include <cstdint>

#include <SDL.h>

namespace orbelin::testing {

// Starts SDL's joystick subsystem (which virtual devices need) on creation and
// shuts every SDL subsystem down on destruction, so each test begins with no
// devices and no subsystem started. Create it before any VirtualGamepad.
class SdlSession {
public:
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

struct VirtualGamepadSpec {
    std::uint16_t vendor_id = 0;  // with product_id, decides the type SDL reports
    std::uint16_t product_id = 0;
    const char* name = nullptr;   // SDL names it "Virtual Controller" when null
    bool gamepad = true;          // false: a plain joystick that is no gamepad
};

// One attached virtual device with six axes and SDL's 21 gamepad buttons.
// Changes take effect at SDL's next joystick update. Throws
// std::runtime_error when SDL refuses the device.
class VirtualGamepad {
public:
    explicit VirtualGamepad(const VirtualGamepadSpec& model = {});
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    void set_button(int button, bool held);
    // A raw joystick value: sticks read it as it is, triggers scale
    // -32768..32767 to 0..32767.
    void set_axis(int axis, std::int16_t value);
    // Detaches the device, as pulling its cable would.
    void unplug();

    // The id in the SDL3 numbering (0 is never an id).
    [[nodiscard]] std::uint32_t instance_id() const;

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID sdl2_id_ = -1;
};

}  // namespace orbelin::testing
