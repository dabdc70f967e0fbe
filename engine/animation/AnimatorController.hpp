#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/AssetJson.hpp"
#include "engine/animation/StateBehaviour.hpp"
#include "engine/assets/Asset.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "engine/reflect/Json.hpp"

namespace spn {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
constexpr auto EnumNames(AnimatorParameterType) {
    using P = AnimatorParameterType;
    return std::to_array<EnumName<P>>(
        {{"Float", P::Float}, {"Int", P::Int}, {"Bool", P::Bool}, {"Trigger", P::Trigger}});
}

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// Greater/Less: float or int above/below the threshold; Equals/NotEqual: int; If/IfNot: bool
// true/false, or a trigger that is set (If only).
enum class ConditionMode { Greater, Less, Equals, NotEqual, If, IfNot };
constexpr auto EnumNames(ConditionMode) {
    using C = ConditionMode;
    return std::to_array<EnumName<C>>({{"Greater", C::Greater},
                                       {"Less", C::Less},
                                       {"Equals", C::Equals},
                                       {"NotEqual", C::NotEqual},
                                       {"If", C::If},
                                       {"IfNot", C::IfNot}});
}

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

// A way out of a state (or out of any state). It fires when all conditions hold and, with an
// exit time, when the state has played that far: on a looping state in the frame it passes
// that normalised time (every loop when below 1), on a state that does not loop at any time
// after. It cross-fades into the destination over `duration` seconds, starting it at the
// normalised time `offset`; the triggers its conditions name are used up.
struct AnimatorTransition {
    int destination = -1;  // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;
    float duration = 0.0f;
    float offset = 0.0f;
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct BlendChild {
    std::shared_ptr<AnimationClip> clip;
    float threshold = 0.0f;
};

// A 1D blend: children weighted by where one float parameter lies among their thresholds
// (sorted); they play in step, sharing the state's normalised time.
struct BlendTree1D {
    int parameter = -1;
    std::vector<BlendChild> children;

    // Weight of each child for a parameter value; they sum to 1.
    void Weights(float value, std::vector<float>& out) const;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    std::shared_ptr<AnimationClip> clip;  // or a blend tree, or neither (an empty state)
    std::optional<BlendTree1D> blendTree;
    float speed = 1.0f;
    int speedParameter = -1;  // a float parameter multiplying the speed
    std::vector<AnimatorTransition> transitions;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;

    bool Loops() const;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.0f;  // the base layer always plays at 1
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  // checked before the state's own

    int FindState(std::string_view stateName) const;
};

// The state machines an animator runs: parameters shared by all layers, and layers of states.
// Layer 0 is the base; each later one overrides the bones it animates, by its weight.
class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view name) const;
    // Every clip a state uses, once each.
    std::vector<std::shared_ptr<AnimationClip>> Clips() const;
};

// Where a controller file's clips and behaviours come from.
struct ControllerSources {
    // Null when the clip cannot be had (the loader has said why).
    std::function<std::shared_ptr<AnimationClip>(const std::string& path)> loadClip;
    // Throws LoadError; unset when behaviours cannot be made.
    std::function<std::shared_ptr<StateBehaviour>(const Json& json)> makeBehaviour;
};

// Reads a controller from its JSON form; null with `failure` set when it is not valid.
//   { "parameters": [ { "name": "Forward", "type": "Float", "default": 0 }, { "name": "Jump", "type": "Trigger" } ],
//     "layers": [ { "name": "Base Layer", "weight": 1, "defaultState": "Idle",
//       "states": [ { "name": "Idle", "clip": "animations/idle.json", "speed": 1, "speedParameter": "AnimSpeed",
//                     "tag": "", "behaviours": [ { "type": "SomeBehaviour", "field": 1 } ],
//                     "transitions": [ { "to": "Walk", "conditions": [ { "parameter": "Forward", "mode": "Greater",
//                                        "threshold": 0.1 } ], "exitTime": 0.9, "duration": 0.25, "offset": 0 } ] },
//                   { "name": "Move", "blendTree": { "parameter": "Forward",
//                                     "children": [ { "clip": "animations/walk.json", "threshold": 0.5 } ] } } ],
//       "anyStateTransitions": [ { "to": "Hit", "conditions": [ ... ], "canTransitionToSelf": false } ] } ] }
// A transition has an exit time exactly when "exitTime" is given (or "hasExitTime" says so).
std::shared_ptr<AnimatorController> ParseAnimatorController(const Json& json, const ControllerSources& sources,
                                                            assetjson::ParseFailure& failure);

}  // namespace spn
