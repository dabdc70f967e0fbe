#pragma once
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.hpp"

namespace spn {

// The live values of a controller's parameters on one animator.
class AnimatorParameterSet {
public:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;             // bools and triggers
        float dampVelocity = 0.0f;  // carried between damped float writes
    };

    // Values at the controller's defaults (none without a controller).
    void Reset(const AnimatorController* controller);
    const AnimatorController* controller() const { return controller_; }

    int Find(std::string_view name) const { return controller_ ? controller_->FindParameter(name) : -1; }
    const AnimatorParameter& Describe(int index) const { return controller_->parameters[static_cast<size_t>(index)]; }
    Value& At(int index) { return values_[static_cast<size_t>(index)]; }
    const Value& At(int index) const { return values_[static_cast<size_t>(index)]; }
    float Float(int index) const { return index >= 0 ? At(index).f : 1.0f; }

    bool Holds(const AnimatorCondition& condition) const;
    bool HoldsAll(const AnimatorTransition& transition) const;
    // A transition that fires uses up the triggers it waited for.
    void ConsumeTriggers(const AnimatorTransition& transition);

private:
    const AnimatorController* controller_ = nullptr;
    std::vector<Value> values_;
};

}  // namespace spn
