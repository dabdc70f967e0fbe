/*
 * Builds a controller from its JSON form and answers lookups on the result, such as blend weights,
 * state indexes and the list of clips in use. The loader at the end supplies callbacks for clips
 * and behaviours, and ControllerReader walks the document with them: parameters first, then each
 * layer's states, then the transitions between those states. Names become indexes along the way,
 * so the order of parameters and states must not change afterwards. The first error abandons the
 * whole controller, and ParseAnimatorController turns it into a message and a place.
 */
#include "engine/animation/AnimatorController.hpp"

#include <algorithm>

#include "engine/animation/AssetJson.hpp"
#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"
#include "engine/reflect/LoadContext.hpp"

namespace spn {

// Gives one weight per child, with at most two neighbours sharing a total of 1. It relies on the
// children being sorted by ascending threshold, which ReadBlendTree sees to. Values beyond either
// end hold the end child at full weight, and an empty tree gives an empty list.
void BlendTree1D::Weights(float value, std::vector<float>& out) const {
    out.assign(children.size(), 0.0f);
    if (children.empty()) return;
    if (value <= children.front().threshold) {
        out.front() = 1.0f;
        return;
    }
    if (value >= children.back().threshold) {
        out.back() = 1.0f;
        return;
    }
    for (size_t i = 0; i + 1 < children.size(); ++i) {
        const float a = children[i].threshold;
        const float b = children[i + 1].threshold;
        // With thresholds 0, 2 and 6, a value of 3 falls in the second span: f = (3 - 2) / (6 - 2)
        // = 0.25, so the weights are 0, 0.75 and 0.25. Two children with equal thresholds form an
        // empty span that can never match, which keeps the division below from being by zero.
        if (value >= a && value < b) {
            const float f = (value - a) / (b - a);  // b > a: value lies strictly below b
            out[i] = 1.0f - f;
            out[i + 1] = f;
            return;
        }
    }
}

// A blend tree loops only if every child does; a single clip that ends is enough to make it false.
// A state with neither clip nor tree does not loop, nor does an empty tree.
bool AnimatorState::Loops() const {
    if (blendTree) {
        for (const BlendChild& c : blendTree->children)
            if (!c.clip->loop) return false;
        return !blendTree->children.empty();
    }
    return clip && clip->loop;
}

// Returns the index that transitions and defaultState store, or -1. ReadState also uses it on the
// half-filled layer to detect a repeated name.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Lists each clip once, in order of first use, even when several states or blend children share
// it. Sharing is judged by pointer, and states without a clip add nothing.
std::vector<std::shared_ptr<AnimationClip>> AnimatorController::Clips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    auto add = [&](const std::shared_ptr<AnimationClip>& c) {
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    };
    for (const AnimatorLayer& layer : layers)
        for (const AnimatorState& state : layer.states) {
            add(state.clip);
            if (state.blendTree)
                for (const BlendChild& child : state.blendTree->children) add(child.clip);
        }
    return out;
}

// --- JSON form ---

