#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"
#include "engine/events/SceneEvent.hpp"

namespace spn::game {

// Reads one finger's gesture (or the left mouse button's, on a desktop without touches) and
// sorts it into a tap or a swipe right, left, up or down; up and down swipes fire the task's
// events. The space bar and the keypad Enter key stand in for the up and down actions. Only
// an enabled reader counts, which is how the highlighter arms the current task's gesture.
class Swip final : public Component {
public:
    glm::vec3 fp{0.0f};
    glm::vec3 lp{0.0f};
    float dragDistance = 0.0f;
    bool Up_Swipe = false;
    bool Down_Swipe = false;
    SceneEvent UpSwipe_Event;
    SceneEvent Down_Swipe_Event;
    SceneEvent DownSwipeEnd_Event;

    void Start() override;
    void Update() override;

    void IsSwipeDown(bool canSwipe);

private:
    static constexpr int kNoGesture = -1;
    static constexpr int kMouse = -2;

    void ReadTouches();
    void ReadMouse();
    void Began(int pointer, glm::vec3 position);
    void Ended(int pointer, glm::vec3 position);
    void Classify();

    // The finger (or the mouse) whose gesture is being read. A gesture counts only from a
    // landing seen while it was the only touch, and is dropped once a second finger lands, so
    // a pinch never ends as a swipe and a late touch never pairs with an older one's start.
    int pointer_ = kNoGesture;
};

}  // namespace spn::game
