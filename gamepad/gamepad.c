/* The gamepad collection: refresh, sampling and the active-gamepad rule. */
#include "dravenholt_gamepad.h"

#include <stdint.h>
#include <stdlib.h>

#include "gamepad_sdl.h"

/* Sizes of the stored sample: sample walks exactly these button and axis ranges for every entry. */
enum {
    GAMEPAD_BUTTONS = 26, /* SDL_GamepadButton 0..25 */
    GAMEPAD_AXES = 6,     /* SDL_GamepadAxis 0..5 */
};

/* An axis counts as used from half way out: magnitude 16000 and more. */
#define AXIS_ACTIVE_ABOVE 15999

/* One opened gamepad and the state that sample compares against. Entries are copied by value when
   refresh closes the gaps, so the stored state moves with its gamepad. */
typedef struct GamepadEntry {
    SDL_Gamepad *gamepad;
    SDL_JoystickID instance_id;
    SDL_GamepadType type; /* read once, when the gamepad is opened */
    uint8_t buttons[GAMEPAD_BUTTONS]; /* last sampled state, 0 or 1 */
    uint8_t axes[GAMEPAD_AXES];       /* last sampled "active" state, 0 or 1 */
} GamepadEntry;

/* The handle the host holds: a growable array of entries and the active id. The active id is
   cleared whenever its entry is dropped, so it names either an entry in the array or nothing. */
struct GamepadCollection {
    GamepadEntry *entries; /* in the order the gamepads were opened */
    int32_t count;
    SDL_JoystickID active_id; /* 0 until a gamepad is used */
};

/* A linear search by instance id, which refresh uses so that a gamepad already in the collection
   is not opened a second time. */
static bool holds(const GamepadCollection *pads, SDL_JoystickID id) {
    for (int32_t i = 0; i < pads->count; ++i) {
        if (pads->entries[i].instance_id == id) {
            return true;
        }
    }
    return false;
}

/* Looks the active id up among the entries instead of keeping a pointer, since refresh moves
   entries and realloc may move the array. */
static const GamepadEntry *active_entry(const GamepadCollection *pads) {
    if (pads == NULL || pads->active_id == 0) {
        return NULL;
    }
    for (int32_t i = 0; i < pads->count; ++i) {
        if (pads->entries[i].instance_id == pads->active_id) {
            return &pads->entries[i];
        }
    }
    return NULL;
}

/* Used for the name, the instance id and the type fallback: the oldest gamepad still held, because
   removal keeps the order and new gamepads are appended. */
static const GamepadEntry *first_entry(const GamepadCollection *pads) {
    return pads != NULL && pads->count > 0 ? &pads->entries[0] : NULL;
}

/* Drops the gamepads that went away and opens the ones that arrived. */
static void gamepad_refresh(GamepadCollection *pads) {
    /* Pumps events and updates SDL's gamepad state first, so the connected checks and the id list
       below see the latest unplug and plug-in events. */
    SDL_PumpEvents();
    SDL_UpdateGamepads();

    /* Compacts in place: each still-connected entry moves down to index kept and keeps its opening
       order, e.g. A,B,C with A gone becomes B,C. */
    int32_t kept = 0;
    for (int32_t i = 0; i < pads->count; ++i) {
        GamepadEntry *entry = &pads->entries[i];
        if (SDL_GamepadConnected(entry->gamepad)) {
            pads->entries[kept++] = *entry;
            continue;
        }
        /* Clearing the id here makes the button and axis getters read 0 once the active gamepad is
           unplugged, instead of switching to another gamepad. */
        if (entry->instance_id == pads->active_id) {
            pads->active_id = 0;
        }
        SDL_CloseGamepad(entry->gamepad);
    }
    pads->count = kept;

    int connected = 0;
    SDL_JoystickID *ids = SDL_GetGamepads(&connected);
    /* Without the id list nothing new is opened on this call; the removals above still stand. */
    if (ids == NULL) {
        return;
    }
    for (int i = 0; i < connected; ++i) {
        const SDL_JoystickID id = ids[i];
        if (holds(pads, id)) {
            continue;
        }
        SDL_Gamepad *gamepad = SDL_OpenGamepad(id);
        if (gamepad == NULL) {
            continue;
        }
        /* Grows by one entry per opened gamepad. On failure the old array stays valid and the new
           gamepad is closed again, so nothing is left half-added. */
        GamepadEntry *grown = realloc(pads->entries, ((size_t)pads->count + 1) * sizeof *grown);
        if (grown == NULL) {
            SDL_CloseGamepad(gamepad);
            SDL_SetError("Failed to allocate gamepad handle");
            continue;
        }
        pads->entries = grown;
        /* The compound literal zeroes buttons and axes, so a button already held when the gamepad
           opens counts as going down on its first sample. */
        grown[pads->count++] = (GamepadEntry){
            .gamepad = gamepad,
            .instance_id = id,
            .type = SDL_GetGamepadTypeForID(id),
        };
    }
    SDL_free(ids);
}

