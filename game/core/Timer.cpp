/*
 * Counts a level's time budget down and fails the current activity when it runs out. Start picks
 * the budget, StartTimer lets the clock run, and each Update then takes off the frame time,
 * refreshes the label and either ticks or expires. Two flags gate this: canStart pauses or resumes
 * the clock, and islevelfailed freezes it and keeps Expire from running twice.
 */
#include "game/core/Timer.hpp"

#include <fmt/format.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Activity.hpp"
#include "game/core/ActivityManager.hpp"
#include "game/core/SettingsKeys.hpp"

namespace spn::game {

namespace {
const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);
constexpr int kTickedSeconds = 10;
}

void Timer::Start() {
    const int level = world().prefs().GetInt(keys::kActivity);
    // With no budgets at all, time keeps the value it already has.
    if (level >= 0 && level < static_cast<int>(timeAlocate.size())) {
        time = static_cast<float>(timeAlocate[level]);
    } else if (!timeAlocate.empty()) {
        // A level without a budget would fail at once; it gets the first level's budget.
        Log("no time budget for level " + std::to_string(level) + "; using level 0's");
        time = static_cast<float>(timeAlocate[0]);
    }
}

void Timer::Update() {
    if (!canStart) return;
    if (!islevelfailed) {
        time -= world().time.deltaTime;
        // These use time2 as the previous frame left it. When it drops from 0 to -1, they still
        // hold 0, so Expire writes "0:00".
        minutes = time2 / 60;
        seconds = time2 % 60;
        if (time2 < 0) {
            Expire();
            return;
        }
    }
    if (islevelfailed) return;
    // The cast truncates toward zero: 9.7 gives 9 and -0.5 gives 0, so expiry comes once time
    // reaches -1.
    time2 = static_cast<int>(time);
    ShowTime();
    if (time2 == 30 && timerLabel) timerLabel->color = kRed;
    if (time2 < 0) Expire();
    else Tick();
}

// Many frames share one whole second; ticked_ remembers the last one sounded.
void Timer::Tick() {
    // Whole seconds 9 down to 0 are the last ten: each ticks once, as it begins.
    if (time2 >= kTickedSeconds || time2 == ticked_) return;
    ticked_ = time2;
    if (tickSound) tickSound->Play();
}

void Timer::ShowTime() {
    // Seconds are padded to two digits, so 125 s reads "2:05".
    if (timerLabel) timerLabel->text = fmt::format("{}:{:02}", minutes, seconds);
}

void Timer::Expire() {
    if (islevelfailed) return;
    // Set before the activity is told, so a nested call to Expire returns at once.
    islevelfailed = true;
    if (ActivityManager* manager = ActivityManager::Instance(world()))
        if (manager->currentActivity) manager->currentActivity->ActivityFailed();
    ShowTime();
    canStart = false;
}

// Passing false shows the panel and label but holds the countdown.
void Timer::StartTimer(bool starting) {
    if (timerPanel) timerPanel->SetActive(true);
    if (timerLabel) timerLabel->gameObject().SetActive(true);
    canStart = starting;
}

// Only the flag changes: false pauses with the remaining time and the panel kept, true lets the
// clock run on.
void Timer::EndTimer(bool starting) { canStart = starting; }

void Timer::LevelFailedTimer(bool IslevelFailed) { islevelfailed = IslevelFailed; }

// Replaces the remaining seconds; the label follows once Update runs with the clock started.
void Timer::Set_Timer(float Timer) { time = Timer; }

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Timer, [](spn::TypeBuilder<spn::game::Timer>& t) {
    using spn::game::Timer;
    t.Field("islevelfailed", &Timer::islevelfailed);
    t.Field("timerLabel", &Timer::timerLabel);
    t.Field("timerPanel", &Timer::timerPanel);
    t.Field("time", &Timer::time);
    t.Field("minutes", &Timer::minutes);
    t.Field("seconds", &Timer::seconds);
    t.Field("time2", &Timer::time2);
    t.Field("timeAlocate", &Timer::timeAlocate);
    t.Field("canStart", &Timer::canStart);
    t.Field("tickSound", &Timer::tickSound);
    t.Operation("StartTimer", &Timer::StartTimer);
    t.Operation("EndTimer", &Timer::EndTimer);
    t.Operation("LevelFailedTimer", &Timer::LevelFailedTimer);
    t.Operation("Set_Timer", &Timer::Set_Timer);
})
