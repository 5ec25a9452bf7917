#include "virtual_gamepad.h"

#include <stdexcept>
#include <string>

namespace orbelin::testing {
namespace {

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// SDL2's own mapping for virtual gamepads leaves out the touchpad button;
// this one covers every button and axis, in SDL's order. Mappings are looked
// up without the name checksum that bytes 2 and 3 of the GUID carry, and the
// name "*" keeps each device's own name.
void add_full_mapping(int index) {
    SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(index);
    guid.data[2] = 0;
    guid.data[3] = 0;
    char guid_text[33];
    SDL_JoystickGetGUIDString(guid, guid_text, sizeof guid_text);
    std::string mapping = std::string(guid_text) + ",*,";
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        mapping += SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
        mapping += ":b" + std::to_string(button) + ",";
    }
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
        mapping += SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis));
        mapping += ":a" + std::to_string(axis) + ",";
    }
    if (SDL_GameControllerAddMapping(mapping.c_str()) < 0) {
        fail("SDL_GameControllerAddMapping");
    }
}

}  // namespace

SdlSession::SdlSession() {
    // Only virtual devices: no scanning for HID hardware.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        fail("SDL_InitSubSystem");
    }
}

SdlSession::~SdlSession() {
    SDL_Quit();
}

VirtualGamepad::VirtualGamepad(const VirtualGamepadSpec& model) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // SDL gives a virtual joystick of the game controller type a gamepad
    // mapping of its own; any other type stays a plain joystick.
    desc.type = static_cast<Uint16>(model.gamepad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER
                                                 : SDL_JOYSTICK_TYPE_UNKNOWN);
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = model.vendor_id;
    desc.product_id = model.product_id;
    desc.name = model.name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        fail("SDL_JoystickAttachVirtualEx");
    }
    if (model.gamepad) {
        add_full_mapping(index);
    }
    joystick_ = SDL_JoystickOpen(index);
    if (joystick_ == nullptr) {
        fail("SDL_JoystickOpen");
    }
    sdl2_id_ = SDL_JoystickInstanceID(joystick_);
}

VirtualGamepad::~VirtualGamepad() {
    unplug();
}

void VirtualGamepad::set_button(int button, bool held) {
    if (SDL_JoystickSetVirtualButton(joystick_, button, held ? SDL_PRESSED : SDL_RELEASED) != 0) {
        fail("SDL_JoystickSetVirtualButton");
    }
}

void VirtualGamepad::set_axis(int axis, std::int16_t value) {
    if (SDL_JoystickSetVirtualAxis(joystick_, axis, value) != 0) {
        fail("SDL_JoystickSetVirtualAxis");
    }
}

void VirtualGamepad::unplug() {
    if (joystick_ == nullptr) {
        return;
    }
    // Device indices shift as devices come and go: look ours up by id.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == sdl2_id_) {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
}

std::uint32_t VirtualGamepad::instance_id() const {
    return static_cast<std::uint32_t>(sdl2_id_) + 1U;
}

}  // namespace orbelin::testing
