/*
 * Runs the gameplay HUD from one flag: Focus sets isFocus and switches touch blocking at once, and
 * HudFader, called from TickUpdate, then moves both groups' alpha towards the matching end frame
 * by frame. The two result methods show their panel, take the focus and ask for an ad, and a
 * completed level is paid before that. Every scene change here ends in LoadNewScene, which starts
 * the loading routine on this component. The paint check ends the current activity itself once the
 * coverage is high enough.
 */
#include "game/core/UIManager.hpp"

#include <climits>

#include "engine/log/Log.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AddsCalling.hpp"
#include "game/core/Activity.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/LoadingScreen.hpp"
#include "game/core/SettingsKeys.hpp"
#include "game/frontend/StringTable.hpp"
#include "packages/analytics/AnalyticsTracker.hpp"
#include "packages/paint/CoverageCounter.hpp"
#include "packages/tween/Tweens.hpp"

namespace spn::game {

namespace {
constexpr int kLevelReward = 500;

// A balance edited or saved near the limit stops there instead of wrapping negative.
void PayLevelReward(SettingsStore& prefs) {
    int balance = prefs.GetInt(keys::kReward);
    // The builtin stores the wrapped sum even when it reports an overflow, so the balance has to
    // be overwritten in that case. A balance of 1200 becomes 1700, while INT_MAX - 100 becomes
    // INT_MAX.
    if (__builtin_add_overflow(balance, kLevelReward, &balance)) balance = INT_MAX;
    prefs.SetInt(keys::kReward, balance);
}
}  // namespace

void UIManager::Start() {
    FrameworkComponent::Start();
    ReportScreen("Level Started = " + std::to_string(world().prefs().GetInt(keys::kActivity)));
}

void UIManager::Init() {
    gameManager = GameManager::Instance(world());
    // Only the controls start invisible. With isFocus false, HudFader brings them in over the
    // following frames, while the indicators start from whatever alpha their scene gave them.
    if (ControlsGroup) ControlsGroup->alpha = 0.0f;
}

void UIManager::Focus(bool focus) {
    isFocus = focus;
    // Fading out or gone, the controls must not catch the taps meant for what the focus shows;
    // given back, they answer at once, before they are fully faded in.
    for (CanvasGroup* group : {ControlsGroup.Get(), HUDIndicatorGroup.Get()})
        if (group) group->blocksRaycasts = !focus;
    // Looked up anew and not taken from gameManager, so that Focus also works when Init has not
    // run.
    if (GameManager* gm = GameManager::Instance(world())) gm->SetControlls(!focus);
}

// The step is deltaTime itself, so a full fade takes one second: in a frame of 0.02 s an alpha of
// 0.50 goes to 0.52, or to 0.48 under focus. Turning the focus round halfway continues from the
// alpha reached so far, without a jump.
void UIManager::HudFader() {
    const float target = isFocus ? 0.0f : 1.0f;
    const float step = world().time.deltaTime;
    for (CanvasGroup* group : {ControlsGroup.Get(), HUDIndicatorGroup.Get()})
        if (group) group->alpha = math::MoveTowards(group->alpha, target, step);
}

void UIManager::MissionComplete(int /*Coin: the activity's figure; a level always pays the same*/) {
    if (MissionCompletePanel) MissionCompletePanel->SetActive(true);
    Focus(true);
    SettingsStore& prefs = world().prefs();
    PayLevelReward(prefs);
    AddsCalling::Show_Ads(world());
    ReportScreen("Level Completed = " + std::to_string(prefs.GetInt(keys::kActivity)));
}

void UIManager::MissionFailed() {
    if (MissionFailedPanel) MissionFailedPanel->SetActive(true);
    Focus(true);
    AddsCalling::Show_Ads(world());
    ReportScreen("Level Failed = " + std::to_string(world().prefs().GetInt(keys::kActivity)));
}

void UIManager::Double_Rwward() {
    PayLevelReward(world().prefs());
    AddsCalling::Show_Rewarded_Ads(world());
}

void UIManager::RateUs() { AddsCalling::Show_Rating(world()); }

void UIManager::Restart() {
    // The time scale belongs to the world and not to the scene, so a pause set through
    // Set_TimeScale would otherwise still be in force when the load begins.
    world().time.timeScale = 1.0f;
    LoadNewScene("GamePlay");
}

void UIManager::Exit() {
    world().time.timeScale = 1.0f;
    LoadNewScene("Main_Menu");
}

void UIManager::LoadScene(const std::string& str) { LoadNewScene(str); }

void UIManager::Set_TimeScale(float t) { world().time.timeScale = t; }

void UIManager::LoadNewScene(const std::string& sceneName) {
    StartRoutine(LoadBehindPanel(world(), *this, true, sceneName));
}

// Needs both the counter and the text, or it does nothing. Reaching the value exactly is enough:
// with paintValue 80, a result of 79 shows the warning and leaves the activity running, and 80
// completes it.
void UIManager::PaintLevelCompletion() {
    if (!cct || !paintCompleteText) return;
    const int c = cct->Percentage();
    GameObject& warning = paintCompleteText->gameObject();
    if (c < paintValue) {
        // Restarted at each attempt that falls short, so that the warning plays from its beginning
        // even if it is still on the screen.
        Tweens::RestartById(warning, "warn");
        Log("Percentage is : " + std::to_string(c));
        warning.SetActive(true);
        // Only the sentence is a key of the string table; the number and the percent sign are
        // added after the translation, so one entry serves every paintValue.
        paintCompleteText->text =
            StringTable::Tr(world(), "You have to paint Upto ") + std::to_string(paintValue) + "%";
        return;
    }
    warning.SetActive(false);
    Log("Percentage is : " + std::to_string(c));
    if (Activity* current = world().FindFirst<Activity>()) current->ActivityComplete();
}

float UIManager::BoolFloat(bool Value, float PositiveValue, float NegativeValue) {
    return Value ? PositiveValue : NegativeValue;
}

// Undoes BoolFloat by looking at the positive value alone: anything else gives false, not just
// NegativeValue. With 1 and 0 as the pair, 0.5 is false too.
bool UIManager::FloatBool(float value, float PositiveValue, float /*NegativeValue*/) {
    return math::Approximately(value, PositiveValue);
}

void UIManager::ReportScreen(const std::string& title) { world().Get<AnalyticsTracker>().LogScreen(title); }

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::UIManager, [](spn::TypeBuilder<spn::game::UIManager>& t) {
    using spn::game::UIManager;
    // The strings below are the names the members are registered under, separate from the C++
    // identifiers. Whatever refers to a member by name depends on the string, so a rename in the
    // code should leave it alone.
    UIManager::RegisterContract(t);
    t.Field("ControlsGroup", &UIManager::ControlsGroup);
    t.Field("HUDIndicatorGroup", &UIManager::HUDIndicatorGroup);
    t.Field("MissionCompletePanel", &UIManager::MissionCompletePanel);
    t.Field("MissionFailedPanel", &UIManager::MissionFailedPanel);
    t.Field("isFocus", &UIManager::isFocus);
    UIManager::RegisterLoadingFields(t);
    t.Field("cct", &UIManager::cct);
    t.Field("paintCompleteText", &UIManager::paintCompleteText);
    t.Field("paintValue", &UIManager::paintValue);
    t.Operation("Focus", &UIManager::Focus);
    t.Operation("MissionComplete", &UIManager::MissionComplete);
    t.Operation("MissionFailed", &UIManager::MissionFailed);
    t.Operation("Double_Rwward", &UIManager::Double_Rwward);
    t.Operation("RateUs", &UIManager::RateUs);
    t.Operation("Restart", &UIManager::Restart);
    t.Operation("Exit", &UIManager::Exit);
    t.Operation("LoadScene", &UIManager::LoadScene);
    t.Operation("Set_TimeScale", &UIManager::Set_TimeScale);
    t.Operation("LoadNewScene", &UIManager::LoadNewScene);
    t.Operation("PaintLevelCompletion", &UIManager::PaintLevelCompletion);
})
