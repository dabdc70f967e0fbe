"""A flat screwdriver: a faceted red and black handle, a chrome shaft and a flat tip at +Z.
Origin in the middle of the handle, where the hand holds it; it turns about Z."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

m.reset()
sd = m.Model("screwdriver")
handle = [(0.0, -0.055), (0.012, -0.054), (0.016, -0.045), (0.017, 0.02), (0.014, 0.045), (0.009, 0.055)]
sd.add(m.moved(m.lathe(handle + [(0.0, 0.056)], segments=8), rotation=(90, 0, 0)), "prop_handle")
sd.add(m.moved(m.lathe([(0.0135, -0.058), (0.0135, -0.045)], segments=8), rotation=(90, 0, 0)), "tyre")
sd.add(m.moved(m.cylinder(0.0035, 0.12, segments=8), offset=(0, 0, 0.05), rotation=(90, 0, 0)), "chrome")
sd.add(m.box((0.007, 0.0015, 0.014), (0, 0, 0.176)), "chrome")
m.save(sd)
