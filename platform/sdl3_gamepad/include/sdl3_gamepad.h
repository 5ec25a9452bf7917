/* The part of SDL3's gamepad interface that the gamepad library calls, served
 * over SDL2's game controller API for systems without SDL3.
 *
 * Every name here carries the orbelin_sdl3_ prefix so that this header can sit
 * beside SDL2's own headers (several SDL3 calls share their names with SDL2
 * calls of another signature). sdl3_gamepad_names.h maps SDL3's names onto
 * these for code written against SDL3.
 *
 * What follows SDL3 rather than SDL2:
 * - Joystick instance ids are unsigned and 0 means "no joystick".
 * - Button, axis and gamepad-type numbers are SDL3's.
 * - Calls that can fail return true on success and false on failure, with the
 *   reason in the error text.
 * Like SDL itself, these calls are for one thread at a time. */
#ifndef ORBELIN_SDL3_GAMEPAD_H
#define ORBELIN_SDL3_GAMEPAD_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Subsystem bits for orbelin_sdl3_init_subsystem and orbelin_sdl3_quit_subsystem. */
typedef uint32_t orbelin_sdl3_init_flags;
/* The gamepad subsystem (which brings the joystick and event subsystems with it). */
#define ORBELIN_SDL3_INIT_GAMEPAD 0x00002000u

/* Names one connected joystick for as long as it stays connected; never reused
 * within a process. 0 is never a valid id. */
typedef uint32_t orbelin_sdl3_joystick_id;

/* An opened gamepad. Opaque; released with orbelin_sdl3_close_gamepad. */
typedef struct orbelin_sdl3_gamepad orbelin_sdl3_gamepad;

/* The kind of controller, as far as it can be told from the device. */
typedef enum orbelin_sdl3_gamepad_type {
    ORBELIN_SDL3_GAMEPAD_TYPE_UNKNOWN = 0, /* no such device */
    ORBELIN_SDL3_GAMEPAD_TYPE_STANDARD,    /* a gamepad of no particular family */
    ORBELIN_SDL3_GAMEPAD_TYPE_XBOX360,
    ORBELIN_SDL3_GAMEPAD_TYPE_XBOXONE,
    ORBELIN_SDL3_GAMEPAD_TYPE_PS3,
    ORBELIN_SDL3_GAMEPAD_TYPE_PS4,
    ORBELIN_SDL3_GAMEPAD_TYPE_PS5,
    ORBELIN_SDL3_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO,
    ORBELIN_SDL3_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_LEFT,
    ORBELIN_SDL3_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT,
    ORBELIN_SDL3_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_PAIR,
    ORBELIN_SDL3_GAMEPAD_TYPE_COUNT
} orbelin_sdl3_gamepad_type;

/* Buttons by position on the pad: the four face buttons are named by compass
 * direction, whatever their labels say. */
typedef enum orbelin_sdl3_gamepad_button {
    ORBELIN_SDL3_GAMEPAD_BUTTON_INVALID = -1,
    ORBELIN_SDL3_GAMEPAD_BUTTON_SOUTH,
    ORBELIN_SDL3_GAMEPAD_BUTTON_EAST,
    ORBELIN_SDL3_GAMEPAD_BUTTON_WEST,
    ORBELIN_SDL3_GAMEPAD_BUTTON_NORTH,
    ORBELIN_SDL3_GAMEPAD_BUTTON_BACK,
    ORBELIN_SDL3_GAMEPAD_BUTTON_GUIDE,
    ORBELIN_SDL3_GAMEPAD_BUTTON_START,
    ORBELIN_SDL3_GAMEPAD_BUTTON_LEFT_STICK,
    ORBELIN_SDL3_GAMEPAD_BUTTON_RIGHT_STICK,
    ORBELIN_SDL3_GAMEPAD_BUTTON_LEFT_SHOULDER,
    ORBELIN_SDL3_GAMEPAD_BUTTON_RIGHT_SHOULDER,
    ORBELIN_SDL3_GAMEPAD_BUTTON_DPAD_UP,
    ORBELIN_SDL3_GAMEPAD_BUTTON_DPAD_DOWN,
    ORBELIN_SDL3_GAMEPAD_BUTTON_DPAD_LEFT,
    ORBELIN_SDL3_GAMEPAD_BUTTON_DPAD_RIGHT,
    ORBELIN_SDL3_GAMEPAD_BUTTON_MISC1,
    ORBELIN_SDL3_GAMEPAD_BUTTON_RIGHT_PADDLE1, /* back paddles, seen from behind */
    ORBELIN_SDL3_GAMEPAD_BUTTON_LEFT_PADDLE1,
    ORBELIN_SDL3_GAMEPAD_BUTTON_RIGHT_PADDLE2,
    ORBELIN_SDL3_GAMEPAD_BUTTON_LEFT_PADDLE2,
    ORBELIN_SDL3_GAMEPAD_BUTTON_TOUCHPAD,
    ORBELIN_SDL3_GAMEPAD_BUTTON_MISC2, /* MISC2..MISC6 never read as pressed over SDL2 */
    ORBELIN_SDL3_GAMEPAD_BUTTON_MISC3,
    ORBELIN_SDL3_GAMEPAD_BUTTON_MISC4,
    ORBELIN_SDL3_GAMEPAD_BUTTON_MISC5,
    ORBELIN_SDL3_GAMEPAD_BUTTON_MISC6,
    ORBELIN_SDL3_GAMEPAD_BUTTON_COUNT
} orbelin_sdl3_gamepad_button;

