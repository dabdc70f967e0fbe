#include "engine/render/CameraSet.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"

namespace spn {

namespace {

constexpr const char* kMainCameraTag = "MainCamera";

// The cameras keyed by where they stand in the hierarchy, in that order.
std::vector<std::pair<std::vector<int>, Camera*>> InHierarchyOrder(std::vector<Camera*> cameras) {
    std::vector<std::pair<std::vector<int>, Camera*>> keyed;
    keyed.reserve(cameras.size());
    for (Camera* c : cameras) keyed.emplace_back(c->transform().HierarchyPath(), c);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return keyed;
}

}  // namespace

void CameraSet::Add(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void CameraSet::Remove(Camera& camera) { std::erase(cameras_, &camera); }

Camera* CameraSet::Main() const {
    std::vector<Camera*> tagged;
    for (Camera* c : cameras_)
        if (c->CompareTag(kMainCameraTag)) tagged.push_back(c);
    // The tag may change at any time, and the hierarchy too: both are read now.
    if (tagged.size() <= 1) return tagged.empty() ? nullptr : tagged.front();
    return InHierarchyOrder(std::move(tagged)).front().second;
}

std::vector<Camera*> CameraSet::Drawing() const {
    auto keyed = InHierarchyOrder(cameras_);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.second->depth < b.second->depth; });
    std::vector<Camera*> out;
    out.reserve(keyed.size());
    for (auto& [path, c] : keyed) out.push_back(c);
    return out;
}

}  // namespace spn
