#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gl/GlTexture.hpp"
#include "platform/text/TextRasterizer.hpp"

namespace spn {

// Text pictures on the GPU, kept by content (text, size, wrap width, justification): a label
// that does not change is drawn from the same texture every frame, and one that does (a
// countdown) gets a new picture only when its text changes. Pictures unused for a while go
// back to a pool, and a new picture of the same size reuses a pooled texture in place.
class TextCache {
public:
    struct Entry {
        gl::GlTexture texture;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
    };

    explicit TextCache(TextRasterizer& rasterizer) : rasterizer_(rasterizer) {}

    // Starts a frame: pictures not used for `keepFrames` frames are released.
    void BeginFrame(int keepFrames = 120);
    // The picture, made on first use; null for empty text.
    const Entry* Get(const std::string& text, int pixelSize, int wrapWidth, TextJustify justify);

    // Pictures rasterised so far (cache misses), and textures created for them.
    int64_t rasterized() const { return rasterized_; }
    int64_t texturesCreated() const { return texturesCreated_; }
    size_t size() const { return entries_.size(); }

private:
    using Key = std::tuple<std::string, int, int, int>;
    TextRasterizer& rasterizer_;
    std::map<Key, Entry> entries_;
    std::vector<gl::GlTexture> pool_;
    int64_t frame_ = 0;
    int64_t rasterized_ = 0;
    int64_t texturesCreated_ = 0;
};

}  // namespace spn
