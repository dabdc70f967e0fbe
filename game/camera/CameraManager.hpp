#pragma once
#include <vector>

#include "engine/core/Ref.hpp"
#include "game/core/FrameworkComponent.hpp"

namespace spn {
class Animator;
class Camera;
class CameraBrain;
class FreeLookCamera;
struct CameraBlendDefinition;
}  // namespace spn

namespace spn::game {

class ControllerInputManager;

// The gameplay camera: the brain on the rendering camera and the main free-look rig around
// the player. Every frame it turns the player's drag into the rig's axis inputs while the
// player has control; scene events switch blends, timing and shakes through it.
class CameraManager final : public TickedByGameManager<CameraManager, FrameworkComponent<CameraManager>> {
public:
    Ref<Transform> Target;
    Ref<spn::CameraBrain> CameraBrain;
    Ref<FreeLookCamera> MainCamera;
    Ref<Camera> camera;
    Ref<GameManager> gameManager;
    std::vector<Ref<Animator>> CameraAnimators;
    Ref<ControllerInputManager> Controller;

    void Start() override;

    void Init();
    void EaseIn(float t);
    void Cut();
    void BlendModeChange(const CameraBlendDefinition& blend);
    void Fixed();
    void Smart();
    void Shake();
    void AddCameraAnimator(Animator* a);
    void CameraRotateTo(float X);
    void CameraInputCheck();
    void SetTarget(Transform* t);

    void TickUpdate() override { CameraInputCheck(); }

private:
    void SetInputs(float x, float y);
};

}  // namespace spn::game
