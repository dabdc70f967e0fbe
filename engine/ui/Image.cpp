/*
 * Works out how much of an image is drawn and registers its fields on top of Graphic's.
 */
#include "engine/ui/Image.hpp"
#include "engine/reflect/Registry.hpp"

#include <algorithm>

namespace spn {

float Image::ShownFill() const {
    if (type != ImageType::Filled) return 1.0f;
    if (!(fillAmount > 0.0f)) return 0.0f;  // NaN included
    // An amount of 1.3 draws as 1; -0.2 has already returned 0 above.
    return std::min(fillAmount, 1.0f);
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Image, [](spn::TypeBuilder<spn::Image>& t) {
    using spn::Image;
    t.Inherit<spn::Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("fillAmount", &Image::fillAmount);
})
