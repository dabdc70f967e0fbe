"""What every model script shares: the palette, a few shape builders, finishing and export.

Shapes are written in the game's axes (metres, +X right, +Y up, +Z forward, left-handed) and
turned into Blender's (+Z up, right-handed) once, when a model is finished; the glTF exporter
turns them into glTF's, and the game's loader back into ours. A model is one Blender object
whose material slots become the glTF primitives, in the order the slots were first used: that
order is the order of the MeshRenderer's materials in a scene.
"""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

# Slot name -> (sRGB colour, metallic, roughness). The names are those of the game's material
# files (assets/materials/NAME.json); the colours match them so previews look like the game.
PALETTE = {
    "car_paint": ("#B3262E", 0.3, 0.35),
    "car_glass": ("#33495C", 0.0, 0.1),
    "chrome": ("#C9CED3", 1.0, 0.2),
    "steel": ("#9AA2A9", 0.8, 0.45),
    "dark_steel": ("#50565C", 0.6, 0.55),
    "tyre": ("#1C1C1E", 0.0, 0.85),
    "headlight": ("#FFF8E0", 0.0, 0.2),
    "taillight": ("#E0261B", 0.0, 0.3),
    "plate": ("#F2F2EC", 0.0, 0.6),
    "lift_yellow": ("#E0A81C", 0.2, 0.5),
    "button_green": ("#27AE60", 0.0, 0.4),
    "toolbox_red": ("#C0392B", 0.3, 0.45),
    "prop_handle": ("#D63B2F", 0.0, 0.5),
    "wood": ("#9A6A3A", 0.0, 0.7),
    "wood_dark": ("#6B4626", 0.0, 0.75),
    "pegboard": ("#B89668", 0.0, 0.8),
    "drum_blue": ("#1F5FA8", 0.4, 0.5),
    "drum_green": ("#2E7D32", 0.4, 0.5),
    "floor_marking": ("#E3B417", 0.0, 0.6),
    "wall": ("#CFC8B8", 0.0, 0.9),
    # Slots with no material file yet.
    "cone_orange": ("#EE6A1F", 0.0, 0.6),
    "screen": ("#2F7FB8", 0.0, 0.2),
    "copper": ("#B8733D", 1.0, 0.35),
}

# Game axes to Blender's: x -> -x, y (up) -> z, z (forward) -> -y. It mirrors, so faces turn.
GAME_TO_BLENDER = Matrix(((-1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))

SMOOTH_ANGLE = math.radians(40)


def repo_root():
    return os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))  # tools/blender/..


def out_dir():
    """assets/meshes, or the folder given after `--out` on the command line."""
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if "--out" in args:
        return os.path.abspath(args[args.index("--out") + 1])
    return os.path.join(repo_root(), "assets", "meshes")


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def srgb_to_linear(hex_colour):
    def channel(c):
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    h = hex_colour.lstrip("#")
    return tuple(channel(int(h[i:i + 2], 16) / 255.0) for i in (0, 2, 4))


def material(name):
    found = bpy.data.materials.get(name)
    if found:
        return found
    colour, metallic, roughness = PALETTE[name]
    linear = (*srgb_to_linear(colour), 1.0)
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = linear
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    mat.diffuse_color = linear
    mat.metallic = metallic
    mat.roughness = roughness
    return mat


# ---------------------------------------------------------------------------------------------
# Shapes. Each builder returns a bmesh in game axes; Model.add merges it under a slot name.


def v3(p):
    return Vector((float(p[0]), float(p[1]), float(p[2])))


def box(size, centre=(0, 0, 0), bevel=0.0, segments=2):
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bmesh.ops.transform(bm, matrix=Matrix.Translation(v3(centre)) @ Matrix.Diagonal((*size, 1.0)), verts=bm.verts)
    if bevel > 0:
        bevel_edges(bm, bevel, segments)
    return bm


def quad(size, centre=(0, 0, 0)):
    """A flat rectangle facing +Z (a decal just proud of a surface)."""
    bm = bmesh.new()
    w, h = size[0] / 2, size[1] / 2
    cx, cy, cz = centre
    verts = [bm.verts.new((cx + x, cy + y, cz)) for x, y in ((-w, -h), (-w, h), (w, h), (w, -h))]
    f = bm.faces.new(verts)
    if f.normal.z < 0:
        f.normal_flip()
    return bm


