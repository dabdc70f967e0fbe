// The models that tools/models makes, as the game loads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Animator.hpp"
#include "engine/animation/Avatar.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/scene/Prefab.hpp"
#include "tests/engine/render/MeshExpect.hpp"

namespace spn {
namespace {

namespace fs = std::filesystem;
using Triangle = std::array<glm::vec2, 3>;

fs::path Meshes() { return fs::path(SPN_ASSET_DIR) / "meshes"; }

std::shared_ptr<Mesh> Load(const fs::path& file) {
    std::string error;
    std::shared_ptr<Mesh> mesh = LoadGltfMesh(file, &error);
    EXPECT_TRUE(mesh) << file << ": " << error;
    return mesh;
}

TEST(ModelAssetsTest, EveryModelLoadsWithNormalsUvAndOutwardFaces) {
    // The models the scenes are built from.
    for (const char* name :
         {"car_body", "car_bonnet", "car_door_left", "car_door_left_dented", "car_door_right", "car_wheel",
          "car_wheel_nut", "lift_posts", "lift_platform", "workbench", "tool_board", "toolbox", "oil_drum",
          "oil_can", "battery", "engine_block", "spray_gun", "screwdriver", "wheel_wrench", "hammer", "jack",
          "traffic_cone", "garage_door", "reception_desk", "welding_torch", "male_mechanic", "female_mechanic",
          "customer", "colleague"})
        EXPECT_TRUE(fs::exists(Meshes() / (std::string(name) + ".glb"))) << name;

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(Meshes()))
        if (entry.path().extension() == ".glb") files.push_back(entry.path());
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::shared_ptr<Mesh> mesh = Load(file);
        if (!mesh) continue;
        std::string error;
        EXPECT_TRUE(mesh->Validate(&error)) << error;
        EXPECT_GT(mesh->triangleCount(), 0);
        EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
        EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
        EXPECT_TRUE(test::FacesOutwards(*mesh));
        // Metres: nothing in the workshop is bigger than the garage door.
        EXPECT_LT(glm::length(mesh->bounds.size()), 7.0f);
    }
}

// Each person is modelled on a skeleton of the game at rest: on that prefab every joint finds its
// bone through the avatar, and stands where the bone stands, so at rest nothing moves.
TEST(ModelAssetsTest, ThePeopleFitTheSkeletonsTheyAreMadeFor) {
    const struct {
        const char* mesh;
        const char* skeleton;
    } people[] = {
        {"male_mechanic", "male"}, {"female_mechanic", "female"}, {"colleague", "male"}, {"customer", "female"}};
    for (const auto& person : people) {
        SCOPED_TRACE(person.mesh);
        World world;
        world.Get<AssetCache>().SetRoot(SPN_ASSET_DIR);
        GameObject* rig = InstantiatePrefab(world, std::string("prefabs/") + person.skeleton + ".json");
        ASSERT_TRUE(rig);
        rig->AddComponent<Animator>().avatar =
            world.Get<AssetCache>().Load<Avatar>(std::string("animations/") + person.skeleton + ".avatar.json");
        auto* renderer = rig->GetComponentInChildren<SkinnedMeshRenderer>();
        ASSERT_TRUE(renderer);
        renderer->sharedMesh = Load(Meshes() / (std::string(person.mesh) + ".glb"));
        ASSERT_TRUE(renderer->sharedMesh && renderer->sharedMesh->isSkinned());
        EXPECT_EQ(renderer->BoundJoints(), static_cast<int>(renderer->sharedMesh->skin.joints.size()));
        EXPECT_EQ(renderer->sharedMesh->subMeshCount(), 1);
        EXPECT_TRUE(renderer->sharedMesh->subMeshes[0].baseColorTexture);
        std::vector<glm::mat4> bones;
        renderer->AppendBoneMatrices(bones);
        for (size_t j = 0; j < bones.size(); ++j) {
            const glm::vec3 moved = glm::vec3(bones[j] * glm::vec4(0.3f, 1.0f, 0.2f, 1.0f)) - glm::vec3(0.3f, 1.0f, 0.2f);
            EXPECT_LT(glm::length(moved), 1e-3f) << renderer->sharedMesh->skin.joints[j];
        }
        // Standing on the ground, about a person tall.
        EXPECT_NEAR(renderer->sharedMesh->bounds.min().y, 0.0f, 0.03f);
        EXPECT_GT(renderer->sharedMesh->bounds.size().y, 1.5f);
        EXPECT_LT(renderer->sharedMesh->bounds.size().y, 1.95f);
    }
}

