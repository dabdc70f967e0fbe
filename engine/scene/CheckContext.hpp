#pragma once
#include "engine/reflect/LoadContext.hpp"
#include "engine/scene/SceneDocument.hpp"

namespace spn {

class AssetCache;

// Resolves references of a document that is not built yet: an id must name an object of the
// value's scope, and a component reference a component that object will have. Nothing live
// exists, so resolvers return null once the reference is known good. Assets load for real.
class CheckContext : public LoadContext {
public:
    CheckContext(const SceneDocument& doc, int scope, AssetCache& assets) : doc_(doc), scope_(scope), assets_(assets) {}

    GameObject* ResolveObject(const Json& ref) override;
    Component* ResolveComponent(const Json& ref, std::type_index wanted, std::string_view wantedName,
                                bool (*accepts)(const Component&)) override;
    std::shared_ptr<Asset> LoadAsset(std::type_index type, std::string_view path) override;

    // The object a {"ref": id} names in scope; throws LoadError for a dangling one.
    static int FindReferenced(const SceneDocument& doc, int scope, const Json& ref);

private:
    const SceneDocument& doc_;
    int scope_;
    AssetCache& assets_;
};

}  // namespace spn
