/* SDL3's gamepad calls over SDL2's game controller API. */
#include "sdl3_gamepad.h"

#include <inttypes.h>
#include <stdarg.h>

#include <SDL.h>

/* SDL2 and SDL3 number the buttons they share alike. SDL2's paddles 1 to 4
 * are the Elite paddles P1, P3, P2 and P4, which SDL3 calls right 1, left 1,
 * right 2 and left 2: the same order. */
_Static_assert((int)SDL_CONTROLLER_BUTTON_A == (int)ORBELIN_SDL3_GAMEPAD_BUTTON_SOUTH, "button numbering");
_Static_assert((int)SDL_CONTROLLER_BUTTON_Y == (int)ORBELIN_SDL3_GAMEPAD_BUTTON_NORTH, "button numbering");
_Static_assert((int)SDL_CONTROLLER_BUTTON_MISC1 == (int)ORBELIN_SDL3_GAMEPAD_BUTTON_MISC1, "button numbering");
_Static_assert((int)SDL_CONTROLLER_BUTTON_PADDLE2 == (int)ORBELIN_SDL3_GAMEPAD_BUTTON_LEFT_PADDLE1, "button numbering");
_Static_assert((int)SDL_CONTROLLER_BUTTON_TOUCHPAD == (int)ORBELIN_SDL3_GAMEPAD_BUTTON_TOUCHPAD, "button numbering");
_Static_assert((int)SDL_CONTROLLER_AXIS_LEFTX == (int)ORBELIN_SDL3_GAMEPAD_AXIS_LEFTX, "axis numbering");
_Static_assert((int)SDL_CONTROLLER_AXIS_TRIGGERRIGHT == (int)ORBELIN_SDL3_GAMEPAD_AXIS_RIGHT_TRIGGER, "axis numbering");
_Static_assert((int)SDL_CONTROLLER_AXIS_MAX == (int)ORBELIN_SDL3_GAMEPAD_AXIS_COUNT, "axis numbering");
_Static_assert((int)SDL_INIT_GAMECONTROLLER == (int)ORBELIN_SDL3_INIT_GAMEPAD, "subsystem bit");

/* The handle handed out is SDL2's controller pointer itself. */
static SDL_GameController *controller_of(orbelin_sdl3_gamepad *gamepad) {
    return (SDL_GameController *)(void *)gamepad;
}

/* SDL2 counts instance ids from 0; shifting by one frees 0 to mean "none". */
static orbelin_sdl3_joystick_id id_from_sdl2(SDL_JoystickID id) {
    return (orbelin_sdl3_joystick_id)id + 1u;
}

/* The SDL2 device index of the joystick with this id, or -1. */
static int device_index_of(orbelin_sdl3_joystick_id instance_id) {
    if (instance_id == 0 || instance_id - 1u > (uint32_t)INT32_MAX) {
        return -1;
    }
    const SDL_JoystickID wanted = (SDL_JoystickID)(instance_id - 1u);
    const int devices = SDL_NumJoysticks();
    for (int index = 0; index < devices; ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == wanted) {
            return index;
        }
    }
    return -1;
}

/* Whether SDL2 has a gamepad mapping for the device. Searching the mappings
 * takes microseconds a device, so a device already open as a gamepad (which
 * therefore has one) is not searched again: callers list the gamepads every
 * frame. */
static bool is_gamepad(int index, SDL_JoystickID id) {
    return SDL_GameControllerFromInstanceID(id) != NULL || SDL_IsGameController(index);
}

/* SDL3 drops SDL2's virtual, Luna, Stadia and Shield types: those, and pads
 * SDL2 cannot place, are standard gamepads there. */
static orbelin_sdl3_gamepad_type type_from_sdl2(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
        return ORBELIN_SDL3_GAMEPAD_TYPE_XBOX360;
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return ORBELIN_SDL3_GAMEPAD_TYPE_XBOXONE;
    case SDL_CONTROLLER_TYPE_PS3:
        return ORBELIN_SDL3_GAMEPAD_TYPE_PS3;
    case SDL_CONTROLLER_TYPE_PS4:
        return ORBELIN_SDL3_GAMEPAD_TYPE_PS4;
    case SDL_CONTROLLER_TYPE_PS5:
        return ORBELIN_SDL3_GAMEPAD_TYPE_PS5;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        return ORBELIN_SDL3_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        return ORBELIN_SDL3_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_LEFT;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        return ORBELIN_SDL3_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return ORBELIN_SDL3_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_PAIR;
    default:
        return ORBELIN_SDL3_GAMEPAD_TYPE_STANDARD;
    }
}

