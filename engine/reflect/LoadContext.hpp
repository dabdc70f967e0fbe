#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/Json.hpp"

namespace spn {

class Asset;
class Component;
class GameObject;
struct TypeInfo;

// Why a value could not be taken. `where` is the offending JSON value when it is known
// (an element deep in an array); the loader turns it into a line of the file.
struct LoadError : std::runtime_error {
    explicit LoadError(const std::string& reason, const Json* where = nullptr)
        : std::runtime_error(reason), where(where) {}
    const Json* where;
    // Further faults of the same value, from readers that carry on past the first (every
    // broken listener of an event), so that a check reports them all at once.
    std::vector<LoadError> more;
};

// What field codecs need from the file being loaded: objects by id, components on them
// and assets by path. Resolvers throw LoadError when the target is missing or of another
// type. A checking context (no world yet) validates and may return null for a valid ref.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // {"ref": "id"}
    virtual GameObject* ResolveObject(const Json& ref) = 0;
    // {"ref": "id"} finds the first component that `accepts`; {"ref": "id", "component": "Type"}
    // the one of that registered type, which `accepts` must take too. `wanted` is the C++ type
    // the field holds (checked by its registered type where there is one) and `wantedName`
    // its name for messages.
    virtual Component* ResolveComponent(const Json& ref, std::type_index wanted, std::string_view wantedName,
                                        bool (*accepts)(const Component&)) = 0;
    virtual std::shared_ptr<Asset> LoadAsset(std::type_index type, std::string_view path) = 0;
};

// For values that name nothing in a scene (numbers, strings, vectors, flags, masks): any
// request for an object, a component or an asset is refused.
class PlainValueContext final : public LoadContext {
public:
    GameObject* ResolveObject(const Json& ref) override { throw LoadError("expects a plain value", &ref); }
    Component* ResolveComponent(const Json& ref, std::type_index, std::string_view,
                                bool (*)(const Component&)) override {
        throw LoadError("expects a plain value", &ref);
    }
    std::shared_ptr<Asset> LoadAsset(std::type_index, std::string_view) override {
        throw LoadError("expects a plain value");
    }
};

}  // namespace spn
