#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/render/Camera.hpp"
#include "packages/vcam/CameraBrain.hpp"
#include "packages/vcam/FreeLookCamera.hpp"
#include "packages/vcam/VirtualCamera.hpp"

namespace spn::vcam_test {

constexpr float kFrame = 0.02f;  // one frame, also one physics step

// A world with a rendering camera and its brain; virtual cameras are added per test.
class VcamFixture : public ::testing::Test {
protected:
    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;

    VcamFixture() {
        GameObject& go = world.CreateObject("Main Camera");
        go.tag = "MainCamera";
        camera = &go.AddComponent<Camera>();
        brain = &go.AddComponent<CameraBrain>();
        brain->m_UpdateMethod = BrainUpdateMethod::LateUpdate;
    }

    // A still camera placed at `position`, facing +Z.
    VirtualCamera& AddCamera(const std::string& name, glm::vec3 position, int priority, float fieldOfView = 60.0f) {
        GameObject& go = world.CreateObject(name);
        go.transform().SetPosition(position);
        auto& vcam = go.AddComponent<VirtualCamera>();
        vcam.Priority = priority;
        vcam.m_Lens.FieldOfView = fieldOfView;
        return vcam;
    }

    Transform& AddTarget(const std::string& name, glm::vec3 position) {
        Transform& t = world.CreateObject(name).transform();
        t.SetPosition(position);
        return t;
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }

    glm::vec3 Shown() const { return brain->transform().Position(); }
};

}  // namespace spn::vcam_test
