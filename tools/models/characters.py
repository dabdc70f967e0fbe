"""The people: the male and female mechanics, a customer and a colleague, each one smooth mesh
skinned to a humanoid skeleton of the game.

A character is modelled on its skeleton as it stands at rest, read from the prefab whose bones
the animation clips drive (assets/prefabs/male.json or female.json), so the clips, root motion,
foot placement and hand IK move it as they moved the boxes before it. The body is a Skin
modifier round a graph of points at and between the joints, subdivided once; head, hair, eyes,
nose and ears are shapes of their own in the same mesh. Its joints are named after humanoid roles
("Hips", "LeftHand"): the game finds each on the skeleton through the avatar, whatever the bones
are called. Every bone points straight up with no roll, so each joint's rest frame is the game's
axes and the rest pose needs no rotation.

Colour comes from one small palette texture (a swatch per colour) in the .glb: every face takes
the uv of its part's swatch, so a character is one material slot, `character`, drawn in one call.

Outputs (assets/meshes): male_mechanic.glb, female_mechanic.glb (on their own skeletons),
customer.glb (on the female skeleton), colleague.glb (on the male skeleton).
"""
import json
import math
import os
import re
import sys

import bmesh
import bpy
from mathutils import Vector

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

# ---------------------------------------------------------------------------------------------
# The skeleton, in game axes (metres, +X right, +Y up, +Z forward).


def read_json(path):
    """A JSON file with // comments, as the game's asset files are."""
    with open(path) as f:
        text = "\n".join(re.sub(r"^\s*//.*$|\s//[^\"]*$", "", line) for line in f)
    return json.loads(text)


def skeleton(kind):
    """Role -> (world position at rest, parent role) for the avatar of `kind` ("male", "female")."""
    root = m.repo_root()
    avatar = read_json(os.path.join(root, "assets", "animations", kind + ".avatar.json"))
    role_of = {b["name"]: b["role"] for b in avatar["bones"] if "role" in b}
    joints = {}

    def walk(node, origin, parent_role):
        position = Vector(node.get("transform", {}).get("position", (0, 0, 0)))
        here = origin + position
        role = role_of.get(node.get("name"))
        if role:
            joints[role] = (here, parent_role)
            parent_role = role
        for child in node.get("children", []):
            walk(child, here, parent_role)

    walk(read_json(os.path.join(root, "assets", "prefabs", kind + ".json")), Vector((0, 0, 0)), None)
    return joints


# Where each bone's flesh runs to: its chain's next joint, or past a last joint this far.
CHAIN_NEXT = {"Hips": "Spine", "Spine": "Chest", "Chest": "Neck", "Neck": "Head",
              "LeftUpperArm": "LeftLowerArm", "LeftLowerArm": "LeftHand",
              "RightUpperArm": "RightLowerArm", "RightLowerArm": "RightHand",
              "LeftUpperLeg": "LeftLowerLeg", "LeftLowerLeg": "LeftFoot",
              "RightUpperLeg": "RightLowerLeg", "RightLowerLeg": "RightFoot"}
LEAF_REACH = {"Head": (0, 0.3, 0), "LeftHand": (0, -0.15, 0.01), "RightHand": (0, -0.15, 0.01),
              "LeftFoot": (0, -0.03, 0.17), "RightFoot": (0, -0.03, 0.17)}
# A bone's typical flesh radius, so that "nearest bone" compares thick and thin ones fairly.
FLESH = {"Hips": 0.16, "Spine": 0.15, "Chest": 0.17, "Neck": 0.07, "Head": 0.13,
         "UpperArm": 0.06, "LowerArm": 0.05, "Hand": 0.045, "UpperLeg": 0.085, "LowerLeg": 0.065,
         "Foot": 0.06}
# How far either side of a joint two bones share a vertex.
BLEND = {"Hips": 0.05, "Spine": 0.07, "Chest": 0.07, "Neck": 0.03, "Head": 0.04,
         "UpperArm": 0.05, "LowerArm": 0.045, "Hand": 0.03, "UpperLeg": 0.06, "LowerLeg": 0.05,
         "Foot": 0.03}


def kind_of(role):
    return role.replace("Left", "").replace("Right", "")


def segments(joints):
    """Role -> (head, end) of its flesh."""
    out = {}
    for role, (head, _) in joints.items():
        nxt = CHAIN_NEXT.get(role)
        end = joints[nxt][0] if nxt in joints else head + Vector(LEAF_REACH[role])
        out[role] = (head, end)
    return out


