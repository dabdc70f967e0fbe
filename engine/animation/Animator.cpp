/*
 * Drives one object's animation: it keeps the controller's parameters and layers, and on each
 * Evaluate turns them into a pose, events and root motion. Evaluate steps the layers, runs state
 * behaviours, blends the layers and then the timeline clip into the bindings, writes the pose,
 * fires events and last hands out root motion. Behaviours, events and move handlers are outside
 * code that may disable or destroy the animator or swap its controller, so the step checks for
 * that after they run. Controller and avatar changes are taken up lazily, by Sync and EnsureBound.
 */
#include "engine/animation/Animator.hpp"

#include "engine/animation/AnimatorMoveHandler.hpp"
#include "engine/animation/AnimatorSystem.hpp"
#include "engine/animation/OperationCalls.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

namespace {

const char* TypeWord(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "a float";
        case AnimatorParameterType::Int:
            return "an int";
        case AnimatorParameterType::Bool:
            return "a bool";
        case AnimatorParameterType::Trigger:
            return "a trigger";
    }
    return "?";
}

// Weighted blend of the root motion of a layer's samples; samples without root motion stand still.
RootMotion BlendRootMotion(const std::vector<MotionSample>& samples) {
    glm::vec3 position(0.0f);
    glm::vec4 rotation(0.0f);
    float total = 0.0f;
    for (const MotionSample& s : samples) {
        total += s.weight;
        if (!s.clip->hasRootMotion()) continue;
        const RootMotion m = s.clip->RootDelta(s.from, s.to);
        position += s.weight * m.position;
        // q and -q are the same rotation; bringing w to the positive side keeps two similar turns
        // from cancelling in the sum.
        const float sign = m.rotation.w < 0.0f ? -1.0f : 1.0f;
        rotation += (s.weight * sign) * glm::vec4(m.rotation.x, m.rotation.y, m.rotation.z, m.rotation.w);
    }
    rotation.w += std::max(0.0f, 1.0f - total);  // the share that plays nothing stays put
    const glm::quat q(rotation.w, rotation.x, rotation.y, rotation.z);
    const float len = glm::length(q);
    // If no sample has root motion and the weights add up to 1, the sum is all zero and can't be
    // normalised, so the result is no turn.
    return {position, len > 1e-8f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
}

}  // namespace

void Animator::SetController(std::shared_ptr<AnimatorController> value) {
    controller = std::move(value);
    Sync();
}

// Takes up a changed controller: parameters, layer playback and the record of given warnings all
// start afresh. It compares pointers, so edits inside the same controller go unnoticed. Methods
// that use applied_ or layers_ call this first, directly or through LayerOk or Parameter.
void Animator::Sync() {
    if (controller == applied_) return;
    applied_ = controller;
    params_.Reset(applied_.get());
    layers_.assign(applied_ ? applied_->layers.size() : 0, LayerPlayback{});
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].weight = applied_->layers[i].defaultWeight;
    warned_.clear();
    // Before the first binding there is nothing to update; EnsureBound passes the clips on when it
    // binds.
    if (bound_) bindings_.SetOwnedClips(applied_ ? applied_->Clips() : std::vector<std::shared_ptr<AnimationClip>>{});
}

void Animator::EnsureBound() {
    // Remembering the avatar that was bound lets a plain assignment to `avatar` cause a new
    // binding at the next use.
    if (bound_ && avatar == boundAvatar_) return;
    bindings_.Bind(transform(), avatar.get());
    boundAvatar_ = avatar;
    bindings_.SetOwnedClips(applied_ ? applied_->Clips() : std::vector<std::shared_ptr<AnimationClip>>{});
    bound_ = true;
}

void Animator::Rebind() {
    // Sync goes first so that the layers reset below are those of the current controller. If that
    // hasn't changed, parameter values survive a Rebind.
    Sync();
    bound_ = false;
    for (LayerPlayback& l : layers_) l.Reset();
    EnsureBound();
}

