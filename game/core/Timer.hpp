#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class AudioSource;
class Text;
}

namespace spn::game {

// The level's countdown on the HUD, as minutes:seconds. It turns red at 30 seconds left, plays
// `tickSound` at the start of each of the last ten seconds, and fails the current activity
// about a second after the label reaches 0:00.
class Timer final : public Component {
public:
    bool islevelfailed = false;
    Ref<Text> timerLabel;
    Ref<GameObject> timerPanel;
    float time = 0.0f;
    int minutes = 0;
    int seconds = 0;
    int time2 = 0;
    std::vector<int> timeAlocate;
    bool canStart = false;
    Ref<AudioSource> tickSound;

    void Start() override;
    void Update() override;

    void StartTimer(bool starting);
    void EndTimer(bool starting);
    void LevelFailedTimer(bool IslevelFailed);
    void Set_Timer(float Timer);

private:
    void ShowTime();
    void Expire();
    void Tick();

    int ticked_ = -1;  // the whole second last ticked
};

}  // namespace spn::game
