#include "game/tasks/Move.hpp"

#include <cmath>

#include <fmt/format.h>
#include <glm/gtx/norm.hpp>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

namespace {
// The share of the remaining way covered in one frame at 60 frames a second. Other frame
// rates cover the same share per second, and a paused game does not move it.
constexpr float kShareAt60 = 0.01f;
constexpr float kReferenceFrameRate = 60.0f;
}  // namespace

void Move::Start() {
    indexp = 0;
    indexo = 0;
    if (points.empty()) {
        Log(fmt::format("Move on {}: no points to move to", gameObject().name));
        return;
    }
    if (orients.size() < points.size())
        Log(fmt::format("Move on {}: {} orientations for {} points; the missing ones keep the last", gameObject().name,
                        orients.size(), points.size()));
    targetPos = points.front();
    targetOr = orients.empty() ? transform().EulerAngles() : orients.front();
}

bool Move::V3Equal(const glm::vec3& a, const glm::vec3& b) const { return glm::distance2(a, b) < accuracy; }

glm::vec3 Move::Orientation(int index) const {
    return index < static_cast<int>(orients.size()) ? orients[static_cast<size_t>(index)] : targetOr;
}

void Move::NextTarget() {
    const int last = static_cast<int>(points.size()) - 1;
    // The indices stay on the last entry once it is reached, so later arrivals keep point 0.
    if (indexp == last) {
        targetPos = points.front();
    } else {
        ++indexp;
        targetPos = points[static_cast<size_t>(indexp)];
    }
    if (indexo == last) {
        targetOr = Orientation(0);
    } else {
        ++indexo;
        targetOr = Orientation(indexo);
    }
}

void Move::Update() {
    if (points.empty()) return;
    Transform& self = transform();
    currentPosiition = self.Position();
    if (V3Equal(currentPosiition, targetPos)) NextTarget();
    const float share = 1.0f - std::pow(1.0f - kShareAt60, world().time.deltaTime * kReferenceFrameRate);
    self.SetPositionAndRotation(math::Lerp(currentPosiition, targetPos, share),
                                math::Lerp(self.Rotation(), math::Euler(targetOr), share));
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Move, [](spn::TypeBuilder<spn::game::Move>& t) {
    using spn::game::Move;
    t.Field("points", &Move::points);
    t.Field("orients", &Move::orients);
    t.Field("accuracy", &Move::accuracy);
    t.Field("currentPosiition", &Move::currentPosiition);
    t.Field("targetPos", &Move::targetPos);
    t.Field("targetOr", &Move::targetOr);
    t.Field("indexp", &Move::indexp);
    t.Field("indexo", &Move::indexo);
})
