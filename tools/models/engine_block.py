"""An inline-four engine out of its car: block, head, red cam cover, sump, the pulleys and belt
at the front (+Z), an exhaust manifold on the right and intake runners on the left.
Origin on the ground under its middle."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

L, W = 0.56, 0.3

m.reset()
eng = m.Model("engine_block")
eng.add(m.box((W, 0.3, L), (0, 0.27, 0), bevel=0.02), "dark_steel")
eng.add(m.box((W * 0.8, 0.1, L - 0.08), (0, 0.07, 0), bevel=0.02), "dark_steel")
eng.add(m.box((W * 0.92, 0.1, L - 0.02), (0, 0.47, 0), bevel=0.015), "steel")
eng.add(m.box((W * 0.7, 0.07, L - 0.08), (0, 0.555, 0), bevel=0.025), "toolbox_red")
eng.add(m.moved(m.cylinder(0.02, 0.03, segments=10), offset=(0, 0.58, -0.12)), "tyre")
# Front: crank and cam pulleys and the belt between them.
front = L / 2
for y, r in ((0.17, 0.075), (0.46, 0.06)):
    eng.add(m.moved(m.cylinder(r, 0.035, segments=16, bevel=0.005), offset=(0, y, front), rotation=(90, 0, 0)),
            "chrome")
eng.add(m.box((0.05, 0.3, 0.02), (0.06, 0.31, front + 0.02), bevel=0.008), "tyre")
eng.add(m.box((0.05, 0.3, 0.02), (-0.06, 0.31, front + 0.02), bevel=0.008), "tyre")
# Exhaust manifold: four pipes into a collector.
for k in range(4):
    z = -0.2 + k * 0.135
    eng.add(m.tube([(W * 0.46, 0.44, z), (W * 0.62, 0.42, z), (W * 0.7, 0.3, z * 0.6), (W * 0.72, 0.2, z * 0.3)],
                   0.02, segments=8), "steel")
# Intake runners and their plenum.
eng.add(m.box((0.06, 0.08, L - 0.12), (-W * 0.78, 0.5, 0), bevel=0.02), "steel")
for k in range(4):
    z = -0.2 + k * 0.135
    eng.add(m.tube([(-W * 0.46, 0.44, z), (-W * 0.62, 0.47, z), (-W * 0.72, 0.5, z)], 0.018, segments=8), "steel")
# Oil filter and dipstick.
eng.add(m.moved(m.cylinder(0.04, 0.1, segments=12, bevel=0.008), offset=(-W / 2 - 0.02, 0.2, 0.12),
                rotation=(0, 0, 90)), "drum_blue")
eng.add(m.moved(m.cylinder(0.006, 0.25, segments=6), offset=(-W * 0.4, 0.35, -0.15)), "chrome")
eng.add(m.moved(m.cylinder(0.015, 0.01, segments=8), offset=(-W * 0.4, 0.6, -0.15)), "lift_yellow")
m.save(eng)
