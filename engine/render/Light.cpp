/*
 * Answers which lights shine and where they point, and registers the light's fields. A light
 * stores no direction of its own, so turning its object turns the light.
 */
#include "engine/render/Light.hpp"

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

glm::vec3 Light::Direction() const { return transform().Forward(); }

std::vector<Light*> Light::AllLights(World& world) {
    std::vector<Light*> lights = world.FindAll<Light>();
    // Erasing in place keeps the remaining lights in the order FindAll gave.
    std::erase_if(lights, [](const Light* l) { return !l->isActiveAndEnabled(); });
    return lights;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Light, [](spn::TypeBuilder<spn::Light>& t) {
    using spn::Light;
    t.Field("lightType", &Light::type);  // "type" names the component in scene files
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("spotAngle", &Light::spotAngle);
    t.Field("shadows", &Light::shadows);
    t.Field("cullingMask", &Light::cullingMask);
})
