"""The tool board on the wall over the bench: a pegboard in a frame, hooks, and the shapes of
the tools that hang there. Its face looks +Z; origin at the middle of its back."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blender"))
import spn_model as m  # noqa: E402

W, H, T = 2.8, 1.2, 0.025

m.reset()
board = m.Model("tool_board")
board.add(m.box((W, H, T), (0, 0, T / 2)), "pegboard")
for y in (-1, 1):
    board.add(m.box((W + 0.08, 0.04, 0.04), (0, y * (H / 2 + 0.02), 0.02), bevel=0.008), "wood_dark")
for x in (-1, 1):
    board.add(m.box((0.04, H, 0.04), (x * (W / 2 + 0.02), 0, 0.02), bevel=0.008), "wood_dark")
# Peg holes, a few rows, as dark dots just proud of the board.
for i in range(27):
    for j in range(11):
        board.add(m.quad((0.014, 0.014), (-1.3 + i * 0.1, -0.5 + j * 0.1, T + 0.001)), "dark_steel")
# Spanners, large to small, on hooks.
for k in range(5):
    x = -1.15 + k * 0.14
    length = 0.36 - k * 0.04
    board.add(m.box((0.03, length, 0.008), (x, 0.3 - length / 2, T + 0.012), bevel=0.003), "steel")
    board.add(m.moved(m.cylinder(0.035 - k * 0.003, 0.01, segments=12), offset=(x, 0.3, T + 0.008),
                      rotation=(90, 0, 0)), "steel")
    board.add(m.moved(m.cylinder(0.006, 0.05, segments=6), offset=(x, 0.33, T), rotation=(90, 0, 0)), "chrome")
# Screwdrivers in a row.
for k in range(4):
    x = 0.1 + k * 0.12
    board.add(m.box((0.036, 0.11, 0.036), (x, 0.28, T + 0.03), bevel=0.01), "prop_handle")
    board.add(m.box((0.008, 0.16, 0.008), (x, 0.145, T + 0.03)), "chrome")
    board.add(m.box((0.08, 0.015, 0.05), (x, 0.345, T + 0.025)), "dark_steel")
# A hammer and pliers to the right.
board.add(m.box((0.03, 0.3, 0.025), (0.8, 0.12, T + 0.02), bevel=0.006), "wood")
board.add(m.box((0.13, 0.04, 0.035), (0.8, 0.29, T + 0.025), bevel=0.008), "steel")
for s in (-1, 1):
    board.add(m.moved(m.box((0.018, 0.2, 0.01), (0, -0.1, 0), bevel=0.003), offset=(1.05, 0.32, T + 0.015),
                      rotation=(0, 0, s * 8)), "prop_handle")
board.add(m.moved(m.cylinder(0.006, 0.05, segments=6), offset=(1.05, 0.35, T), rotation=(90, 0, 0)), "chrome")
m.save(board)
