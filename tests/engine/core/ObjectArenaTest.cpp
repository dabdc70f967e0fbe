#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ObjectArena.hpp"
#include "engine/core/World.hpp"

namespace spn {
namespace {

TEST(ObjectPool, CarvesBlocksInOrderAndReusesFreedOnes) {
    ObjectPool pool(40);
    EXPECT_EQ(pool.blockBytes(), 48u);  // rounded up to the alignment
    std::vector<std::byte*> blocks;
    for (int i = 0; i < 3000; ++i) blocks.push_back(static_cast<std::byte*>(pool.Allocate()));
    size_t adjacent = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % 16, 0u);
        if (i > 0 && blocks[i] == blocks[i - 1] + 48) ++adjacent;
    }
    // One after another but where a slab (over a thousand of these) ends.
    EXPECT_GE(adjacent, blocks.size() - 4);
    pool.Free(blocks[7]);
    pool.Free(blocks[9]);
    EXPECT_EQ(pool.Allocate(), blocks[9]);
    EXPECT_EQ(pool.Allocate(), blocks[7]);
}

class Marker final : public Component {
public:
    int value = 0;
};

// A world's tokens outlive it while something still watches them: references read empty and
// let go cleanly after the world, its objects and their memory are gone.
TEST(ObjectArena, TokensOutliveTheirWorld) {
    Ref<Marker> kept;
    std::weak_ptr<Object*> token;
    {
        World world;
        Marker& marker = world.CreateObject("m").AddComponent<Marker>();
        kept = &marker;
        token = marker.LifeToken();
        // Made on the heap and watched before it joins: it keeps the token it already has.
        auto early = std::make_unique<Marker>();
        const Ref<Marker> watched(early.get());
        Marker& joined = static_cast<Marker&>(world.CreateObject("j").AddComponent(std::move(early)));
        EXPECT_EQ(watched.Get(), &joined);
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(kept);
    EXPECT_TRUE(token.expired());
    kept = nullptr;
    token.reset();
}

// A destroyed component's memory goes to the next of its class; references to the old one
// stay empty.
TEST(ObjectArena, ReusedMemoryIsANewObject) {
    World world;
    GameObject& object = world.CreateObject("o");
    Marker& first = object.AddComponent<Marker>();
    const Ref<Marker> old(&first);
    world.Destroy(first);
    world.Step(0.0f);
    Marker& second = object.AddComponent<Marker>();
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<Marker>(&second));
    EXPECT_EQ(object.GetComponent<Marker>(), &second);
}

}  // namespace
}  // namespace spn
