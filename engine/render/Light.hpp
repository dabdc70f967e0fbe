#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/reflect/EnumNames.hpp"

namespace spn {

class World;

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };
constexpr auto EnumNames(LightType) {
    return std::to_array<EnumName<LightType>>({
        {"Directional", LightType::Directional},
        {"Point", LightType::Point},
        {"Spot", LightType::Spot},
    });
}
constexpr auto EnumNames(LightShadows) {
    return std::to_array<EnumName<LightShadows>>({
        {"None", LightShadows::None},
        {"Hard", LightShadows::Hard},
        {"Soft", LightShadows::Soft},
    });
}

// A light source. Directional lights shine along their object's forward axis; point and
// spot lights sit at its position and fade out at `range`.
class Light final : public Component {
public:
    LightType type = LightType::Directional;  // "lightType" in scene files
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot
    float spotAngle = 30.0f;  // full cone angle in degrees, spot only
    LightShadows shadows = LightShadows::None;
    int cullingMask = -1;  // layers it lights

    bool WantsUpdates() const override { return false; }

    glm::vec3 Direction() const;  // world forward of the object
    // Enabled lights on active objects, in hierarchy order.
    static std::vector<Light*> AllLights(World& world);
};

}  // namespace spn
