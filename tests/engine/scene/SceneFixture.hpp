#pragma once
#include <gtest/gtest.h>

#include "SceneProbes.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "support/Fixtures.hpp"

namespace spn::scene_test {

// A fresh world whose assets are the test fixtures, with the scene tests' build list.
class SceneFixture : public ::testing::Test {
protected:
    World world;
    SceneManager& scenes = world.Get<SceneManager>();

    SceneFixture() {
        world.Get<AssetCache>().SetRoot(test::Fixture(""));
        scenes.SetBuildListPath("scenes/build.json");
        Journal().clear();
    }

    GameObject* Find(std::string_view path) const { return world.FindByPath(path); }
};

}  // namespace spn::scene_test
