/*
 * Computes the pixels per canvas unit, either as a fixed factor or from the screen's size against
 * a reference resolution. Unusable input or results give scale 1, so callers can divide by it.
 * Both fallbacks share one flag, so each scaler logs at most one warning in its lifetime.
 */
#include "engine/ui/CanvasScaler.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Transform.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

float CanvasScaler::ScaleFor(glm::vec2 screenSize) const {
    float scale = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        // The logarithms below need positive ratios.
        if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
            screenSize.y <= 0.0f) {
            if (!warned_)
                LogWarning(fmt::format(
                    "ui: canvas scaler on {} needs a positive reference resolution and screen "
                    "(reference {}x{}, screen {}x{}); using scale 1",
                    transform().Path(), referenceResolution.x, referenceResolution.y, screenSize.x, screenSize.y));
            warned_ = true;
            return 1.0f;
        }
        const float logWidth = std::log2(screenSize.x / referenceResolution.x);
        const float logHeight = std::log2(screenSize.y / referenceResolution.y);
        // For a 1600x600 screen and an 800x600 reference the logs are 1 and 0; a match of 0.5
        // blends them to 0.5, a scale of about 1.41.
        scale = std::exp2(math::Lerp(logWidth, logHeight, matchWidthOrHeight));
    }
    // Written as a negated comparison so that NaN is caught as well.
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        if (!warned_)
            LogWarning(fmt::format("ui: canvas scaler on {} gives scale {}; using 1", transform().Path(), scale));
        warned_ = true;
        return 1.0f;
    }
    return scale;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::CanvasScaler, [](spn::TypeBuilder<spn::CanvasScaler>& t) {
    using spn::CanvasScaler;
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
})
