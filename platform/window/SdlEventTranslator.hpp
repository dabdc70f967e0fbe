#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;

namespace spn {

class Input;

// What an event says about the window itself, beside the input it carries.
enum class WindowSignal { None, Quit, Background, Foreground, Resized };

// Turns SDL events into the engine's input events: positions in framebuffer pixels with
// the origin at the bottom left, fingers numbered from 0 as phones number them. In phone
// mode the mouse drives finger 0 (through the input state) and the mouse events SDL makes
// up from real touches are dropped, so a finger is never counted twice.
class SdlEventTranslator {
public:
    explicit SdlEventTranslator(bool mobile) : mobile_(mobile) {}

    // Window points (SDL's event coordinates) and framebuffer pixels; call on resize.
    void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    // While the cursor is locked (SDL's relative mode) the mouse reports motion only: the
    // pointer stays where it was locked, whatever position SDL makes up meanwhile.
    void SetMouseLocked(bool locked) { mouseLocked_ = locked; }
    WindowSignal Translate(const SDL_Event& event, Input& input);

private:
    glm::vec2 MousePixels(int x, int y) const;
    glm::vec2 FingerPixels(float x, float y) const;
    int FingerNumber(int64_t sdlFinger, bool allocate);
    void ReleaseFinger(int64_t sdlFinger);

    bool mobile_ = false;
    bool mouseLocked_ = false;
    glm::ivec2 windowSize_{1280, 720};
    glm::ivec2 drawableSize_{1280, 720};
    std::vector<int64_t> fingers_;  // SDL finger id by game finger number; -1 when free
};

}  // namespace spn
