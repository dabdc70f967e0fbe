#pragma once
#include <vector>

namespace spn {

class Camera;

// The cameras that are on in a world (a world service: world.Get<CameraSet>()). Cameras join
// and leave as they are enabled and disabled, so finding the main camera or the cameras to
// draw looks at a handful of cameras, never at the whole tree of objects.
class CameraSet {
public:
    void Add(Camera& camera);
    void Remove(Camera& camera);

    // The first camera tagged "MainCamera", in hierarchy order; null if none.
    Camera* Main() const;
    // In drawing order: ascending depth, ties in hierarchy order.
    std::vector<Camera*> Drawing() const;

private:
    std::vector<Camera*> cameras_;
};

}  // namespace spn
