// Host keys that are not text: Enter, Esc, Backspace and the extended keys
// (0 and a scan code, as the BIOS reports them).
#pragma once
#include <SDL2/SDL_keycode.h>

inline bool map_special_key(SDL_Keycode key, int& ascii, int& scan)
{
    ascii = 0;
    scan = 0;
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: ascii = 13; return true;
    case SDLK_ESCAPE: ascii = 27; return true;
    case SDLK_BACKSPACE: ascii = 8; return true;
    case SDLK_TAB: ascii = 9; return true;
    case SDLK_LEFT: scan = 0x4B; return true;
    case SDLK_RIGHT: scan = 0x4D; return true;
    case SDLK_UP: scan = 0x48; return true;
    case SDLK_DOWN: scan = 0x50; return true;
    case SDLK_HOME: scan = 0x47; return true;
    case SDLK_END: scan = 0x4F; return true;
    case SDLK_PAGEUP: scan = 0x49; return true;
    case SDLK_PAGEDOWN: scan = 0x51; return true;
    case SDLK_INSERT: scan = 0x52; return true;
    case SDLK_DELETE: scan = 0x53; return true;
    default:
        if (key >= SDLK_F1 && key <= SDLK_F10) {
            scan = 0x3B + (key - SDLK_F1);
            return true;
        }
        return false;
    }
}