def along(p, head, end):
    """(distance from the segment, distance along it from the head, its length)."""
    d = end - head
    length = d.length
    a = (p - head).dot(d) / length
    closest = head + d * (min(max(a, 0.0), length) / length)
    return (p - closest).length, a, length


def weights(p, joints, segs):
    """The bones a point follows and how much: its nearest bone, shared with the bone before it
    or after it in its chain near their joint."""
    best, best_d = None, math.inf
    for role, (head, end) in segs.items():
        d = along(p, head, end)[0] / FLESH[kind_of(role)]
        if d < best_d:
            best, best_d = role, d
    _, a, length = along(p, *segs[best])
    blend = BLEND[kind_of(best)]
    out = {best: 1.0}
    parent = joints[best][1]
    nxt = CHAIN_NEXT.get(best)
    if parent and a < blend:
        share = 0.5 * min(1.0, (blend - a) / (2 * blend))  # half at the joint, none a blend past it
        out = {best: 1.0 - share, parent: share}
    elif nxt in joints and a > length - blend:
        share = 0.5 * min(1.0, (a - (length - blend)) / (2 * blend))
        out = {best: 1.0 - share, nxt: share}
    return out


# ---------------------------------------------------------------------------------------------
# Bodies. A body is the Skin modifier's graph: points (game axes) with a radius across (x) and
# front to back (z), and the edges between them.


class Figure:
    def __init__(self, joints):
        self.j = {role: p for role, (p, _) in joints.items()}
        self.points, self.radii, self.edges = [], [], []

    def point(self, p, rx, rz=None):
        self.points.append(Vector(p))
        self.radii.append((rx, rz if rz is not None else rx))
        return len(self.points) - 1

    def chain(self, start, *rest):
        """Points joined one to the next; `start` may be an index already made."""
        prev = start if isinstance(start, int) else self.point(*start)
        for spec in rest:
            i = spec if isinstance(spec, int) else self.point(*spec)
            self.edges.append((prev, i))
            prev = i
        return prev


def body(joints, build):
    """A figure with the proportions in `build` (see PEOPLE): torso, arms and legs."""
    f = Figure(joints)
    j = f.j
    hips, spine, chest, neck = j["Hips"], j["Spine"], j["Chest"], j["Neck"]
    w = build["width"]
    crotch = Vector((0, hips.y - 0.07, 0))
    pelvis = f.point(crotch + Vector((0, 0.03, 0)), 0.15 * w * build["hips"], 0.11)
    f.chain(pelvis, (hips + Vector((0, 0.06, 0)), 0.15 * w * build["hips"], 0.105),
            (spine + Vector((0, 0.06, 0.005)), 0.145 * w * build["waist"], 0.105),
            (chest + Vector((0, 0.03, 0.01)), 0.17 * w, 0.115 * build["bust"]),
            (chest + Vector((0, 0.15, 0.005)), 0.178 * w, 0.11),
            (neck + Vector((0, -0.03, 0)), 0.1 * w, 0.075))
    top = len(f.points) - 1
    f.chain(top, (neck + Vector((0, 0.06, 0)), 0.052, 0.052), (neck + Vector((0, 0.11, 0.005)), 0.05, 0.05))
    shoulder_row = top - 1
    for side in ("Left", "Right"):
        s = -1 if side == "Left" else 1
        upper, lower, hand = j[side + "UpperArm"], j[side + "LowerArm"], j[side + "Hand"]
        f.chain(shoulder_row,
                (upper + Vector((-s * 0.025, -0.01, 0)), 0.072 * build["arms"]),
                (upper + (lower - upper) * 0.5, 0.06 * build["arms"]),
                (lower, 0.052 * build["arms"]),
                (lower + (hand - lower) * 0.55, 0.048 * build["arms"]),
                (hand + Vector((0, 0.015, 0)), 0.042, 0.036),
                (hand + Vector((0, -0.05, 0.012)), 0.056, 0.03),
                (hand + Vector((0, -0.115, 0.016)), 0.045, 0.025))
        up_leg, low_leg, foot = j[side + "UpperLeg"], j[side + "LowerLeg"], j[side + "Foot"]
        ankle = f.chain(pelvis,
                        (up_leg + Vector((s * 0.005, -0.03, 0)), 0.095 * build["legs"]),
                        (up_leg + (low_leg - up_leg) * 0.5, 0.08 * build["legs"]),
                        (low_leg, 0.066 * build["legs"]),
                        (low_leg + (foot - low_leg) * 0.45, 0.064 * build["legs"]),
                        (foot + Vector((0, 0.075, 0)), 0.058))
        f.chain(ankle, (foot + Vector((0, 0.005, 0.04)), 0.058, 0.065),
                (foot + Vector((0, -0.004, 0.15)), 0.05, 0.035))
        f.chain(ankle, (foot + Vector((0, 0.0, -0.04)), 0.05, 0.045))
    return f


