#include "engine/render/Light.hpp"

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"

namespace spn {

glm::vec3 Light::Direction() const { return transform().Forward(); }

std::vector<Light*> Light::AllLights(World& world) {
    std::vector<Light*> lights = world.FindAll<Light>();
    std::erase_if(lights, [](const Light* l) { return !l->isActiveAndEnabled(); });
    return lights;
}

}  // namespace spn
