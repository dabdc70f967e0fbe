"""The customer's car, a small hatchback, in parts that the game moves on their own:

  car_body.glb            the shell without doors and bonnet, glass, lights, bumpers, a cabin
  car_bonnet.glb          origin on its hinge line at the windscreen; opens about X
  car_door_left.glb       origin on its front (hinge) edge; opens about Y; also the repaired
                          twin of the dented door: the same mesh without the dent
  car_door_left_dented.glb
  car_door_right.glb
  car_wheel.glb           tyre and rim, origin at the hub, outer face to +X (turn the left ones
                          round); the nuts are separate
  car_wheel_nut.glb       one nut, origin where it sits on the hub, pointing +X

The shell is lofted through cross-sections along the car, so the panel seams fall on edges;
the panels are cut out of it by section and by place on the ring, and each gets an inside of
its own (dark), so an open door shows a cabin, not the back faces of the far side.
Painted panels keep slot 0 (car_paint), unwrapped alone so that they fill the texture.
"""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Vector

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

WHEEL_Z = 1.33          # axles, front and back
WHEEL_Y = 0.30          # = the tyre's radius
WHEEL_X = 0.74          # the wheels' middle planes, either side
ARCH_RADIUS = 0.42
SILL_Y = 0.22
GLASS_INSET = 0.045
NUT_CIRCLE = 0.055      # radius of the circle the wheel nuts stand on
NUT_SEAT = 0.08         # how far out of the wheel's middle plane they sit
SHELL = 0.025           # panel thickness

# Sections from the nose to the tail: (z, deck height, half width).
SECTIONS = [(2.05, 0.62, 0.70), (2.00, 0.68, 0.80), (1.90, 0.72, 0.84), (1.80, 0.75, 0.86)]
SECTIONS += [(WHEEL_Z + d, 0.76 + 0.12 * (0.42 - d) / 0.84, 0.87)
             for d in (0.42, 0.31, 0.19, 0.0, -0.19, -0.31, -0.42)]
SECTIONS += [(0.85, 0.89, 0.87), (0.45, 0.91, 0.875), (0.05, 0.92, 0.875), (-0.40, 0.93, 0.875),
             (-0.85, 0.94, 0.87)]
SECTIONS += [(-WHEEL_Z + d, 0.95, 0.87) for d in (0.42, 0.31, 0.19, 0.0, -0.19, -0.31, -0.42)]
SECTIONS += [(-1.85, 0.96, 0.85), (-1.96, 0.93, 0.82), (-2.03, 0.88, 0.74)]

WINDSCREEN_Z, HATCH_Z = 0.85, -1.85      # where the glasshouse stands on the deck
ROOF_FRONT_Z, ROOF_BACK_Z = 0.02, -1.32
ROOF_Y = 1.38
BONNET_FROM_Z = 1.90
DOOR_Z = (0.85, -0.40)
QUARTER_LIGHT_END = -1.5   # behind it the glasshouse's side is the C pillar

# Panels, as face tags.
BODY, BONNET, DOOR_R, DOOR_L = range(4)
# Slots of the shell's faces while it is built.
PAINT, UNDER, GLASS = range(3)


def sill(z, cap):
    """The underside's height: the sill line, lifted round the wheel arches."""
    y = SILL_Y + (0.06 if cap else 0.0)
    for wz in (WHEEL_Z, -WHEEL_Z):
        d = abs(z - wz)
        if d < ARCH_RADIUS:
            y = max(y, SILL_Y + math.sqrt(ARCH_RADIUS ** 2 - d ** 2))
    return y


def ring(z, deck, w, cap):
    """The cross-section, from the bottom centre round the right side (+X) to the top and back
    down the left: 12 points."""
    yb = sill(z, cap)
    p3 = max(deck - 0.12, yb + 0.08)
    right = [(0.0, yb), (0.92 * w, yb), (w, yb + 0.05), (w, p3), (0.97 * w, deck - 0.03), (0.78 * w, deck)]
    top = [(0.0, deck + 0.015)]
    left = [(-x, y) for x, y in reversed(right[1:])]
    return [Vector((x, y, z)) for x, y in right + top + left]


