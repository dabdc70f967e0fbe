#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/events/SceneEvent.hpp"

// Components and an asset type that only the scene tests register.
namespace spn::scene_test {

// Every lifecycle call of every Lifecycle, in order: "Name.Awake", "Name.Start"...
std::vector<std::string>& Journal();

// "Name.Awake" names its peer too ("First.Awake->Second") when it has one by then.
class Lifecycle : public Component {
public:
    Ref<GameObject> peer;
    void Awake() override { Journal().push_back(name() + ".Awake" + (peer ? "->" + peer->name : "")); }
    void Start() override { Journal().push_back(name() + ".Start"); }
    void OnDestroy() override { Journal().push_back(name() + ".OnDestroy"); }
};

struct Sticker : Asset {
    std::string text;
};

class Holder : public Component {
public:
    int count = 0;
    float speed = 0.0f;
    std::string label;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Lifecycle> probe;
    std::shared_ptr<Sticker> sticker;
    SceneEvent onFire;
    int bumped = 0;
    std::vector<std::string> calls;  // what the operations below were called with
    void Bump(int by) { bumped += by; }
    void Stick(std::shared_ptr<Sticker> s);
    void Shake(float amount, float duration);
    void Place(Transform* where, glm::vec3 offset, std::shared_ptr<Sticker> s);
};

// Loads a scene by name from inside its own Update, then reads its own fields.
class SceneSwitcher : public Component {
public:
    std::string next;
    int updatesAfterLoad = 0;
    void Update() override;
};

}  // namespace spn::scene_test
