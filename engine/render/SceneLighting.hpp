#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace spn {

class World;

// The light of a frame as the lit shader takes it: the strongest directional lights (colour
// times intensity, shining along their direction), the ambient colour and the fog.
struct SceneLighting {
    // As many directional lights as the lit shader takes.
    static constexpr int kMaxLights = 4;

    struct Directional {
        glm::vec3 direction{0.0f, -1.0f, 0.0f};
        glm::vec3 color{1.0f};
        int cullingMask = -1;
    };
    std::vector<Directional> directional;  // at most kMaxLights, strongest first
    glm::vec3 ambient{0.2f};
    bool fog = false;
    glm::vec3 fogColor{0.5f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;

    static SceneLighting Of(World& world);
    // The lights that shine on objects of `layer`: bit i stands for directional[i]. Lights
    // skip layers outside their own mask.
    int LightsOn(int layer) const;
};

}  // namespace spn
