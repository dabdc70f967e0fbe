#pragma once
#include "engine/input/KeyCode.hpp"

namespace spn {

// The game's key code for an SDL key (SDL_Keycode), None for keys the game has no code for.
KeyCode KeyFromSdl(int sdlKey);

// The game's mouse button number (0 left, 1 right, 2 middle, 3-4 extra) for an SDL button, -1 if none.
int MouseButtonFromSdl(int sdlButton);

}  // namespace spn
