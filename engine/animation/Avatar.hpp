#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AssetJson.hpp"
#include "engine/assets/Asset.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "engine/reflect/Json.hpp"

namespace spn {

// Roles of a humanoid skeleton's bones, for the add-ons that need a hand, a foot or the head
// whatever the bones are called.
enum class HumanBone {
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    Jaw,
    LeftEye,
    RightEye,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
};
inline constexpr size_t kHumanBoneCount = static_cast<size_t>(HumanBone::RightToes) + 1;

constexpr auto EnumNames(HumanBone) {
    using H = HumanBone;
    return std::to_array<EnumName<H>>({
        {"Hips", H::Hips},
        {"Spine", H::Spine},
        {"Chest", H::Chest},
        {"UpperChest", H::UpperChest},
        {"Neck", H::Neck},
        {"Head", H::Head},
        {"Jaw", H::Jaw},
        {"LeftEye", H::LeftEye},
        {"RightEye", H::RightEye},
        {"LeftShoulder", H::LeftShoulder},
        {"LeftUpperArm", H::LeftUpperArm},
        {"LeftLowerArm", H::LeftLowerArm},
        {"LeftHand", H::LeftHand},
        {"RightShoulder", H::RightShoulder},
        {"RightUpperArm", H::RightUpperArm},
        {"RightLowerArm", H::RightLowerArm},
        {"RightHand", H::RightHand},
        {"LeftUpperLeg", H::LeftUpperLeg},
        {"LeftLowerLeg", H::LeftLowerLeg},
        {"LeftFoot", H::LeftFoot},
        {"LeftToes", H::LeftToes},
        {"RightUpperLeg", H::RightUpperLeg},
        {"RightLowerLeg", H::RightLowerLeg},
        {"RightFoot", H::RightFoot},
        {"RightToes", H::RightToes},
    });
}
std::optional<HumanBone> HumanBoneNamed(std::string_view name);

// The skeleton description of a character: the names of its bones (the names of transforms
// below the animator's object) and, for a humanoid, which bone plays which role. Clips may
// name a bone by its name or its role instead of a path, so one clip drives every skeleton
// that describes itself.
class Avatar : public Asset {
public:
    struct Bone {
        std::string name;
        std::optional<HumanBone> role;
    };
    std::vector<Bone> bones;

    bool isHuman() const;
    // The bone of that name, or the bone playing the role of that name; null when neither.
    const Bone* Find(std::string_view nameOrRole) const;
    const Bone* Find(HumanBone role) const;
};

// { "bones": [ { "name": "mixamorig:LeftHand", "role": "LeftHand" }, { "name": "Tail" } ] }
std::shared_ptr<Avatar> ParseAvatar(const Json& json, assetjson::ParseFailure& failure);

}  // namespace spn
