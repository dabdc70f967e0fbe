#include "engine/render/Camera.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn {
namespace {

using math::test::VecNear;

class CameraTest : public ::testing::Test {
protected:
    Camera& MakeCamera(const glm::vec3& position = glm::vec3(0.0f), const glm::vec3& euler = glm::vec3(0.0f),
                       const std::string& tag = "MainCamera") {
        GameObject& go = world.CreateObject("Camera");
        go.tag = tag;
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }

    World world;  // the recording platform reports a 1280x720 screen
};

TEST_F(CameraTest, KnownPointsAt1280x720) {
    Camera& cam = MakeCamera();
    ASSERT_EQ(cam.ScreenSize(), glm::ivec2(1280, 720));
    const float top = 10.0f * std::tan(30.0f * math::Deg2Rad);  // fov 60 is vertical
    const float right = top * 1280.0f / 720.0f;
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;
    };
    const Case cases[] = {
        {{0, 0, 10}, {640, 360, 10}},
        {{right, top, 10}, {1280, 720, 10}},      // top right corner: screen y grows upwards
        {{-right, -top, 10}, {0, 0, 10}},         // bottom left is the origin
        {{right * 0.5f, 0, 10}, {960, 360, 10}},  // +X is to the right (left-handed, +Z forward)
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(VecNear(cam.WorldToScreenPoint(c.world), c.screen, 1e-3f));
        EXPECT_TRUE(VecNear(cam.ScreenToWorldPoint(c.screen), c.world, 1e-4f));
    }
    EXPECT_TRUE(VecNear(cam.WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10.0f}));
}

TEST_F(CameraTest, RoundTripsFromAnyPose) {
    const struct {
        glm::vec3 position, euler;
        float fov;
    } poses[] = {{{0, 0, 0}, {0, 0, 0}, 60}, {{3, 2, -7}, {15, 40, 0}, 33}, {{-1, 5, 2}, {-30, 200, 10}, 90}};
    const glm::vec3 screens[] = {{640, 360, 2}, {10, 700, 35}, {1279, 1, 0.5f}, {300, 200, 120}};
    for (const auto& pose : poses) {
        Camera& cam = MakeCamera(pose.position, pose.euler);
        cam.fieldOfView = pose.fov;
        for (const glm::vec3& s : screens) {
            const glm::vec3 w = cam.ScreenToWorldPoint(s);
            EXPECT_TRUE(VecNear(cam.WorldToScreenPoint(w), s, 2e-3f));
            // z is the distance along the camera's forward axis.
            EXPECT_NEAR(glm::dot(w - pose.position, cam.transform().Forward()), s.z, 1e-4f);
            const glm::vec3 v = cam.WorldToViewportPoint(w);
            EXPECT_TRUE(VecNear(cam.ViewportToWorldPoint(v), w, 1e-3f));
            // The matrices agree with the projections.
            const glm::vec4 clip = cam.ViewProjectionMatrix() * glm::vec4(w, 1.0f);
            EXPECT_TRUE(VecNear((glm::vec2(clip) / clip.w + 1.0f) * 0.5f, glm::vec2(v), 1e-4f));
        }
    }
}

TEST_F(CameraTest, CentreRayIsForwardAndStartsOnTheNearPlane) {
    Camera& cam = MakeCamera({1, 2, 3}, {20, -35, 0});
    const Ray ray = cam.ScreenPointToRay({640, 360, 0});
    EXPECT_TRUE(VecNear(ray.direction, cam.transform().Forward()));
    EXPECT_TRUE(VecNear(ray.origin, glm::vec3(1, 2, 3) + cam.transform().Forward() * cam.nearClipPlane));
    // A ray through any pixel passes through the world point under that pixel.
    const glm::vec3 hit = cam.ScreenToWorldPoint({100, 600, 20});
    const Ray through = cam.ScreenPointToRay({100, 600, 0});
    const float along = glm::dot(hit - through.origin, through.direction);
    EXPECT_TRUE(VecNear(through.GetPoint(along), hit, 1e-3f));
}

