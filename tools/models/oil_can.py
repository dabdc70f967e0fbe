"""A five litre jug of engine oil: a yellow bottle with a grip, a black screw cap and a label.
Origin on the ground at its middle; the label faces +Z."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

W, H, D = 0.2, 0.27, 0.11

m.reset()
can = m.Model("oil_can")
can.add(m.box((W, H, D), (0, H / 2, 0), bevel=0.02), "lift_yellow")
# The grip: a hollow handle over the back corner.
can.add(m.tube([(-0.085, H - 0.01, 0), (-0.085, H + 0.055, 0), (0.0, H + 0.055, 0), (0.02, H - 0.01, 0)], 0.015,
               segments=8), "lift_yellow")
can.add(m.moved(m.cylinder(0.025, 0.02, segments=12), offset=(0.055, H - 0.005, 0)), "lift_yellow")
can.add(m.moved(m.cylinder(0.028, 0.032, segments=12, bevel=0.004), offset=(0.055, H + 0.015, 0)), "tyre")
can.add(m.box((W * 0.78, H * 0.5, 0.004), (0, H * 0.45, D / 2 + 0.001)), "plate")
can.add(m.box((W * 0.5, 0.03, 0.004), (0, H * 0.55, D / 2 + 0.003)), "toolbox_red")
m.save(can)
