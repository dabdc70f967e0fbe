/*
 * Finds objects by name, path or tag by walking the world's roots in their stored order. Name and
 * tag searches hand VisitSubtree a visitor whose false return stops the walk, and the
 * single-result ones then leave the root loop as well. They read roots_ directly, holes included,
 * so each loop has to skip null entries itself. Name and tag matches also pass over objects
 * already marked for destruction.
 */
#include "engine/core/World.hpp"

namespace spn {

namespace {

bool Live(const GameObject& go) { return !go.destroyPending(); }
// Roots left as holes by objects destroyed during a destruction under way are skipped.
bool Live(const Transform* root) { return root && Live(root->gameObject()); }

}  // namespace

GameObject* World::Find(std::string_view nameOrPath) const {
    // One slash anywhere makes the argument a path, so an object whose own name contains a slash
    // is not matched by name.
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* found = FindByPath(nameOrPath);
        return found && found->activeInHierarchy() ? found : nullptr;
    }
    const GameObject* found = nullptr;
    for (Transform* root : roots_)
        if (root && !root->gameObject().VisitSubtree(false, [&](const GameObject& go) {
                if (go.name == nameOrPath && Live(go)) found = &go;
                return found == nullptr;
            }))
            break;
    return const_cast<GameObject*>(found);
}

GameObject* World::FindByPath(std::string_view path) const {
    while (path.starts_with('/')) path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // "/A/B" loses its leading slash, then splits into rootName "A" and rest "B".
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Transform* root : roots_) {
        if (!Live(root) || root->gameObject().name != rootName) continue;
        // Roots may share a name, so one that lacks the rest of the path does not end the search.
        if (Transform* t = root->Find(rest)) return &t->gameObject();
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    const GameObject* found = nullptr;
    for (Transform* root : roots_)
        if (root && !root->gameObject().VisitSubtree(false, [&](const GameObject& go) {
                if (go.tag == tag && Live(go)) found = &go;
                return found == nullptr;
            }))
            break;
    return const_cast<GameObject*>(found);
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (Transform* root : roots_)
        if (root)
            root->gameObject().VisitSubtree(false, [&](const GameObject& go) {
                if (go.tag == tag && Live(go)) out.push_back(const_cast<GameObject*>(&go));
                return true;
            });
    return out;
}

}  // namespace spn
