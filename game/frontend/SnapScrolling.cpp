/*
 * Runs a sideways carousel of level panes. Start sets the panes in a row and records in pansPos
 * the content position that centres each one. Update picks the nearest pane, scales panes and dots
 * by their distance, and eases the content onto the pick once the player has let go and the
 * movement is slow. A new pick redraws the dots and sets the Select button from the pane's lock.
 * One index runs through instPans, pansPos, pansScale and dots, and it is also the activity number
 * that Select stores before loading.
 */
#include "game/frontend/SnapScrolling.hpp"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AddsCalling.hpp"
#include "game/core/LoadingScreen.hpp"
#include "game/core/SettingsKeys.hpp"
#include "packages/analytics/AnalyticsTracker.hpp"

namespace spn::game {

namespace {

constexpr float kCoastingSpeed = 400.0f;  // content units per second
// The limits hold before kScaleLift is added, so the scale a pane aims for lies between 0.8 and
// 1.3.
constexpr float kScaleMin = 0.5f;
constexpr float kScaleMax = 1.0f;
constexpr float kScaleLift = 0.3f;

// Where an object sits in its parent; a UI element is laid out first, so that what its scene
// gave it counts.
glm::vec3 PlacedPosition(GameObject& object) {
    if (RectTransform* rect = object.GetComponent<RectTransform>()) rect->SyncChain();
    return object.transform().LocalPosition();
}

// Without an object or a RectTransform the width is 0, and the panes are then set apart by
// panOffset alone.
float WidthOf(const GameObject* object) {
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->Rect().size.x : 0.0f;
}

}  // namespace

// The lock is the second child of a pane. An index out of range, an empty slot or a missing child
// all give null, which the callers take as "not locked".
GameObject* SnapScrolling::LockOf(int pane) const {
    if (pane < 0 || pane >= static_cast<int>(instPans.size())) return nullptr;
    GameObject* p = instPans[static_cast<size_t>(pane)].Get();
    Transform* lock = p ? p->transform().GetChild(1) : nullptr;
    return lock ? &lock->gameObject() : nullptr;
}

void SnapScrolling::Start() {
    // The length of the list decides, whatever count the scene supplied; the arrays below are
    // sized from it.
    panCount = static_cast<int>(instPans.size());
    Set_Dot_Image();
    contentRect = gameObject().GetComponent<RectTransform>();
    // Entry 0 keeps this zero, because the loop below starts at 1 and leaves the first pane where
    // it is.
    pansPos.assign(static_cast<size_t>(panCount), glm::vec2(0.0f));
    pansScale.assign(static_cast<size_t>(panCount), glm::vec2(0.0f));
    const float width = WidthOf(panPrefab.Get());
    for (int i = 1; i < panCount; ++i) {
        GameObject* previous = instPans[static_cast<size_t>(i - 1)].Get();
        GameObject* pane = instPans[static_cast<size_t>(i)].Get();
        if (!previous || !pane) continue;
        // Each pane is placed from the one before it, so they must be handled in order. With a
        // width of 600, an offset of 100 and the first pane at 0, the next ones land at 700 and
        // 1400.
        const float x = PlacedPosition(*previous).x + width + static_cast<float>(panOffset);
        const glm::vec3 at(x, PlacedPosition(*pane).y, 0.0f);
        pane->transform().SetLocalPosition(at);
        // Negated because the content has to move left to bring a pane on the right to the centre:
        // the pane at 700 is centred when the content is at -700.
        pansPos[static_cast<size_t>(i)] = -glm::vec2(at);
    }
    Set_Dot_Image();
    Unlock_Levels();
    world().Get<AnalyticsTracker>().LogScreen("In Level Selection");
}

void SnapScrolling::Update() {
    // Also guards the calls to front() and back() below, which need at least one entry, and holds
    // everything back until Start has sized the positions.
    if (panCount == 0 || !contentRect || pansPos.size() != static_cast<size_t>(panCount)) return;
    const float x = contentRect->anchoredPosition().x;
    const float dt = world().time.fixedDeltaTime;
    ScrollRect* view = scrollRect.Get();

    // Positions fall from the first pane to the last, for example 0, -700, -1400, so x at or above
    // the front or at or below the back is an end of the row. Inertia is cut there to keep the
    // content from coasting further out.
    if (view && !isScrolling && (x >= pansPos.front().x || x <= pansPos.back().x)) view->inertia = false;

    const int wasSelected = selectedPanID;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < panCount; ++i) {
        const float d = std::abs(x - pansPos[static_cast<size_t>(i)].x);
        // The strict comparison gives a tie to the lower index: at x = -350, halfway between 0 and
        // -700, pane 0 is chosen.
        if (d < best) {
            selectedPanID = i;
            best = d;
        }
        // scaleOffset / (d / panOffset), with the centre itself (d = 0) at the top of the clamp.
        const float pull = d > 0.0f ? scaleOffset * static_cast<float>(panOffset) / d : kScaleMax;
        // With scaleOffset 2 and panOffset 100, a distance of 50 gives 4, clamped to 1 and lifted
        // to 1.3; 250 gives 0.8 and so 1.1; 700 gives about 0.29, clamped to 0.5 and lifted to
        // 0.8.
        const float s = math::Clamp(pull, kScaleMin, kScaleMax) + kScaleLift;
        GameObject* pane = instPans[static_cast<size_t>(i)].Get();
        if (!pane) continue;
        const glm::vec3 current = pane->transform().LocalScale();
        glm::vec2& scale = pansScale[static_cast<size_t>(i)];
        // Starts from the scale the pane has now, so each update covers a part of what remains and
        // the size glides to its goal. The dot with the same index gets the same scale.
        scale = {math::SmoothStep(current.x, s, scaleSpeed * dt), math::SmoothStep(current.y, s, scaleSpeed * dt)};
        pane->transform().SetLocalScale({scale, 0.0f});
        if (i < static_cast<int>(dots.size()))
            if (Image* dot = dots[static_cast<size_t>(i)].Get()) dot->transform().SetLocalScale({scale, 0.0f});
    }
    // The dots and the Select button follow the pane in the centre, however it got there.
    if (selectedPanID != wasSelected) {
        Set_Dot_Image();
        Checked_Locked();
    }

