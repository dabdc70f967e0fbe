/*
 * Turns an object's enabling and disabling into the start and end of a cutscene: the manager is
 * switched first, then the scene event fires, so listeners find the rig and HUD already changed.
 */
#include "game/core/TimelineEvents.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "game/core/TimelineManager.hpp"

namespace spn::game {

void TimelineEvents::OnEnable() {
    if (TimelineManager* manager = TimelineManager::Instance(world())) {
        manager->SkipButtonHandler(SkipAble);
        manager->isTimeLine(true);
    } else {
        Log("TimelineEvents on \"" + gameObject().name + "\": there is no TimelineManager in the scene");
    }
    // Fires even without a manager, so scene listeners do not depend on one.
    OnTimelineStart.Invoke();
}

void TimelineEvents::OnDisable() {
    // Quietly without a manager: at scene teardown it may be gone first.
    if (TimelineManager* manager = TimelineManager::Instance(world())) {
        // Hides the button whatever SkipAble says, undoing OnEnable for both kinds of cutscene.
        manager->SkipButtonHandler(false);
        manager->isTimeLine(false);
    }
    OnTimelineEnd.Invoke();
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::TimelineEvents, [](spn::TypeBuilder<spn::game::TimelineEvents>& t) {
    using spn::game::TimelineEvents;
    t.Field("SkipAble", &TimelineEvents::SkipAble);
    t.Field("OnTimelineStart", &TimelineEvents::OnTimelineStart);
    t.Field("OnTimelineEnd", &TimelineEvents::OnTimelineEnd);
})
