/*
 * Feeds script text to the parser and checks the commands or errors that come back, without
 * running a script. Parsing goes line by line: a good line becomes a command holding a variant of
 * action types, a bad one becomes an error with its line number, and the lines after it are still
 * read. The tests cover the wording of the errors, junk input, quoting and defaults, short forms,
 * swipes, and a file that cannot be read. Messages are compared nearly word for word, so rewording
 * one in the parser means changing it here too.
 */
#include "engine/automation/ScriptParser.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/automation/ScriptTokens.hpp"
#include "support/TempFolder.hpp"

namespace spn {
namespace {

// Pairs a faulty line with its reason, leaving out the prefix because the line number depends on
// where a test places it. Some reasons show how words are consumed: in "drag Tool onto Slot" there
// is no "to", so "onto" is taken as the end target and "Slot" is left over to be read as the
// seconds.
struct BadLine {
    const char* line;
    const char* message;  // the reason after "<script>:<line>: "
};

// Every mistake a script can hold, one per line; the parser reports each with its line.
const BadLine kBadLines[] = {
    {"tapp Canvas/Play", "unknown command \"tapp\""},
    {"\"tap\" Canvas/Play", "unknown command \"tap\""},
    {"wait-scene", "wait-scene takes NAME [timeout]"},
    {"wait-scene Main Menu 5", "wait-scene takes NAME [timeout]; put words with spaces in double quotes"},
    {"wait-scene Main_Menu soon", "wait-scene: the timeout must be a number, got \"soon\""},
    {"wait-object Canvas 0", "wait-object: the timeout must be more than 0 seconds, got 0"},
    {"wait-log \"unclosed", "a quoted text is not closed; end it with \""},
    {"wait-log \"a\"b", "a quoted text must be followed by a space or the end of the line"},
    {"wait -1", "wait: the seconds cannot be negative, got -1"},
    {"wait nan", "wait: the seconds must be a number, got \"nan\""},
    {"frames 0", "frames: the frame count must be at least 1, got 0"},
    {"frames 2.5", "frames: the frame count must be a whole number, got \"2.5\""},
    {"frames 99999999999", "frames: the frame count is out of range (from -2147483648 to 2147483647), got \"99999999999\""},
    {"wait 1e50", "wait: the seconds is out of range (a number reaches 3.4e38), got \"1e50\""},
    {"tap", "tap takes PATH|X Y"},
    {"tap \"\"", "tap: the object path is empty"},
    {"tap-at 10", "tap-at takes X Y"},
    {"tap-at ten 10", "tap-at: X must be a number, got \"ten\""},
    {"drag Tool", "drag takes PATH|X Y [to] PATH|X Y [seconds]"},
    {"drag Tool onto Slot", "drag: the drag's seconds must be a number, got \"Slot\""},
    {"release now", "release takes no arguments"},
    {"expect-inactive", "expect-inactive takes PATH"},
    {"drag 1 2 to Slot 0.5 9", "drag: unexpected \"9\" after the drag"},
    {"drag 1 2 to 3 4 0.5 9", "drag takes PATH|X Y [to] PATH|X Y [seconds]; put words with spaces in double quotes"},
    {"pinch Door 100", "pinch takes PATH|X Y DISTANCE_FROM DISTANCE_TO [seconds]"},
    {"pinch 640 360 100", "pinch: expected the fingers' distance apart at the start and at the end"},
    {"pinch Door -5 100", "pinch: the distance at the start cannot be negative, got -5"},
    {"pinch Door 5 100 1 2", "pinch: unexpected \"2\" after the pinch"},
    {"hold Lever", "hold takes PATH|X Y SECONDS"},
    {"hold Lever Handle 2", "hold: expected one target (a path or X Y) before SECONDS"},
    {"key hyper press", "key: no key named \"hyper\" (try a, 5, space, escape, left shift, f1...)"},
    {"key a tap", "key: expected down, up or press, got \"tap\""},
    {"axis Horizontal", "axis takes NAME VALUE"},
    {"axis Horizontal left", "axis: the value must be a number, got \"left\""},
    {"button Jump pressed", "button: expected down or up, got \"pressed\""},
    {"type \"caf\xc3\xa9\"", "type: only printable ASCII characters have keys (letters, digits, punctuation, space)"},
    {"expect-setting reward lots", "expect-setting: the value must be a whole number, got \"lots\""},
    {"set-setting reward 1e3", "set-setting: the value must be a whole number, got \"1e3\""},
    {"expect-active Canvas yes", "expect-active: expected true or false, got \"yes\""},
    {"expect-text Canvas/Label", "expect-text takes PATH TEXT"},
    {"expect-log", "expect-log takes TEXT"},
    {"expect-position Lift 0 1", "expect-position takes PATH X Y Z [tolerance]"},
    {"expect-position Lift 0 high 0", "expect-position: Y must be a number, got \"high\""},
    {"expect-position Lift 0 1 0 -0.1", "expect-position: the tolerance cannot be negative, got -0.1"},
    {"expect-value HUD/Bar Slider.value", "expect-value takes PATH Component.field VALUE"},
    {"expect-value HUD/Bar Slider. 1", "expect-value: expected Component.field, got \"Slider.\""},
    {"expect-value HUD/Bar Sliderr.value 1", "expect-value: no component type \"Sliderr\" is registered"},
    {"screenshot", "screenshot takes FILE"},
    {"load-scene", "load-scene takes NAME"},
    {"quit now", "quit takes no arguments"},
};

TEST(ScriptParserTest, ReportsEveryBadLineWithItsNumber) {
    // Good lines, blank lines and comments in between must not shift the numbers.
    std::string text = "# a test script\n\n";
    // The line number expected for each entry, kept in table order so that it can be matched with
    // the errors by index.
    std::vector<int> lines;
    int line = 3;
    for (const BadLine& bad : kBadLines) {
        text += bad.line;
        // The leading line break ends the bad line, so each round adds three lines and the bad
        // ones fall on 3, 6, 9 and so on. The break also stops an unclosed quote from swallowing
        // what follows.
        text += "\n   # comment\nframes 1\n";
        lines.push_back(line);
        line += 3;
    }
    const ParsedScript parsed = ParseScript(text, "bad.script");
    // An assertion, not an expectation, because the loop uses one index for the errors and for the
    // table; a missing or doubled error would pair the wrong entries.
    ASSERT_EQ(parsed.errors.size(), std::size(kBadLines));
    for (size_t i = 0; i < parsed.errors.size(); ++i) {
        SCOPED_TRACE(kBadLines[i].line);
        EXPECT_EQ(parsed.errors[i].line, lines[i]);
        EXPECT_EQ(parsed.errors[i].message, "bad.script:" + std::to_string(lines[i]) + ": " + kBadLines[i].message);
    }
    // One good line follows each bad one, so equal counts show that parsing goes on after an error
    // and that no bad line leaves a command behind.
    EXPECT_EQ(parsed.script.commands.size(), std::size(kBadLines));  // the "frames 1" lines
    EXPECT_FALSE(parsed.ok());
}

TEST(ScriptParserTest, BinaryJunkIsNamedAndItsErrorsCapped) {
    // The text is a std::string because one case holds a NUL, which would end a C string. Its
    // length is given as 19: 9 for "frames 1" and its line break, 3 for "fra", 1 for the NUL and 6
    // for the rest. In the other case the literal is split after the byte-order mark, since the
    // "f" of "frames" would otherwise be read as one more hex digit.
    const struct {
        std::string text;
        const char* first;
    } cases[] = {
        {"\xEF\xBB\xBF" "frames 1\n", "bom.script:1: the file starts with a byte-order mark; save the script as UTF-8"},
        {std::string("frames 1\nfra\0mes 2\n", 19), "bom.script:2: a NUL byte at column 4: a script is text"},
    };
    for (const auto& c : cases) {
        const ParsedScript parsed = ParseScript(c.text, "bom.script");
        ASSERT_EQ(parsed.errors.size(), 1u) << c.first;
        // A search limited to position 0 tests for a prefix, so the message may go on after the
        // expected words.
        EXPECT_EQ(parsed.errors[0].message.rfind(c.first, 0), 0u) << parsed.errors[0].message;
    }
    std::string junk;
    for (int i = 0; i < 100000; ++i) junk += "zzz\n";
    const ParsedScript parsed = ParseScript(junk, "junk.script");
    // Of the 100000 bad lines the first 100 are reported, and one closing entry counts the other
    // 99900. That entry speaks for the whole file and carries no line number.
    ASSERT_EQ(parsed.errors.size(), 101u);
    EXPECT_EQ(parsed.errors.back().message, "junk.script: 99900 more errors not shown");
}

TEST(ScriptParserTest, ReadsArgumentsDefaultsAndQuotedWords) {
    // Each line gives one command, so command i comes from line i + 1. The tenth line ends in a
    // carriage return and line feed, which must not become part of its argument.
    const ParsedScript parsed = ParseScript(
        "wait-scene \"Character Selection\"   # the avatar screen\n"
        "wait-object Canvas/Panel 2.5\n"
        "wait-log \"Level Completed = 1\"\n"
        "drag Tools/Spanner to 640 360\n"
        "drag 10 20 to \"Car/Wheel 1\" 1.5\n"
        "hold 100 200 0.75\n"
        "hold Machine/Press 2\n"
        "key \"left shift\" down\n"
        "expect-text Canvas/Label \"\"\n"
        "tap \"to\"\r\n"
        "expect-log \"say \\\"hi\\\" #1\"\n"
        "expect-position \"Car Lift/Carriage\" 0 1.5 -2\n"
        "expect-position Lift 1 2 3 0.25\n"
        "expect-value HUD/Bar Slider.value 0.75\n"
        "expect-value HUD/Label Text.text \"true\"\n"
        "expect-value HUD/Bar Slider.interactable false\n",
        "good.script");
    // The first error is read only if the check fails, when there is an error to show.
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().message;
    const auto& c = parsed.script.commands;
    ASSERT_EQ(c.size(), 16u);

    const auto& scene = std::get<script::WaitScene>(c[0].action);
    // Reading the variant as a given type throws if it holds another, so each of these lines also
    // checks the kind of command.
    EXPECT_EQ(scene.name, "Character Selection");
    EXPECT_EQ(scene.timeout, script::kDefaultTimeout);
    EXPECT_EQ(std::get<script::WaitObject>(c[1].action).timeout, 2.5f);
    EXPECT_EQ(std::get<script::WaitLog>(c[2].action).text, "Level Completed = 1");

    const auto& toPoint = std::get<script::Drag>(c[3].action);
    EXPECT_EQ(toPoint.from.path, "Tools/Spanner");
    // A target is either a path or a point; an absent path is what marks it as a point.
    EXPECT_FALSE(toPoint.to.path);
    EXPECT_EQ(toPoint.to.point, glm::vec2(640, 360));
    EXPECT_EQ(toPoint.seconds, script::kDefaultDragSeconds);
    const auto& toPath = std::get<script::Drag>(c[4].action);
    EXPECT_EQ(toPath.from.point, glm::vec2(10, 20));
    EXPECT_EQ(toPath.to.path, "Car/Wheel 1");
    EXPECT_EQ(toPath.seconds, 1.5f);

    const auto& holdPoint = std::get<script::Hold>(c[5].action);
    EXPECT_FALSE(holdPoint.target.path);
    EXPECT_EQ(holdPoint.target.point, glm::vec2(100, 200));
    EXPECT_EQ(holdPoint.seconds, 0.75f);
    EXPECT_EQ(std::get<script::Hold>(c[6].action).target.path, "Machine/Press");

    EXPECT_EQ(std::get<script::Key>(c[7].action).key, KeyCode::LeftShift);
    // An empty quoted text is a real argument here, while the same empty quotes as a tap's object
    // path are refused.
    EXPECT_EQ(std::get<script::ExpectText>(c[8].action).text, "");
    // In quotes, "to" is an ordinary object path, not the keyword that separates the two ends of a
    // drag.
    EXPECT_EQ(std::get<script::Tap>(c[9].action).target.path, "to");
    // Inside quotes a backslash escapes a quote, and "#" does not start a comment.
    EXPECT_EQ(std::get<script::ExpectLog>(c[10].action).text, "say \"hi\" #1");
    EXPECT_EQ(c[10].line, 11);
    EXPECT_EQ(c[10].name, "expect-log");

    const auto& at = std::get<script::ExpectPosition>(c[11].action);
    EXPECT_EQ(at.path, "Car Lift/Carriage");
    EXPECT_EQ(at.position, glm::vec3(0.0f, 1.5f, -2.0f));
    EXPECT_EQ(at.tolerance, script::kDefaultPositionTolerance);
    EXPECT_EQ(std::get<script::ExpectPosition>(c[12].action).tolerance, 0.25f);
    // A value is kept as written, and also as a number or a flag when it reads as one; quoted, it is text.
    const auto& value = std::get<script::ExpectValue>(c[13].action);
    EXPECT_EQ(value.component, "Slider");
    EXPECT_EQ(value.field, "value");
    // 0.75 has an exact binary form, so plain equality is enough; the same goes for the other
    // fractions compared this way in this test.
    EXPECT_EQ(value.number, 0.75);
    EXPECT_FALSE(value.flag);
    const auto& text = std::get<script::ExpectValue>(c[14].action);
    EXPECT_EQ(text.text, "true");
    EXPECT_FALSE(text.flag || text.number);
    // Compared with false instead of being negated as above: here the flag was read and its value
    // is false, while there it was absent.
    EXPECT_EQ(std::get<script::ExpectValue>(c[15].action).flag, false);
}

TEST(ScriptParserTest, ShortFormsReadAsTheirLongOnes) {
    // These spellings must end in the same action types as the long ones, so whatever runs a
    // script needs no extra cases for them.
    const ParsedScript parsed = ParseScript(
        "drag Tool Slot 2\n"
        "key down space\n"
        "press 10 20\n"
        "release\n"
        "tap 5 6\n"
        "set-pref Activity 3\n"
        "expect-pref Activity 3\n"
        "expect-active HUD/Panel\n"
        "expect-inactive HUD/Panel\n"
        "wait-active HUD/Panel 4\n"
        "pinch Door 300 100\n"
        "pinch 640 360 100 300 1.5\n",
        "short.script");
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().message;
    const auto& c = parsed.script.commands;
    ASSERT_EQ(c.size(), 12u);
    // Without "to", the second word is the end target and the number after it the duration.
    const auto& drag = std::get<script::Drag>(c[0].action);
    EXPECT_EQ(drag.to.path, "Slot");
    EXPECT_EQ(drag.seconds, 2.0f);
    // The action may come before the key's name as well as after it, as in the "left shift" line
    // of the test above.
    const auto& key = std::get<script::Key>(c[1].action);
    EXPECT_EQ(key.key, KeyCode::Space);
    EXPECT_EQ(key.action, script::KeyAction::Down);
    EXPECT_EQ(std::get<script::Press>(c[2].action).target.point, glm::vec2(10, 20));
    EXPECT_TRUE(std::holds_alternative<script::Release>(c[3].action));
    EXPECT_EQ(std::get<script::Tap>(c[4].action).target.point, glm::vec2(5, 6));
    // The "pref" spellings produce the setting actions, with the value already read as a whole
    // number.
    EXPECT_EQ(std::get<script::SetSetting>(c[5].action).value, 3);
    EXPECT_EQ(std::get<script::ExpectSetting>(c[6].action).key, "Activity");
    // Both spellings share one action: "expect-active" with no value means true, and
    // "expect-inactive" stores false.
    EXPECT_TRUE(std::get<script::ExpectActive>(c[7].action).active);
    EXPECT_FALSE(std::get<script::ExpectActive>(c[8].action).active);
    EXPECT_EQ(std::get<script::WaitObject>(c[9].action).timeout, 4.0f);
    // After a path, the two numbers are the finger distances. With a point, the first two numbers
    // are its position, the next two the distances, and a fifth, if given, the duration.
    const auto& closing = std::get<script::Pinch>(c[10].action);
    EXPECT_EQ(closing.target.path, "Door");
    EXPECT_EQ(closing.fromDistance, 300.0f);
    EXPECT_EQ(closing.toDistance, 100.0f);
    EXPECT_EQ(closing.seconds, script::kDefaultDragSeconds);
    const auto& spreading = std::get<script::Pinch>(c[11].action);
    EXPECT_EQ(spreading.target.point, glm::vec2(640, 360));
    EXPECT_EQ(spreading.seconds, 1.5f);
}

TEST(ScriptParserTest, ASwipeStartsAtATargetAndEndsAtAScreenPoint) {
    // The start may be a path or a point. The end is a point, so after "to" come two numbers and
    // then, optionally, the seconds.
    const ParsedScript parsed = ParseScript("swipe Car/Plug to 640 600\nswipe 10 20 to 10 300 0.5\n", "swipe.script");
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().message;
    const auto& fromPath = std::get<script::Swipe>(parsed.script.commands[0].action);
    EXPECT_EQ(fromPath.from.path, "Car/Plug");
    EXPECT_EQ(fromPath.to.point, glm::vec2(640, 600));
    EXPECT_EQ(fromPath.seconds, script::kDefaultSwipeSeconds);
    const auto& fromPoint = std::get<script::Swipe>(parsed.script.commands[1].action);
    EXPECT_EQ(fromPoint.from.point, glm::vec2(10, 20));
    EXPECT_EQ(fromPoint.to.point, glm::vec2(10, 300));
    EXPECT_EQ(fromPoint.seconds, 0.5f);

    // Unlike a drag, a swipe refuses a path as its end and does not let "to" be left out, as the
    // first three entries show.
    const BadLine bad[] = {
        {"swipe Plug 10 20", "swipe takes PATH|X Y to X Y [seconds]"},
        {"swipe Plug up 10 20", "swipe: expected \"to X Y\" after where the swipe starts"},
        {"swipe 1 2 to Slot 0.5", "swipe: a swipe ends at a screen point: \"to X Y\""},
        {"swipe 1 2 to 3 4 soon", "swipe: the swipe's seconds must be a number, got \"soon\""},
        {"swipe Plug to 3 4 -1", "swipe: the swipe's seconds cannot be negative, got -1"},
        {"swipe Plug to 3 4 1 2", "swipe: unexpected \"2\" after the swipe"},
    };
    for (const BadLine& line : bad) {
        SCOPED_TRACE(line.line);
        // Each line is parsed alone and without a closing line break, so the expected line is 1
        // and the last line of a text must be read even when nothing ends it.
        const ParsedScript refused = ParseScript(line.line, "bad.script");
        ASSERT_EQ(refused.errors.size(), 1u);
        EXPECT_EQ(refused.errors[0].message, std::string("bad.script:1: ") + line.message);
    }
}

TEST(ScriptParserTest, AMissingFileIsOneError) {
    test::TempFolder temp;
    const ParsedScript parsed = LoadScriptFile(temp.path / "nowhere.script");
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_EQ(parsed.errors[0].line, 0);
    // Searched for instead of compared whole, because the temporary folder's path may stand before
    // the file name.
    EXPECT_NE(parsed.errors[0].message.find("nowhere.script: cannot read the script file"), std::string::npos);
}

}  // namespace
}  // namespace spn
