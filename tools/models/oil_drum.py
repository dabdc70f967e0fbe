"""A 200 litre oil drum: rolling hoops, rolled rims and two bungs in the lid. The body is one
slot so a scene can paint it blue or green. Origin on the floor at its middle."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

R, H = 0.29, 0.88

m.reset()
drum = m.Model("oil_drum")
profile = [(R - 0.01, 0.0), (R, 0.012), (R, H * 0.33 - 0.02), (R + 0.012, H * 0.33), (R, H * 0.33 + 0.02),
           (R, H * 0.66 - 0.02), (R + 0.012, H * 0.66), (R, H * 0.66 + 0.02), (R, H - 0.012), (R - 0.01, H)]
drum.add(m.lathe(profile, segments=28), "drum_blue")
drum.add(m.lathe([(R + 0.006, H - 0.03), (R + 0.006, H + 0.005), (R - 0.012, H + 0.005), (R - 0.012, H - 0.005)],
                 segments=28, caps=False), "steel")
for x, r in ((0.17, 0.035), (-0.16, 0.022)):
    drum.add(m.moved(m.cylinder(r, 0.018, segments=6), offset=(x, H, 0.05)), "steel")
m.save(drum)
