#pragma once
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/reflect/FieldBinding.hpp"
#include "engine/reflect/OperationBinding.hpp"
#include "engine/reflect/TypeInfo.hpp"

namespace spn {

// Fills in the TypeInfo of T inside SPN_REGISTER_COMPONENT. Members of a base class may be
// bound directly (&Base::speed); Inherit<Base>() brings in everything Base registered.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class Base>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "Inherit takes a base class");
        info_.bases.emplace_back(typeid(Base));
        return *this;
    }

    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member) {
        info_.AddField(MakeMemberField<ObjectOwner<T>, T>(std::move(name), member));
        return *this;
    }
    template <class G, class S>
    TypeBuilder& Field(std::string name, G getter, S setter) {
        info_.AddField(MakeAccessorField<ObjectOwner<T>, T>(std::move(name), getter, setter));
        return *this;
    }

    // Bounds the field registered last (see LimitField).
    TypeBuilder& Limit(double lo, double hi) {
        LimitField(info_.fields.back(), lo, hi);
        return *this;
    }

    // A member function, or a callable taking (T&, parameters...), with any number of
    // parameters of the kinds a scene can give: bool, int, float, string, an enum, Ref<U> or
    // U*, an asset (std::shared_ptr<Material>...), or any other type a field may hold (a vector,
    // a record). Several under one name are overloads, told apart by their parameters' kinds.
    template <class F>
    TypeBuilder& Operation(std::string name, F fn) {
        info_.AddOperation(MakeOperation<T>(std::move(name), fn));
        return *this;
    }

    // The scene must give `field` a value; `what` says in the checker's words what it is for.
    TypeBuilder& Needs(std::string field, std::string what) {
        info_.needs.emplace_back([field = std::move(field), what = std::move(what)](const GivenValues& given) {
            return IsGiven(given, field) ? std::string() : what + " (" + field + ")";
        });
        return *this;
    }
    // A need that a rule decides, for values deeper than one field (see SceneNeed).
    TypeBuilder& Needs(SceneNeed unmet) {
        info_.needs.push_back(std::move(unmet));
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
};

}  // namespace spn
