#pragma once

namespace spn {

// What the last frame drew; for tests and benchmarks.
struct RenderStats {
    int cameras = 0;
    int meshDraws = 0;  // submesh draw calls
    int triangles = 0;  // of those draws
    int culled = 0;     // mesh renderers a camera skipped (mask, layer distance, frustum)
    int particles = 0;
    int outlines = 0;
    int canvases = 0;
    int uiQuads = 0;
    int textUploads = 0;
};

}  // namespace spn
