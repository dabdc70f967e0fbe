/*
 * Turns a JSON object into a state behaviour, using a table of factories keyed by C++ type. The
 * "type" name leads through the registry to a type, and that type to its factory. The remaining
 * keys are then read into the new instance through its registered fields. A type therefore has to
 * be in both the registry and the table before a load names it.
 */
#include "engine/animation/StateBehaviour.hpp"

#include <unordered_map>

#include "engine/reflect/LoadContext.hpp"

namespace spn {

void StateBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {}
void StateBehaviour::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {}
void StateBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&, int) {}

namespace {
// Built on first use, because the registration macro fills it from static initialisers, whose
// order across .cpp files is not fixed.
std::unordered_map<std::type_index, StateBehaviourTypes::Factory>& Factories() {
    static std::unordered_map<std::type_index, StateBehaviourTypes::Factory> factories;
    return factories;
}
}  // namespace

bool StateBehaviourTypes::Add(std::type_index type, Factory factory) {
    // A second factory for the same type is dropped and gives false.
    return Factories().emplace(type, std::move(factory)).second;
}

const StateBehaviourTypes::Factory* StateBehaviourTypes::Find(std::type_index type) {
    auto it = Factories().find(type);
    return it == Factories().end() ? nullptr : &it->second;
}

std::shared_ptr<StateBehaviour> MakeStateBehaviour(const Json& json, LoadContext& context) {
    if (!json.is_object()) throw LoadError("a state behaviour is an object with a \"type\"", &json);
    auto typeIt = json.find("type");
    if (typeIt == json.end() || !typeIt->is_string())
        throw LoadError("a state behaviour needs \"type\": the name of a registered behaviour class", &json);
    const std::string_view typeName = typeIt->str();
    const TypeInfo* info = Registry::Get().Find(typeName);
    // A registered type that is no behaviour has info but no factory, so it ends in the same error
    // as an unknown name.
    const StateBehaviourTypes::Factory* factory = info ? StateBehaviourTypes::Find(info->type) : nullptr;
    if (!factory) throw LoadError("\"" + std::string(typeName) + "\" is not a registered state behaviour", &*typeIt);
    std::shared_ptr<StateBehaviour> made = (*factory)();
    void* owner = static_cast<void*>(static_cast<Object*>(made.get()));
    for (const auto& [key, value] : json.items()) {
        if (key == "type") continue;
        const FieldInfo* field = info->FindField(key);
        if (!field) throw LoadError(std::string(typeName) + " has no field \"" + std::string(key) + "\"", &value);
        try {
            field->read(owner, value, context);
        } catch (const LoadError& e) {
            // The innermost position wins; the whole field value stands in when the codec gave
            // none.
            throw LoadError(std::string(typeName) + "." + std::string(key) + ": " + e.what(), e.where ? e.where : &value);
        }
    }
    return made;
}

}  // namespace spn