/* Sticks read -32768..32767 (negative is left or up); triggers read 0..32767. */
typedef enum orbelin_sdl3_gamepad_axis {
    ORBELIN_SDL3_GAMEPAD_AXIS_INVALID = -1,
    ORBELIN_SDL3_GAMEPAD_AXIS_LEFTX,
    ORBELIN_SDL3_GAMEPAD_AXIS_LEFTY,
    ORBELIN_SDL3_GAMEPAD_AXIS_RIGHTX,
    ORBELIN_SDL3_GAMEPAD_AXIS_RIGHTY,
    ORBELIN_SDL3_GAMEPAD_AXIS_LEFT_TRIGGER,
    ORBELIN_SDL3_GAMEPAD_AXIS_RIGHT_TRIGGER,
    ORBELIN_SDL3_GAMEPAD_AXIS_COUNT
} orbelin_sdl3_gamepad_axis;

/* Starts the subsystems named by flags; each start is counted and needs its own
 * quit. Only ORBELIN_SDL3_INIT_GAMEPAD is served: other bits fail. Returns false
 * with the reason in the error text on failure. */
bool orbelin_sdl3_init_subsystem(orbelin_sdl3_init_flags flags);

/* Ends one start of the subsystems named by flags. */
void orbelin_sdl3_quit_subsystem(orbelin_sdl3_init_flags flags);

/* Gathers pending device events: connects and disconnects show after this. */
void orbelin_sdl3_pump_events(void);

/* Brings the state of every opened gamepad up to date. */
void orbelin_sdl3_update_gamepads(void);

/* The ids of the connected gamepads, in device order, followed by a 0. count
 * (may be NULL) receives the number of ids. The array belongs to the caller,
 * who releases it with orbelin_sdl3_free. With no gamepad connected the array
 * holds only the 0. NULL when memory runs out (count is then 0). */
orbelin_sdl3_joystick_id *orbelin_sdl3_get_gamepads(int *count);

/* Opens the connected gamepad with this id. Opening one gamepad twice gives the
 * same handle, which then needs two closes. NULL, with the reason in the error
 * text, when no gamepad has that id. */
orbelin_sdl3_gamepad *orbelin_sdl3_open_gamepad(orbelin_sdl3_joystick_id instance_id);

/* Releases one open of the gamepad. NULL does nothing. */
void orbelin_sdl3_close_gamepad(orbelin_sdl3_gamepad *gamepad);

/* Whether the opened gamepad is still connected; false for NULL. */
bool orbelin_sdl3_gamepad_connected(orbelin_sdl3_gamepad *gamepad);

/* The type of the connected gamepad with this id, without opening it;
 * ORBELIN_SDL3_GAMEPAD_TYPE_UNKNOWN when no device has that id. */
orbelin_sdl3_gamepad_type orbelin_sdl3_get_gamepad_type_for_id(orbelin_sdl3_joystick_id instance_id);

/* Whether the button is held, as of the last update; false for NULL and for a
 * number outside the enumeration. */
bool orbelin_sdl3_get_gamepad_button(orbelin_sdl3_gamepad *gamepad,
                                     orbelin_sdl3_gamepad_button button);

/* The axis position, as of the last update; 0 for NULL and for a number outside
 * the enumeration. */
int16_t orbelin_sdl3_get_gamepad_axis(orbelin_sdl3_gamepad *gamepad,
                                      orbelin_sdl3_gamepad_axis axis);

/* The gamepad's name, valid while it stays open; NULL for NULL or when it has
 * none. */
const char *orbelin_sdl3_get_gamepad_name(orbelin_sdl3_gamepad *gamepad);

/* The calling thread's last error text; "" when there is none. */
const char *orbelin_sdl3_get_error(void);

/* Sets the error text from a printf format. Always returns false, so a failing
 * call can end with `return orbelin_sdl3_set_error(...)`. */
bool orbelin_sdl3_set_error(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

/* Empties the error text. Always returns true. */
bool orbelin_sdl3_clear_error(void);

/* Releases memory these calls handed to the caller. NULL does nothing. */
void orbelin_sdl3_free(void *memory);

#ifdef __cplusplus
}
#endif

#endif /* ORBELIN_SDL3_GAMEPAD_H */
