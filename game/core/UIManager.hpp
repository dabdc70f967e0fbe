#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "game/core/FrameworkComponent.hpp"
#include "game/core/LoadingScreen.hpp"

namespace spn {
class CanvasGroup;
class CoverageCounter;
class Text;
}  // namespace spn

namespace spn::game {

// The gameplay HUD: the focus switch that fades the controls and indicators and takes control
// away, the result panels and their payments, the paint check, and the scene loader behind the
// loading panel.
class UIManager final : public TickedByGameManager<UIManager, FrameworkComponent<UIManager>>, public LoadingScreen {
public:
    Ref<CanvasGroup> ControlsGroup;
    Ref<CanvasGroup> HUDIndicatorGroup;
    Ref<GameObject> MissionCompletePanel;
    Ref<GameObject> MissionFailedPanel;
    Ref<GameManager> gameManager;
    bool isFocus = false;
    Ref<CoverageCounter> cct;
    Ref<Text> paintCompleteText;
    int paintValue = 0;

    void Start() override;

    void Init();
    void Focus(bool focus);
    void HudFader();
    void MissionComplete(int Coin);
    void MissionFailed();
    void Double_Rwward();
    void RateUs();
    void Restart();
    void Exit();
    void LoadScene(const std::string& str);
    void Set_TimeScale(float t);
    void LoadNewScene(const std::string& sceneName);
    void PaintLevelCompletion();
    static float BoolFloat(bool Value, float PositiveValue, float NegativeValue);
    static bool FloatBool(float value, float PositiveValue, float NegativeValue);

    void TickUpdate() override { HudFader(); }

private:
    void ReportScreen(const std::string& title);
};

}  // namespace spn::game