def game_to_blender(p):
    return Vector((-p.x, -p.z, p.y))


def skinned_surface(figure):
    """The Skin modifier's surface round the figure, subdivided once, as a bmesh in game axes."""
    mesh = bpy.data.meshes.new("figure")
    mesh.from_pydata([game_to_blender(p) for p in figure.points], figure.edges, [])
    obj = bpy.data.objects.new("figure", mesh)
    bpy.context.scene.collection.objects.link(obj)
    skin = obj.modifiers.new("skin", "SKIN")
    skin.use_smooth_shade = True
    skin.branch_smoothing = 0.5
    for i, (rx, rz) in enumerate(figure.radii):
        mesh.skin_vertices[0].data[i].radius = (rx, rz)
    mesh.skin_vertices[0].data[0].use_root = True
    sub = obj.modifiers.new("subdivide", "SUBSURF")
    sub.levels = 1
    sub.render_levels = 1
    depsgraph = bpy.context.evaluated_depsgraph_get()
    bm = bmesh.new()
    bm.from_mesh(obj.evaluated_get(depsgraph).to_mesh())
    bpy.data.objects.remove(obj)
    bmesh.ops.transform(bm, matrix=m.GAME_TO_BLENDER.inverted(), verts=bm.verts)
    # The transform mirrors: turn the faces round to face out again.
    bmesh.ops.reverse_faces(bm, faces=bm.faces)
    return bm


def sphere(centre, radii, segments=16, rings=10):
    """An ellipsoid, its poles on the game's Y axis, facing out."""
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=1.0)
    for v in bm.verts:
        v.co = Vector((v.co.x * radii[0], v.co.z * radii[1], v.co.y * radii[2])) + Vector(centre)
    bm.normal_update()
    # Swapping two axes mirrored it: turn the faces that now look inwards back out.
    for f in bm.faces:
        if f.normal.dot(f.calc_center_median() - Vector(centre)) < 0:
            f.normal_flip()
    return bm


# ---------------------------------------------------------------------------------------------
# The people (tools/models/people.json). Parts name the colour a face takes.

PEOPLE = read_json(os.path.join(os.path.dirname(os.path.abspath(__file__)), "people.json"))
SWATCH = 8   # pixels a side
GRID = 4     # swatches a row of the texture


def part_of(p, role, person, j):
    """The colour name of a body face whose centre is `p` and whose nearest bone is `role`:
    arms by their bones, the rest in bands of height (boots, trousers, belt, shirt)."""
    k = kind_of(role)
    if k in ("Neck", "Head"):
        return "skin"
    if k == "Hand":
        return "gloves" if person["gloves"] else "skin"
    if k == "LowerArm":
        return "sleeve" if person["sleeves"] == "long" else "skin"
    if k == "UpperArm":
        return "sleeve"
    belt = j["Hips"].y - 0.005  # the bands build() cuts the body along
    if p.y < j["LeftFoot"].y + 0.1:
        return "boots"
    if p.y < belt:
        return "trousers"
    if p.y < belt + 0.06:
        return "belt"
    if abs(p.x + 0.075) < 0.03 and abs(p.y - (j["Chest"].y + 0.1)) < 0.028 and p.z > 0:
        return "badge"
    return "shirt"


def shell(centre, radii, keep, segments=20, rings=12):
    """Part of an ellipsoid: the faces whose centre, relative to `centre`, `keep` accepts."""
    bm = sphere(centre, radii, segments, rings)
    c = Vector(centre)
    bmesh.ops.delete(bm, geom=[f for f in bm.faces if not keep(f.calc_center_median() - c)], context="FACES")
    return bm


HEAD = 1.1  # heads a little big, as a cartoon has them