bool orbelin_sdl3_init_subsystem(orbelin_sdl3_init_flags flags) {
    if ((flags & ~ORBELIN_SDL3_INIT_GAMEPAD) != 0) {
        return orbelin_sdl3_set_error("Only the gamepad subsystem can be started (flags 0x%" PRIx32 ")",
                                      flags);
    }
    if (flags == 0) {
        return true;
    }
    /* SDL2 swaps the face buttons of Nintendo pads to match their labels; the
     * numbering served here is by position. A value set by the host or the
     * environment still wins. */
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0", SDL_HINT_DEFAULT);
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void orbelin_sdl3_quit_subsystem(orbelin_sdl3_init_flags flags) {
    /* SDL2 drops a start of the joystick subsystem even for a gamepad
     * subsystem that is not running, which would take it from whoever else
     * started it. */
    if ((flags & ORBELIN_SDL3_INIT_GAMEPAD) != 0 && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void orbelin_sdl3_pump_events(void) {
    SDL_PumpEvents();
}

void orbelin_sdl3_update_gamepads(void) {
    SDL_GameControllerUpdate();
}

orbelin_sdl3_joystick_id *orbelin_sdl3_get_gamepads(int *count) {
    if (count != NULL) {
        *count = 0;
    }
    int devices = SDL_NumJoysticks();
    if (devices < 0) {
        devices = 0;
    }
    orbelin_sdl3_joystick_id *ids = SDL_malloc(((size_t)devices + 1) * sizeof *ids);
    if (ids == NULL) {
        SDL_OutOfMemory();
        return NULL;
    }
    int found = 0;
    for (int index = 0; index < devices; ++index) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        if (id >= 0 && is_gamepad(index, id)) {
            ids[found++] = id_from_sdl2(id);
        }
    }
    ids[found] = 0;
    if (count != NULL) {
        *count = found;
    }
    return ids;
}

orbelin_sdl3_gamepad *orbelin_sdl3_open_gamepad(orbelin_sdl3_joystick_id instance_id) {
    const int index = device_index_of(instance_id);
    if (index < 0) {
        orbelin_sdl3_set_error("No joystick with instance id %" PRIu32 " is connected", instance_id);
        return NULL;
    }
    if (!SDL_IsGameController(index)) {
        orbelin_sdl3_set_error("Joystick %" PRIu32 " is not a gamepad", instance_id);
        return NULL;
    }
    return (orbelin_sdl3_gamepad *)(void *)SDL_GameControllerOpen(index);
}

void orbelin_sdl3_close_gamepad(orbelin_sdl3_gamepad *gamepad) {
    if (gamepad != NULL) {
        SDL_GameControllerClose(controller_of(gamepad));
    }
}

bool orbelin_sdl3_gamepad_connected(orbelin_sdl3_gamepad *gamepad) {
    return gamepad != NULL && SDL_GameControllerGetAttached(controller_of(gamepad)) == SDL_TRUE;
}

orbelin_sdl3_gamepad_type orbelin_sdl3_get_gamepad_type_for_id(orbelin_sdl3_joystick_id instance_id) {
    const int index = device_index_of(instance_id);
    if (index < 0) {
        return ORBELIN_SDL3_GAMEPAD_TYPE_UNKNOWN;
    }
    return type_from_sdl2(SDL_GameControllerTypeForIndex(index));
}

bool orbelin_sdl3_get_gamepad_button(orbelin_sdl3_gamepad *gamepad,
                                     orbelin_sdl3_gamepad_button button) {
    /* SDL2 has no MISC2 to MISC6: they are never held. */
    if (gamepad == NULL || button < 0 || button > ORBELIN_SDL3_GAMEPAD_BUTTON_TOUCHPAD) {
        return false;
    }
    return SDL_GameControllerGetButton(controller_of(gamepad), (SDL_GameControllerButton)button) != 0;
}

int16_t orbelin_sdl3_get_gamepad_axis(orbelin_sdl3_gamepad *gamepad,
                                      orbelin_sdl3_gamepad_axis axis) {
    if (gamepad == NULL || axis < 0 || axis >= ORBELIN_SDL3_GAMEPAD_AXIS_COUNT) {
        return 0;
    }
    return SDL_GameControllerGetAxis(controller_of(gamepad), (SDL_GameControllerAxis)axis);
}

const char *orbelin_sdl3_get_gamepad_name(orbelin_sdl3_gamepad *gamepad) {
    if (gamepad == NULL) {
        return NULL;
    }
    return SDL_GameControllerName(controller_of(gamepad));
}

const char *orbelin_sdl3_get_error(void) {
    return SDL_GetError();
}

bool orbelin_sdl3_set_error(const char *format, ...) {
    char text[1024] = "";
    if (format != NULL) {
        va_list args;
        va_start(args, format);
        SDL_vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    SDL_SetError("%s", text);
    return false;
}

bool orbelin_sdl3_clear_error(void) {
    SDL_ClearError();
    return true;
}

void orbelin_sdl3_free(void *memory) {
    SDL_free(memory);
}
