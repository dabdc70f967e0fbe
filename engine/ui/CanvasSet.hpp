#pragma once
#include <vector>

namespace spn {

class Canvas;
class Graphic;

// The canvases that are on in a world (a world service: world.Get<CanvasSet>()). Canvases
// join and leave as they are enabled and disabled. It lays the trees out and gives the order
// in which their graphics are drawn, which is also the order in which they are hit, reversed.
class CanvasSet {
public:
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

    // Root canvases that are on, in drawing order: ascending sortingOrder, ties in hierarchy order.
    std::vector<Canvas*> RootCanvases() const;
    // Lays out every root canvas's tree and lists the graphics that are on, back to front:
    // canvas by canvas as above, within a canvas in hierarchy order (later siblings on top).
    std::vector<Graphic*> DrawList();

private:
    std::vector<Canvas*> canvases_;
};

}  // namespace spn
