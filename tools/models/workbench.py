"""The workbench: a wooden top on a steel frame, a shelf, a drawer unit and a vice.
Its front (where the mechanic stands) faces +Z; origin on the floor at its middle."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

W, D, H = 3.2, 0.9, 0.96

m.reset()
bench = m.Model("workbench")
bench.add(m.box((W, 0.08, D), (0, H - 0.04, 0), bevel=0.012), "wood")
bench.add(m.box((W - 0.2, 0.035, D - 0.1), (0, 0.26, 0), bevel=0.008), "wood_dark")
for x in (-1, 1):
    for z in (-1, 1):
        bench.add(m.box((0.07, H - 0.08, 0.07), (x * (W / 2 - 0.08), (H - 0.08) / 2, z * (D / 2 - 0.07)),
                        bevel=0.008), "steel")
    bench.add(m.box((0.05, 0.05, D - 0.12), (x * (W / 2 - 0.08), 0.2, 0), bevel=0.006), "steel")
for z in (-1, 1):
    bench.add(m.box((W - 0.2, 0.06, 0.05), (0, H - 0.12, z * (D / 2 - 0.07)), bevel=0.006), "steel")
# Drawers under the right end of the top.
dx = W / 2 - 0.45
bench.add(m.box((0.6, 0.5, D - 0.16), (dx, H - 0.36, 0), bevel=0.01), "toolbox_red")
for i in range(3):
    y = H - 0.2 - i * 0.16
    bench.add(m.box((0.56, 0.005, 0.01), (dx, y - 0.075, D / 2 - 0.075)), "dark_steel")
    bench.add(m.box((0.22, 0.025, 0.03), (dx, y, D / 2 - 0.07), bevel=0.008), "chrome")
# A bench vice at the front left.
vx = -W / 2 + 0.35
bench.add(m.box((0.16, 0.05, 0.26), (vx, H + 0.025, D / 2 - 0.2), bevel=0.01), "dark_steel")
bench.add(m.box((0.2, 0.12, 0.07), (vx, H + 0.11, D / 2 - 0.3), bevel=0.012), "steel")
bench.add(m.box((0.2, 0.12, 0.07), (vx, H + 0.11, D / 2 - 0.12), bevel=0.012), "steel")
bench.add(m.moved(m.cylinder(0.012, 0.22, segments=8), offset=(vx, H + 0.1, D / 2 - 0.09), rotation=(90, 0, 0)),
          "chrome")
bench.add(m.moved(m.cylinder(0.01, 0.2, segments=8), offset=(vx - 0.1, H + 0.1, D / 2 + 0.1), rotation=(0, 0, -90)),
          "chrome")
m.save(bench)