# Ring places: 0 bottom centre, 1..5 right, 6 top centre, 7..11 left.
# Segments, each from the place of its number to the next.
BOTTOM = (0, 11)
RIGHT_DOOR, LEFT_DOOR = (2, 3, 4), (7, 8, 9)     # side, shoulder and the deck's outer strip
DECK = (4, 5, 6, 7)                              # crease to crease over the top
UNDER_GLASSHOUSE = (5, 6)


def section_index(z):
    return [s[0] for s in SECTIONS].index(z)


def glasshouse_map(z):
    """Where a point of the deck outline lies on the roof outline."""
    t = (WINDSCREEN_Z - z) / (WINDSCREEN_Z - HATCH_Z)
    return ROOF_FRONT_Z + t * (ROOF_BACK_Z - ROOF_FRONT_Z)


def build_shell():
    bm = bmesh.new()
    panel = bm.faces.layers.int.new("panel")

    def face(verts, slot, tag):
        f = bm.faces.new(verts)
        f.material_index = slot
        f[panel] = tag
        return f

    rings = [[bm.verts.new(p) for p in ring(z, deck, w, i in (0, len(SECTIONS) - 1))]
             for i, (z, deck, w) in enumerate(SECTIONS)]
    front, back = section_index(WINDSCREEN_Z), section_index(HATCH_Z)
    bonnet_from = section_index(BONNET_FROM_Z)
    door_from, door_to = section_index(DOOR_Z[0]), section_index(DOOR_Z[1])
    n = 12
    for s in range(len(SECTIONS) - 1):
        a, b = rings[s], rings[s + 1]
        for k in range(n):
            j = (k + 1) % n
            slot, tag = PAINT, BODY
            if k in BOTTOM:
                slot = UNDER
            if front <= s < back and k in UNDER_GLASSHOUSE:
                continue
            if bonnet_from <= s < front and k in DECK:
                tag = BONNET
            if door_from <= s < door_to and k in RIGHT_DOOR:
                tag = DOOR_R
            if door_from <= s < door_to and k in LEFT_DOOR:
                tag = DOOR_L
            face((b[k], b[j], a[j], a[k]), slot, tag)
    # The nose and the tail close in fans from their middles: their rings run straight along
    # the bottom, and a fan has no sliver triangles there.
    caps = [face(list(rings[0]), PAINT, BODY), face(list(reversed(rings[-1])), PAINT, BODY)]

    # The glasshouse: an outline on the deck (the inner deck points of the sections under it),
    # the same outline drawn smaller at the window tops, the roof edge and the roof's crown.
    outline = [rings[front][5]] + [rings[s][5] for s in range(front + 1, back + 1)]
    outline += [rings[back][6]] + [rings[s][7] for s in range(back, front - 1, -1)] + [rings[front][6]]
    sides = {}  # outline place -> which side window, for the doors and the glass
    count = back - front + 1
    for i in range(count):
        sides[i] = "right"
        sides[count + 1 + i] = "left"

    def lifted(v, inset, dy):
        z = glasshouse_map(v.co.z)
        x = v.co.x * (0.62 / 0.68) - math.copysign(inset, v.co.x) if abs(v.co.x) > 1e-6 else 0.0
        y = ROOF_Y - 0.02 * (z - ROOF_FRONT_Z) / (ROOF_BACK_Z - ROOF_FRONT_Z) + dy
        return bm.verts.new((x, y + (0.015 if x == 0.0 else 0.0), z))

    tops = [lifted(v, 0.0, -0.05) for v in outline]
    edge = [lifted(v, 0.01, 0.0) for v in outline]
    mid = (ROOF_FRONT_Z + ROOF_BACK_Z) / 2
    crown = [bm.verts.new((v.co.x * 0.8, v.co.y + 0.025, mid + (v.co.z - mid) * 0.94)) for v in edge]
    m_ = len(outline)
    windows = {"front": [], "back": [], "right": [], "left": []}
    for i in range(m_):
        j = (i + 1) % m_
        f = face((tops[j], tops[i], outline[i], outline[j]), PAINT, BODY)
        if i in sides and j in sides and sides[i] == sides[j]:
            # Side windows: the door's glass ahead of the door's back edge, the quarter light behind.
            z = (outline[i].co.z + outline[j].co.z) / 2
            in_door = DOOR_Z[1] < z < DOOR_Z[0]
            if z > QUARTER_LIGHT_END:
                windows.setdefault(sides[i] + (" door" if in_door else ""), []).append(f)
            if in_door:
                f[panel] = DOOR_R if sides[i] == "right" else DOOR_L
        elif i == count - 1 or i == count:
            windows["back"].append(f)
        else:
            windows["front"].append(f)
        face((edge[j], edge[i], tops[i], tops[j]), PAINT, BODY)
        face((crown[j], crown[i], edge[i], edge[j]), PAINT, BODY)
    caps.append(face(list(reversed(crown)), PAINT, BODY))
    bmesh.ops.poke(bm, faces=caps)

    for key, faces in windows.items():
        if not faces:
            continue
        tag = faces[0][panel]
        frame = bmesh.ops.inset_region(bm, faces=faces, thickness=GLASS_INSET, depth=-0.006,
                                       use_even_offset=True)["faces"]
        for f in frame:
            f.material_index = PAINT
            f[panel] = tag
        for f in faces:
            f.material_index = GLASS
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return bm


