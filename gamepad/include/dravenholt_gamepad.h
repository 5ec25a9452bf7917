/* libdravenholtqt_gamepad: a flat polling interface to game controllers.
 *
 * Find the gamepads once, call dravenholt_gamepad_update once per frame, then
 * read the buttons, axes and type of the gamepad used most recently (the
 * active gamepad) and the name and instance id of the first gamepad:
 *
 *     GamepadCollection *pads = dravenholt_gamepad_find();
 *     if (pads == NULL) { report(dravenholt_gamepad_get_error()); }
 *     each frame: dravenholt_gamepad_update(pads); ... getters ...
 *     at the end: dravenholt_gamepad_close(pads); dravenholt_gamepad_shutdown();
 *
 * A gamepad becomes active on an update in which one of its buttons goes down
 * or one of its axes moves past half way (magnitude 16000 or more) from below.
 * Buttons, axes and types use SDL3's numbering (SDL_GamepadButton 0..25,
 * SDL_GamepadAxis 0..5, SDL_GamepadType); instance ids are SDL3 joystick ids,
 * where 0 means none.
 *
 * Threads: no call starts a thread or locks. A handle, and the library as a
 * whole, must be used from one thread at a time, as SDL's gamepad calls
 * require. Every function taking a handle accepts NULL and then returns the
 * neutral value given. */
#ifndef DRAVENHOLT_GAMEPAD_H
#define DRAVENHOLT_GAMEPAD_H

#include <stdbool.h>
#include <stdint.h>

#if defined(DRAVENHOLT_GAMEPAD_BUILDING) && defined(__GNUC__)
#define DRAVENHOLT_GAMEPAD_API __attribute__((visibility("default")))
#else
#define DRAVENHOLT_GAMEPAD_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The host's set of opened gamepads. Opaque; owned by the host from
 * dravenholt_gamepad_find until dravenholt_gamepad_close. */
typedef struct GamepadCollection GamepadCollection;

/* Starts SDL's gamepad subsystem and opens every connected gamepad.
 * Returns NULL when none is connected (the error text is then ""), when the
 * subsystem cannot start (SDL's reason in the error text) or when memory runs
 * out. The subsystem stays started even then; see dravenholt_gamepad_shutdown. */
DRAVENHOLT_GAMEPAD_API GamepadCollection *dravenholt_gamepad_find(void);

/* The reason for the last failure; "" when there is none. Never NULL. The
 * text belongs to the library and stays valid until the next call. */
DRAVENHOLT_GAMEPAD_API const char *dravenholt_gamepad_get_error(void);

/* Closes the collection's gamepads and frees it. NULL does nothing. Leaves
 * SDL's gamepad subsystem started. */
DRAVENHOLT_GAMEPAD_API void dravenholt_gamepad_close(GamepadCollection *pads);

/* Whether the collection holds at least one gamepad; false for NULL. */
DRAVENHOLT_GAMEPAD_API bool dravenholt_gamepad_connected(const GamepadCollection *pads);

/* Once per frame: drops unplugged gamepads, opens newly plugged ones (added
 * after the others), samples every gamepad and picks the active one. When
 * several gamepads are used in one update the one opened last wins. NULL does
 * nothing. */
DRAVENHOLT_GAMEPAD_API void dravenholt_gamepad_update(GamepadCollection *pads);

/* 1 while the active gamepad holds the button (an SDL_GamepadButton), else 0.
 * 0 for NULL, with no active gamepad, and for a number outside 0..25. */
DRAVENHOLT_GAMEPAD_API int dravenholt_gamepad_get_button(const GamepadCollection *pads, int button);

/* The active gamepad's axis (an SDL_GamepadAxis) as -32768..32767; triggers
 * read 0..32767. 0 for NULL, with no active gamepad, and for a number outside
 * 0..5. */
DRAVENHOLT_GAMEPAD_API int dravenholt_gamepad_get_axis(const GamepadCollection *pads, int axis);

/* The active gamepad's instance id; 0 for NULL, before any gamepad was used,
 * and after the active gamepad was unplugged. */
DRAVENHOLT_GAMEPAD_API uint32_t dravenholt_gamepad_get_active_instance_id(const GamepadCollection *pads);

/* The name of the first gamepad (whichever is active); "" for NULL, an empty
 * collection or a gamepad without a name. Valid while that gamepad stays in
 * the collection. */
DRAVENHOLT_GAMEPAD_API const char *dravenholt_gamepad_get_name(const GamepadCollection *pads);

/* The instance id of the first gamepad; 0 for NULL or an empty collection. */
DRAVENHOLT_GAMEPAD_API uint32_t dravenholt_gamepad_get_instance_id(const GamepadCollection *pads);

/* The active gamepad's SDL_GamepadType, or the first gamepad's while none is
 * active; 0 (unknown) for NULL or an empty collection. */
DRAVENHOLT_GAMEPAD_API int dravenholt_gamepad_get_type(const GamepadCollection *pads);

/* Ends the start of SDL's gamepad subsystem made by dravenholt_gamepad_find
 * (one per find). */
DRAVENHOLT_GAMEPAD_API void dravenholt_gamepad_shutdown(void);

#ifdef __cplusplus
}
#endif

#endif /* DRAVENHOLT_GAMEPAD_H */
