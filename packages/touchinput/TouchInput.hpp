#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.hpp"

namespace spn {

class World;

// The one place game code reads input from, so that it reads the same whether the player
// uses keys and a mouse or the on-screen controls and a finger. Axes and buttons are the
// platform's named ones, with what the on-screen joystick and buttons feed under the same
// names (a joystick that is moved wins over the keys; a button is down when either is).
// The pointer is the mouse, or on a touch screen the first finger down: its button 0 goes
// down when that finger lands and its position follows it.
class TouchInput {
public:
    // --- named axes and buttons ---
    static float GetAxis(World& world, std::string_view name);
    static float GetAxisRaw(World& world, std::string_view name);
    static bool GetButton(World& world, std::string_view name);
    static bool GetButtonDown(World& world, std::string_view name);
    static bool GetButtonUp(World& world, std::string_view name);

    // --- keys ---
    static bool GetKey(World& world, KeyCode key);
    static bool GetKeyDown(World& world, KeyCode key);
    static bool GetKeyUp(World& world, KeyCode key);

    // --- the pointer ---
    static bool GetMouseButton(World& world, int button);
    static bool GetMouseButtonDown(World& world, int button);
    static bool GetMouseButtonUp(World& world, int button);
    // Screen pixels, bottom-left origin.
    static glm::vec3 mousePosition(World& world);

    // --- feeding (what the on-screen controls call); effective from the next frame ---
    static void SetAxis(World& world, std::string_view name, float value);
    static void SetAxisZero(World& world, std::string_view name) { SetAxis(world, name, 0.0f); }
    static void SetButtonDown(World& world, std::string_view name);
    static void SetButtonUp(World& world, std::string_view name);
};

}  // namespace spn