TEST_F(CameraTest, HoldSpotInFrontOfTheView) {
    // A tool held at viewport (0.5, 0.5, 2) sits 2 units straight ahead of the camera.
    Camera& cam = MakeCamera({0, 1.5f, -4}, {10, 90, 0});
    EXPECT_TRUE(
        VecNear(cam.ViewportToWorldPoint({0.5f, 0.5f, 2}), glm::vec3(0, 1.5f, -4) + cam.transform().Forward() * 2.0f));
    // A point behind the camera has a negative depth.
    EXPECT_LT(cam.WorldToScreenPoint(glm::vec3(0, 1.5f, -4) - cam.transform().Forward()).z, 0.0f);
}

TEST_F(CameraTest, ViewportRectMapsIntoItsPartOfTheScreen) {
    Camera& cam = MakeCamera();
    cam.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(cam.PixelRect(), glm::vec4(640, 0, 640, 720));
    EXPECT_FLOAT_EQ(cam.Aspect(), 640.0f / 720.0f);
    EXPECT_TRUE(VecNear(cam.WorldToScreenPoint({0, 0, 5}), {960, 360, 5}, 1e-3f));
    EXPECT_TRUE(VecNear(cam.ViewportToScreenPoint({0, 0, 1}), {640, 0, 1}));
    // The screen size follows the platform.
    world.recordingPlatform().screenSize = {720, 1280};
    EXPECT_TRUE(VecNear(cam.WorldToScreenPoint({0, 0, 5}), {540, 640, 5}, 1e-3f));
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera& untagged = MakeCamera({}, {}, "Untagged");
    Camera& disabled = MakeCamera();
    disabled.SetEnabled(false);
    Camera& hidden = MakeCamera();
    hidden.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera& main = MakeCamera();
    Camera& second = MakeCamera();
    EXPECT_EQ(Camera::Main(world), &main);
    main.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(world), &second);

    untagged.depth = 5;
    second.depth = -1;
    disabled.SetEnabled(true);
    disabled.depth = 2;
    EXPECT_EQ(Camera::AllCameras(world), (std::vector<Camera*>{&second, &disabled, &untagged}));
}

// The cameras that are on are kept as they come and go; which is main is read from their tags
// and places in the hierarchy as they are now.
TEST_F(CameraTest, MainFollowsTagsAndTheHierarchyAsTheyChange) {
    Camera& first = MakeCamera();
    Camera& second = MakeCamera();
    EXPECT_EQ(Camera::Main(world), &first);
    second.transform().SetAsFirstSibling();
    EXPECT_EQ(Camera::Main(world), &second);
    second.gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::Main(world), &first);
    GameObject& rig = world.CreateObject("Rig");
    rig.transform().SetAsFirstSibling();
    second.gameObject().tag = "MainCamera";
    first.transform().SetParent(&rig.transform());  // under the first root: first in the hierarchy
    EXPECT_EQ(Camera::Main(world), &first);
    world.Destroy(rig);
    world.Step(0.0f);
    EXPECT_EQ(Camera::Main(world), &second);
    EXPECT_EQ(Camera::AllCameras(world), std::vector<Camera*>{&second});
}

TEST_F(CameraTest, LayerCullDistancesAndMask) {
    Camera& cam = MakeCamera();
    // As the camera manager sets them: every layer at the far plane but layer 11 at 35 units.
    std::vector<float> distances(32, 0.0f);
    distances[11] = 35.0f;
    cam.SetLayerCullDistances(distances);
    EXPECT_FLOAT_EQ(cam.LayerCullDistance(11), 35.0f);
    EXPECT_FLOAT_EQ(cam.LayerCullDistance(0), cam.farClipPlane);
    EXPECT_TRUE(cam.DrawsAt(11, {0, 0, 34}));
    EXPECT_FALSE(cam.DrawsAt(11, {0, 0, 36}));
    EXPECT_TRUE(cam.DrawsAt(0, {0, 0, 500}));
    EXPECT_FALSE(cam.DrawsAt(0, {0, 0, 1500}));

    cam.cullingMask = ~(1 << 5);
    EXPECT_FALSE(cam.DrawsLayer(5));
    EXPECT_FALSE(cam.DrawsAt(5, {0, 0, 1}));
    EXPECT_TRUE(cam.DrawsLayer(31));
    EXPECT_FALSE(cam.DrawsLayer(32));

    cam.SetLayerCullDistances({1.0f, 2.0f});  // a short table clears the rest
    EXPECT_FLOAT_EQ(cam.layerCullDistances[1], 2.0f);
    EXPECT_FLOAT_EQ(cam.layerCullDistances[11], 0.0f);
}

}  // namespace
}  // namespace spn
