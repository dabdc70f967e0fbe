#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class Text;
class World;
}  // namespace spn

namespace spn::game {

// Shows every text label under its object (inactive ones included) in the chosen language:
// at its start, and again whenever the player picks a language. The English a label holds
// is its key in the string table; a label that code has rewritten since is taken as new
// English the next time round.
class LocalizedTexts final : public Component {
public:
    bool WantsUpdates() const override { return false; }
    void Start() override { Apply(); }

    void Apply();
    // Every LocalizedTexts of the loaded scenes.
    static void ApplyAll(World& world);

private:
    struct Shown {
        Ref<Text> label;
        std::string english;
        std::string shown;
    };
    std::vector<Shown> shown_;
};

}  // namespace spn::game
