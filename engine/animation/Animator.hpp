#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/AnimatorBindings.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/animation/AnimatorParameterSet.hpp"
#include "engine/animation/AnimatorStateInfo.hpp"
#include "engine/animation/Avatar.hpp"
#include "engine/animation/LayerPlayback.hpp"
#include "engine/core/Component.hpp"

namespace spn {

// Plays a controller's state machines on the transforms below its object. Each frame, after
// the components' Update, the animator system steps it: transitions, state behaviours, the
// pose, clip events, then root motion (taken by an AnimatorMoveHandler beside it, else
// applied to the object when applyRootMotion is on).
//
// The controller may be replaced or cleared at any time (the field, or SetController); the
// new one starts from its default states with its default parameter values, and no exit
// calls are made for the old states. Turning the animator off and on again binds the bones
// afresh and restarts the default states; parameter values are kept.
class Animator final : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    std::shared_ptr<Avatar> avatar;  // bone names and humanoid roles; optional
    float speed = 1.0f;
    bool applyRootMotion = false;

    const std::shared_ptr<AnimatorController>& GetController() const { return controller; }
    void SetController(std::shared_ptr<AnimatorController> value);

    // --- parameters (a name the controller lacks is reported once, then ignored) ---
    void SetFloat(std::string_view name, float value);
    // Moves the parameter towards `value`, easing in over about `dampTime` seconds.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    // Set until a transition that waits for it fires (or ResetTrigger).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name);
    int GetInteger(std::string_view name);
    bool GetBool(std::string_view name);
    bool HasParameter(std::string_view name);

    // --- states ---
    int layerCount();
    std::string GetLayerName(int layer);
    int GetLayerIndex(std::string_view layerName);  // -1 when none
    float GetLayerWeight(int layer);
    void SetLayerWeight(int layer, float weight);  // the base layer stays at 1
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);  // invalid unless fading
    bool IsInTransition(int layer);
    bool HasState(int layer, std::string_view stateName);
    // From the next step on, plays the state (layer -1: the first layer that has it) from
    // `normalizedTime`, at once or cross-fading over `fadeSeconds`.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void CrossFade(std::string_view stateName, float fadeSeconds, int layer = -1, float normalizedTime = 0.0f);

    // --- root motion of the latest step, in world space ---
    const glm::vec3& deltaPosition() const { return deltaPosition_; }
    const glm::quat& deltaRotation() const { return deltaRotation_; }
    glm::vec3 velocity() const;
    // What the animator does with root motion when nobody takes it: moves and turns the object.
    void ApplyBuiltinRootMotion();

    // --- skeleton ---
    bool isHuman() const { return avatar && avatar->isHuman(); }
    Transform* GetBoneTransform(HumanBone role);
    // A bone by avatar name or role, by path below the object, or by name.
    Transform* FindBone(std::string_view nameOrPath);
    // Finds the bones again (after the skeleton below changed) and restarts the default states.
    void Rebind();

    // One step of `deltaTime` game seconds (the animator system calls it every frame).
    void Evaluate(float deltaTime);

    // A timeline playing a clip on this animator, over whatever the controller does; `time` in
    // clip seconds. `continuous` says playback came here from the previous time (root motion and
    // events of the stretch count); a jump moves nothing.
    void SetTimelineClip(std::shared_ptr<const AnimationClip> clip, float time, bool continuous, float weight = 1.0f);
    void ClearTimelineClip();

    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    struct TimelineMotion {
        std::shared_ptr<const AnimationClip> clip;
        float time = 0.0f;
        float previousTime = 0.0f;
        float weight = 1.0f;
        bool startDue = false;
    };

    // Takes up a replaced controller (whichever way it was set) before anything reads it.
    void Sync();
    void EnsureBound();
    // Index of a parameter of that type, else -1 (reported once per name).
    int Parameter(std::string_view name, AnimatorParameterType type, bool forWrite);
    bool LayerOk(int layer, const char* what);
    void Request(std::string_view stateName, int layer, float normalizedTime, float fade);
    bool RunBehaviours(const std::shared_ptr<AnimatorController>& running);
    void FireEvents();
    void HandRootMotion(const RootMotion& local);
    void Warn(const std::string& key, const std::string& message);

    std::shared_ptr<AnimatorController> applied_;
    std::shared_ptr<Avatar> boundAvatar_;
    AnimatorParameterSet params_;
    std::vector<LayerPlayback> layers_;
    AnimatorBindings bindings_;
    bool bound_ = false;
    TimelineMotion timeline_;
    glm::vec3 deltaPosition_{0.0f};
    glm::quat deltaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float lastDeltaTime_ = 0.0f;
    std::unordered_set<std::string> warned_;
    // Scratch of one step, kept to avoid allocating every frame.
    std::vector<StateCallbackCall> calls_;
    std::vector<MotionSample> samples_;
    std::vector<std::pair<const AnimationClip*, const AnimationEvent*>> events_;
    std::vector<const AnimationEvent*> eventScratch_;
};

}  // namespace spn
