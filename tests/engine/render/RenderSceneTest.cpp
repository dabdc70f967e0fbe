/*
 * Loads one scene file into a World and checks that its values arrive on the live components:
 * camera, light, mesh, particles and sound. Most values are read straight after loading. The
 * particle count and the started sound depend on time running, so they are read after a single
 * step of the world. Checks that later lines lean on are ASSERTs, which end the test before a null
 * pointer or a missing element is used.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleSystemRenderer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneManager.hpp"
#include "support/Fixtures.hpp"

namespace spn {
namespace {

// The components as a scene file sets them, through their registered fields.
TEST(RenderSceneTest, WorkshopSceneSetsEveryComponent) {
    World world;
    world.Get<AssetCache>().SetRoot(test::Fixture("render"));
    ASSERT_TRUE(world.Get<SceneManager>().LoadSceneFile(test::Fixture("render/workshop.json")));

    Camera* cam = Camera::Main(world);
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam->LayerCullDistance(11), 35);
    EXPECT_FLOAT_EQ(cam->LayerCullDistance(12), 200);
    EXPECT_FALSE(cam->DrawsLayer(11));
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    // Colour channels run from 0 to 1, so the byte 0x30 becomes 48 / 255, about 0.188.
    EXPECT_FLOAT_EQ(cam->backgroundColor.b, 0x30 / 255.0f);
    EXPECT_FLOAT_EQ(cam->depth, -1);

    const auto lights = Light::AllLights(world);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->type, LightType::Directional);
    EXPECT_FLOAT_EQ(lights[0]->intensity, 1.2f);

    GameObject* car = world.Find("Car");
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->GetComponent<MeshFilter>()->mesh);
    EXPECT_EQ(car->GetComponent<MeshFilter>()->mesh->subMeshCount(), 2);
    auto* renderer = car->GetComponent<Renderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->materials.size(), 2u);
    EXPECT_EQ(renderer->materials[0], renderer->materials[1]);  // one shared material
    EXPECT_EQ(renderer->shadowCasting, ShadowCasting::Off);

    GameObject* spray = world.Find("Spray");
    auto* ps = spray->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // Asking for the base type Renderer has to find the derived particle renderer, as the very
    // same object.
    EXPECT_EQ(spray->GetComponent<Renderer>(), spray->GetComponent<ParticleSystemRenderer>());
    world.Step(0.02f);
    EXPECT_EQ(ps->particleCount(), 12);

    auto* speaker = world.Find("Speaker")->GetComponent<AudioSource>();
    ASSERT_TRUE(speaker->clip);
    EXPECT_FLOAT_EQ(speaker->clip->length, 0.1f);
    // One step of 0.02 s has passed and the clip lasts 0.1 s, so it is still sounding.
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_EQ(world.Get<AudioSystem>().recording().Started(), std::vector<std::string>{"click.wav"});
}

}  // namespace
}  // namespace spn