    const float speed = view ? std::abs(view->velocity.x) : 0.0f;
    // While the player drags, the position is theirs; the choice of pane and the scaling above
    // still follow the finger.
    if (isScrolling) return;
    // At a speed of 500 the content coasts on. At 300 the inertia is turned off, so that the
    // view's own movement does not work against the easing below. Without a scroll view the speed
    // counts as 0 and the easing starts straight away.
    if (view && speed < kCoastingSpeed) view->inertia = false;
    if (speed <= kCoastingSpeed) {
        // Only x is eased; y comes from contentVector and not from where the content currently is.
        contentVector.x = math::SmoothStep(x, pansPos[static_cast<size_t>(selectedPanID)].x, snapSpeed * dt);
        contentRect->SetAnchoredPosition(contentVector);
    }
}

void SnapScrolling::Scrolling(bool scroll) {
    isScrolling = scroll;
    // Update turns the inertia off whenever it snaps, so each drag has to turn it on again or a
    // flick would no longer coast.
    if (scroll && scrollRect) scrollRect->inertia = true;
}

// In both lists, entry 0 is the look of an ordinary dot and entry 1 that of the current one. All
// dots are reset first, so the previous one needs no remembering; with fewer than two images or
// colours nothing changes.
void SnapScrolling::Set_Dot_Image() {
    if (dot_imgs.size() < 2 || dot_Colors.size() < 2) return;
    for (const Ref<Image>& dot : dots)
        if (dot) {
            dot->sprite = dot_imgs[0];
            dot->color = dot_Colors[0];
        }
    if (selectedPanID >= 0 && selectedPanID < static_cast<int>(dots.size()))
        if (Image* current = dots[static_cast<size_t>(selectedPanID)].Get()) {
            current->sprite = dot_imgs[1];
            current->color = dot_Colors[1];
        }
}

