#pragma once
#include "engine/core/Component.hpp"

namespace spn {

class World;

// The ears of the scene (on the rendering camera), and the game-wide sound switch: pausing
// halts every source and holds across scene loads (it is the platform's audio pause, which
// starts unpaused at launch). Volume scales everything.
class AudioListener final : public Component {
public:
    bool WantsUpdates() const override { return false; }

    static void SetPause(World& world, bool paused);
    static bool pause(World& world);
    static void SetVolume(World& world, float volume);  // clamped to 0..1
    static float volume(World& world);
};

}  // namespace spn