/* Stores the entry's new state; true when a button went down or an axis
 * became active since the last sample. */
static bool sample(GamepadEntry *entry) {
    bool used = false;
    for (int button = 0; button < GAMEPAD_BUTTONS; ++button) {
        const uint8_t held = SDL_GetGamepadButton(entry->gamepad, (SDL_GamepadButton)button) ? 1 : 0;
        /* Only a change from 0 to 1 counts, so a button held across many updates counts as used
           once, on the update where it went down. */
        used |= held && !entry->buttons[button];
        entry->buttons[button] = held;
    }
    for (int axis = 0; axis < GAMEPAD_AXES; ++axis) {
        const int value = SDL_GetGamepadAxis(entry->gamepad, (SDL_GamepadAxis)axis);
        /* For example, -16000 gives 16000 and is active, while -15999 is not. */
        const uint8_t active = abs(value) > AXIS_ACTIVE_ABOVE ? 1 : 0;
        used |= active && !entry->axes[axis];
        entry->axes[axis] = active;
    }
    return used;
}

GamepadCollection *dravenholt_gamepad_find(void) {
    /* Cleared first so that a failure below reports its own reason and no older text is left over. */
    SDL_ClearError();
    /* Every return below, NULL ones included, leaves this start of the subsystem in place until
       dravenholt_gamepad_shutdown. */
    if (!SDL_InitSubSystem(SDL_INIT_GAMEPAD)) {
        return NULL;
    }
    GamepadCollection *pads = calloc(1, sizeof *pads);
    if (pads == NULL) {
        SDL_SetError("Failed to allocate gamepad collection");
        return NULL;
    }
    /* This only opens gamepads and samples nothing, so no gamepad is active until the first
       update. */
    gamepad_refresh(pads);
    if (pads->count > 0) {
        return pads;
    }
    /* Finding no gamepad is not an error: the empty collection is freed and the error text
       cleared. */
    dravenholt_gamepad_close(pads);
    SDL_ClearError();
    return NULL;
}

const char *dravenholt_gamepad_get_error(void) {
    const char *text = SDL_GetError();
    return text != NULL ? text : "";
}

/* Closes each held gamepad before freeing the array. The subsystem start made by find is left for
   dravenholt_gamepad_shutdown. */
void dravenholt_gamepad_close(GamepadCollection *pads) {
    if (pads == NULL) {
        return;
    }
    for (int32_t i = 0; i < pads->count; ++i) {
        SDL_CloseGamepad(pads->entries[i].gamepad);
    }
    free(pads->entries);
    free(pads);
}

bool dravenholt_gamepad_connected(const GamepadCollection *pads) {
    return pads != NULL && pads->count > 0;
}

void dravenholt_gamepad_update(GamepadCollection *pads) {
    if (pads == NULL) {
        return;
    }
    /* Refreshes first, so a gamepad unplugged since the last frame is dropped before sampling, and
       a newly opened one is sampled in this same update. */
    gamepad_refresh(pads);
    /* In entry order, so of several gamepads used at once the last one wins. */
    for (int32_t i = 0; i < pads->count; ++i) {
        if (sample(&pads->entries[i])) {
            pads->active_id = pads->entries[i].instance_id;
        }
    }
}

/* Reads the button from SDL rather than from the entry's stored sample. */
int dravenholt_gamepad_get_button(const GamepadCollection *pads, int button) {
    const GamepadEntry *entry = active_entry(pads);
    if (entry == NULL) {
        return 0;
    }
    return SDL_GetGamepadButton(entry->gamepad, (SDL_GamepadButton)button) ? 1 : 0;
}

int dravenholt_gamepad_get_axis(const GamepadCollection *pads, int axis) {
    const GamepadEntry *entry = active_entry(pads);
    if (entry == NULL) {
        return 0;
    }
    return SDL_GetGamepadAxis(entry->gamepad, (SDL_GamepadAxis)axis);
}

uint32_t dravenholt_gamepad_get_active_instance_id(const GamepadCollection *pads) {
    return pads != NULL ? pads->active_id : 0;
}

const char *dravenholt_gamepad_get_name(const GamepadCollection *pads) {
    const GamepadEntry *first = first_entry(pads);
    if (first == NULL) {
        return "";
    }
    const char *name = SDL_GetGamepadName(first->gamepad);
    return name != NULL ? name : "";
}

uint32_t dravenholt_gamepad_get_instance_id(const GamepadCollection *pads) {
    const GamepadEntry *first = first_entry(pads);
    return first != NULL ? first->instance_id : 0;
}

/* Unlike the button and axis getters, this falls back to the first gamepad while none is active. */
int dravenholt_gamepad_get_type(const GamepadCollection *pads) {
    const GamepadEntry *entry = active_entry(pads);
    if (entry == NULL) {
        entry = first_entry(pads);
    }
    return entry != NULL ? (int)entry->type : SDL_GAMEPAD_TYPE_UNKNOWN;
}

void dravenholt_gamepad_shutdown(void) {
    SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
}
