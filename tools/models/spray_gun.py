"""A paint spray gun: a steel body with its cup on top, a grip with a trigger, the air fitting
under the grip and the nozzle pointing +Z. Origin where the hand closes round the grip."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

m.reset()
gun = m.Model("spray_gun")
# Body along Z, above the hand.
gun.add(m.moved(m.lathe([(0.0, -0.07), (0.022, -0.065), (0.026, 0.0), (0.022, 0.05), (0.016, 0.065),
                         (0.0, 0.068)], segments=14), offset=(0, 0.07, 0), rotation=(90, 0, 0)), "steel")
gun.add(m.moved(m.lathe([(0.018, 0.0), (0.02, 0.012), (0.012, 0.03), (0.004, 0.036), (0.0, 0.036)], segments=12),
                offset=(0, 0.07, 0.066), rotation=(90, 0, 0)), "chrome")
# Cup: a cone-topped pot on a short neck.
gun.add(m.moved(m.cylinder(0.008, 0.04, segments=8), offset=(0, 0.09, 0.02)), "steel")
gun.add(m.moved(m.lathe([(0.02, 0.0), (0.045, 0.03), (0.047, 0.11), (0.04, 0.12), (0.0, 0.122)], segments=16),
                offset=(0, 0.12, 0.02)), "chrome")
gun.add(m.moved(m.cylinder(0.008, 0.012, segments=8), offset=(0, 0.242, 0.02)), "tyre")
# Grip: leans back, a little thicker at the bottom.
grip = m.box((0.028, 0.13, 0.04), (0, 0, 0), bevel=0.01)
gun.add(m.moved(grip, offset=(0, 0.0, -0.03), rotation=(-12, 0, 0)), "prop_handle")
trigger = m.box((0.008, 0.08, 0.012), (0, 0, 0), bevel=0.003)
gun.add(m.moved(trigger, offset=(0, 0.02, 0.018), rotation=(-20, 0, 0)), "chrome")
gun.add(m.moved(m.cylinder(0.01, 0.03, segments=8), offset=(0, -0.095, -0.045)), "chrome")
# Two adjuster knobs at the back.
gun.add(m.moved(m.cylinder(0.01, 0.025, segments=8), offset=(0, 0.085, -0.09), rotation=(90, 0, 0)), "tyre")
gun.add(m.moved(m.cylinder(0.008, 0.02, segments=8), offset=(0, 0.06, -0.085), rotation=(90, 0, 0)), "tyre")
m.save(gun)
