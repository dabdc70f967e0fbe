/*
 * Finds an object's Tween components, by id or all together, and runs one operation on them. The
 * calls that operate share two helpers: Chosen gathers the tweens and logs when there are none,
 * then Each runs the operation on those still alive and counts them. WithId and Find only look, so
 * a miss there is not logged.
 */
#include "packages/tween/Tweens.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/log/Log.hpp"

namespace spn {

namespace {

// The tweens a call is about, with a line in the log when there are none.
std::vector<Tween*> Chosen(const GameObject& object, const std::string_view* id) {
    // A null id means all tweens on the object; an empty id is still compared like any other.
    std::vector<Tween*> found = id ? Tweens::WithId(object, *id) : object.GetComponents<Tween>();
    if (found.empty())
        LogWarning((id ? "no tween \"" + std::string(*id) + "\"" : std::string("no tweens")) + " on \"" +
                   object.transform().Path() + "\"");
    return found;
}

// A tween's operations may fire its events, which may remove other tweens: each is checked live.
template <class F>
int Each(const std::vector<Tween*>& tweens, F&& f) {
    // All pointers become Refs before the first call, because a raw pointer could dangle once an
    // event removes its tween.
    std::vector<Ref<Tween>> refs(tweens.begin(), tweens.end());
    int touched = 0;
    for (const Ref<Tween>& ref : refs)
        if (Tween* t = ref.Get()) {
            f(*t);
            ++touched;
        }
    // Can be lower than the number found: if the first of three tweens removes the third, this is
    // 2.
    return touched;
}

}  // namespace

std::vector<Tween*> Tweens::WithId(const GameObject& object, std::string_view id) {
    std::vector<Tween*> found = object.GetComponents<Tween>();
    std::erase_if(found, [id](const Tween* t) { return t->id != id; });
    return found;
}

Tween* Tweens::Find(const GameObject& object, std::string_view id) {
    for (Tween* t : object.GetComponents<Tween>())
        if (t->id == id) return t;
    return nullptr;
}

int Tweens::ById(GameObject& object, std::string_view id, Operation op) {
    return Each(Chosen(object, &id), [op](Tween& t) { (t.*op)(); });
}

int Tweens::All(GameObject& object, Operation op) {
    return Each(Chosen(object, nullptr), [op](Tween& t) { (t.*op)(); });
}

int Tweens::SetDelay(GameObject& object, float seconds) {
    return Each(Chosen(object, nullptr), [seconds](Tween& t) { t.SetDelay(seconds); });
}

int Tweens::SetDelayById(GameObject& object, std::string_view id, float seconds) {
    return Each(Chosen(object, &id), [seconds](Tween& t) { t.SetDelay(seconds); });
}

}  // namespace spn