def cut(shell, tag):
    """The faces of one panel, as a surface of its own."""
    bm = shell.copy()
    layer = bm.faces.layers.int["panel"]
    bmesh.ops.delete(bm, geom=[f for f in bm.faces if f[layer] != tag], context="FACES")
    return bm


def thick(bm):
    """Gives a surface its inside: a copy a panel's thickness in, facing in, and the rims."""
    # In triangles, so that no copied face can fold where the skin turns a tight corner.
    bmesh.ops.triangulate(bm, faces=bm.faces, quad_method="BEAUTY", ngon_method="BEAUTY")
    outer = list(bm.faces)
    new = bmesh.ops.solidify(bm, geom=outer, thickness=SHELL)["geom"]
    for f in (g for g in new if isinstance(g, bmesh.types.BMFace)):
        f.material_index = UNDER
        # Flat inside: where the skin folds, smoothing across the rims would turn normals out.
        for e in f.edges:
            e.smooth = False


def dented(obj, name, centre, radius, depth, outward):
    """A copy of a built door with its skin pushed in round `centre` (in the door's own frame,
    game axes; `outward` is +1 or -1 along x) with a smooth falloff: the same vertices, faces
    and uv, so it swaps for its repaired twin in place."""
    twin = obj.copy()
    twin.data = obj.data.copy()
    twin.name = twin.data.name = name
    bpy.context.scene.collection.objects.link(twin)
    to_game = m.GAME_TO_BLENDER.inverted()
    side = outward
    for v in twin.data.vertices:
        p = to_game @ v.co
        r = math.hypot(p.y - centre.y, p.z - centre.z)
        # Only the outer skin: the inside stays where it was, a panel's thickness in.
        if r < radius and p.x * side > centre.x * side - 0.02:
            p.x -= side * depth * 0.5 * (1 + math.cos(math.pi * r / radius))
            v.co = m.GAME_TO_BLENDER @ p
    return twin


def subdivided(bm, tag, cuts):
    """Splits the faces of one panel into a finer grid (for the dent) where they are paint."""
    layer = bm.faces.layers.int["panel"]
    faces = [f for f in bm.faces if f[layer] == tag and f.material_index == PAINT and len(f.verts) == 4
             and abs(f.normal.x) > 0.8]
    bm.edges.index_update()
    edges = sorted({e for f in faces for e in f.edges}, key=lambda e: e.index)
    bmesh.ops.subdivide_edges(bm, edges=edges, cuts=cuts, use_grid_fill=True)


SHELL_SLOTS = ["car_paint", "dark_steel", "car_glass"]


