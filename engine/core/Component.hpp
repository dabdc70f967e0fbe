#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.hpp"

namespace spn {

class GameObject;
class Transform;
class World;
class ObjectArena;
class Collider;
class Routine;
struct TypeInfo;

using RoutineId = uint64_t;

// The per-frame hooks, as bits: the world walks a component only in the passes of the hooks
// its class overrides (FrameHooksOf).
enum FrameHook : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
using FrameHooks = uint8_t;
inline constexpr FrameHooks kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;
inline constexpr size_t kFrameHookCount = 3;

// A part of a scene object. The world calls the lifecycle hooks below as described in
// the runtime model: Awake once when its object is first active, OnEnable/OnDisable as
// it turns on and off, Start once before its first update, then the per-frame hooks.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // On and running: enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return isOn_; }
    bool CompareTag(std::string_view tag) const;

    // The registered type of this component (name, fields, operations); null for unregistered ones.
    const TypeInfo* Type() const;

    // Timed routines, ended when stopped, when the object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Delayed calls of a registered operation by name, in seconds of game time.
    void Invoke(std::string_view operation, float delaySeconds);
    void InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Components that take no part in per-frame updates (transforms, plain data) say so,
    // which keeps them out of the world's update lists.
    virtual bool WantsUpdates() const { return true; }

private:
    friend class GameObject;
    friend class World;
    template <class T, class... Args>
    friend std::unique_ptr<T> MakeComponent(ObjectArena* arena, Args&&... args);
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool isOn_ = false;
    bool destroyPending_ = false;
    // Those its class overrides, when it was made by MakeComponent; else all, to be safe.
    FrameHooks frameHooks_ = kAllFrameHooks;
    // Per hook, its index in the world's list for that hook while on; -1 when not listed.
    int32_t hookSlots_[kFrameHookCount] = {-1, -1, -1};
};

namespace detail {
// A class that declares none of its own has the hook's address typed as Component's.
template <class T>
concept InheritsFixedUpdate = requires {
    requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};
template <class T>
concept InheritsUpdate = requires {
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <class T>
concept InheritsLateUpdate = requires {
    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};
}  // namespace detail

// The per-frame hooks that T (or a base between it and Component) declares. A hook it cannot
// be asked about (declared private) counts as overridden.
template <class T>
constexpr FrameHooks FrameHooksOf() {
    return static_cast<FrameHooks>((detail::InheritsFixedUpdate<T> ? 0 : kFixedUpdateHook) |
                                   (detail::InheritsUpdate<T> ? 0 : kUpdateHook) |
                                   (detail::InheritsLateUpdate<T> ? 0 : kLateUpdateHook));
}

}  // namespace spn
