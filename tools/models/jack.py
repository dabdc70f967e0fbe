"""A trolley jack: a low red chassis on four castors, the lifting arm with its saddle at the
front (+Z) and the pump handle rising out of the back. Origin on the floor under its middle."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

m.reset()
j = m.Model("jack")
for x in (-1, 1):
    j.add(m.box((0.02, 0.1, 0.62), (x * 0.13, 0.1, 0.0), bevel=0.006), "toolbox_red")
    for z in (-0.24, 0.26):
        j.add(m.moved(m.cylinder(0.045, 0.03, segments=12, bevel=0.006), offset=(x * 0.13 + x * 0.025, 0.045, z),
                      rotation=(0, 0, -90 * x)), "tyre")
j.add(m.box((0.24, 0.02, 0.5), (0, 0.06, -0.02), bevel=0.005), "toolbox_red")
# The ram and its pump, between the side plates.
j.add(m.moved(m.cylinder(0.04, 0.2, segments=12), offset=(0, 0.11, -0.22), rotation=(70, 0, 0)), "chrome")
# Lifting arm up to the saddle.
j.add(m.moved(m.box((0.12, 0.05, 0.46), (0, 0, 0.23), bevel=0.012), offset=(0, 0.12, -0.15), rotation=(-14, 0, 0)),
      "toolbox_red")
j.add(m.moved(m.cylinder(0.06, 0.03, segments=14, bevel=0.005), offset=(0, 0.215, 0.3)), "steel")
j.add(m.moved(m.cylinder(0.05, 0.01, segments=14), offset=(0, 0.245, 0.3)), "tyre")
# Handle: a socket at the back and a tube rising away.
j.add(m.box((0.06, 0.06, 0.06), (0, 0.14, -0.32), bevel=0.01), "dark_steel")
j.add(m.tube([(0, 0.15, -0.33), (0, 0.45, -0.7), (0, 0.6, -0.9)], 0.014, segments=8), "steel")
j.add(m.tube([(0, 0.6, -0.9), (0, 0.64, -0.95)], 0.02, segments=8), "tyre")
m.save(j)
