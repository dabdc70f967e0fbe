#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/core/LoadingScreen.hpp"
#include "game/core/Singleton.hpp"

namespace spn {
class Button;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace spn

namespace spn::game {

// The level carousel, on the scroll view's content: one pane per level, laid out in a row at
// the start. The pane nearest the centre grows and the others shrink; once the finger is up and
// the content has slowed to 400 units a second it snaps that pane to the centre. Panes up to
// "UnlockedLevels" lose their lock and take taps; choosing one stores it under "Activity" and
// opens "Gameplay" behind the loading panel, with an interstitial.
class SnapScrolling final : public Component, public Singleton<SnapScrolling>, public LoadingScreen {
public:
    int panCount = 0;
    int panOffset = 500;
    float snapSpeed = 12.0f;
    float scaleOffset = 0.8f;
    float scaleSpeed = 10.0f;
    Ref<GameObject> panPrefab;
    Ref<ScrollRect> scrollRect;
    std::vector<Ref<GameObject>> instPans;  // child 1 of each is its lock overlay
    std::vector<glm::vec2> pansPos;
    std::vector<glm::vec2> pansScale;
    Ref<RectTransform> contentRect;
    glm::vec2 contentVector{0.0f};
    int selectedPanID = 0;
    bool isScrolling = false;
    std::vector<Ref<Image>> dots;
    std::vector<std::shared_ptr<Sprite>> dot_imgs;  // [0] normal, [1] current
    std::vector<glm::vec4> dot_Colors;              // [0] normal, [1] current
    SceneEvent start_Event;
    bool Load = true;
    Ref<Button> Select_Btn;

    void Awake() override { StoreInstance(this); }
    void Start() override;
    void Update() override;

    void Scrolling(bool scroll);
    void Set_Dot_Image();
    void Checked_Locked();
    void Unlock_Levels();
    void Select(int index);
    // The Select button's: the centred pane, when it is open.
    void Select_Centred();
    void Back();
    void RateUs();
    void LoadNewScene(const std::string& sceneName);

private:
    GameObject* LockOf(int pane) const;
};

}  // namespace spn::game
