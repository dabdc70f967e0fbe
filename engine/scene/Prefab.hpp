#pragma once
#include <memory>
#include <string_view>

#include "engine/assets/Asset.hpp"
#include "engine/scene/SceneDocument.hpp"

namespace spn {

class GameObject;
class Transform;
class World;

// A prefab file ("prefabs/x.json": one object entry with its components and children), read
// and checked once; scenes place copies of it, and code makes copies at run time.
class Prefab : public Asset {
public:
    std::shared_ptr<const SceneDocument> document;
};

// A copy of the prefab under parent (a root of the active scene when null), awake and
// enabled as its flags say. Null, with the reason logged, when the prefab cannot be loaded.
GameObject* InstantiatePrefab(World& world, std::string_view path, Transform* parent = nullptr);
GameObject* InstantiatePrefab(World& world, const Prefab& prefab, Transform* parent = nullptr);

}  // namespace spn