namespace {

using namespace assetjson;

const char* TypeWord(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Accepts only the exact spelling of a name in the enum's table. The names passed over are
// collected on the way, so a failed search can list every valid choice in its message. Fail leaves
// by exception, which is why no return follows.
template <class E>
E ReadEnum(const Json& object, std::string_view key, std::string_view where) {
    const std::string text = RequireString(object, key, where);
    std::string known;
    for (const auto& n : EnumNames(E{})) {
        if (n.name == text) return n.value;
        known += (known.empty() ? "" : ", ") + std::string(n.name);
    }
    Fail(At(where, key), "unknown \"" + text + "\" (one of: " + known + ")", object.Member(key));
}

// Reads one document. Every helper takes the path of the value it reads, built up with At, so an
// error can name the exact place. Unknown keys are refused by OnlyKeys, so a misspelt key is an
// error and not a silent default.
class ControllerReader {
public:
    ControllerReader(const ControllerSources& sources) : sources_(sources) {}

    std::shared_ptr<AnimatorController> Read(const Json& json) {
        ExpectObject(json, "");
        OnlyKeys(json, "", {"parameters", "layers"});
        auto controller = std::make_shared<AnimatorController>();
        // A shortcut for the helpers; the shared pointer in this function keeps the controller
        // alive while they use it.
        c_ = controller.get();
        const Json& params = ArrayOrEmpty(json, "parameters", "");
        // Parameters come before layers, because states, blend trees and conditions look them up
        // by name as they are read.
        for (size_t i = 0; i < params.size(); ++i) ReadParameter(params[i], At("parameters", i));
        const Json& layers = ArrayOrEmpty(json, "layers", "");
        if (layers.empty()) Fail("layers", "a controller needs at least one layer");
        for (size_t i = 0; i < layers.size(); ++i) ReadLayer(layers[i], i, At("layers", i));
        return controller;
    }

private:
    void ReadParameter(const Json& j, const std::string& at) {
        ExpectObject(j, at);
        OnlyKeys(j, at, {"name", "type", "default"});
        AnimatorParameter p;
        p.name = RequireString(j, "name", at);
        if (p.name.empty()) Fail(At(at, "name"), "a parameter needs a name");
        // The new parameter is not in the list yet, so any match is an earlier declaration. Unique
        // names keep the lookup from depending on order.
        if (c_->FindParameter(p.name) >= 0)
            Fail(At(at, "name"), "parameter \"" + p.name + "\" is declared twice", j.Member("name"));
        p.type = ReadEnum<AnimatorParameterType>(j, "type", at);
        // Only the default field that matches the type is filled in; the other ones keep their
        // initial values.
        if (const Json* d = j.Member("default")) {
            const std::string dAt = At(at, "default");
            switch (p.type) {
                case AnimatorParameterType::Float:
                    p.defaultFloat = Float(j, "default", at, 0.0f);
                    break;
                case AnimatorParameterType::Int:
                    // A fractional number is refused instead of being rounded.
                    if (!d->is_number_integer()) Fail(dAt, "an int parameter needs a whole number");
                    p.defaultInt = WholeNumber(*d, dAt);
                    break;
                case AnimatorParameterType::Bool:
                    p.defaultBool = Bool(j, "default", at, false);
                    break;
                case AnimatorParameterType::Trigger:
                    Fail(dAt, "a trigger starts unset and takes no default");
            }
        }
        c_->parameters.push_back(std::move(p));
    }

    // Turns a parameter name into its index in the controller's list. The result is valid for
    // direct indexing, since an unknown name fails here.
    int Parameter(const Json& j, std::string_view key, const std::string& at) {
        const std::string name = RequireString(j, key, at);
        const int index = c_->FindParameter(name);
        if (index < 0) Fail(At(at, key), "no parameter \"" + name + "\"", j.Member(key));
        return index;
    }

    // Speeds and blend trees read their parameter as a float, so one of another type is refused at
    // load time.
    int FloatParameter(const Json& j, std::string_view key, const std::string& at) {
        const int index = Parameter(j, key, at);
        if (c_->parameters[static_cast<size_t>(index)].type != AnimatorParameterType::Float)
            Fail(At(at, key), "\"" + c_->parameters[static_cast<size_t>(index)].name + "\" is not a float parameter",
                 j.Member(key));
        return index;
    }

    // Never returns null: a missing loader and a failed load both end in an error. Code that uses
    // blend children, such as Loops, can therefore dereference their clips without checking.
    std::shared_ptr<AnimationClip> Clip(const Json& j, std::string_view key, const std::string& at) {
        const std::string path = RequireString(j, key, at);
        std::shared_ptr<AnimationClip> clip = sources_.loadClip ? sources_.loadClip(path) : nullptr;
        if (!clip) Fail(At(at, key), "clip \"" + path + "\" could not be loaded", j.Member(key));
        return clip;
    }

    // Fills a local layer and adds it to the controller only once it is complete. States are read
    // in a first pass and transitions in a second, so a transition may lead to a state that
    // appears later in the file.
    void ReadLayer(const Json& j, size_t index, const std::string& at) {
        ExpectObject(j, at);
        OnlyKeys(j, at, {"name", "weight", "defaultState", "states", "anyStateTransitions"});
        AnimatorLayer layer;
        layer.name = String(j, "name", at, index == 0 ? "Base Layer" : "Layer " + std::to_string(index));
        // The base layer has a weight of 1 whatever the file says; its "weight" key is accepted
        // but not read.
        layer.defaultWeight = index == 0 ? 1.0f : Float(j, "weight", at, 1.0f);
        if (layer.defaultWeight < 0.0f || layer.defaultWeight > 1.0f) Fail(At(at, "weight"), "lies outside 0 to 1");
        const Json& states = ArrayOrEmpty(j, "states", at);
        if (states.empty()) Fail(At(at, "states"), "a layer needs at least one state");
        for (size_t i = 0; i < states.size(); ++i) ReadState(states[i], layer, At(At(at, "states"), i));
        // Transitions name states by name, so they are read once every state is known.
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string sAt = At(At(at, "states"), i);
            const Json& transitions = ArrayOrEmpty(states[i], "transitions", sAt);
            for (size_t t = 0; t < transitions.size(); ++t)
                layer.states[i].transitions.push_back(
                    ReadTransition(transitions[t], layer, false, At(At(sAt, "transitions"), t)));
        }
        const Json& any = ArrayOrEmpty(j, "anyStateTransitions", at);
        for (size_t t = 0; t < any.size(); ++t)
            layer.anyStateTransitions.push_back(
                ReadTransition(any[t], layer, true, At(At(at, "anyStateTransitions"), t)));
        if (j.Member("defaultState")) {
            const std::string name = RequireString(j, "defaultState", at);
            layer.defaultState = layer.FindState(name);
            if (layer.defaultState < 0)
                Fail(At(at, "defaultState"), "no state \"" + name + "\" in this layer", j.Member("defaultState"));
        }
        c_->layers.push_back(std::move(layer));
    }

    // Reads everything about a state except its transitions, which ReadLayer adds later. The
    // "transitions" key is still allowed here so that OnlyKeys does not reject it.
    void ReadState(const Json& j, AnimatorLayer& layer, const std::string& at) {
        ExpectObject(j, at);
        OnlyKeys(j, at, {"name", "tag", "clip", "blendTree", "speed", "speedParameter", "transitions", "behaviours"});
        AnimatorState s;
        s.name = RequireString(j, "name", at);
        if (s.name.empty()) Fail(At(at, "name"), "a state needs a name", &j);
        if (layer.FindState(s.name) >= 0)
            Fail(At(at, "name"), "state \"" + s.name + "\" appears twice in the layer", j.Member("name"));
        s.tag = String(j, "tag", at);
        s.speed = Float(j, "speed", at, 1.0f);
        if (j.Member("speedParameter")) s.speedParameter = FloatParameter(j, "speedParameter", at);
        // Having neither is allowed and leaves a state without motion.
        if (j.Member("clip") && j.Member("blendTree")) Fail(at, "a state plays a clip or a blend tree, not both");
        if (j.Member("clip")) s.clip = Clip(j, "clip", at);
        if (const Json* tree = j.Member("blendTree")) s.blendTree = ReadBlendTree(*tree, At(at, "blendTree"));
        const Json& behaviours = ArrayOrEmpty(j, "behaviours", at);
        for (size_t i = 0; i < behaviours.size(); ++i) {
            const std::string bAt = At(At(at, "behaviours"), i);
            if (!sources_.makeBehaviour) Fail(bAt, "state behaviours cannot be made here");
            // A behaviour reports errors in its own terms. They are raised again with this state's
            // path in front, pointing at the exact value if the error carries one, else at the
            // whole behaviour entry.
            try {
                s.behaviours.push_back(sources_.makeBehaviour(behaviours[i]));
            } catch (const LoadError& e) {
                Fail(bAt, e.what(), e.where ? e.where : &behaviours[i]);
            }
        }
        layer.states.push_back(std::move(s));
    }

    BlendTree1D ReadBlendTree(const Json& j, const std::string& at) {
        ExpectObject(j, at);
        OnlyKeys(j, at, {"parameter", "children"});
        BlendTree1D tree;
        tree.parameter = FloatParameter(j, "parameter", at);
        const Json& children = ArrayOrEmpty(j, "children", at);
        if (children.empty()) Fail(At(at, "children"), "a blend tree needs at least one child");
        for (size_t i = 0; i < children.size(); ++i) {
            const std::string cAt = At(At(at, "children"), i);
            ExpectObject(children[i], cAt);
            OnlyKeys(children[i], cAt, {"clip", "threshold"});
            tree.children.push_back({Clip(children[i], "clip", cAt), RequireFloat(children[i], "threshold", cAt)});
        }
        // The file may list children in any order, but Weights needs them ascending. The stable
        // sort keeps children with equal thresholds in file order, so which of them wins at that
        // value does not vary.
        std::stable_sort(tree.children.begin(), tree.children.end(),
                         [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
        return tree;
    }

    // Serves both a state's own transitions and those from any state; only the latter may carry
    // canTransitionToSelf. The destination is looked up in the given layer, so a transition cannot
    // cross into another one.
    AnimatorTransition ReadTransition(const Json& j, const AnimatorLayer& layer, bool fromAny, const std::string& at) {
        ExpectObject(j, at);
        if (fromAny)
            OnlyKeys(j, at,
                     {"to", "conditions", "hasExitTime", "exitTime", "duration", "offset", "canTransitionToSelf"});
        else
            OnlyKeys(j, at, {"to", "conditions", "hasExitTime", "exitTime", "duration", "offset"});
        AnimatorTransition t;
        const std::string to = RequireString(j, "to", at);
        t.destination = layer.FindState(to);
        if (t.destination < 0) Fail(At(at, "to"), "no state \"" + to + "\" in this layer", j.Member("to"));
        // Writing an exitTime is enough to switch it on: "exitTime": 0.9 alone means hasExitTime
        // is true. An explicit hasExitTime wins either way, and true without an exitTime uses 1.
        t.hasExitTime = Bool(j, "hasExitTime", at, j.Member("exitTime") != nullptr);
        t.exitTime = Float(j, "exitTime", at, 1.0f);
        if (t.exitTime < 0.0f) Fail(At(at, "exitTime"), "cannot be negative");
        t.duration = Float(j, "duration", at, 0.0f);
        if (t.duration < 0.0f) Fail(At(at, "duration"), "cannot be negative");
        t.offset = Float(j, "offset", at, 0.0f);
        t.canTransitionToSelf = Bool(j, "canTransitionToSelf", at, false);
        const Json& conditions = ArrayOrEmpty(j, "conditions", at);
        for (size_t i = 0; i < conditions.size(); ++i)
            t.conditions.push_back(ReadCondition(conditions[i], At(At(at, "conditions"), i)));
        // This looks at the final flag, so an exitTime that is switched off by "hasExitTime":
        // false does not count.
        if (t.conditions.empty() && !t.hasExitTime)
            Fail(at, "a transition without conditions needs an exit time, or it would fire at once every frame", &j);
        return t;
    }

    // Checks the mode against the type of the parameter it tests, so a mismatch is found at load
    // time and not during play. A threshold is accepted with any mode and is 0 when left out.
    AnimatorCondition ReadCondition(const Json& j, const std::string& at) {
        ExpectObject(j, at);
        OnlyKeys(j, at, {"parameter", "mode", "threshold"});
        AnimatorCondition c;
        c.parameter = Parameter(j, "parameter", at);
        c.mode = ReadEnum<ConditionMode>(j, "mode", at);
        c.threshold = Float(j, "threshold", at, 0.0f);
        const AnimatorParameter& p = c_->parameters[static_cast<size_t>(c.parameter)];
        using M = ConditionMode;
        using T = AnimatorParameterType;
        // Floats can only be compared as greater or less. Ints take every mode except If and
        // IfNot, bools take just those two, and a trigger takes If alone.
        bool fits = false;
        switch (p.type) {
            case T::Float:
                fits = c.mode == M::Greater || c.mode == M::Less;
                break;
            case T::Int:
                fits = c.mode != M::If && c.mode != M::IfNot;
                break;
            case T::Bool:
                fits = c.mode == M::If || c.mode == M::IfNot;
                break;
            case T::Trigger:
                fits = c.mode == M::If;
                break;
        }
        if (!fits)
            Fail(At(at, "mode"),
                 "\"" + RequireString(j, "mode", at) + "\" does not apply to the " + TypeWord(p.type) +
                     " parameter \"" + p.name + "\"",
                 j.Member("mode"));
        return c;
    }

    // A reference, so the sources must outlive the reader; ParseAnimatorController uses a
    // temporary reader within one expression.
    const ControllerSources& sources_;
    AnimatorController* c_ = nullptr;
};

}  // namespace

// Returns null and fills in `failure` when the document breaks a rule; on success `failure` is
// left untouched. Only FormatError is caught, and other exceptions pass through to the caller.
std::shared_ptr<AnimatorController> ParseAnimatorController(const Json& json, const ControllerSources& sources,
                                                            assetjson::ParseFailure& failure) {
    try {
        return ControllerReader(sources).Read(json);
    } catch (const FormatError& e) {
        failure = {e.what(), e.at};
        return nullptr;
    }
}

}  // namespace spn

SPN_REGISTER_ASSET_LOADER(
    spn::AnimatorController, [](spn::AssetLoad& load) -> std::shared_ptr<spn::AnimatorController> {
        const spn::Json* json = load.ReadJson();
        if (!json) return nullptr;
        // Both callbacks hold the load by reference, which is sound because parsing finishes
        // before this function returns.
        spn::ControllerSources sources;
        // A clip that fails has already failed this load with its own reason; that one is kept.
        sources.loadClip = [&load](const std::string& path) { return load.Get<spn::AnimationClip>(path); };
        sources.makeBehaviour = [&load](const spn::Json& j) { return spn::MakeStateBehaviour(j, load); };
        spn::assetjson::ParseFailure failure;
        auto controller = spn::ParseAnimatorController(*json, sources, failure);
        // Passes on the parser's message and place, so the failed load can say what was wrong and
        // where.
        if (!controller) load.Fail(failure.message, failure.at);
        return controller;
    });
