/*
 * Reads four comma-separated numbers into a vec4, writing the caller's value only once all four
 * have passed.
 */
#include "platform/window/WindowOptions.hpp"

#include <charconv>
#include <string_view>

namespace spn {

bool ParseSafeAreaInsets(const std::string& text, glm::vec4& insets) {
    glm::vec4 parsed(0.0f);
    std::string_view rest(text);
    for (int i = 0; i < 4; ++i) {
        const size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        float value = 0.0f;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The negated comparison also refuses NaN, which from_chars can read; the end check
        // refuses trailing text such as "5px".
        if (error != std::errc{} || end != part.data() + part.size() || !(value >= 0.0f)) return false;
        parsed[i] = value;
        // A comma must follow the first three numbers and not the fourth, so three or five numbers
        // fail.
        if ((comma == std::string_view::npos) != (i == 3)) return false;
        if (comma != std::string_view::npos) rest.remove_prefix(comma + 1);
    }
    insets = parsed;
    return true;
}

}  // namespace spn
