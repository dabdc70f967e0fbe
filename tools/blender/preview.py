"""Renders models on a contact sheet: each one in a cell of its own, scaled to fit, seen from
the front left and above, its name and size (metres) under it.

  blender -b --factory-startup --python tools/blender/preview.py -- \
      --out docs/screens/models.png [--cols 6] [--cell 300] [--view X,Y,Z] [NAME.glb ...]

Without names it shows every .glb under assets/meshes; the name `car` shows the car's parts
put together. It needs an OpenGL context (Workbench):
run it under xvfb-run where there is no display.
"""
import math
import os
import sys

import bpy
import numpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "models"))
import spn_model as m  # noqa: E402


def arguments():
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    opts = {"out": "/tmp/models.png", "cols": 6, "cell": 300, "files": [], "view": "-0.55,1,-0.62"}
    i = 0
    while i < len(args):
        if args[i] in ("--out", "--cols", "--cell", "--view"):
            opts[args[i][2:]] = int(args[i + 1]) if args[i] in ("--cols", "--cell") else args[i + 1]
            i += 2
        else:
            opts["files"].append(args[i])
            i += 1
    folder = os.path.join(m.repo_root(), "assets", "meshes")
    if not opts["files"]:
        opts["files"] = sorted(f for f in os.listdir(folder) if f.endswith(".glb"))
    opts["files"] = [f if f == "car" or os.path.isabs(f) else os.path.join(folder, f) for f in opts["files"]]
    return opts


# Debian's Blender 3.4 importer still names numpy.bool, which numpy 1.24 dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool


def import_model(path):
    before = set(bpy.context.scene.objects)
    bpy.ops.import_scene.gltf(filepath=path)
    return [o for o in bpy.context.scene.objects if o not in before and o.type == "MESH"]


def bounds(objs):
    bpy.context.view_layer.update()
    lo = Vector((math.inf,) * 3)
    hi = Vector((-math.inf,) * 3)
    for o in objs:
        for corner in o.bound_box:
            p = o.matrix_world @ Vector(corner)
            lo = Vector(map(min, lo, p))
            hi = Vector(map(max, hi, p))
    return lo, hi


def label(text, location, size):
    curve = bpy.data.curves.new("label", "FONT")
    curve.body = text
    curve.size = size
    curve.align_x = "CENTER"
    obj = bpy.data.objects.new("label", curve)
    obj.location = location
    bpy.context.scene.collection.objects.link(obj)
    return obj


def place(objs, position, yaw):
    """Puts imported objects where the game would: a position in game axes, a yaw about +Y."""
    x, y, z = position
    for o in objs:
        if o.parent is None:
            o.location = Vector((-x, -z, y))
            o.rotation_mode = "XYZ"
            o.rotation_euler = (0, 0, math.radians(-yaw))


def assemble_car():
    """The car's parts, each where car.placements() puts it, as one group of objects."""
    import car
    folder = os.path.join(m.repo_root(), "assets", "meshes")
    objs = []
    for name, spots in car.placements().items():
        for position, yaw in spots:
            part = import_model(os.path.join(folder, name))
            place(part, position, yaw)
            objs += part
    return objs


def main():
    opts = arguments()
    m.reset()
    scene = bpy.context.scene
    cols = min(opts["cols"], len(opts["files"]))
    rows = math.ceil(len(opts["files"]) / cols)
    # Cells are 1 unit wide on the ground (Blender's XY plane), rows running towards the back.
    # The camera looks along the diagonal, so the rows step along a tilted axis.
    # The direction the camera looks along, in Blender's axes: by default from the front left, above.
    view = Vector([float(c) for c in opts["view"].split(",")]).normalized()
    right = view.cross(Vector((0, 0, 1))).normalized()
    up = right.cross(view).normalized()
    for n, path in enumerate(opts["files"]):
        objs = assemble_car() if path == "car" else import_model(path)
        lo, hi = bounds(objs)
        size = hi - lo
        fit = 0.8 / max(size.length, 1e-6)
        centre = (lo + hi) / 2
        cell = right * (n % cols - (cols - 1) / 2) * 1.0 - up * (n // cols - (rows - 1) / 2) * 1.0
        for o in objs:
            if o.parent is None:
                o.location = (o.location - centre) * fit + cell
                o.scale = o.scale * fit
        name = os.path.splitext(os.path.basename(path))[0]
        # glTF sizes in the game's terms: width (x), height (y), depth (z).
        text = label(f"{name}\n{size.x:.2f} x {size.z:.2f} x {size.y:.2f} m", cell - up * 0.44, 0.045)
        text.rotation_euler = view.to_track_quat("-Z", "Y").to_euler()
        mat = bpy.data.materials.new("ink")
        mat.diffuse_color = (0.05, 0.05, 0.06, 1)
        text.data.materials.append(mat)

    camera = bpy.data.objects.new("camera", bpy.data.cameras.new("camera"))
    scene.collection.objects.link(camera)
    camera.data.type = "ORTHO"
    camera.location = -view * 20
    camera.rotation_euler = view.to_track_quat("-Z", "Y").to_euler()
    camera.data.clip_end = 100
    scene.camera = camera

    scene.render.engine = "BLENDER_WORKBENCH"
    shading = scene.display.shading
    shading.light = "STUDIO"
    shading.color_type = "MATERIAL"
    shading.show_shadows = True
    shading.show_cavity = True
    shading.cavity_type = "BOTH"
    shading.show_object_outline = False
    scene.display.render_aa = "8"
    scene.render.resolution_x = cols * opts["cell"]
    scene.render.resolution_y = rows * opts["cell"]
    camera.data.sensor_fit = "HORIZONTAL"
    camera.data.ortho_scale = cols
    world = bpy.data.worlds.new("world")
    scene.world = world
    world.color = (0.93, 0.93, 0.9)
    scene.render.film_transparent = False
    scene.view_settings.view_transform = "Standard"
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGB"
    scene.render.image_settings.compression = 100
    scene.render.filepath = os.path.abspath(opts["out"])
    for stamp in ("date", "time", "render_time", "frame", "camera", "lens", "scene", "filename", "memory",
                  "hostname"):
        setattr(scene.render, "use_stamp_" + stamp, False)
    bpy.ops.render.render(write_still=True)
    print("wrote", opts["out"])


main()
