#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/Avatar.hpp"
#include "engine/animation/LayerPlayback.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace spn {

// The transforms an animator moves, found from the bone paths of its clips, with their rest
// pose (their local values when bound), and the pose built for them each frame.
class AnimatorBindings {
public:
    // Forgets every bone; the next use binds afresh below `root`.
    void Bind(Transform& root, const Avatar* avatar);
    void Clear();
    bool bound() const { return root_ != nullptr; }

    // Bones the controller animates are posed every frame, at rest where the playing states
    // leave them alone; others only while something plays them.
    void SetOwnedClips(const std::vector<std::shared_ptr<AnimationClip>>& clips);

    // A transform below the root by path, by avatar bone name or role, or by name alone.
    Transform* Resolve(std::string_view path) const;
    Transform* HumanBoneTransform(HumanBone role) const;

    // Building a frame's pose: start from rest (owned bones) or as they are, blend each layer
    // over what is there by its weight (the base layer's is 1), then write.
    void BeginPose();
    void AddLayer(const std::vector<MotionSample>& samples, float layerWeight);
    void WritePose();

private:
    enum Channel : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };
    struct Slot {
        Ref<Transform> transform;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restScale{1.0f};
        uint8_t owned = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        uint8_t written = 0;
    };
    struct Accumulator {
        glm::vec3 position{0.0f};
        glm::vec4 rotation{0.0f};
        glm::vec3 scale{0.0f};
        float positionWeight = 0.0f, rotationWeight = 0.0f, scaleWeight = 0.0f;
        bool touched = false;
    };

    // Slot per curve of the clip (-1 for a bone that is not there), bound on first use.
    const std::vector<int>& SlotsFor(const AnimationClip& clip);
    int SlotFor(const std::string& path, const AnimationClip& clip);
    Transform* FindByName(std::string_view name) const;

    Transform* root_ = nullptr;
    const Avatar* avatar_ = nullptr;
    std::vector<Slot> slots_;
    std::unordered_map<std::string, int> byPath_;
    std::unordered_map<uint64_t, std::vector<int>> byClip_;
    std::array<Ref<Transform>, kHumanBoneCount> humanBones_;
    std::vector<Accumulator> accumulators_;
    std::vector<int> touched_;
};

}  // namespace spn
