/*
 * Calls onClick on the referenced button directly, so its handlers run without a pointer event;
 * while no button is set the operation does nothing.
 */
#include "game/tasks/ButtonInvoker.hpp"

#include "engine/reflect/Registry.hpp"
#include "engine/ui/Button.hpp"

namespace spn::game {

void ButtonInvoker::OnClickInvokeButtton() {
    if (Button) Button->onClick.Invoke();
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::ButtonInvoker, [](spn::TypeBuilder<spn::game::ButtonInvoker>& t) {
    using spn::game::ButtonInvoker;
    t.Field("Button", &ButtonInvoker::Button);
    t.Operation("OnClickInvokeButtton", &ButtonInvoker::OnClickInvokeButtton);
})
