"""A car battery: a black case with a grey lid, two terminals with red and black covers, and a
carry strap. Origin on the ground at its middle; the terminals stand to +Z."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

W, H, D = 0.28, 0.175, 0.175

m.reset()
bat = m.Model("battery")
bat.add(m.box((W, H - 0.02, D), (0, (H - 0.02) / 2, 0), bevel=0.008), "tyre")
bat.add(m.box((W + 0.004, 0.022, D + 0.004), (0, H - 0.011, 0), bevel=0.006), "dark_steel")
for x, cover in ((-0.095, "toolbox_red"), (0.095, "tyre")):
    bat.add(m.moved(m.cylinder(0.011, 0.02, segments=10), offset=(x, H, D / 2 - 0.035)), "steel")
    bat.add(m.box((0.05, 0.012, 0.04), (x, H + 0.004, D / 2 - 0.035), bevel=0.004), cover)
bat.add(m.box((W * 0.55, 0.07, 0.003), (0, H * 0.45, D / 2 + 0.001)), "plate")
bat.add(m.tube([(-W / 2 - 0.004, H - 0.02, 0), (-W / 2 + 0.01, H + 0.05, 0), (W / 2 - 0.01, H + 0.05, 0),
                (W / 2 + 0.004, H - 0.02, 0)], 0.008, segments=6), "tyre")
m.save(bat)
