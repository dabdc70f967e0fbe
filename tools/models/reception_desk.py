"""The reception desk: a counter with a raised top for the customer's side (+Z), a desk
behind it, and on the desk a computer (screen facing -Z, keyboard, mouse) and a card terminal.
Origin on the floor at its middle."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

W, D = 2.0, 0.75

m.reset()
desk = m.Model("reception_desk")
desk.add(m.box((W, 1.02, 0.06), (0, 0.51, D / 2 - 0.03), bevel=0.01), "wood_dark")
desk.add(m.box((W + 0.06, 0.04, 0.32), (0, 1.06, D / 2 - 0.1), bevel=0.01), "wood")
desk.add(m.box((W, 0.04, D - 0.06), (0, 0.74, -0.03), bevel=0.008), "wood")
for x in (-1, 1):
    desk.add(m.box((0.04, 0.72, D - 0.1), (x * (W / 2 - 0.02), 0.36, -0.05), bevel=0.006), "wood_dark")
desk.add(m.box((W - 0.1, 0.04, 0.05), (0, 0.06, D / 2 - 0.055), bevel=0.006), "dark_steel")
desk.add(m.box((W - 0.1, 0.03, 0.012), (0, 0.9, D / 2 + 0.003)), "toolbox_red")
# The computer.
top = 0.76
desk.add(m.moved(m.cylinder(0.1, 0.012, segments=16, bevel=0.004), offset=(0.2, top, 0.05)), "tyre")
desk.add(m.box((0.04, 0.28, 0.025), (0.2, top + 0.14, 0.07), bevel=0.006), "tyre")
desk.add(m.box((0.56, 0.34, 0.035), (0.2, top + 0.38, 0.05), bevel=0.008), "tyre")
desk.add(m.box((0.52, 0.3, 0.004), (0.2, top + 0.38, 0.05 - 0.018)), "screen")
desk.add(m.box((0.44, 0.02, 0.15), (0.2, top + 0.01, -0.2), bevel=0.005), "dark_steel")
desk.add(m.box((0.4, 0.004, 0.12), (0.2, top + 0.021, -0.2)), "plate")
desk.add(m.box((0.06, 0.025, 0.1), (0.55, top + 0.012, -0.22), bevel=0.01), "dark_steel")
# A card terminal at the customer's side of the counter.
desk.add(m.moved(m.box((0.08, 0.03, 0.15), (0, 0, 0), bevel=0.01), offset=(-0.6, 1.1, D / 2 - 0.1),
                 rotation=(15, 0, 0)), "dark_steel")
desk.add(m.moved(m.box((0.06, 0.004, 0.05), (0, 0.016, 0.03)), offset=(-0.6, 1.1, D / 2 - 0.1),
                 rotation=(15, 0, 0)), "screen")
m.save(desk)
