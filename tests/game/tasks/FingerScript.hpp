#pragma once
#include <initializer_list>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "tests/game/GameFixture.hpp"

// Fingers on the screen, frame by frame, for the gesture tests.
namespace spn::game::test {

struct FingerEvent {
    int finger = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// Each entry is one frame: its finger events, then the frame.
inline void PlayFingers(World& world, std::initializer_list<std::vector<FingerEvent>> frames) {
    for (const std::vector<FingerEvent>& frame : frames) {
        for (const FingerEvent& e : frame) world.input().QueueTouch(e.finger, e.position, e.phase);
        world.Step(kFrame);
    }
}

// One finger lands, moves half way, moves to the end and lifts, a frame each, and one frame more.
inline void Stroke(World& world, glm::vec2 from, glm::vec2 to, int finger = 0) {
    PlayFingers(world, {{{finger, from, TouchPhase::Began}},
                        {{finger, (from + to) * 0.5f, TouchPhase::Moved}},
                        {{finger, to, TouchPhase::Moved}},
                        {{finger, to, TouchPhase::Ended}},
                        {}});
}

}  // namespace spn::game::test
