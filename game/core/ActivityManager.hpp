#pragma once
#include <vector>

#include "engine/core/Ref.hpp"
#include "game/core/FrameworkComponent.hpp"

namespace spn::game {

class Activity;

// Shows the level saved under "Activity" (one of the children of `Activities`) and moves the
// saved progress on: the next level, the unlocked levels, and a random level past the last.
// Reached through the stored instance only, never by searching the scene.
class ActivityManager final : public FrameworkComponent<ActivityManager, InstanceLookup::StoredOnly> {
public:
    Ref<GameObject> Activities;
    std::vector<Ref<GameObject>> Activity;
    Ref<game::Activity> currentActivity;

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
