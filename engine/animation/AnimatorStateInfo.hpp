#pragma once
#include <string>
#include <string_view>

namespace spn {

// What an animator layer is playing: the state, how far into it, and how fast.
struct AnimatorStateInfo {
    std::string name;  // empty when the layer plays nothing
    std::string tag;
    std::string layerName;
    int layer = 0;
    // Cycles played: 0.5 is half-way through the first, 2.25 a quarter into the third.
    float normalizedTime = 0.0f;
    float length = 0.0f;           // seconds of one cycle at speed 1
    float speed = 1.0f;            // the state's own speed
    float speedMultiplier = 1.0f;  // the value of its speed parameter, 1 without one
    bool loop = false;

    bool valid() const { return !name.empty(); }
    // The state's name, or "Layer.State".
    bool IsName(std::string_view stateName) const {
        if (name.empty()) return false;
        if (stateName == name) return true;
        return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
               stateName[layerName.size()] == '.' && stateName.ends_with(name);
    }
    bool IsTag(std::string_view t) const { return !tag.empty() && tag == t; }
};

}  // namespace spn
