#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"

namespace spn::game {

// Eases its object toward each of `points` in turn (and toward the matching Euler angles of
// `orients`), covering a share of the remaining way every frame, so it slows into each point.
// After the last point it goes back to the first and rests there.
class Move final : public Component {
public:
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> orients;
    float accuracy = 0.0f;  // arrival threshold on the squared distance
    glm::vec3 currentPosiition{0.0f};
    glm::vec3 targetPos{0.0f};
    glm::vec3 targetOr{0.0f};
    int indexp = 0;
    int indexo = 0;

    void Start() override;
    void Update() override;

    bool V3Equal(const glm::vec3& a, const glm::vec3& b) const;

private:
    void NextTarget();
    // The Euler angles of entry `index`, or the current target's when the list is short of it.
    glm::vec3 Orientation(int index) const;
};

}  // namespace spn::game
