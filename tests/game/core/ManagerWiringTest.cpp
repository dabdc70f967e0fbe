#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "packages/vcam/CameraBrain.hpp"
#include "support/Fixtures.hpp"

namespace spn::game::test {
namespace {

// Operations with several values (a fade's mode, speed and wait; a blend definition) are
// wired from a scene file and called with what the file gives.
TEST(ManagerWiringTest, AButtonFadesInAndChangesTheDefaultBlendThroughTheScenesWiring) {
    World world;
    ASSERT_TRUE(world.Get<SceneManager>().LoadSceneFile(spn::test::Fixture("game/manager_wiring.json")));
    world.Step(0.02f);
    world.FindByPath("Go")->GetComponent<Button>()->onClick.Invoke();

    const CameraBrain* brain = world.FindByPath("Camera")->GetComponent<CameraBrain>();
    EXPECT_EQ(brain->m_DefaultBlend.style, CameraBlendStyle::Linear);
    EXPECT_FLOAT_EQ(brain->m_DefaultBlend.time, 0.5f);

    // FadeIn at 2 per second with no wait: clear at once, opaque half a second later.
    const CanvasGroup* cover = world.FindByPath("Cover")->GetComponent<CanvasGroup>();
    EXPECT_TRUE(cover->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(cover->alpha, 0.0f);
    for (int i = 0; i < 30; ++i) world.Step(0.02f);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
}

}  // namespace
}  // namespace spn::game::test
