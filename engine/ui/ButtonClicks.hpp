#pragma once
#include "engine/callbacks/CallbackList.hpp"

namespace spn {

class Button;

// Every click of every button in a world, for the feedback all buttons share (a click
// sound): world.Get<ButtonClicks>(). A button reports a click just before its own onClick
// runs, so whatever onClick does (even leave the scene) the click is heard.
struct ButtonClicks {
    CallbackList<Button&> clicked;
};

}  // namespace spn
