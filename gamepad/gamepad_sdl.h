/* SDL3's gamepad interface: the real one when it was found at configure time,
 * otherwise the stand-in over SDL2 under SDL3's names. */
#ifndef DRAVENHOLT_GAMEPAD_SDL_H
#define DRAVENHOLT_GAMEPAD_SDL_H

#if defined(ORBELIN_HAVE_SDL3)
#include <SDL3/SDL.h>
#else
#include "sdl3_gamepad_names.h"
#endif

#endif /* DRAVENHOLT_GAMEPAD_SDL_H */
