/*
 * Holds the journal the probes share and registers them, so that they can be reached by name.
 */
#include "AnimationProbes.hpp"

#include "engine/reflect/Registry.hpp"

namespace spn::animation_test {

std::vector<std::string>& Journal() {
    // Built on first use and kept until the process ends, so lines carry over between tests until
    // one clears them.
    static std::vector<std::string> journal;
    return journal;
}

}  // namespace spn::animation_test

SPN_REGISTER_STATE_BEHAVIOUR(spn::animation_test::StateJournal,
                             [](spn::TypeBuilder<spn::animation_test::StateJournal>& t) {
                                 t.Field("label", &spn::animation_test::StateJournal::label);
                             });
SPN_REGISTER_COMPONENT(spn::animation_test::CallProbe, [](spn::TypeBuilder<spn::animation_test::CallProbe>& t) {
    // Clip events find the method through this string, so it must equal the function name in the
    // clip file.
    t.Operation("Footstep", &spn::animation_test::CallProbe::Footstep);
    t.Operation("Signal", &spn::animation_test::CallProbe::Signal);
});
SPN_REGISTER_COMPONENT(spn::animation_test::RootMotionTaker,
                       [](spn::TypeBuilder<spn::animation_test::RootMotionTaker>&) {});