// Whether two uv triangles share inner area: a separating axis among their edges' normals
// clears them; touching along an edge or at a corner is not overlapping.
bool Overlap(const Triangle& a, const Triangle& b) {
    constexpr float kTouch = 1e-5f;
    for (const Triangle* t : {&a, &b})
        for (int i = 0; i < 3; ++i) {
            const glm::vec2 edge = (*t)[(i + 1) % 3] - (*t)[i];
            const glm::vec2 axis = glm::normalize(glm::vec2(-edge.y, edge.x));
            auto span = [&](const Triangle& u) {
                const float p0 = glm::dot(u[0], axis), p1 = glm::dot(u[1], axis), p2 = glm::dot(u[2], axis);
                return std::pair{std::min({p0, p1, p2}), std::max({p0, p1, p2})};
            };
            const auto [aMin, aMax] = span(a);
            const auto [bMin, bMax] = span(b);
            if (aMax <= bMin + kTouch || bMax <= aMin + kTouch) return false;
        }
    return true;
}

// The painted panels' slot 0 is what the paint task covers: every texel it paints must belong
// to one place on the car, and the panels should fill much of the texture, so that the paint
// has texels enough to look smooth.
TEST(ModelAssetsTest, PaintedPanelsHaveTheirOwnUvInTheUnitSquare) {
    for (const char* name : {"car_body", "car_bonnet", "car_door_left", "car_door_left_dented", "car_door_right"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<Mesh> mesh = Load(Meshes() / (std::string(name) + ".glb"));
        if (!mesh) continue;
        std::vector<Triangle> triangles;
        float area = 0.0f;
        const std::span<const uint32_t> paint = mesh->SubMeshIndices(0);
        for (size_t i = 0; i + 2 < paint.size(); i += 3) {
            const Triangle t{mesh->uv[paint[i]], mesh->uv[paint[i + 1]], mesh->uv[paint[i + 2]]};
            for (const glm::vec2& uv : t) {
                EXPECT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f)
                    << "uv " << uv.x << "," << uv.y << " of triangle " << i / 3;
            }
            const glm::vec2 e1 = t[1] - t[0], e2 = t[2] - t[0];
            area += 0.5f * std::abs(e1.x * e2.y - e1.y * e2.x);
            triangles.push_back(t);
        }
        ASSERT_FALSE(triangles.empty());
        // Sweep along u so only neighbours are compared.
        auto minU = [](const Triangle& t) { return std::min({t[0].x, t[1].x, t[2].x}); };
        auto maxU = [](const Triangle& t) { return std::max({t[0].x, t[1].x, t[2].x}); };
        std::sort(triangles.begin(), triangles.end(),
                  [&](const Triangle& a, const Triangle& b) { return minU(a) < minU(b); });
        int overlaps = 0;
        for (size_t i = 0; i < triangles.size(); ++i)
            for (size_t j = i + 1; j < triangles.size() && minU(triangles[j]) < maxU(triangles[i]); ++j)
                if (Overlap(triangles[i], triangles[j])) ++overlaps;
        EXPECT_EQ(overlaps, 0);
        EXPECT_GT(area, 0.35f) << "of the texture under the panels";
    }
}

TEST(ModelAssetsTest, TheDentedDoorSwapsForItsRepairedTwin) {
    std::shared_ptr<Mesh> dented = Load(Meshes() / "car_door_left_dented.glb");
    std::shared_ptr<Mesh> repaired = Load(Meshes() / "car_door_left.glb");
    ASSERT_TRUE(dented && repaired);
    // One layout, corner by corner, so paint and hinge carry over; only the dent's corners stand
    // elsewhere. (Vertices may be shared differently: the dent bends the normals.)
    ASSERT_EQ(dented->indices.size(), repaired->indices.size());
    EXPECT_EQ(dented->subMeshCount(), repaired->subMeshCount());
    int uvMoved = 0;
    float deepest = 0.0f;
    for (size_t i = 0; i < dented->indices.size(); ++i) {
        const uint32_t d = dented->indices[i], r = repaired->indices[i];
        if (glm::length(dented->uv[d] - repaired->uv[r]) > 1e-6f) ++uvMoved;
        deepest = std::max(deepest, glm::length(dented->vertices[d] - repaired->vertices[r]));
    }
    EXPECT_EQ(uvMoved, 0);
    EXPECT_GT(deepest, 0.05f);
    EXPECT_LT(deepest, 0.15f);
}

}  // namespace
}  // namespace spn