def head(j, person):
    """Head, eyes, brows, nose, mouth, ears and hair round the Head joint: (bmesh, colour) pairs."""
    c = j["Head"] + Vector((0, 0.125, 0.012))
    r = (0.1 * HEAD, 0.12 * HEAD, 0.108 * HEAD)
    front = r[2]
    parts = [(sphere(c, r, 20, 12), "skin"),
             (sphere(c + Vector((0, -0.012, front * 0.97)), (0.015, 0.022, 0.015), 8, 6), "skin"),
             (sphere(c + Vector((0, -0.065, front * 0.86)), (0.03, 0.008, 0.01), 8, 4), "mouth")]
    for s in (-1, 1):
        eye = c + Vector((s * 0.041, 0.022, front * 0.9))
        parts.append((sphere(eye, (0.016, 0.021, 0.01), 8, 6), "eyes"))
        parts.append((sphere(eye + Vector((s * 0.004, 0.036, 0.004)), (0.022, 0.006, 0.008), 8, 4), "hair"))
        parts.append((sphere(c + Vector((s * r[0] * 0.97, 0.0, -0.005)), (0.016, 0.03, 0.021), 8, 6), "skin"))
    style = person["hair"]
    hair = (r[0] + 0.01, r[1] + 0.008, r[2] + 0.01)
    if style == "cap":
        parts.append((shell(c + Vector((0, 0.012, 0)), (r[0] + 0.012, r[1] + 0.004, r[2] + 0.012),
                            lambda q: q.y > 0.045), "hair"))
        parts.append((shell(c + Vector((0, 0.062, 0.07)), (0.095, 0.012, 0.085), lambda q: q.z > 0.0, 16, 6),
                      "hair"))  # the peak
    else:
        # Over the crown, the back and the sides, clear of the face.
        def crop(q, low=-0.075):
            return q.y > 0.075 or (q.z < -0.02 and q.y > low) or (abs(q.x) > 0.085 and q.z < 0.025 and q.y > -0.02)
        parts.append((shell(c + Vector((0, 0.008, -0.008)), hair, crop), "hair"))
        if style == "ponytail":
            parts.append((sphere(c + Vector((0, -0.03, -0.135)), (0.042, 0.095, 0.042), 12, 8), "hair"))
            parts.append((sphere(c + Vector((0, 0.04, -0.118)), (0.05, 0.04, 0.04), 12, 6), "hair"))
        if style == "bob":
            parts.append((shell(c + Vector((0, -0.01, -0.005)), (hair[0] + 0.012, hair[1], hair[2] + 0.01),
                                lambda q: q.y > 0.05 or (q.y > -0.105 and q.z < 0.035)), "hair"))
    return parts


