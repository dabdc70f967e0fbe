#pragma once
#include <string>
#include <string_view>

#include "engine/core/Object.hpp"

namespace spn {

class GameObject;
class Transform;
class World;
class Collider;
class Routine;
struct TypeInfo;

using RoutineId = uint64_t;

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
    // which keeps them out of the world's update list.
    virtual bool WantsUpdates() const { return true; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool isOn_ = false;
    bool destroyPending_ = false;
    int32_t activeSlot_ = -1;  // index in the world's update list while on
};

}  // namespace spn
