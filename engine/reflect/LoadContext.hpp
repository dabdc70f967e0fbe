#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/reflect/Json.hpp"

namespace spn {

class Asset;
class Component;
class GameObject;

// Why a scene value could not be taken. The loader adds the file and line.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What field readers need from the scene being loaded: objects by id, components on
// them, and assets by path. Each resolver throws LoadError when the target is missing.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual GameObject* ResolveObject(const Json& ref) = 0;
    // The first component on the referenced object that `matches` accepts ({"ref": id}
    // alone), or the one of the named type ({"ref": id, "component": "Type"}).
    virtual Component* ResolveComponent(const Json& ref, std::string_view expectedType,
                                        const std::function<bool(Component*)>& matches) = 0;
    virtual std::shared_ptr<Asset> LoadAsset(std::type_index type, std::string_view path) = 0;
};

// The kind of a JSON value, for messages: "expects a number, got a string".
std::string DescribeJson(const Json& j);

}  // namespace spn
