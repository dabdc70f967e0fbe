/*
 * Turns pointer presses on one UI element into a held button and, when a key name is set, a held
 * key. The pointer list decides when to feed: going from empty to one entry feeds a press, going
 * back to empty feeds a release, so a second finger neither presses again nor lets go early.
 */
#include "packages/touchinput/TouchButton.hpp"

#include <algorithm>

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/touchinput/TouchInput.hpp"

namespace spn {

void TouchButton::OnPointerDown(PointerEventData& eventData) {
    if (std::find(pointers_.begin(), pointers_.end(), eventData.pointerId) != pointers_.end()) return;
    pointers_.push_back(eventData.pointerId);
    if (pointers_.size() == 1) Feed(true);
}

void TouchButton::OnPointerUp(PointerEventData& eventData) {
    // An id that is not in the list erases nothing, so an up that arrives after OnDisable cleared
    // the list feeds no second release.
    const auto n = std::erase(pointers_, eventData.pointerId);
    if (n > 0 && pointers_.empty()) Feed(false);
}

void TouchButton::OnDisable() {
    if (pointers_.empty()) return;
    pointers_.clear();
    Feed(false);
}

void TouchButton::Feed(bool down) {
    if (!buttonName.empty()) {
        if (down)
            TouchInput::SetButtonDown(world(), buttonName);
        else
            TouchInput::SetButtonUp(world(), buttonName);
    }
    if (key.empty()) return;
    if (auto code = KeyCodeFromName(key)) {
        world().input().QueueKey(*code, down);
    } else if (down) {
        // Only the press warns, so an unknown name logs once per press, not again on release.
        LogWarning("TouchButton on '" + transform().Path() + "': no key is called \"" + key +
                   "\" (try \"left shift\", \"space\", \"a\")");
    }
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::TouchButton, [](spn::TypeBuilder<spn::TouchButton>& t) {
    using spn::TouchButton;
    t.Field("buttonName", &TouchButton::buttonName);
    t.Field("key", &TouchButton::key);
})
