/*
 * Hands out rendered text as textures, keyed by the text and its layout, so rasterising and
 * uploading happen only on a miss. BeginFrame advances the frame counter that Get stamps on
 * entries, and retires those left unstamped too long. Retired textures wait in a bounded pool,
 * where Get looks for one of the exact size before letting the upload make a new one.
 */
#include "platform/text/TextCache.hpp"

#include <algorithm>

namespace spn {

namespace {
constexpr size_t kMaxPooled = 32;
}

// With keepFrames at 120, an entry last used in frame 10 survives frame 130 and goes in frame 131.
// Pointers returned earlier by Get to a retired entry dangle after this call.
void TextCache::BeginFrame(int keepFrames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames) {
            // A full pool lets the texture be destroyed along with its entry, which caps idle GPU
            // memory.
            if (pool_.size() < kMaxPooled && it->second.texture.IsValid())
                pool_.push_back(std::move(it->second.texture));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// The returned pointer stays good while other entries are added, since map nodes do not move.
const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth, TextJustify justify) {
    if (text.empty()) return nullptr;
    const Key key{text, pixelSize, wrapWidth, static_cast<int>(justify)};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        // A picture that failed to render is cached too, without a texture, so asking again gives
        // null without another attempt until the entry ages out.
        return it->second.texture.IsValid() ? &it->second : nullptr;
    }
    Entry entry;
    entry.lastUsed = frame_;
    const Pixels image = rasterizer_.Render(text, pixelSize, wrapWidth, justify);
    ++rasterized_;
    if (image.width > 0 && image.height > 0) {
        auto pooled = std::find_if(pool_.begin(), pool_.end(), [&](const gl::GlTexture& t) {
            return t.width() == image.width && t.height() == image.height;
        });
        if (pooled != pool_.end()) {
            entry.texture = std::move(*pooled);
            pool_.erase(pooled);
        } else {
            ++texturesCreated_;
        }
        entry.texture.Upload(image.width, image.height, image.pixels.data(), true, false);
        entry.width = image.width;
        entry.height = image.height;
    }
    auto [it, inserted] = entries_.emplace(key, std::move(entry));
    return it->second.texture.IsValid() ? &it->second : nullptr;
}

}  // namespace spn
