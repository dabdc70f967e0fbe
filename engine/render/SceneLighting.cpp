/*
 * Gathers the world's ambient, fog and directional lights into one value, then answers per layer
 * which of those lights apply. The bits from LightsOn index the sorted list built by Of, so they
 * hold only for that same SceneLighting.
 */
#include "engine/render/SceneLighting.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderSettings.hpp"

namespace spn {

SceneLighting SceneLighting::Of(World& world) {
    SceneLighting out;
    const RenderSettings& settings = world.Get<RenderSettings>();
    out.ambient = glm::vec3(settings.ambientLight) * settings.ambientIntensity;
    out.fog = settings.fog;
    out.fogColor = glm::vec3(settings.fogColor);
    out.fogStart = settings.fogStart;
    out.fogEnd = settings.fogEnd;

    std::vector<std::pair<float, Directional>> found;
    for (const Light* light : Light::AllLights(world)) {
        if (light->type != LightType::Directional || light->intensity <= 0.0f) continue;
        const glm::vec3 colour = glm::vec3(light->color) * light->intensity;
        // Strength sums the scaled channels: white at intensity 1 gives 3 and outranks pure red at
        // intensity 2, which gives 2.
        const float strength = colour.r + colour.g + colour.b;
        found.push_back({strength, Directional{glm::normalize(light->Direction()), colour, light->cullingMask}});
    }
    // Stable, so equally strong lights keep their AllLights order when the limit cuts some off.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [strength, light] : found) {
        if (static_cast<int>(out.directional.size()) == kMaxLights) break;
        out.directional.push_back(light);
    }
    return out;
}

int SceneLighting::LightsOn(int layer) const {
    const int bit = 1 << layer;
    int mask = 0;
    for (size_t i = 0; i < directional.size(); ++i)
        if ((directional[i].cullingMask & bit) != 0) mask |= 1 << i;
    // With lights 0 and 2 matching the layer, the mask is 1 + 4 = 5.
    return mask;
}

}  // namespace spn
