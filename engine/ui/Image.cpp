#include "engine/ui/Image.hpp"

#include <algorithm>

namespace spn {

float Image::ShownFill() const {
    if (type != ImageType::Filled) return 1.0f;
    if (!(fillAmount > 0.0f)) return 0.0f;  // NaN included
    return std::min(fillAmount, 1.0f);
}

}  // namespace spn