def build(name, person):
    joints = skeleton(person["skeleton"])
    segs = segments(joints)
    j = {role: p for role, (p, _) in joints.items()}
    colours = list(person["colours"])

    bm = skinned_surface(body(joints, person["build"]))
    # Cut along the colours' bands, so boots, belt and shirt meet on straight lines.
    belt = j["Hips"].y - 0.005
    for y in (j["LeftFoot"].y + 0.1, belt, belt + 0.06):
        geom = list(bm.verts) + list(bm.edges) + list(bm.faces)
        bmesh.ops.bisect_plane(bm, geom=geom, plane_co=(0, y, 0), plane_no=(0, 1, 0))
    colour_of_face = []
    for f in bm.faces:
        centre = f.calc_center_median()
        role = max(weights(centre, joints, segs).items(), key=lambda kv: kv[1])[0]
        colour_of_face.append(part_of(centre, role, person, j))
    for part, colour in head(j, person):
        mesh = bpy.data.meshes.new("part")
        part.to_mesh(mesh)
        part.free()
        first = len(bm.faces)
        bm.from_mesh(mesh)
        bpy.data.meshes.remove(mesh)
        colour_of_face += [colour] * (len(bm.faces) - first)
    bm.faces.ensure_lookup_table()
    for f, colour in zip(bm.faces, colour_of_face):
        f.material_index = colours.index(colour)

    # Into Blender's axes, sorted so that every run writes the same file.
    bmesh.ops.transform(bm, matrix=m.GAME_TO_BLENDER, verts=bm.verts)
    bmesh.ops.reverse_faces(bm, faces=bm.faces)
    for f in bm.faces:
        f.smooth = True
    m.sort_by(bm.verts, lambda v: (round(v.co.x, 5), round(v.co.y, 5), round(v.co.z, 5)))
    m.sort_by(bm.faces, lambda f: (f.material_index, sorted(v.index for v in f.verts)))

    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    # Each face on its colour's swatch of the palette.
    uv = mesh.uv_layers.new(name="UVMap")
    for poly in mesh.polygons:
        k = poly.material_index
        u = ((k % GRID) + 0.5) / GRID
        v = 1.0 - ((k // GRID) + 0.5) / GRID
        for li in poly.loop_indices:
            uv.data[li].uv = (u, v)
    for poly in mesh.polygons:
        poly.material_index = 0
    smooth_normals(mesh)
    mesh.materials.append(palette_material(name, [person["colours"][c] for c in colours]))
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)

    # Bound through the modifier alone, not parented, so the mesh's node is a root of the file.
    arm = armature(name, joints)
    obj.modifiers.new("armature", "ARMATURE").object = arm
    groups = {role: obj.vertex_groups.new(name=role) for role in sorted(joints)}
    to_game = m.GAME_TO_BLENDER.inverted()
    for v in mesh.vertices:
        for role, w in weights(to_game @ v.co, joints, segs).items():
            groups[role].add([v.index], w, "REPLACE")
    return obj, arm


def smooth_normals(mesh):
    """Area-weighted vertex normals, summed in a fixed order and set as the mesh's own: Blender's
    threaded sums differ in the last bits from run to run."""
    sums = [Vector((0, 0, 0)) for _ in mesh.vertices]
    for poly in mesh.polygons:
        corners = [mesh.vertices[i].co for i in poly.vertices]
        n = Vector((0, 0, 0))
        for a, b in zip(corners, corners[1:] + corners[:1]):
            n += a.cross(b)  # twice the area along the normal (Newell)
        for i in poly.vertices:
            sums[i] += n
    normals = []
    for n in sums:
        n = n.normalized() if n.length > 0 else Vector((0, 0, 1))
        normals.append(tuple(round(c, 4) for c in n))
    mesh.use_auto_smooth = True
    mesh.normals_split_custom_set_from_vertices(normals)


def palette_material(name, hex_colours):
    """The `character` material: white, its base colour from a texture of one swatch per colour."""
    size = SWATCH * GRID
    image = bpy.data.images.new(name + "_palette", size, size, alpha=False)
    pixels = [0.0] * (size * size * 4)
    for k, colour in enumerate(hex_colours):
        r, g, b = m.srgb_to_linear(colour)
        # Blender images are linear here and written out as sRGB.
        col, row = k % GRID, GRID - 1 - k // GRID
        for y in range(row * SWATCH, (row + 1) * SWATCH):
            for x in range(col * SWATCH, (col + 1) * SWATCH):
                i = (y * size + x) * 4
                pixels[i:i + 4] = (r, g, b, 1.0)
    image.pixels = pixels
    image.file_format = "PNG"
    image.pack()
    mat = bpy.data.materials.new("character")
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    bsdf = nodes["Principled BSDF"]
    bsdf.inputs["Roughness"].default_value = 0.8
    texture = nodes.new("ShaderNodeTexImage")
    texture.image = image
    texture.interpolation = "Closest"
    mat.node_tree.links.new(texture.outputs["Color"], bsdf.inputs["Base Color"])
    return mat


def armature(name, joints):
    """Bones at the joints, each pointing straight up with no roll (see the file's note)."""
    data = bpy.data.armatures.new(name + "_skeleton")
    arm = bpy.data.objects.new(name + "_skeleton", data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.mode_set(mode="EDIT")
    bones = {}
    for role in sorted(joints, key=lambda r: depth(r, joints)):
        p, parent = joints[role]
        bone = data.edit_bones.new(role)
        bone.head = game_to_blender(p)
        bone.tail = bone.head + Vector((0, 0, 0.05))
        bone.roll = 0.0
        if parent:
            bone.parent = bones[parent]
        bones[role] = bone
    bpy.ops.object.mode_set(mode="OBJECT")
    return arm


def depth(role, joints):
    d = 0
    while joints[role][1]:
        role = joints[role][1]
        d += 1
    return d


def export(obj, arm, file_name):
    for o in bpy.context.scene.objects:
        o.select_set(o in (obj, arm))
    path = os.path.join(m.out_dir(), file_name)
    bpy.ops.export_scene.gltf(
        filepath=path, check_existing=False, export_format="GLB", use_selection=True, export_apply=False,
        export_yup=True, export_texcoords=True, export_normals=True, export_tangents=False,
        export_materials="EXPORT", export_image_format="AUTO", export_colors=False, export_cameras=False,
        export_lights=False, export_extras=False, export_animations=False, export_skins=True,
        export_all_influences=False, export_def_bones=False, export_morph=False)
    print(f"wrote {os.path.relpath(path, m.repo_root())}")


def main():
    for name, person in PEOPLE.items():
        m.reset()
        obj, arm = build(name, person)
        export(obj, arm, name + ".glb")


main()
