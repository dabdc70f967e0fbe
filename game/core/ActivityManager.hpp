#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/Singleton.hpp"

namespace spn::game {

class Activity;

// Shows the level saved under "Activity" (one of the children of `Activities`) and moves the
// saved progress on: the next level, the unlocked levels, and a random level past the last.
class ActivityManager final : public Component, public Singleton<ActivityManager> {
public:
    bool InitFromGameManager = true;
    Ref<GameObject> Activities;
    std::vector<Ref<GameObject>> Activity;
    Ref<game::Activity> currentActivity;

    // Reached through the stored instance only, never by searching the scene.
    static ActivityManager* Instance(World& world) { return StoredInstance(world); }

    bool WantsUpdates() const override { return false; }
    void Awake() override;
    void Start() override;

    void Init();
    void GetActivites();
    void NextActivity();
    void Next();
    void NexActivityUnlock();
    void NexActivityUnlock(int i);
    void CurrentActivityComplete();

private:
    // The saved level, or 0 with a logged line when the container has no activity for it.
    int ShownIndex() const;
};

}  // namespace spn::game