def body(shell):
    model = m.Model("car_body")
    for s in ("car_paint", "dark_steel", "car_glass", "tyre", "headlight", "taillight", "plate"):
        model.slot(s)
    bm = cut(shell, BODY)
    thick(bm)
    model.add(bm, SHELL_SLOTS)
    # Bumpers, grille, plates and lamps sit on the nose and the tail.
    for z in (2.0, -2.0):
        s = 1 if z > 0 else -1
        model.add(m.box((1.58, 0.17, 0.2), (0, 0.37, z + s * 0.02), bevel=0.05, segments=2), "dark_steel")
        model.add(m.box((0.46, 0.11, 0.02), (0, 0.38, z + s * 0.125), bevel=0.006), "plate")
    model.add(m.box((0.62, 0.1, 0.04), (0, 0.53, 2.05), bevel=0.015), "tyre")
    for x in (-0.5, 0.5):
        model.add(m.box((0.3, 0.09, 0.06), (x, 0.57, 2.035), bevel=0.02), "headlight")
        model.add(m.box((0.24, 0.11, 0.05), (x * 1.12, 0.74, -2.03), bevel=0.015), "taillight")
    # A cabin to see through the windows: seats, a dashboard, a wheel.
    for x in (-0.38, 0.38):
        model.add(m.box((0.46, 0.12, 0.5), (x, 0.42, -0.15), bevel=0.04), "tyre")
        model.add(m.box((0.46, 0.62, 0.12), (x, 0.75, -0.42), bevel=0.04), "tyre")
    model.add(m.box((1.5, 0.05, 1.6), (0, 0.3, -0.3)), "dark_steel")
    model.add(m.box((1.56, 0.2, 0.36), (0, 0.8, 0.62), bevel=0.04), "dark_steel")
    # The steering wheel, on the car's left, leans back towards the driver.
    model.add(m.moved(m.cylinder(0.17, 0.03, segments=16), offset=(-0.38, 0.9, 0.42), rotation=(-65, 0, 0)), "tyre")
    return model


def door(shell, tag, name):
    model = m.Model(name)
    for s in ("car_paint", "car_glass", "dark_steel"):
        model.slot(s)
    bm = cut(shell, tag)
    subdivided(bm, tag, 5)
    side = 1 if tag == DOOR_R else -1
    thick(bm)
    hinge = Vector((side * SECTIONS[section_index(DOOR_Z[0])][2], 0.0, DOOR_Z[0]))
    bmesh.ops.translate(bm, vec=-hinge, verts=bm.verts)
    model.add(bm, ["car_paint", "dark_steel", "car_glass"])
    # The mirror stands on the door's front corner, the handle near its back edge.
    model.add(m.box((0.09, 0.1, 0.17), (side * 0.03, 0.97, -0.12), bevel=0.03), "car_paint")
    model.add(m.box((0.2, 0.03, 0.06), (side * -0.1, 0.95, -0.1), bevel=0.01), "dark_steel")
    model.add(m.box((0.03, 0.03, 0.16), (side * 0.01, 0.8, -1.0), bevel=0.01), "dark_steel")
    return model, hinge


def bonnet(shell):
    model = m.Model("car_bonnet")
    for s in ("car_paint", "dark_steel"):
        model.slot(s)
    i = section_index(WINDSCREEN_Z)
    hinge = Vector((0.0, SECTIONS[i][1], WINDSCREEN_Z))
    bm = cut(shell, BONNET)
    thick(bm)
    bmesh.ops.translate(bm, vec=-hinge, verts=bm.verts)
    model.add(bm, SHELL_SLOTS)
    return model, hinge


