#include "engine/reflect/RefCodec.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

Json WriteObjectRef(const Object* target) {
    if (!target) return nullptr;
    if (const auto* go = dynamic_cast<const GameObject*>(target)) return Json{{"ref", go->name}};
    if (const auto* c = dynamic_cast<const Component*>(target)) {
        const TypeInfo* type = c->Type();
        return Json{{"ref", c->gameObject().name}, {"component", type ? type->name : DemangledName(typeid(*c))}};
    }
    return nullptr;
}

std::string RefTypeName(std::type_index type) {
    if (const TypeInfo* info = Registry::Get().Find(type)) return info->name;
    return DemangledName(type.name());
}

}  // namespace spn
