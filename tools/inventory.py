#!/usr/bin/env python3
"""Prints a Markdown table of the models under assets/meshes: triangles, size in the game's
axes (width x height x depth, metres) and the material slots in the order a MeshRenderer
lists them (one per glTF primitive, named after the game's material files)."""
import glob
import json
import os
import struct

root = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets", "meshes")
print("| model | triangles | size (m) | material slots |")
print("|---|---|---|---|")
for path in sorted(glob.glob(os.path.join(root, "*.glb"))):
    with open(path, "rb") as f:
        data = f.read()
    length = struct.unpack_from("<I", data, 12)[0]
    gltf = json.loads(data[20:20 + length])
    triangles, lo, hi, slots = 0, [1e9] * 3, [-1e9] * 3, []
    for mesh in gltf["meshes"]:
        for prim in mesh["primitives"]:
            triangles += gltf["accessors"][prim["indices"]]["count"] // 3
            pos = gltf["accessors"][prim["attributes"]["POSITION"]]
            lo = [min(a, b) for a, b in zip(lo, pos["min"])]
            hi = [max(a, b) for a, b in zip(hi, pos["max"])]
            slots.append(gltf["materials"][prim["material"]]["name"])
    size = " x ".join(f"{h - l:.2f}" for l, h in zip(lo, hi))
    print(f"| {os.path.basename(path)} | {triangles} | {size} | {', '.join(slots)} |")
