#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/animation/AnimatorStateInfo.hpp"
#include "engine/core/Object.hpp"
#include "engine/reflect/Json.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

class Animator;
class LoadContext;

// Code attached to a state of an animator controller: the animator calls it on the frame the
// state is entered, on every later frame it stays in the state, and on the frame it leaves.
// One instance per controller asset, shared by the animators that run it, so a behaviour
// keeps its settings in fields and anything per character on the animator.
class StateBehaviour : public Object {
public:
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer);
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer);
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer);
};

// How behaviour types are made by name: their registered type (fields, name) plus a factory.
class StateBehaviourTypes {
public:
    using Factory = std::function<std::shared_ptr<StateBehaviour>()>;
    static bool Add(std::type_index type, Factory factory);
    static const Factory* Find(std::type_index type);
};

// Builds the behaviour a controller file names: { "type": "RegisteredName", "field": value, ... }.
// Throws LoadError with the reason when the type is unknown, is not a behaviour, or a field is bad.
std::shared_ptr<StateBehaviour> MakeStateBehaviour(const Json& json, LoadContext& context);

template <class T, class F>
bool RegisterStateBehaviour(std::string_view qualifiedName, F&& describe) {
    static_assert(std::is_base_of_v<StateBehaviour, T> && std::is_default_constructible_v<T>);
    RegisterType<T>(qualifiedName, std::forward<F>(describe));
    return StateBehaviourTypes::Add(std::type_index(typeid(T)), [] { return std::make_shared<T>(); });
}

}  // namespace spn

// Registers a state behaviour under its exact class name, from its .cpp:
//     SPN_REGISTER_STATE_BEHAVIOUR(SetFlag, [](spn::TypeBuilder<SetFlag>& t) { t.Field("flag", &SetFlag::flag); });
#define SPN_REGISTER_STATE_BEHAVIOUR(Type, ...)                                                                  \
    namespace {                                                                                                  \
    [[maybe_unused]] const bool SPN_REFLECT_CONCAT(spnBehaviourRegistered_,                                      \
                                                   __LINE__) = ::spn::RegisterStateBehaviour<Type>(#Type,        \
                                                                                                   __VA_ARGS__); \
    }
