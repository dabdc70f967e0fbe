/*
 * Holds one live value per controller parameter and answers whether a transition's conditions are
 * met. Reset fills the values in the controller's parameter order, so a condition's parameter
 * index reaches both the value and its description. HoldsAll asks Holds about each condition, and
 * ConsumeTriggers clears the triggers once the transition is taken.
 */
#include "engine/animation/AnimatorParameterSet.hpp"

#include <cmath>

namespace spn {

void AnimatorParameterSet::Reset(const AnimatorController* controller) {
    controller_ = controller;
    // Clearing comes before the null check, so dropping the controller leaves no values behind.
    values_.clear();
    if (!controller) return;
    values_.reserve(controller->parameters.size());
    for (const AnimatorParameter& p : controller->parameters) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset even if its defaultBool is true.
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        values_.push_back(v);
    }
}

bool AnimatorParameterSet::Holds(const AnimatorCondition& c) const {
    const Value& v = At(c.parameter);
    const AnimatorParameterType type = Describe(c.parameter).type;
    using M = ConditionMode;
    if (type == AnimatorParameterType::Float) {
        if (c.mode == M::Greater) return v.f > c.threshold;
        if (c.mode == M::Less) return v.f < c.threshold;
        return false;
    }
    if (type == AnimatorParameterType::Int) {
        // Equality uses the rounded threshold and ordering the raw one: with 2.5, Equals matches 3
        // and Greater also holds for 3.
        const int threshold = static_cast<int>(std::lround(c.threshold));
        switch (c.mode) {
            case M::Greater:
                return static_cast<float>(v.i) > c.threshold;
            case M::Less:
                return static_cast<float>(v.i) < c.threshold;
            case M::Equals:
                return v.i == threshold;
            case M::NotEqual:
                return v.i != threshold;
            default:
                return false;
        }
    }
    return c.mode == M::If ? v.b : !v.b;
}

bool AnimatorParameterSet::HoldsAll(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions)
        if (!Holds(c)) return false;
    // A transition without conditions holds at once, leaving its exit time, if any, to decide.
    return true;
}

void AnimatorParameterSet::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions)
        if (Describe(c.parameter).type == AnimatorParameterType::Trigger) At(c.parameter).b = false;
}

}  // namespace spn