void SnapScrolling::Checked_Locked() {
    if (!Select_Btn) return;
    const GameObject* lock = LockOf(selectedPanID);
    Select_Btn->interactable = !(lock && lock->activeInHierarchy());
}

void SnapScrolling::Unlock_Levels() {
    // The stored number is the highest open index and not a count: 0 opens the first pane, 2 opens
    // the first three. Larger numbers stop at the last pane, and no lock is ever put back here.
    const int unlocked = world().prefs().GetInt(keys::kUnlockedLevels);
    for (int i = 0; i <= unlocked && i < panCount; ++i) {
        if (GameObject* lock = LockOf(i)) lock->SetActive(false);
        GameObject* pane = instPans[static_cast<size_t>(i)].Get();
        if (Button* button = pane ? pane->GetComponentInChildren<Button>(true) : nullptr) button->interactable = true;
    }
}

void SnapScrolling::Select(int index) {
    // Stored before the load starts, so that the next scene finds the choice under this key.
    world().prefs().SetInt(keys::kActivity, index);
    LoadNewScene("Gameplay");
    AddsCalling::Show_Ads(world());
}

void SnapScrolling::Select_Centred() {
    const GameObject* lock = LockOf(selectedPanID);
    // Asks the lock itself instead of relying on the button's state, so it also holds when
    // Select_Btn is not set.
    if (lock && lock->activeInHierarchy()) return;
    Select(selectedPanID);
}

void SnapScrolling::Back() { LoadNewScene("Character Selection"); }

void SnapScrolling::RateUs() { AddsCalling::Show_Rating(world()); }

void SnapScrolling::LoadNewScene(const std::string& sceneName) {
    StartRoutine(LoadBehindPanel(world(), *this, false, sceneName));
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::SnapScrolling, [](spn::TypeBuilder<spn::game::SnapScrolling>& t) {
    using spn::game::SnapScrolling;
    // Registered like the rest, but Start overwrites panCount, pansPos, pansScale and contentRect,
    // so values given to these four beforehand do not last.
    t.Field("panCount", &SnapScrolling::panCount);
    t.Field("panOffset", &SnapScrolling::panOffset);
    t.Field("snapSpeed", &SnapScrolling::snapSpeed);
    t.Field("scaleOffset", &SnapScrolling::scaleOffset);
    t.Field("scaleSpeed", &SnapScrolling::scaleSpeed);
    t.Field("panPrefab", &SnapScrolling::panPrefab);
    t.Field("scrollRect", &SnapScrolling::scrollRect);
    t.Field("instPans", &SnapScrolling::instPans);
    t.Field("pansPos", &SnapScrolling::pansPos);
    t.Field("pansScale", &SnapScrolling::pansScale);
    t.Field("contentRect", &SnapScrolling::contentRect);
    t.Field("contentVector", &SnapScrolling::contentVector);
    t.Field("selectedPanID", &SnapScrolling::selectedPanID);
    t.Field("isScrolling", &SnapScrolling::isScrolling);
    t.Field("dots", &SnapScrolling::dots);
    t.Field("dot_imgs", &SnapScrolling::dot_imgs);
    t.Field("dot_Colors", &SnapScrolling::dot_Colors);
    SnapScrolling::RegisterLoadingFields(t);
    t.Field("start_Event", &SnapScrolling::start_Event);
    t.Field("Load", &SnapScrolling::Load);
    t.Field("Select_Btn", &SnapScrolling::Select_Btn);
    t.Operation("Scrolling", &SnapScrolling::Scrolling);
    t.Operation("Set_Dot_Image", &SnapScrolling::Set_Dot_Image);
    t.Operation("Checked_Locked", &SnapScrolling::Checked_Locked);
    t.Operation("Unlock_Levels", &SnapScrolling::Unlock_Levels);
    t.Operation("Select", &SnapScrolling::Select);
    t.Operation("Select_Centred", &SnapScrolling::Select_Centred);
    t.Operation("Back", &SnapScrolling::Back);
    t.Operation("RateUs", &SnapScrolling::RateUs);
    t.Operation("LoadNewScene", &SnapScrolling::LoadNewScene);
})
