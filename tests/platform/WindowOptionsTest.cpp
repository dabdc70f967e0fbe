/*
 * Runs the safe area insets parser over a table of good and bad texts, checking both its verdict
 * and its output.
 */
#include <gtest/gtest.h>

#include "platform/window/WindowOptions.hpp"

namespace spn {
namespace {

TEST(WindowOptions, SafeAreaInsetsAreFourPixelCountsOrNothing) {
    struct Case {
        const char* text;
        bool ok;
        glm::vec4 insets;
    };
    const Case cases[] = {
        {"0,44,0,34", true, {0, 44, 0, 34}},
        {"12.5,0,12.5,0", true, {12.5f, 0, 12.5f, 0}},
        {"0,44,0", false, {}},
        {"0,44,0,34,1", false, {}},
        {"0,-4,0,0", false, {}},
        {"a,b,c,d", false, {}},
        {"", false, {}},
        {"0,,0,0", false, {}},
    };
    for (const Case& c : cases) {
        // Negative counts are refused, so -1 can't come from an accepted text; finding it again
        // shows that a refused text left the output untouched.
        glm::vec4 insets(-1.0f);
        EXPECT_EQ(ParseSafeAreaInsets(c.text, insets), c.ok) << c.text;
        EXPECT_EQ(insets, c.ok ? c.insets : glm::vec4(-1.0f)) << c.text;
    }
}

}  // namespace
}  // namespace spn
