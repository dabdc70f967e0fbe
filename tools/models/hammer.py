"""A claw hammer: a wooden handle up +Y, the steel head across the top, its face toward +Z and
its claw toward -Z. Origin where the hand holds the handle."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

m.reset()
h = m.Model("hammer")
h.add(m.box((0.028, 0.3, 0.02), (0, 0.08, 0), bevel=0.008), "wood")
h.add(m.box((0.032, 0.08, 0.024), (0, -0.04, 0), bevel=0.01), "tyre")
head_y = 0.24
h.add(m.moved(m.cylinder(0.016, 0.07, segments=10, bevel=0.003), offset=(0, head_y, 0.0), rotation=(90, 0, 0)),
      "steel")
h.add(m.box((0.026, 0.03, 0.03), (0, head_y, 0), bevel=0.005), "steel")
# The claw: two prongs curving down and back.
for x in (-0.006, 0.006):
    h.add(m.tube([(x, head_y, -0.01), (x, head_y + 0.004, -0.045), (x, head_y - 0.01, -0.075),
                  (x, head_y - 0.03, -0.09)], 0.006, segments=6), "steel")
m.save(h)
