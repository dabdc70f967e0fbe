"""A traffic cone: a square rubber foot and an orange cone with two white bands.
Origin on the ground at its middle."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

BOTTOM, TOP, R0, R1 = 0.035, 0.72, 0.15, 0.028


def radius(y):
    """The cone's radius at a height, so the bands sit flush on it."""
    return R0 + (R1 - R0) * (y - BOTTOM) / (TOP - BOTTOM)


m.reset()
cone = m.Model("traffic_cone")
cone.add(m.box((0.38, 0.035, 0.38), (0, 0.0175, 0), bevel=0.012), "tyre")
bands = [(BOTTOM, 0.36, "cone_orange"), (0.36, 0.45, "plate"), (0.45, 0.54, "cone_orange"),
         (0.54, 0.60, "plate"), (0.60, TOP, "cone_orange")]
for y0, y1, slot in bands:
    cone.add(m.lathe([(radius(y0), y0), (radius(y1), y1)], segments=20, caps=False), slot)
cone.add(m.lathe([(R1, TOP), (R1 * 0.8, TOP + 0.008), (0, TOP + 0.01)], segments=20, caps=False), "cone_orange")
m.save(cone)
