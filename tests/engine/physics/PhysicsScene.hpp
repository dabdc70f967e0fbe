/*
 * Adds boxes, a floor and sphere bodies to a World, advances it in fixed steps and records trigger
 * messages as text. The objects belong to the world, so the returned references are good only
 * while it keeps them.
 */
#pragma once
// Small scenes built in code for the physics tests.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace spn::test {

// No Rigidbody is added here, so the box belongs to a body only when a parent carries one.
inline BoxCollider& AddBox(World& world, const std::string& name, const glm::vec3& position, const glm::vec3& size,
                           int layer = 0, Transform* parent = nullptr) {
    GameObject& go = world.CreateObject(name, parent);
    // The position is set after parenting and is in world space, even for a child.
    go.transform().SetPosition(position);
    go.SetLayer(layer);
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    return box;
}

// A 20 x 20 floor whose top is at y = 0.
inline BoxCollider& AddFloor(World& world, int layer = 0) {
    // The centre is half the 1 m thickness below zero, which puts the top at y = 0.
    return AddBox(world, "Floor", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20), layer);
}

inline Rigidbody& AddSphereBody(World& world, const std::string& name, const glm::vec3& position, float radius = 0.5f,
                                float mass = 1.0f) {
    GameObject& go = world.CreateObject(name);
    go.transform().SetPosition(position);
    auto& sphere = go.AddComponent<SphereCollider>();
    sphere.radius = radius;
    auto& body = go.AddComponent<Rigidbody>();
    body.mass = mass;
    return body;
}

// Fixed-step frames for `seconds` of game time.
inline void RunFor(World& world, float seconds) {
    // Adding 0.5 rounds to the nearest frame count, since a quotient just under a whole number
    // would otherwise lose a frame. 0.1 s gives 5 frames.
    const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < frames; ++i) world.Step(0.02f);
}

// Writes every trigger message its object gets: "<label> enter <other object>".
class TriggerProbe final : public Component {
public:
    // The journal is held by reference, so it must outlive the probe and can be shared by several.
    TriggerProbe(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void OnTriggerEnter(Collider& other) override { journal_.push_back(label_ + " enter " + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { journal_.push_back(label_ + " exit " + other.gameObject().name); }

private:
    std::vector<std::string>& journal_;
    std::string label_;
};

}  // namespace spn::test
