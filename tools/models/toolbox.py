"""A portable toolbox: a red box with a dark lid band, latches and a handle.
Origin on the ground at its middle; its front (the latches) faces +Z."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

W, H, D = 0.5, 0.24, 0.24

m.reset()
box = m.Model("toolbox")
box.add(m.box((W, H * 0.72, D), (0, H * 0.36, 0), bevel=0.015), "toolbox_red")
box.add(m.box((W + 0.01, H * 0.28, D + 0.01), (0, H * 0.86, 0), bevel=0.02), "toolbox_red")
box.add(m.box((W + 0.012, 0.02, D + 0.012), (0, H * 0.72, 0), bevel=0.004), "dark_steel")
for x in (-1, 1):
    box.add(m.box((0.04, 0.06, 0.012), (x * W * 0.3, H * 0.72, D / 2 + 0.006), bevel=0.004), "chrome")
    box.add(m.box((0.03, 0.05, 0.03), (x * 0.12, H + 0.025, 0), bevel=0.006), "dark_steel")
box.add(m.box((0.3, 0.025, 0.035), (0, H + 0.06, 0), bevel=0.01), "dark_steel")
m.save(box)
