/*
 * Checks a JSON reader that remembers the source line of each value, so that later complaints
 * about a value can point into the file. ParseJsonSource takes the text, a name for messages and a
 * string for the error. It gives back a source holding the root value, or an empty result with the
 * error set to \"name:line: reason\". LineOf finds a value by its address, so the tests hold
 * references into the source and never copies, and the source must outlive them.
 */
#include "engine/reflect/JsonSource.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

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
  "end": 2.5,
  /* a line
     break escaped, \u000a in a key, decoded in place, are no lines of the file */
  "two\nlines\u000a": "and\n\n", "last": null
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
    EXPECT_EQ(root["two\nlines\n"].str(), "and\n\n");
    // The key and the value before this one decode to four line breaks; counting those would give
    // 16 and not 12.
    EXPECT_EQ(source->LineOf(&root["last"]), 12);
}

TEST(JsonSourceTest, BrokenTextNamesTheLine) {
    std::string error;
    EXPECT_FALSE(ParseJsonSource("{\n  \"a\": 1,\n  \"b\": \n}\n", "broken.json", error));
    EXPECT_EQ(error.rfind("broken.json:4: ", 0), 0u) << error;
}


// Numbers read as the C library reads them, bit for bit, whether they take the short way
// (few digits) or not (many digits, exponents, 64-bit edges).
TEST(JsonSourceTest, ReadsNumbersExactly) {
    const char* floats[] = {"0.1", "0.3", "-2.5", "123.456", "0.000001", "99999.99999", "3.141592653589793",
                            "0.30000000000000004", "9007199254740993.5", "1e3", "-1.5E-7", "0.0", "-0.0",
                            "123456789012345.6", "1234567890123456.7"};
    for (const char* text : floats) {
        std::string error;
        auto source = ParseJsonSource(std::string("[") + text + "]", "n.json", error);
        ASSERT_TRUE(source) << text << ": " << error;
        const Json& n = source->root[0];
        // The way a number is written decides its type: 0.0 and 1e3 are whole but still floats.
        EXPECT_TRUE(n.is_number_float()) << text;
        const double expected = std::strtod(text, nullptr), got = n.get<double>();
        // Comparing the bytes tells -0.0 from 0.0, which == would call equal, and lets no error in
        // the last digit pass.
        EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << text << " read as " << got;
    }
    // Covers the step from 18 to 19 digits and both ends of the signed range. The lowest value has
    // a magnitude one above the highest, so it cannot be read as a positive number and then
    // negated.
    const struct {
        const char* text;
        long long value;
    } integers[] = {{"0", 0}, {"-0", 0}, {"7", 7}, {"-42", -42}, {"999999999999999999", 999999999999999999},
                    {"-999999999999999999", -999999999999999999}, {"1000000000000000000", 1000000000000000000},
                    {"-9223372036854775808", std::numeric_limits<long long>::min()},
                    {"9223372036854775807", std::numeric_limits<long long>::max()}};
    for (const auto& c : integers) {
        std::string error;
        auto source = ParseJsonSource(std::string("[") + c.text + "]", "n.json", error);
        ASSERT_TRUE(source) << c.text << ": " << error;
        // Without a point or exponent, -0 is an integer zero, while -0.0 above is a float.
        EXPECT_TRUE(source->root[0].is_number_integer()) << c.text;
        EXPECT_EQ(source->root[0].get<long long>(), c.value) << c.text;
    }
}

TEST(JsonSourceTest, ReadsEachKindOfValue) {
    std::string error;
    // The text opens with a UTF-8 byte order mark and ends with a comment; the parser must skip
    // both.
    auto source = ParseJsonSource(
        "\xEF\xBB\xBF{\"i\": -12, \"u\": 18446744073709551615, \"big\": 18446744073709551616, \"f\": 2.5e-1,"
        " \"z\": -0, \"tiny\": 1e-400, \"t\": true, \"n\": null, \"s\": \"a\\\"\\n\\u00e9\\ud83d\\ude00/\","
        " \"raw\": \"\xC3\xA9\", \"a\": [1, [2], {}], \"o\": {\"k\": [], \"\": 1}} /* done */",
        "kinds.json", error);
    ASSERT_TRUE(source) << error;
    const Json& root = source->root;
    EXPECT_TRUE(root["i"].is_number_integer() && !root["i"].is_number_unsigned());
    EXPECT_EQ(root["i"].get<long long>(), -12);
    // 2^64 - 1 still fits an unsigned integer; the next number up, in \"big\", turns into a
    // double.
    EXPECT_TRUE(root["u"].is_number_unsigned());
    EXPECT_EQ(root["u"].get<unsigned long long>(), std::numeric_limits<unsigned long long>::max());
    EXPECT_TRUE(root["big"].is_number_float());  // past 64 bits
    EXPECT_DOUBLE_EQ(root["f"].get<double>(), 0.25);
    EXPECT_TRUE(root["z"].is_number_integer());
    // Too small for a double becomes 0, whereas a number that is too large is refused in the test
    // below.
    EXPECT_EQ(root["tiny"].get<double>(), 0.0);
    EXPECT_TRUE(root["t"].get<bool>());
    EXPECT_TRUE(root["n"].is_null());
    EXPECT_EQ(root["s"].str(), "a\"\n\xC3\xA9\xF0\x9F\x98\x80/");
    EXPECT_EQ(root["raw"].str(), "\xC3\xA9");
    EXPECT_EQ(root["a"].size(), 3u);
    EXPECT_EQ(root["a"][1][0].get<int>(), 2);
    EXPECT_TRUE(root["a"][2].is_object() && root["a"][2].empty());
    // Reading past the end or under an unknown key gives null and does not fail, so lookups can be
    // chained.
    EXPECT_TRUE(root["a"][3].is_null());  // past the end
    EXPECT_TRUE(root["missing"].is_null());
    EXPECT_EQ(root["o"][""].get<int>(), 1);
    // Members stay in the file's order.
    std::string keys;
    for (const auto& [key, value] : root.items()) keys += std::string(key) + ",";
    EXPECT_EQ(keys, "i,u,big,f,z,tiny,t,n,s,raw,a,o,");
    EXPECT_EQ(root["a"].dump(), "[1,[2],{}]");
    EXPECT_EQ(root["f"].dump(), "0.25");
    EXPECT_EQ(root["o"].dump(), "{\"k\":[],\"\":1}");
    // Writing escapes the quote and the line break again but leaves the UTF-8 bytes and the slash
    // as they are.
    EXPECT_EQ(root["s"].dump(), "\"a\\\"\\n\xC3\xA9\xF0\x9F\x98\x80/\"");
}

