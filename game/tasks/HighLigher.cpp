/*
 * Keeps one list of highlighters and one of swipe readers, and selects an entry by switching its
 * whole list off and then the chosen one on. The two lists are independent, so picking a highlight
 * leaves the armed reader alone. An object missing from the lists is not switched off until
 * DeactivateScripts has collected it.
 */
#include "game/tasks/HighLigher.hpp"

#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "game/tasks/Swip.hpp"
#include "packages/highlight/Highlighter.hpp"

namespace spn::game {

void HighLigher::GetHighter(Highlighter* h) {
    AllHighlightsOff();
    // A null argument leaves every listed highlight off.
    if (h) h->On();
}

void HighLigher::SwipeHandler(Swip* s) {
    AllSwipersOff();
    if (s) s->SetEnabled(true);
}

void HighLigher::DeactivateScripts() {
    // Emptied first, so repeated searches do not pile up duplicates.
    highLight.clear();
    for (Highlighter* h : world().FindAll<Highlighter>()) highLight.emplace_back(h);
    swiper.clear();
    for (Swip* s : world().FindAll<Swip>()) swiper.emplace_back(s);
    AllHighlightsOff();
    AllSwipersOff();
}

void HighLigher::AllHighlightsOff() {
    for (const Ref<Highlighter>& h : highLight)
        if (Highlighter* live = h.Get()) live->Off();
}

void HighLigher::AllSwipersOff() {
    for (const Ref<Swip>& s : swiper)
        if (Swip* live = s.Get()) live->SetEnabled(false);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::HighLigher, [](spn::TypeBuilder<spn::game::HighLigher>& t) {
    using spn::game::HighLigher;
    t.Field("highLight", &HighLigher::highLight);
    t.Field("swiper", &HighLigher::swiper);
    t.Operation("GetHighter", &HighLigher::GetHighter);
    t.Operation("SwipeHandler", &HighLigher::SwipeHandler);
    t.Operation("DeactivateScripts", &HighLigher::DeactivateScripts);
})
