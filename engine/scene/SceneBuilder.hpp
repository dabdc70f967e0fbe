#pragma once
#include <string>
#include <vector>

#include "engine/scene/SceneDocument.hpp"

namespace spn {

class GameObject;
class Transform;
class World;

// Makes the objects of a checked document: every object, its transform and components,
// then every field (references resolve to the objects just made). Roots go under `parent`,
// or to the active scene when it is null. The caller holds activation suspended around it,
// so that nothing wakes before every field is set. Returns the objects in document order;
// on a failure (which checking makes unlikely) destroys what it made, fills errors and
// returns nothing.
std::vector<GameObject*> BuildDocument(World& world, const SceneDocument& doc, Transform* parent,
                                       std::vector<std::string>& errors);

}  // namespace spn