def wheel():
    model = m.Model("car_wheel")
    r = WHEEL_Y
    w = 0.2
    # Profiles about +Y, turned to lie along +X afterwards: y runs from inside to outside.
    tyre = [(0.2, -w / 2), (r - 0.04, -w / 2), (r - 0.005, -w / 2 + 0.03), (r, -w / 4), (r, w / 4),
            (r - 0.005, w / 2 - 0.03), (r - 0.04, w / 2), (0.2, w / 2)]
    rim = [(0.2, w / 2 - 0.01), (0.185, w / 2 - 0.01), (0.16, w / 2 - 0.04), (0.08, w / 2 - 0.05),
           (0.075, w / 2 - 0.03), (0.0, w / 2 - 0.028)]
    model.add(m.lathe(tyre, segments=28, caps=False), "tyre")
    model.add(m.lathe(rim, segments=28, caps=False), "chrome")
    model.add(m.lathe([(0.2, -w / 2), (0.0, -w / 2 + 0.02)], segments=28, caps=False), "dark_steel")
    # Dimples between the studs make the rim read as a steel wheel.
    for k in range(5):
        a = 2 * math.pi * (k + 0.5) / 5
        hole = m.lathe([(0.025, 0.0), (0.025, 0.012)], segments=10)
        model.add(m.moved(hole, offset=(0.12 * math.cos(a), w / 2 - 0.052, 0.12 * math.sin(a))), "dark_steel")
    # Bosses the nuts sit on.
    for k in range(5):
        a = 2 * math.pi * k / 5
        boss = m.lathe([(0.02, 0.0), (0.02, 0.008)], segments=10)
        model.add(m.moved(boss, offset=(-NUT_CIRCLE * math.sin(a), NUT_SEAT - 0.008, NUT_CIRCLE * math.cos(a))),
                  "chrome")
    bm = model.bm
    bmesh.ops.rotate(bm, matrix=m.Matrix.Rotation(-math.pi / 2, 3, "Z"), verts=bm.verts)
    return model


def nut():
    model = m.Model("car_wheel_nut")
    hexagon = m.lathe([(0.016, 0.0), (0.016, 0.018), (0.012, 0.026), (0.0, 0.027)], segments=6)
    washer = m.lathe([(0.019, 0.0), (0.019, 0.004)], segments=16)
    model.add(washer, "chrome")
    model.add(m.moved(hexagon, offset=(0, 0.004, 0)), "chrome")
    bmesh.ops.rotate(model.bm, matrix=m.Matrix.Rotation(-math.pi / 2, 3, "Z"), verts=model.bm.verts)
    return model


def placements():
    """Where each part sits in the car's frame (game axes): file -> [(position, yaw degrees)]."""
    door_x = SECTIONS[section_index(DOOR_Z[0])][2]
    hinge_y = SECTIONS[section_index(WINDSCREEN_Z)][1]
    wheels = [((s * WHEEL_X, WHEEL_Y, z), 0 if s > 0 else 180) for s in (1, -1) for z in (WHEEL_Z, -WHEEL_Z)]
    nuts = []
    for (x, y, z), yaw in wheels:
        s = 1 if yaw == 0 else -1
        for k in range(5):
            a = 2 * math.pi * k / 5
            nuts.append(((x + s * NUT_SEAT, y + NUT_CIRCLE * math.sin(a), z + s * NUT_CIRCLE * math.cos(a)), yaw))
    return {
        "car_body.glb": [((0, 0, 0), 0)],
        "car_bonnet.glb": [((0, hinge_y, WINDSCREEN_Z), 0)],
        "car_door_right.glb": [((door_x, 0, DOOR_Z[0]), 0)],
        "car_door_left.glb": [((-door_x, 0, DOOR_Z[0]), 0)],
        "car_wheel.glb": wheels,
        "car_wheel_nut.glb": nuts,
    }


def main():
    m.reset()
    shell = build_shell()
    m.save(body(shell), uv_only=["car_paint"])
    model, hinge = bonnet(shell)
    m.save(model, uv_only=["car_paint"])
    m.save(door(shell, DOOR_R, "car_door_right")[0], uv_only=["car_paint"])
    left = m.save(door(shell, DOOR_L, "car_door_left")[0], uv_only=["car_paint"])
    # The dent sits in the middle of the door's skin (its hinge is at 0, it runs back along -z).
    m.export([dented(left, "car_door_left_dented", Vector((0.0, 0.56, -0.62)), 0.26, 0.09, -1)],
             "car_door_left_dented.glb")
    m.save(wheel())
    m.save(nut())


if __name__ == "__main__":
    main()
