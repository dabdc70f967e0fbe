"""The sectional garage door that closes the workshop's 6 m opening: four ribbed panels, a
row of windows, a handle and a rubber seal along the bottom. Its outside faces +Z; origin at
the middle of its bottom edge, in its plane."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

W, H, T = 6.0, 3.3, 0.05
PANELS = 4

m.reset()
door = m.Model("garage_door")
ph = H / PANELS
for i in range(PANELS):
    y = i * ph
    door.add(m.box((W, ph - 0.012, T), (0, y + ph / 2, 0), bevel=0.008), "steel")
    # Two ribs pressed into each panel.
    for r in (0.33, 0.67):
        door.add(m.box((W - 0.1, 0.03, 0.01), (0, y + ph * r, T / 2 + 0.003), bevel=0.004), "steel")
    door.add(m.box((W, 0.012, T * 0.6), (0, y, 0)), "dark_steel")
# Windows in the third panel.
for k in range(6):
    x = -W / 2 + 0.6 + k * (W - 1.2) / 5
    door.add(m.box((0.6, 0.32, 0.03), (x, 2 * ph + ph / 2, T / 2), bevel=0.01), "dark_steel")
    door.add(m.box((0.52, 0.24, 0.02), (x, 2 * ph + ph / 2, T / 2 + 0.008)), "car_glass")
door.add(m.box((0.3, 0.04, 0.04), (0, 0.45, T / 2 + 0.03), bevel=0.012), "dark_steel")
door.add(m.box((W, 0.04, T + 0.02), (0, 0.02, 0), bevel=0.01), "tyre")
m.save(door)