TEST(JsonSourceTest, RefusesBrokenTextWithItsLine) {
    std::string manyKeys = "{";
    for (int i = 0; i < 40; ++i) manyKeys += "\n\"k" + std::to_string(i) + "\": 0,";
    manyKeys += "\n\"k7\": 1}";
    // One level more than the 512 allowed, and properly closed, so depth is its only fault.
    const std::string deep = std::string(513, '[') + std::string(513, ']');
    const struct {
        std::string text;
        int line;
        // A part of the message that must appear in it, so the wording around it may change.
        const char* reason;
    } cases[] = {
        {"", 1, "syntax error"},
        {"{\"a\": 1,}", 1, "syntax error: expected a key"},
        {"[1,\n2,]", 2, "syntax error: expected a value, found ']'"},
        {"[1 2]", 1, "expected ',' or ']'"},
        {"{\"a\" 1}", 1, "expected ':' after a key"},
        {"{\n\"a\": 1,\n\"a\": 2}", 3, "the key \"a\" is given twice (first at line 2)"},
        // Line breaks decoded from escapes are no lines of the file.
        {"{\"a\": 1, \"b\": \"\\n\\u000a\",\n\"c\": 0,\n\"a\": 2}", 3, "the key \"a\" is given twice (first at line 1)"},
        {manyKeys, 42, "the key \"k7\" is given twice (first at line 9)"},
        {deep, 1, "nested deeper than 512 levels of arrays and objects"},
        // More values than a well-formed text of its length could hold.
        {std::string(300, '['), 1, "the text ends where a value should be"},
        {"[tru]", 1, "not a value"},
        {"01", 1, "more after the value"},
        {"[1.]", 1, "a digit after its point"},
        {"-", 1, "a digit after its sign"},
        {"1e999", 1, "too large for a double"},
        {"\"a\nb\"", 1, "a control character in a string"},
        {"\"abc", 1, "a string that never ends"},
        {"\"\\x\"", 1, "an unknown escape"},
        {"\"\\u12\"", 1, "four hex digits"},
        {"\"\\udc00\"", 1, "lone low surrogate"},
        {"\"\\ud800x\"", 1, "without its low half"},
        {"\"\xC0\xAF\"", 1, "not valid UTF-8"},
        {"\"\xED\xA0\x80\"", 1, "not valid UTF-8"},
        {"[1] /* open\n\n", 1, "a comment that never ends"},
        {"[1]\n\n x", 3, "more after the value"},
        {"\x01", 1, "found byte 0x01"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseJsonSource(c.text, "bad.json", error)) << c.text;
        EXPECT_EQ(error.rfind("bad.json:" + std::to_string(c.line) + ": ", 0), 0u) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
    // 512 levels are allowed.
    std::string error;
    EXPECT_TRUE(ParseJsonSource(std::string(512, '[') + std::string(512, ']'), "deep.json", error)) << error;
}

TEST(JsonSourceTest, AValueOfAnotherDocumentHasNoLine) {
    std::string error;
    auto one = ParseJsonSource("[1]", "one.json", error);
    auto two = ParseJsonSource("\n\n[2]", "two.json", error);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->LineOf(&two->root[0]), 0);
    EXPECT_EQ(one->LineOf(&Json::Null()), 0);
    EXPECT_EQ(two->LineOf(&two->root[0]), 3);
    // Without a line, Where gives the name of the source alone, with no number after it.
    EXPECT_EQ(one->Where(&two->root), "one.json");
}

}  // namespace
}  // namespace spn
