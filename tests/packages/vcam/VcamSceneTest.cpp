/*
 * Loads a scene from a JSON fixture and checks it twice: first as data, field by field on the
 * components it creates, then as behaviour, by stepping the world and reading where the brain has
 * put the rendering camera. The stages share one world and build on each other, so the blend at
 * the end starts from the rig's placement after the first frame.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/SceneManager.hpp"
#include "packages/vcam/CameraBrain.hpp"
#include "packages/vcam/FreeLookCamera.hpp"
#include "packages/vcam/VirtualCamera.hpp"
#include "support/Fixtures.hpp"

namespace spn::vcam_test {
namespace {

class VcamSceneTest : public ::testing::Test {
protected:
    World world;

    VcamSceneTest() { world.Get<AssetCache>().SetRoot(test::Fixture("vcam")); }

    template <class T>
    T& Get(std::string_view path) {
        GameObject* go = world.FindByPath(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // do not compile in a function with a result.
        EXPECT_NE(go, nullptr) << path;
        T* c = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(0.02f);
    }
};

TEST_F(VcamSceneTest, TheSceneConfiguresTheBrainTheRigAndTheShot) {
    ASSERT_TRUE(world.Get<SceneManager>().LoadSceneFile("rig.json"));
    auto& brain = Get<CameraBrain>("Main Camera");
    auto& rig = Get<FreeLookCamera>("FreeLook");
    auto& shot = Get<VirtualCamera>("Focus Shot");
    Transform& player = world.FindByPath("Player")->transform();

    EXPECT_EQ(brain.m_DefaultBlend.style, CameraBlendStyle::EaseInOut);
    EXPECT_FLOAT_EQ(brain.m_DefaultBlend.time, 2.0f);
    EXPECT_EQ(static_cast<int>(brain.m_UpdateMethod), 0);
    EXPECT_EQ(brain.m_BlendUpdateMethod, BrainBlendUpdateMethod::FixedUpdate);
    EXPECT_EQ(rig.Priority, 10);
    // Compared by address: the scene's reference must resolve to the live Player transform.
    EXPECT_EQ(rig.Follow, &player);
    EXPECT_FLOAT_EQ(rig.m_XAxis.m_MaxSpeed, 200.0f);
    // With no axis name the rig reads no input, so the placement checked below comes from the
    // scene's values alone.
    EXPECT_TRUE(rig.m_XAxis.m_InputAxisName.empty());
    EXPECT_FALSE(rig.m_YAxis.m_Wrap);  // fields the scene leaves out keep the rig's own defaults
    EXPECT_FLOAT_EQ(rig.m_YAxis.m_MaxValue, 1.0f);
    EXPECT_FLOAT_EQ(rig.m_Orbits[2].m_Height, 0.5f);
    EXPECT_FLOAT_EQ(shot.m_Lens.FieldOfView, 22.0f);
    EXPECT_EQ(shot.m_Body.m_Damping, glm::vec3(0.0f));
    EXPECT_EQ(shot.m_Aim.m_Mode, CameraAimMode::HardLookAt);

    Steps(1);
    auto& camera = Get<Camera>("Main Camera");
    EXPECT_EQ(brain.ActiveVirtualCamera(), &rig);
    EXPECT_NEAR(glm::distance(brain.transform().Position(), glm::vec3(-2, 4, 0)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 50.0f);

    // Raised the way scenes do it, through the registered operation.
    const OperationInfo* setActive = Registry::Get().Find("GameObject")->FindOperation("SetActive");
    ASSERT_NE(setActive, nullptr);
    setActive->Call(shot.gameObject(), Argument{true});
    // The blend takes 2 s, or 100 frames. After 51 the picture is halfway, as the first of them
    // only starts the blend: x is the mean of -2 and 0, the field of view the mean of 50 and 22.
    Steps(51);
    EXPECT_EQ(brain.ActiveVirtualCamera(), &shot);
    EXPECT_NEAR(glm::distance(brain.transform().Position(), glm::vec3(-1, 2.5f, 1.5f)), 0.0f, 1e-3f);
    EXPECT_NEAR(camera.fieldOfView, 36.0f, 1e-3f);
    Steps(50);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_NEAR(glm::distance(brain.transform().Position(), glm::vec3(0, 1, 3)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera.farClipPlane, 300.0f);
    const glm::vec3 toPlayer = glm::normalize(player.Position() - brain.transform().Position());
    EXPECT_LT(math::Angle(math::Forward(brain.transform().Rotation()), toPlayer), 0.01f);
}

}  // namespace
}  // namespace spn::vcam_test
