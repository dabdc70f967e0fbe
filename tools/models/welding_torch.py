"""A MIG welding torch: a black grip with its trigger, the curved swan neck and the copper
nozzle pointing +Z, and the cable leaving the back. Origin where the hand holds the grip."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

m.reset()
t = m.Model("welding_torch")
t.add(m.moved(m.lathe([(0.0, -0.09), (0.018, -0.085), (0.02, -0.04), (0.017, 0.03), (0.013, 0.06),
                       (0.0, 0.062)], segments=10), rotation=(90, 0, 0)), "tyre")
t.add(m.moved(m.box((0.01, 0.03, 0.035), (0, 0, 0), bevel=0.004), offset=(0, -0.022, 0.0)), "dark_steel")
t.add(m.tube([(0, 0, 0.06), (0, 0, 0.1), (0, -0.012, 0.135), (0, -0.035, 0.165)], 0.008, segments=8), "chrome")
t.add(m.moved(m.lathe([(0.0, 0.0), (0.014, 0.0), (0.014, 0.035), (0.01, 0.05)], segments=12, caps=False),
              offset=(0, -0.035, 0.165), rotation=(90 + 38, 0, 0)), "copper")
t.add(m.tube([(0, 0, -0.09), (0, 0, -0.14), (0, -0.03, -0.22), (0, -0.1, -0.3)], 0.011, segments=8), "tyre")
m.save(t)
