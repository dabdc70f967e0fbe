"""A ratchet wrench with a wheel-nut socket: the socket's opening at the origin, facing +Z,
the handle running up +Y from the ratchet head. It turns about Z."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

m.reset()
w = m.Model("wheel_wrench")
# Socket: a hexagon-bored cylinder, drawn as a short tube with a dark end.
w.add(m.moved(m.lathe([(0.016, 0.0), (0.022, 0.0), (0.022, 0.045), (0.013, 0.052), (0.013, 0.062)],
                      segments=12, caps=False), rotation=(-90, 0, 0)), "chrome")
w.add(m.moved(m.lathe([(0.016, 0.003), (0.0, 0.003)], segments=6, caps=False), rotation=(-90, 0, 0)),
      "dark_steel")
# Ratchet head and its reversing lever.
w.add(m.moved(m.cylinder(0.028, 0.024, segments=14, bevel=0.004), offset=(0, 0, -0.062), rotation=(-90, 0, 0)),
      "chrome")
w.add(m.box((0.014, 0.02, 0.006), (0.0, 0.012, -0.089), bevel=0.002), "dark_steel")
# Handle: a steel beam into a red grip.
w.add(m.box((0.022, 0.16, 0.012), (0, 0.1, -0.074), bevel=0.004), "chrome")
w.add(m.box((0.03, 0.13, 0.022), (0, 0.24, -0.074), bevel=0.009), "prop_handle")
m.save(w)
