#include "engine/reflect/JsonSource.hpp"

#include <gtest/gtest.h>

namespace spn {
namespace {

TEST(JsonSourceTest, KnowsTheLineOfEveryValue) {
    const char* text = R"({
  // a comment
  "name": "x",
  "speed": 5,
  "list": [
    1,
    {"a": true}
  ],
  "end": 2.5
})";
    std::string error;
    auto source = ParseJsonSource(text, "f.json", error);
    ASSERT_TRUE(source) << error;
    const Json& root = source->root;
    EXPECT_EQ(source->LineOf(&root), 1);
    EXPECT_EQ(source->LineOf(&root["name"]), 3);
    EXPECT_EQ(source->LineOf(&root["speed"]), 4);
    EXPECT_EQ(source->LineOf(&root["list"]), 5);
    EXPECT_EQ(source->LineOf(&root["list"][0]), 6);
    EXPECT_EQ(source->LineOf(&root["list"][1]["a"]), 7);
    EXPECT_EQ(source->LineOf(&root["end"]), 9);
    EXPECT_EQ(source->Message(&root["end"], "bad"), "f.json:9: bad");
}

TEST(JsonSourceTest, BrokenTextNamesTheLine) {
    std::string error;
    EXPECT_FALSE(ParseJsonSource("{\n  \"a\": 1,\n  \"b\": \n}\n", "broken.json", error));
    EXPECT_EQ(error.rfind("broken.json:4: ", 0), 0u) << error;
}

}  // namespace
}  // namespace spn
