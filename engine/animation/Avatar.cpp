/*
 * Builds a skeleton description from JSON and looks bones up in it by name or humanoid role.
 * ParseAvatar uses the same Find methods on the half-built avatar to refuse repeated names and
 * roles. The loader registered at the end reads the JSON, calls ParseAvatar and passes a failure
 * on to the asset load.
 */
#include "engine/animation/Avatar.hpp"

#include "engine/animation/AssetJson.hpp"
#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"

namespace spn {

std::optional<HumanBone> HumanBoneNamed(std::string_view name) {
    for (const auto& n : EnumNames(HumanBone{}))
        if (n.name == name) return n.value;
    return std::nullopt;
}

// One bone with a role is enough; the skeleton need not be complete.
bool Avatar::isHuman() const {
    for (const Bone& b : bones)
        if (b.role) return true;
    return false;
}

// Names win over roles: a bone called "Head" is found before a differently named bone that plays
// the Head role.
const Avatar::Bone* Avatar::Find(std::string_view nameOrRole) const {
    for (const Bone& b : bones)
        if (b.name == nameOrRole) return &b;
    if (auto role = HumanBoneNamed(nameOrRole)) return Find(*role);
    return nullptr;
}

const Avatar::Bone* Avatar::Find(HumanBone role) const {
    // A bone without a role holds an empty optional, which equals no role.
    for (const Bone& b : bones)
        if (b.role == role) return &b;
    return nullptr;
}

// Format errors thrown by the readers end here: `failure` is filled, the partial avatar is dropped
// and null is returned. The failure's pointer leads into `json`, so use it while that document
// lives.
std::shared_ptr<Avatar> ParseAvatar(const Json& json, assetjson::ParseFailure& failure) {
    using namespace assetjson;
    try {
        ExpectObject(json, "");
        OnlyKeys(json, "", {"bones"});
        auto avatar = std::make_shared<Avatar>();
        const Json& bones = ArrayOrEmpty(json, "bones", "");
        for (size_t i = 0; i < bones.size(); ++i) {
            const std::string at = At("bones", i);
            ExpectObject(bones[i], at);
            OnlyKeys(bones[i], at, {"name", "role"});
            Avatar::Bone bone;
            bone.name = RequireString(bones[i], "name", at);
            if (bone.name.empty()) Fail(At(at, "name"), "a bone needs a name");
            // Find may also answer by role, hence the second comparison: a new bone named "Head"
            // is no duplicate of "Skull" playing the Head role.
            if (avatar->Find(bone.name) && avatar->Find(bone.name)->name == bone.name)
                Fail(At(at, "name"), "bone \"" + bone.name + "\" is listed twice");
            if (const Json* role = bones[i].Member("role")) {
                if (!role->is_string() || !HumanBoneNamed(role->get<std::string>()))
                    Fail(At(at, "role"), "expects a humanoid bone role such as \"LeftHand\" or \"Head\"");
                bone.role = HumanBoneNamed(role->get<std::string>());
                // This runs before the bone is appended, otherwise it would find itself and every
                // role would look taken.
                if (avatar->Find(*bone.role))
                    Fail(At(at, "role"), "role \"" + role->get<std::string>() + "\" is taken twice");
            }
            avatar->bones.push_back(std::move(bone));
        }
        return avatar;
    } catch (const FormatError& e) {
        failure = {e.what(), e.at};
        return nullptr;
    }
}

}  // namespace spn

SPN_REGISTER_ASSET_LOADER(spn::Avatar, [](spn::AssetLoad& load) -> std::shared_ptr<spn::Avatar> {
    const spn::Json* json = load.ReadJson();
    if (!json) return nullptr;
    spn::assetjson::ParseFailure failure;
    auto avatar = spn::ParseAvatar(*json, failure);
    if (!avatar) load.Fail(failure.message, failure.at);
    return avatar;
});
