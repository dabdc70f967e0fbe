#!/usr/bin/env python3
"""The customer car's paint before and during the wash (level 5): caked in mud, then under foam.

Writes assets/textures/car_dirty.svg and car_foam.svg and rasterises each to a PNG beside it with
rsvg-convert. The painted panels fill the texture through their uv, so the spots are spread evenly;
the seed is fixed, so running it again gives the same files.
    tools/textures/wash_looks.py
"""
import pathlib
import random
import subprocess

SIZE = 512
OUT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "textures"
# The clean paint's red (materials/car_paint.json), lit a little at the top and darker below.
PAINT = '<linearGradient id="paint" x1="0" y1="0" x2="0" y2="1">' \
        '<stop offset="0" stop-color="#BC2C34"/><stop offset="1" stop-color="#9C1F27"/></linearGradient>'


def blobs(rng, count, radius, colours, opacity):
    shapes = []
    for _ in range(count):
        x, y = rng.uniform(0, SIZE), rng.uniform(0, SIZE)
        rx = rng.uniform(*radius)
        ry = rx * rng.uniform(0.5, 1.0)
        angle = rng.uniform(0, 180)
        shapes.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" '
                      f'transform="rotate({angle:.0f} {x:.1f} {y:.1f})" fill="{rng.choice(colours)}" '
                      f'fill-opacity="{rng.uniform(*opacity):.2f}"/>')
    return "\n  ".join(shapes)


def write(name, title, body):
    svg = OUT / f"{name}.svg"
    svg.write_text(f'<!-- {title}: tools/textures/wash_looks.py -->\n'
                   f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
                   f'viewBox="0 0 {SIZE} {SIZE}">\n  <defs>{PAINT}</defs>\n'
                   f'  <rect width="{SIZE}" height="{SIZE}" fill="url(#paint)"/>\n  {body}\n</svg>\n')
    subprocess.run(["rsvg-convert", "-w", str(SIZE), "-h", str(SIZE), str(svg), "-o", str(OUT / f"{name}.png")],
                   check=True)
    print("wrote", svg.with_suffix(".png"))


def main():
    rng = random.Random(5)
    # Road dust over everything, then splashes of mud and a few dried, paler crusts.
    dust = f'<rect width="{SIZE}" height="{SIZE}" fill="#8C7656" fill-opacity="0.45"/>'
    mud = blobs(rng, 140, (10, 38), ["#5E4426", "#6B4F2E", "#74593A"], (0.55, 0.9))
    crust = blobs(rng, 60, (6, 18), ["#9A8462", "#A89272"], (0.5, 0.8))
    write("car_dirty", "The car's paint under road dust and mud", "\n  ".join([dust, mud, crust]))

    rng = random.Random(9)
    # A thick white lather with the paint showing through in places.
    lather = blobs(rng, 260, (12, 34), ["#FFFFFF", "#F2F7FF", "#E4EEF8"], (0.75, 0.95))
    bubbles = blobs(rng, 200, (3, 8), ["#FFFFFF", "#D8E6F2"], (0.8, 1.0))
    write("car_foam", "The car's paint under the wash foam", "\n  ".join([lather, bubbles]))


if __name__ == "__main__":
    main()
