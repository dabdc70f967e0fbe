/*
 * Keeps, for each label, its English and the text last written to it. A change of language
 * therefore starts again from the English, because a translated text would not serve as the key
 * for the next language.
 */
#include "game/frontend/LocalizedTexts.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/Text.hpp"
#include "game/frontend/StringTable.hpp"

namespace spn::game {

void LocalizedTexts::Apply() {
    // Entries whose label is gone are dropped first, so the list does not grow with labels that no
    // longer exist.
    std::erase_if(shown_, [](const Shown& s) { return !s.label; });
    const StringTable& table = world().Get<StringTable>();
    for (Text* label : gameObject().GetComponentsInChildren<Text>(true)) {
        auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.label.Get() == label; });
        if (it == shown_.end())
            it = shown_.insert(shown_.end(), {Ref<Text>(label), label->text, {}});
        else if (label->text != it->shown)
            it->english = label->text;
        // The result is kept as well as displayed: the next Apply compares the two to see whether
        // other code has written to the label since.
        it->shown = table.Translate(it->english);
        label->text = it->shown;
    }
}

void LocalizedTexts::ApplyAll(World& world) {
    for (LocalizedTexts* texts : world.FindAll<LocalizedTexts>()) texts->Apply();
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::LocalizedTexts, [](spn::TypeBuilder<spn::game::LocalizedTexts>& t) {
    t.Operation("Apply", &spn::game::LocalizedTexts::Apply);
})
