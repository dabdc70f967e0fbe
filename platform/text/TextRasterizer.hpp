#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/ui/TextPlacement.hpp"
#include "platform/image/PngFile.hpp"

typedef struct _TTF_Font TTF_Font;

namespace spn {

// UTF-8 text to pixels through SDL_ttf with the DejaVu fonts: white glyphs whose alpha is
// the coverage, so one picture serves every colour. Lines wrap at the given width, break at
// '\n', and are justified within the widest line.
class TextRasterizer {
public:
    // The default font, DejaVu Sans from the system.
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit TextRasterizer(std::filesystem::path fontFile = kDefaultFont);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    bool IsValid() const { return ready_; }
    // RGBA pixels, rows bottom-up as GL takes them; empty (0x0) for empty text or on failure.
    // `wrapWidth` in pixels, 0 for no wrapping.
    Pixels Render(const std::string& text, int pixelSize, int wrapWidth, TextJustify justify);
    // The line height in pixels at this size.
    int LineHeight(int pixelSize);

private:
    TTF_Font* Font(int pixelSize);

    std::filesystem::path fontFile_;
    bool ready_ = false;
    bool warned_ = false;
    std::map<int, TTF_Font*> fonts_;
};

}  // namespace spn
