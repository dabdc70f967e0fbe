"""The two-post lift, as two models so the arms can ride up the posts:

  lift_posts.glb     posts, base plates, the top beam, the control box and its up button
  lift_platform.glb  the two carriages, four swing arms and their pads, at their lowest; the
                     game moves it up +Y (origin on the floor between the posts)

Posts stand at x = +-1.6, the car drives in along Z between them.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

POST_X, POST_W, POST_H = 1.6, 0.34, 3.6

m.reset()
posts = m.Model("lift_posts")
for s in (-1, 1):
    x = s * POST_X
    posts.add(m.box((POST_W, POST_H, POST_W), (x, POST_H / 2 + 0.05, 0), bevel=0.025), "lift_yellow")
    posts.add(m.box((0.7, 0.05, 0.7), (x, 0.025, 0), bevel=0.012), "dark_steel")
    # The channel the carriage runs in, on the inner face.
    posts.add(m.box((0.02, POST_H - 0.4, 0.16), (x - s * (POST_W / 2 + 0.005), POST_H / 2 + 0.1, 0)), "dark_steel")
    # The hydraulic ram up the outer face.
    posts.add(m.moved(m.cylinder(0.045, 2.6, segments=12), offset=(x + s * (POST_W / 2 + 0.05), 0.3, 0)), "chrome")
    for y in (0.32, 2.9):
        posts.add(m.box((0.12, 0.06, 0.12), (x + s * (POST_W / 2 + 0.05), y, 0), bevel=0.01), "dark_steel")
posts.add(m.box((2 * POST_X + POST_W + 0.02, 0.24, 0.3), (0, POST_H + 0.17, 0), bevel=0.02), "lift_yellow")
# Control box on the left post's front, facing the mechanic.
cx = -POST_X
posts.add(m.box((0.26, 0.4, 0.14), (cx, 1.3, -(POST_W / 2 + 0.07)), bevel=0.02), "steel")
posts.add(m.moved(m.cylinder(0.032, 0.03, segments=16), offset=(cx, 1.38, -(POST_W / 2 + 0.14)),
                  rotation=(-90, 0, 0)), "button_green")
posts.add(m.moved(m.cylinder(0.032, 0.02, segments=16), offset=(cx, 1.24, -(POST_W / 2 + 0.14)),
                  rotation=(-90, 0, 0)), "toolbox_red")
m.save(posts)

platform = m.Model("lift_platform")
for s in (-1, 1):
    x = s * (POST_X - POST_W / 2 - 0.13)
    platform.add(m.box((0.24, 0.55, 0.42), (x, 0.33, 0), bevel=0.02), "dark_steel")
    for z in (-1, 1):
        # Arms swing out from the carriage to pads under the car's sills.
        pad = (s * 0.78, z * 0.78)
        root = (x - s * 0.05, z * 0.12)
        length = math.hypot(pad[0] - root[0], pad[1] - root[1])
        yaw = math.degrees(math.atan2(pad[0] - root[0], pad[1] - root[1]))
        arm = m.box((0.13, 0.08, length), (0, 0, length / 2), bevel=0.015)
        platform.add(m.moved(arm, offset=(root[0], 0.1, root[1]), rotation=(0, yaw, 0)), "lift_yellow")
        platform.add(m.moved(m.cylinder(0.085, 0.05, segments=16), offset=(pad[0], 0.14, pad[1])), "dark_steel")
        platform.add(m.moved(m.cylinder(0.09, 0.025, segments=16), offset=(pad[0], 0.19, pad[1])), "tyre")
m.save(platform)