void Animator::OnEnable() {
    world().Get<AnimatorSystem>().Add(*this);
    // Binding waits until the next use, so changes made to the hierarchy while the animator was
    // off are found then. Layer playback starts over.
    bound_ = false;
    for (LayerPlayback& l : layers_) l.Reset();
}

void Animator::OnDisable() {
    // TryGet, because there may be no system left to be removed from.
    if (auto* system = world().TryGet<AnimatorSystem>()) system->Remove(*this);
    // With the deltas cleared, velocity() reads zero while the animator is off.
    deltaPosition_ = glm::vec3(0.0f);
    deltaRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void Animator::Warn(const std::string& key, const std::string& message) {
    // insert reports whether the key is new, so a call repeated each frame logs once. Sync empties
    // the set when the controller changes.
    if (warned_.insert(key).second) LogWarning("animator on \"" + transform().Path() + "\": " + message);
}

// --- parameters ---

int Animator::Parameter(std::string_view name, AnimatorParameterType type, bool) {
    // Shared by the typed setters and getters: gives the parameter's index, or -1 when it is
    // absent or of another type. Setters then do nothing and getters return zero or false.
    Sync();
    if (!applied_) return -1;  // nothing to drive: not worth a message
    const int index = params_.Find(name);
    if (index < 0) {
        Warn("parameter " + std::string(name),
             "controller \"" + applied_->path + "\" has no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    const AnimatorParameterType actual = params_.Describe(index).type;
    if (actual != type) {
        Warn("parameter type " + std::string(name),
             "parameter \"" + std::string(name) + "\" is " + TypeWord(actual) + ", not " + TypeWord(type));
        return -1;
    }
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = Parameter(name, AnimatorParameterType::Float, true);
    if (i < 0) return;
    params_.At(i).f = value;
    // Drops the speed left from earlier damped calls, so that the next one starts from rest.
    params_.At(i).dampVelocity = 0.0f;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    const int i = Parameter(name, AnimatorParameterType::Float, true);
    if (i < 0) return;
    AnimatorParameterSet::Value& v = params_.At(i);
    if (dampTime <= 0.0f) {
        v.f = value;
        v.dampVelocity = 0.0f;
        return;
    }
    // Moves the value part of the way and keeps its speed in the parameter, so the caller repeats
    // the call each frame until the target is reached.
    v.f = math::SmoothDamp(v.f, value, v.dampVelocity, dampTime, deltaTime);
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Parameter(name, AnimatorParameterType::Int, true); i >= 0) params_.At(i).i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, AnimatorParameterType::Bool, true); i >= 0) params_.At(i).b = value;
}
void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger, true); i >= 0) params_.At(i).b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger, true); i >= 0) params_.At(i).b = false;
}
float Animator::GetFloat(std::string_view name) {
    const int i = Parameter(name, AnimatorParameterType::Float, false);
    return i >= 0 ? params_.At(i).f : 0.0f;
}
int Animator::GetInteger(std::string_view name) {
    const int i = Parameter(name, AnimatorParameterType::Int, false);
    return i >= 0 ? params_.At(i).i : 0;
}
bool Animator::GetBool(std::string_view name) {
    Sync();
    // Triggers read as bools too: whether one is waiting.
    const int i = params_.Find(name);
    // Triggers are looked for before Parameter is asked for a bool, which would warn about the
    // type and return -1.
    if (i >= 0 && params_.Describe(i).type == AnimatorParameterType::Trigger) return params_.At(i).b;
    const int b = Parameter(name, AnimatorParameterType::Bool, false);
    return b >= 0 && params_.At(b).b;
}
bool Animator::HasParameter(std::string_view name) {
    Sync();
    return params_.Find(name) >= 0;
}

// --- states ---

int Animator::layerCount() {
    Sync();
    return static_cast<int>(layers_.size());
}