def lathe(profile, segments=24, bevel=0.0, bevel_segments=2, angle=30, caps=True):
    """A solid of revolution about +Y from (radius, y) pairs. A radius of 0 closes an end in a
    point; a first or last radius above 0 is capped flat unless `caps` is off. An open shape
    faces the side on the right of its profile's travel (outwards for a profile drawn from the
    bottom up round the outside)."""
    bm = bmesh.new()
    rings = []
    for r, y in profile:
        if r <= 1e-6:
            rings.append([bm.verts.new((0.0, y, 0.0))])
            continue
        rings.append([bm.verts.new((r * math.cos(2 * math.pi * i / segments), y,
                                    r * math.sin(2 * math.pi * i / segments))) for i in range(segments)])
    for k, (a, b) in enumerate(zip(rings, rings[1:])):
        if len(a) == 1 and len(b) == 1:
            continue
        dr = profile[k + 1][0] - profile[k][0]
        dy = profile[k + 1][1] - profile[k][1]
        for i in range(segments):
            j = (i + 1) % segments
            if len(a) == 1:
                f = bm.faces.new((a[0], b[j], b[i]))
            elif len(b) == 1:
                f = bm.faces.new((a[i], a[j], b[0]))
            else:
                f = bm.faces.new((a[i], a[j], b[j], b[i]))
            if not caps:
                c = f.calc_center_median()
                radial = Vector((c.x, 0.0, c.z)).normalized()
                if f.normal.dot(dy * radial - dr * Vector((0, 1, 0))) < 0:
                    f.normal_flip()
    if caps and len(rings[0]) > 1:
        bm.faces.new(list(rings[0]))
    if caps and len(rings[-1]) > 1:
        bm.faces.new(list(reversed(rings[-1])))
    if caps:
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    if bevel > 0:
        bevel_edges(bm, bevel, bevel_segments, angle)
    return bm


def cylinder(radius, height, segments=24, bevel=0.0, bevel_segments=2):
    """Upright, its base at y = 0."""
    return lathe([(radius, 0.0), (radius, height)], segments, bevel, bevel_segments)


def tube(path, radius, segments=10, caps=True):
    """A round tube along a polyline of points, its rings kept square to the path."""
    pts = [v3(p) for p in path]
    bm = bmesh.new()
    tangent = (pts[1] - pts[0]).normalized()
    helper = Vector((0, 1, 0)) if abs(tangent.y) < 0.9 else Vector((1, 0, 0))
    normal = tangent.cross(helper).normalized()
    rings = []
    for k, p in enumerate(pts):
        if k == 0:
            t = pts[1] - pts[0]
        elif k == len(pts) - 1:
            t = pts[k] - pts[k - 1]
        else:
            t = (pts[k + 1] - pts[k]).normalized() + (pts[k] - pts[k - 1]).normalized()
        t.normalize()
        # Carry the ring's frame along the path so it does not twist.
        normal = (normal - t * normal.dot(t)).normalized()
        binormal = t.cross(normal)
        rings.append([bm.verts.new(p + radius * (math.cos(2 * math.pi * i / segments) * normal +
                                                 math.sin(2 * math.pi * i / segments) * binormal))
                      for i in range(segments)])
    for a, b in zip(rings, rings[1:]):
        for i in range(segments):
            j = (i + 1) % segments
            bm.faces.new((a[i], a[j], b[j], b[i]))
    if caps:
        bm.faces.new(rings[0])
        bm.faces.new(list(reversed(rings[-1])))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return bm


def bevel_edges(bm, width, segments=2, angle=30):
    """Rounds every edge sharper than `angle` degrees."""
    edges = [e for e in bm.edges if len(e.link_faces) == 2 and e.calc_face_angle(0.0) > math.radians(angle)]
    if edges:
        bmesh.ops.bevel(bm, geom=edges, offset=width, offset_type="OFFSET", segments=segments, profile=0.5,
                        affect="EDGES", clamp_overlap=True)
    return bm


def moved(bm, offset=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1)):
    """Scales, then turns (degrees about X, then Y, then Z of the game's axes), then moves."""
    rx, ry, rz = (math.radians(a) for a in rotation)
    m = (Matrix.Translation(v3(offset)) @ Matrix.Rotation(rz, 4, "Z") @ Matrix.Rotation(ry, 4, "Y") @
         Matrix.Rotation(rx, 4, "X") @ Matrix.Diagonal((*scale, 1.0)))
    bmesh.ops.transform(bm, matrix=m, verts=bm.verts)
    if m.to_3x3().determinant() < 0:
        bmesh.ops.reverse_faces(bm, faces=bm.faces)
    return bm


# ---------------------------------------------------------------------------------------------
# Models.


