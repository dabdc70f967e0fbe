/*
 * Keeps the label colours in step with the language index in the settings store. OnEnable and
 * Selected both whiten every label and then colour the one the index points at, so no earlier
 * choice stays marked. OnEnable works from the stored index, while Selected first replaces it and
 * finally has the texts translated again.
 */
#include "game/frontend/Language_Manager.hpp"

#include <glm/vec4.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/SettingsKeys.hpp"
#include "game/frontend/LocalizedTexts.hpp"

namespace spn::game {

namespace {

const glm::vec4 kUnchecked{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kChecked{0.0f, 1.0f, 0.0f, 1.0f};

// The label of language button `index`: the first child of that child of the list.
Text* Label(const GameObject* list, int index) {
    // A missing list or a negative index gives null before any child is asked for, and a missing
    // child is passed on as null, so callers simply skip what has no label.
    Transform* button = list && index >= 0 ? list->transform().GetChild(index) : nullptr;
    Transform* label = button ? button->GetChild(0) : nullptr;
    return label ? label->gameObject().GetComponent<Text>() : nullptr;
}

}  // namespace

void Language_Manager::OnEnable() {
    uncheck();
    check();
}

void Language_Manager::uncheck() {
    GameObject* list = languages.Get();
    if (!list) return;
    for (int i = 0, n = static_cast<int>(list->transform().Children().size()); i < n; ++i)
        if (Text* label = Label(list, i)) label->color = kUnchecked;
}

void Language_Manager::check() {
    if (Text* label = Label(languages.Get(), world().prefs().GetInt(keys::kLanguageIndex))) label->color = kChecked;
}

void Language_Manager::Selected(int index) {
    uncheck();
    // Has to come before check(), which takes no argument and reads the index back from the store.
    world().prefs().SetInt(keys::kLanguageIndex, index);
    check();
    LocalizedTexts::ApplyAll(world());
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Language_Manager, [](spn::TypeBuilder<spn::game::Language_Manager>& t) {
    using spn::game::Language_Manager;
    t.Field("languages", &Language_Manager::languages);
    t.Operation("Selected", &Language_Manager::Selected);
    t.Operation("uncheck", &Language_Manager::uncheck);
    t.Operation("check", &Language_Manager::check);
})
