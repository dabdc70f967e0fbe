/*
 * Renders UTF-8 strings into bottom-up RGBA pixels with SDL_ttf. Fonts are opened on demand, one
 * per pixel size, and kept until destruction. Everything hinges on ready_: while it is false no
 * font is opened, Render returns an empty picture and LineHeight falls back to the pixel size.
 */
#include "platform/text/TextRasterizer.hpp"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include "engine/log/Log.hpp"

namespace spn {

namespace {
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
}  // namespace

TextRasterizer::TextRasterizer(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {
    if (TTF_Init() != 0) {
        LogError(fmt::format("text: SDL_ttf does not start: {}", TTF_GetError()));
        return;
    }
    ready_ = true;
}

// Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last, and only when this
// object's own TTF_Init succeeded.
TextRasterizer::~TextRasterizer() {
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

// Sizes are clamped before the lookup, so 600 and 512 share one font. A failed open is stored as
// null, which stops the file from being tried again for that size on every call; the error is
// logged once across all sizes.
TTF_Font* TextRasterizer::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
    if (!font && !warned_) {
        warned_ = true;
        LogError(fmt::format("text: cannot open the font {}: {}", fontFile_.string(), TTF_GetError()));
    }
    fonts_.emplace(pixelSize, font);
    return font;
}

int TextRasterizer::LineHeight(int pixelSize) {
    TTF_Font* font = ready_ ? Font(pixelSize) : nullptr;
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

Pixels TextRasterizer::Render(const std::string& text, int pixelSize, int wrapWidth, TextJustify justify) {
    Pixels image;
    image.channels = 4;
    if (!ready_ || text.empty()) return image;
    TTF_Font* font = Font(pixelSize);
    if (!font) return image;
    // Alignment is state on the shared font, so it is set before every render; otherwise the
    // previous text's justification would carry over.
    TTF_SetFontWrappedAlign(font, justify == TextJustify::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : justify == TextJustify::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!rendered) return image;
    // Converting fixes the byte order to R, G, B, A on any endianness, which the four-channel copy
    // below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return image;
    image.width = rgba->w;
    image.height = rgba->h;
    // Output rows are tightly packed, while SDL may pad its rows to a longer pitch, so rows are
    // copied one by one. In a picture 3 rows high, source row 0 lands in row 2.
    const size_t stride = static_cast<size_t>(image.width) * 4;
    image.pixels.resize(stride * static_cast<size_t>(image.height));
    SDL_LockSurface(rgba);
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    // SDL's rows run from the top; GL's from the bottom.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(image.height - 1 - y) * stride,
                    source + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), stride);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace spn