class Model:
    """One exported mesh: shapes merged into one bmesh with a material slot per name."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.slots = []

    def slot(self, name):
        if name not in self.slots:
            self.slots.append(name)
        return self.slots.index(name)

    def add(self, part, slot):
        """Merges a shape (and frees it); all of it, or with a list of slot names, each face by
        the name its material index picks."""
        names = slot if isinstance(slot, (list, tuple)) else None
        if names:
            # Only the slots the faces use, so that no empty slot shifts the ones after it.
            used = sorted({f.material_index for f in part.faces})
            indices = {i: self.slot(names[i]) for i in used}
        else:
            index = self.slot(slot)
        mesh = bpy.data.meshes.new("part")
        part.to_mesh(mesh)
        part.free()
        first = len(self.bm.faces)
        self.bm.from_mesh(mesh)
        bpy.data.meshes.remove(mesh)
        self.bm.faces.ensure_lookup_table()
        for i in range(first, len(self.bm.faces)):
            f = self.bm.faces[i]
            f.material_index = indices[f.material_index] if names else index
        return self

    def build(self, uv_only=None):
        """The Blender object: smooth shaded with sharp edges kept, UV unwrapped. With `uv_only`
        a list of slots is unwrapped on its own, so those slots alone fill the 0..1 square
        (a paintable surface)."""
        bm = self.bm
        bmesh.ops.remove_doubles(bm, verts=bm.verts, dist=1e-5)
        bmesh.ops.transform(bm, matrix=GAME_TO_BLENDER, verts=bm.verts)
        bmesh.ops.reverse_faces(bm, faces=bm.faces)
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
        for f in bm.faces:
            f.smooth = True
        # Some operators make their faces in hash order: sort everything by place, so that each
        # run writes the same file.
        sort_by(bm.verts, lambda v: (round(v.co.x, 5), round(v.co.y, 5), round(v.co.z, 5)))
        sort_by(bm.faces, lambda f: (f.material_index, sorted(v.index for v in f.verts)))
        # Unwrapping some faces of a mesh packs their islands over the others' uv, so the
        # painted slots are unwrapped as an object of their own and joined after.
        own = {self.slots.index(s) for s in uv_only or []}
        parts = [self._object(bm, lambda f: f.material_index not in own)]
        if own:
            parts.append(self._object(bm, lambda f: f.material_index in own))
        bm.free()
        for part in parts:
            unwrap(part)
        if len(parts) > 1:
            for o in bpy.context.scene.objects:
                o.select_set(o in parts)
            bpy.context.view_layer.objects.active = parts[0]
            bpy.ops.object.join()
        return parts[0]

    def _object(self, bm, keep):
        """A Blender object of the faces `keep` picks, with every slot of the model."""
        part = bm.copy()
        bmesh.ops.delete(part, geom=[f for f in part.faces if not keep(f)], context="FACES")
        mesh = bpy.data.meshes.new(self.name)
        part.to_mesh(mesh)
        part.free()
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = SMOOTH_ANGLE
        for name in self.slots:
            mesh.materials.append(material(name))
        obj = bpy.data.objects.new(self.name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        return obj


def unwrap(obj):
    """Smart-projects every face, then packs the islands tightly into the unit square."""
    for o in bpy.context.scene.objects:
        o.select_set(False)
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.smart_project(angle_limit=math.radians(66), island_margin=0.01, area_weight=0.0,
                             correct_aspect=True, scale_to_bounds=False)
    bpy.ops.uv.select_all(action="SELECT")
    bpy.ops.uv.average_islands_scale()
    bpy.ops.uv.pack_islands(rotate=True, margin=0.005)
    bpy.ops.object.mode_set(mode="OBJECT")


def sort_by(seq, key):
    """Puts a bmesh's elements in the order of `key` (any comparable value), then numbers them."""
    seq.index_update()
    rank = [0] * len(seq)
    for place, element in enumerate(sorted(seq, key=key)):
        rank[element.index] = place
    seq.sort(key=lambda e: rank[e.index])
    seq.index_update()


def export(objects, file_name):
    """Writes the objects, and nothing else, as one .glb in the output folder."""
    for o in bpy.context.scene.objects:
        o.select_set(o in objects)
    path = os.path.join(out_dir(), file_name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(
        filepath=path, check_existing=False, export_format="GLB", use_selection=True, export_apply=True,
        export_yup=True, export_texcoords=True, export_normals=True, export_tangents=False,
        export_materials="EXPORT", export_colors=False, export_cameras=False, export_lights=False,
        export_extras=False, export_animations=False, export_skins=False, export_morph=False)
    print(f"wrote {os.path.relpath(path, repo_root())}")


def save(model, file_name=None, uv_only=None):
    """Builds a model and writes it alone to NAME.glb."""
    obj = model.build(uv_only)
    export([obj], file_name or model.name + ".glb")
    return obj