// Guards the indexing by layer: after true, applied_ is set and the layer exists. `what` names the
// calling method and is part of the warning key, so each method reports a bad layer once.
bool Animator::LayerOk(int layer, const char* what) {
    Sync();
    if (!applied_) return false;
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
    Warn(std::string("layer ") + what + std::to_string(layer),
         std::string(what) + ": controller \"" + applied_->path + "\" has no layer " + std::to_string(layer));
    return false;
}

std::string Animator::GetLayerName(int layer) {
    return LayerOk(layer, "GetLayerName") ? applied_->layers[static_cast<size_t>(layer)].name : std::string();
}

int Animator::GetLayerIndex(std::string_view layerName) {
    Sync();
    if (!applied_) return -1;
    for (size_t i = 0; i < applied_->layers.size(); ++i)
        if (applied_->layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) {
    if (!LayerOk(layer, "GetLayerWeight")) return 0.0f;
    // The base layer counts in full whatever weight is stored for it; Evaluate applies the same
    // rule.
    return layer == 0 ? 1.0f : layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Setting the base layer's weight is ignored without a warning.
    if (layer == 0 || !LayerOk(layer, "SetLayerWeight")) return;
    layers_[static_cast<size_t>(layer)].weight = math::Clamp01(weight);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    if (!LayerOk(layer, "GetCurrentAnimatorStateInfo")) return {};
    return layers_[static_cast<size_t>(layer)].CurrentInfo(*applied_, layer, params_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    if (!LayerOk(layer, "GetNextAnimatorStateInfo")) return {};
    return layers_[static_cast<size_t>(layer)].NextInfo(*applied_, layer, params_);
}

bool Animator::IsInTransition(int layer) {
    return LayerOk(layer, "IsInTransition") && layers_[static_cast<size_t>(layer)].inTransition();
}

bool Animator::HasState(int layer, std::string_view stateName) {
    return LayerOk(layer, "HasState") && applied_->layers[static_cast<size_t>(layer)].FindState(stateName) >= 0;
}

void Animator::Request(std::string_view stateName, int layer, float normalizedTime, float fade) {
    Sync();
    if (!applied_) return;
    // A negative layer means the first one that has the state: with "Run" in layers 1 and 2, layer
    // 1 alone gets the request.
    if (layer >= 0 && !LayerOk(layer, "Play")) return;
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layer >= 0 && static_cast<int>(i) != layer) continue;
        const int state = applied_->layers[i].FindState(stateName);
        if (state < 0) continue;
        layers_[i].RequestPlay(state, normalizedTime, fade);
        return;
    }
    // Reached when no layer searched has the state.
    Warn("state " + std::string(stateName), "controller \"" + applied_->path + "\" has no state \"" +
                                                std::string(stateName) + "\"" +
                                                (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Request(stateName, layer, normalizedTime, 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float fadeSeconds, int layer, float normalizedTime) {
    Request(stateName, layer, normalizedTime, std::max(0.0f, fadeSeconds));
}

// --- root motion and skeleton ---

glm::vec3 Animator::velocity() const {
    // Zero before the first step and for a step of no duration, which would otherwise divide by
    // zero.
    return lastDeltaTime_ > 0.0f ? deltaPosition_ / lastDeltaTime_ : glm::vec3(0.0f);
}

void Animator::ApplyBuiltinRootMotion() {
    Transform& t = transform();
    // The delta rotation is in world space, so it multiplies from the left. Normalising keeps
    // rounding errors from building up over many frames.
    t.SetPositionAndRotation(t.Position() + deltaPosition_, glm::normalize(deltaRotation_ * t.Rotation()));
}

Transform* Animator::GetBoneTransform(HumanBone role) {
    // Binds on demand, so bones can be looked up before the first Evaluate.
    EnsureBound();
    return bindings_.HumanBoneTransform(role);
}

Transform* Animator::FindBone(std::string_view nameOrPath) {
    EnsureBound();
    return bindings_.Resolve(nameOrPath);
}

// --- timeline ---

void Animator::SetTimelineClip(std::shared_ptr<const AnimationClip> clip, float time, bool continuous, float weight) {
    // These three lines read the old clip and time, so they must come before the assignments.
    // Going on from 1.0 to 1.2 in the same clip makes the next step play that span. A jump or a
    // new clip gives an empty span instead, with no root motion, and startDue lets events exactly
    // at the new time fire.
    const bool same = clip && timeline_.clip == clip;
    timeline_.previousTime = same && continuous ? timeline_.time : time;
    timeline_.startDue = !(same && continuous);
    timeline_.clip = std::move(clip);
    timeline_.time = time;
    timeline_.weight = math::Clamp01(weight);
}

void Animator::ClearTimelineClip() { timeline_ = {}; }

// --- the step ---

bool Animator::RunBehaviours(const std::shared_ptr<AnimatorController>& running) {
    Ref<Animator> self(this);
    for (const StateCallbackCall& call : calls_) {
        // Looked up in `running`, not applied_: the call's indices belong to the controller that
        // was stepped, which a behaviour may just have replaced.
        const AnimatorState& state =
            running->layers[static_cast<size_t>(call.layer)].states[static_cast<size_t>(call.state)];
        for (const std::shared_ptr<StateBehaviour>& b : state.behaviours) {
            switch (call.kind) {
                case StateCallback::Enter:
                    b->OnStateEnter(*this, call.info, call.layer);
                    break;
                case StateCallback::Update:
                    b->OnStateUpdate(*this, call.info, call.layer);
                    break;
                case StateCallback::Exit:
                    b->OnStateExit(*this, call.info, call.layer);
                    break;
            }
            // A behaviour that swaps the controller or switches the animator off ends the step.
            if (!self || !isActiveAndEnabled() || controller != running) return false;
        }
    }
    return true;
}

void Animator::FireEvents() {
    Ref<Animator> self(this);
    for (size_t i = 0; i < events_.size(); ++i) {
        // The pair is copied, but clip and event are plain pointers into clips that Evaluate keeps
        // alive through its own references to the controller and the timeline clip.
        const auto [clip, event] = events_[i];
        if (CallOperationOnObject(gameObject(), event->function, event->argument) == 0)
            Warn("event " + event->function, "animation event \"" + event->function + "\" of clip \"" + clip->path +
                                                 "\": nothing on the object has that operation");
        if (!self || !isActiveAndEnabled()) return;
    }
}

void Animator::HandRootMotion(const RootMotion& local) {
    Transform& t = transform();
    deltaPosition_ = t.TransformVector(local.position);
    const glm::quat r = t.Rotation();
    // Turns the local rotation l into a world one, r * l * inverse(r). Multiplied onto r from the
    // left, that gives r * l, the turn about the object's own axes.
    deltaRotation_ = glm::normalize(r * local.rotation * math::Inverse(r));

    // Handlers are gathered before one is called, since a handler may add or remove components.
    // The Refs are tested again before each call, in case an earlier handler destroyed a later one
    // or the animator.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : gameObject().Components())
        if (c->isActiveAndEnabled() && dynamic_cast<AnimatorMoveHandler*>(c.get())) handlers.emplace_back(c.get());
    // When there are handlers, moving the object is left to them and applyRootMotion is not
    // consulted.
    if (handlers.empty()) {
        if (applyRootMotion) ApplyBuiltinRootMotion();
        return;
    }
    Ref<Animator> self(this);
    for (const Ref<Component>& h : handlers)
        if (Component* live = h.Get(); live && self) dynamic_cast<AnimatorMoveHandler*>(live)->OnAnimatorMove(*this);
}

void Animator::Evaluate(float deltaTime) {
    Sync();
    EnsureBound();
    // Cleared up front, so that a step that ends early reports no motion.
    deltaPosition_ = glm::vec3(0.0f);
    deltaRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    lastDeltaTime_ = deltaTime;
    // Held for the whole step: a behaviour or event may replace either meanwhile.
    const std::shared_ptr<AnimatorController> running = applied_;
    const std::shared_ptr<const AnimationClip> timelineClip = timeline_.clip;
    if (!running && !timelineClip) return;
    // Speed scales the controller's layers but not the timeline, whose times are set from outside.
    // lastDeltaTime_ stays unscaled, so velocity() is per second of real step time.
    const float step = deltaTime * speed;

    if (running) {
        calls_.clear();
        // Layers are all stepped before a behaviour runs, so a callback that asks about another
        // layer sees it already advanced.
        for (size_t i = 0; i < layers_.size(); ++i)
            layers_[i].Step(*running, static_cast<int>(i), params_, step, calls_);
        if (!RunBehaviours(running)) return;
    }

    bindings_.BeginPose();
    events_.clear();
    RootMotion root;
    auto collectEvents = [&]() {
        for (const MotionSample& s : samples_) {
            eventScratch_.clear();
            s.clip->CollectEvents(s.from, s.to, s.includeStart, eventScratch_);
            for (const AnimationEvent* e : eventScratch_) events_.emplace_back(s.clip, e);
        }
    };
    if (running)
        for (size_t i = 0; i < layers_.size(); ++i) {
            samples_.clear();
            layers_[i].CollectMotion(*running, static_cast<int>(i), params_, samples_);
            // AddLayer is called from the base layer up, with the timeline last. Root motion comes
            // from the base layer, and a layer of weight 0 fires no events.
            const float weight = i == 0 ? 1.0f : layers_[i].weight;
            bindings_.AddLayer(samples_, weight);
            if (i == 0) root = BlendRootMotion(samples_);
            if (weight > 0.0f) collectEvents();
        }
    if (timelineClip) {
        samples_.clear();
        samples_.push_back({timelineClip.get(), timeline_.previousTime, timeline_.time, 1.0f, timeline_.startDue});
        // Marks the span as played: if the timeline sets no new time before the next step, that
        // step passes no events and adds no motion.
        timeline_.previousTime = timeline_.time;
        timeline_.startDue = false;
        const float weight = timeline_.weight;
        bindings_.AddLayer(samples_, weight);
        const RootMotion played = BlendRootMotion(samples_);
        // The timeline takes its weight's share: 0.4 from the controller and 0.8 from the timeline
        // at weight 0.25 make 0.5.
        root = {glm::mix(root.position, played.position, weight), math::Slerp(root.rotation, played.rotation, weight)};
        if (weight > 0.0f) collectEvents();
    }
    // Written before events and move handlers run, so that they find the bones in this step's
    // pose.
    bindings_.WritePose();

    Ref<Animator> self(this);
    FireEvents();
    // An event that disables or destroys the animator also drops this step's root motion.
    if (!self || !isActiveAndEnabled()) return;
    HandRootMotion(root);
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Animator, [](spn::TypeBuilder<spn::Animator>& t) {
    // Goes through the setter so that layers and parameters are rebuilt at once. The avatar can be
    // a plain field because EnsureBound notices a change.
    t.Field("controller", &spn::Animator::GetController,
            [](spn::Animator& a, const std::shared_ptr<spn::AnimatorController>& c) { a.SetController(c); });
    t.Field("avatar", &spn::Animator::avatar);
    t.Field("speed", &spn::Animator::speed);
    t.Field("applyRootMotion", &spn::Animator::applyRootMotion);
    t.Operation("SetTrigger", [](spn::Animator& a, const std::string& name) { a.SetTrigger(name); });
    t.Operation("ResetTrigger", [](spn::Animator& a, const std::string& name) { a.ResetTrigger(name); });
    t.Operation("Play", [](spn::Animator& a, const std::string& state) { a.Play(state); });
    t.Operation("Rebind", &spn::Animator::Rebind);
});
