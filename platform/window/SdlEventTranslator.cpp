/*
 * Feeds SDL events into the engine's input queue and reports separately what they mean for the
 * window. Translate is the entry point: it picks out the event type, converts positions with the
 * sizes last given to SetSizes, and maps keys and buttons through the SDL key map. Touches also go
 * through a slot table that keeps each finger's number stable from press to release. A resize is
 * only signalled here, so the sizes stay as they were until the caller sets them again.
 */
#include "platform/window/SdlEventTranslator.hpp"

#include <algorithm>

#include <SDL.h>
#include <glm/common.hpp>

#include "engine/input/Input.hpp"
#include "platform/window/SdlKeyMap.hpp"

namespace spn {

namespace {
constexpr int64_t kFreeFinger = -1;
}

// Both sizes are held to at least 1 in each direction, since MousePixels divides by the window
// size and a window can report zero.
void SdlEventTranslator::SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    windowSize_ = glm::max(windowSize, glm::ivec2(1));
    drawableSize_ = glm::max(drawableSize, glm::ivec2(1));
}

// SDL counts y down from the top, so it is flipped within the window before scaling. With a
// 1280x720 window over a 2560x1440 drawable, (100, 719) becomes (200, 0) and (100, 0) becomes
// (200, 1438).
glm::vec2 SdlEventTranslator::MousePixels(int x, int y) const {
    const glm::vec2 scale = glm::vec2(drawableSize_) / glm::vec2(windowSize_);
    return {static_cast<float>(x) * scale.x, static_cast<float>(windowSize_.y - 1 - y) * scale.y};
}

// SDL gives touch positions as fractions of the window, so the window size plays no part. On a
// 1280x720 drawable, (0.5, 0.25) becomes (640, 540).
glm::vec2 SdlEventTranslator::FingerPixels(float x, float y) const {
    return {x * static_cast<float>(drawableSize_.x), (1.0f - y) * static_cast<float>(drawableSize_.y)};
}

// The slot index is the finger number. A known id returns its slot; a new one takes the lowest
// free slot, or a fresh one at the end. With ids 7 and 9 down as fingers 0 and 1, lifting 7 and
// pressing 12 makes 12 finger 0 while 9 stays 1. Without allocate, an unknown id gives -1.
int SdlEventTranslator::FingerNumber(int64_t sdlFinger, bool allocate) {
    auto it = std::find(fingers_.begin(), fingers_.end(), sdlFinger);
    if (it != fingers_.end()) return static_cast<int>(it - fingers_.begin());
    if (!allocate) return -1;
    it = std::find(fingers_.begin(), fingers_.end(), kFreeFinger);
    if (it != fingers_.end()) {
        *it = sdlFinger;
        return static_cast<int>(it - fingers_.begin());
    }
    fingers_.push_back(sdlFinger);
    return static_cast<int>(fingers_.size() - 1);
}

// The slot is marked free rather than erased, because erasing would shift the numbers of fingers
// still down.
void SdlEventTranslator::ReleaseFinger(int64_t sdlFinger) {
    auto it = std::find(fingers_.begin(), fingers_.end(), sdlFinger);
    if (it != fingers_.end()) *it = kFreeFinger;
}

WindowSignal SdlEventTranslator::Translate(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_QUIT:
            return WindowSignal::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            return WindowSignal::Background;
        case SDL_APP_DIDENTERFOREGROUND:
            return WindowSignal::Foreground;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    return WindowSignal::Background;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    return WindowSignal::Foreground;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return WindowSignal::Resized;
                case SDL_WINDOWEVENT_CLOSE:
                    return WindowSignal::Quit;
                default:
                    return WindowSignal::None;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key queues one press and one release.
            if (event.key.repeat != 0) return WindowSignal::None;
            const KeyCode key = KeyFromSdl(event.key.keysym.sym);
            if (key != KeyCode::None) input.QueueKey(key, event.type == SDL_KEYDOWN);
            return WindowSignal::None;
        }
        case SDL_MOUSEMOTION:
            // SDL marks mouse events it makes from touches with this id. In phone mode the finger
            // events already carry the same touch.
            if (mobile_ && event.motion.which == SDL_TOUCH_MOUSEID) return WindowSignal::None;
            if (mouseLocked_) {
                // Relative motion needs the scale but no offset; y is negated because SDL's grows
                // downwards.
                const glm::vec2 scale = glm::vec2(drawableSize_) / glm::vec2(windowSize_);
                input.QueueMouseMotion({static_cast<float>(event.motion.xrel) * scale.x,
                                        -static_cast<float>(event.motion.yrel) * scale.y});
            } else {
                input.QueueMouseMove(MousePixels(event.motion.x, event.motion.y));
            }
            return WindowSignal::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (mobile_ && event.button.which == SDL_TOUCH_MOUSEID) return WindowSignal::None;
            const int button = MouseButtonFromSdl(event.button.button);
            // Buttons without a game number are ignored before anything is queued, the pointer
            // move included.
            if (button < 0) return WindowSignal::None;
            // The press happens where the button is: a click without motion still lands right.
            if (!mouseLocked_) input.QueueMouseMove(MousePixels(event.button.x, event.button.y));
            input.QueueMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            return WindowSignal::None;
        }
        case SDL_MOUSEWHEEL: {
            if (mobile_ && event.wheel.which == SDL_TOUCH_MOUSEID) return WindowSignal::None;
            glm::vec2 delta{event.wheel.preciseX, event.wheel.preciseY};
            // A flipped wheel reports reversed values (natural scrolling); negating them gives the
            // same sign for both settings.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            input.QueueWheel(delta);
            return WindowSignal::None;
        }
        case SDL_FINGERDOWN: {
            const int finger = FingerNumber(event.tfinger.fingerId, true);
            input.QueueTouch(finger, FingerPixels(event.tfinger.x, event.tfinger.y), TouchPhase::Began);
            return WindowSignal::None;
        }
        case SDL_FINGERMOTION: {
            // Motion and release never allocate: a finger whose press was not seen here is ignored
            // instead of appearing midway through a touch.
            const int finger = FingerNumber(event.tfinger.fingerId, false);
            if (finger >= 0)
                input.QueueTouch(finger, FingerPixels(event.tfinger.x, event.tfinger.y), TouchPhase::Moved);
            return WindowSignal::None;
        }
        case SDL_FINGERUP: {
            const int finger = FingerNumber(event.tfinger.fingerId, false);
            if (finger >= 0) {
                input.QueueTouch(finger, FingerPixels(event.tfinger.x, event.tfinger.y), TouchPhase::Ended);
                // Freeing the slot lets the next new finger take this number.
                ReleaseFinger(event.tfinger.fingerId);
            }
            return WindowSignal::None;
        }
        default:
            return WindowSignal::None;
    }
}

}  // namespace spn
