/*
 * Turns the text of an automation script into a list of typed commands, or into messages saying
 * which lines are wrong and why. ParseScript cuts the text into lines, has each split into tokens,
 * looks up the first token in the Commands table and hands the rest to that row's parse function.
 * The parse functions build on small readers such as Number, Text and ReadTarget, which throw
 * LineError; ParseScript catches it and carries on with the next line.
 */
#include "engine/automation/ScriptParser.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <sstream>

#include <fmt/format.h>

#include "engine/automation/ScriptTokens.hpp"
#include "engine/automation/ScriptValues.hpp"

namespace spn {

namespace {

using Args = std::span<const ScriptToken>;
using script::Action;

// Thrown inside the parser only, caught per line: the reason a line is refused.
struct LineError {
    std::string reason;
};

// Gives a value only when the whole unquoted token is a finite number: "1.5" reads, "1.5s" does
// not, and neither do "inf" and "nan", which from_chars accepts. Quoting a number marks it as
// text, so ReadTarget can take it as a path.
std::optional<float> ReadFloat(const ScriptToken& token) {
    if (token.quoted) return std::nullopt;
    const std::string& s = token.text;
    float value = 0.0f;
    // from_chars refuses a leading plus sign, so it is stepped over here.
    const char* begin = s.data() + (s.starts_with('+') ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Past this many, more messages only bury the first ones (a binary file would give thousands).
constexpr size_t kMaxReportedErrors = 100;

// A number too large for a float is out of range, not "not a number".
bool FloatOutOfRange(const std::string& s) {
    float value = 0.0f;
    const char* begin = s.data() + (s.starts_with('+') ? 1 : 0);
    // On overflow, end still moves past the digits, so "1e39" qualifies while "1e39x" gets the
    // plain "must be a number" message.
    auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    return ec == std::errc::result_out_of_range && end == s.data() + s.size();
}

float Number(const ScriptToken& token, std::string_view what) {
    if (auto value = ReadFloat(token)) return *value;
    if (!token.quoted && FloatOutOfRange(token.text))
        throw LineError{fmt::format("{} is out of range (a number reaches 3.4e38), got \"{}\"", what, token.text)};
    throw LineError{fmt::format("{} must be a number, got \"{}\"", what, token.text)};
}

float NotNegative(const ScriptToken& token, std::string_view what) {
    const float value = Number(token, what);
    if (value < 0.0f) throw LineError{fmt::format("{} cannot be negative, got {}", what, token.text)};
    return value;
}

float Seconds(const ScriptToken& token, std::string_view what) { return NotNegative(token, what); }

// Zero is refused here, though Seconds allows it: a wait with no time would fail on its first
// check unless already met.
float Timeout(const ScriptToken& token) {
    const float value = Number(token, "the timeout");
    if (value <= 0.0f) throw LineError{fmt::format("the timeout must be more than 0 seconds, got {}", token.text)};
    return value;
}

// Fractions are refused, since from_chars stops at the point: "3.5" reads 3 and leaves ".5" over.
// The range test comes first because an overflowing number would otherwise be reported as not
// whole.
int Integer(const ScriptToken& token, std::string_view what) {
    const std::string& s = token.text;
    int value = 0;
    const char* begin = s.data() + (s.starts_with('+') ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    if (!token.quoted && ec == std::errc::result_out_of_range && end == s.data() + s.size())
        throw LineError{fmt::format("{} is out of range (from -2147483648 to 2147483647), got \"{}\"", what, s)};
    if (token.quoted || ec != std::errc{} || end != s.data() + s.size())
        throw LineError{fmt::format("{} must be a whole number, got \"{}\"", what, s)};
    return value;
}

bool Bool(const ScriptToken& token) {
    if (token.text == "true") return true;
    if (token.text == "false") return false;
    throw LineError{fmt::format("expected true or false, got \"{}\"", token.text)};
}

bool IsWord(const ScriptToken& token, std::string_view word) { return !token.quoted && token.text == word; }

// A target is either one word (a path) or two numbers (a screen point). Returns the words used.
size_t ReadTarget(Args args, script::Target& target) {
    // Two leading numbers win over a path, so "10 20" is one point, while "10" alone, or "10"
    // before a word that is no number, is the path "10".
    if (args.size() >= 2 && ReadFloat(args[0]) && ReadFloat(args[1])) {
        target.point = {*ReadFloat(args[0]), *ReadFloat(args[1])};
        return 2;
    }
    if (args.empty()) throw LineError{"a target is missing: give an object path or X Y"};
    if (args[0].text.empty()) throw LineError{"the object path is empty"};
    // A set path is what marks the target as an object; for a point it stays unset, and the runner
    // then uses the coordinates.
    target.path = args[0].text;
    return 1;
}

const std::string& Text(const ScriptToken& token, std::string_view what) {
    if (token.text.empty()) throw LineError{fmt::format("{} is empty", what)};
    return token.text;
}

struct CommandSpec {
    std::string_view name;
    std::string_view usage;
    size_t minArgs;
    size_t maxArgs;
    std::function<Action(Args)> parse;
};

// Reads left to right, with i as the next unread word. For "drag A to B 0.5", A moves i to 1, "to"
// to 2, B to 3, and 0.5 is the seconds. Without seconds, the default in script::Drag stays. An
// object called "to" has to be quoted, since IsWord ignores quoted words.
Action ParseDrag(Args args) {
    script::Drag drag;
    size_t i = ReadTarget(args, drag.from);
    if (i >= args.size()) throw LineError{"expected where the drag ends"};
    if (IsWord(args[i], "to")) ++i;  // "drag A to B" and "drag A B" both read
    i += ReadTarget(args.subspan(i), drag.to);
    if (i < args.size()) drag.seconds = Seconds(args[i++], "the drag's seconds");
    if (i < args.size()) throw LineError{fmt::format("unexpected \"{}\" after the drag", args[i].text)};
    return drag;
}

Action ParseSwipe(Args args) {
    script::Swipe swipe;
    size_t i = ReadTarget(args, swipe.from);
    if (i >= args.size() || !IsWord(args[i], "to")) throw LineError{"expected \"to X Y\" after where the swipe starts"};
    ++i;
    // Testing the count first keeps args[i + 1] within the span.
    if (i + 2 > args.size() || !ReadFloat(args[i]) || !ReadFloat(args[i + 1]))
        throw LineError{"a swipe ends at a screen point: \"to X Y\""};
    i += ReadTarget(args.subspan(i), swipe.to);
    if (i < args.size()) swipe.seconds = Seconds(args[i++], "the swipe's seconds");
    if (i < args.size()) throw LineError{fmt::format("unexpected \"{}\" after the swipe", args[i].text)};
    return swipe;
}

Action ParsePinch(Args args) {
    script::Pinch pinch;
    size_t i = ReadTarget(args, pinch.target);
    // The unsigned subtraction cannot wrap, because ReadTarget never reports more words than it
    // was given. "pinch 100 200 50" stops here: the first two numbers are the centre and only one
    // distance is left.
    if (args.size() - i < 2) throw LineError{"expected the fingers' distance apart at the start and at the end"};
    pinch.fromDistance = NotNegative(args[i++], "the distance at the start");
    pinch.toDistance = NotNegative(args[i++], "the distance at the end");
    if (i < args.size()) pinch.seconds = Seconds(args[i++], "the pinch's seconds");
    if (i < args.size()) throw LineError{fmt::format("unexpected \"{}\" after the pinch", args[i].text)};
    return pinch;
}

script::Target OneTarget(Args args) {
    script::Target target;
    // "tap A B" is refused here: A alone is read as a path, one word of two.
    if (ReadTarget(args, target) != args.size()) throw LineError{"expected one target: an object path or X Y"};
    return target;
}

Action ParseTap(Args args) { return script::Tap{OneTarget(args)}; }
Action ParsePress(Args args) { return script::Press{OneTarget(args)}; }

// Setting the last word aside first settles what numbers mean: "hold 10 20 1.5" presses the point
// (10, 20) for 1.5 seconds, and "hold 10 2" presses the object at path "10" for 2 seconds. The
// table's minimum of two words leaves at least one for the target.
Action ParseHold(Args args) {
    script::Hold hold;
    // The last word is the time; what comes before it is the target.
    const size_t used = ReadTarget(args.first(args.size() - 1), hold.target);
    if (used != args.size() - 1) throw LineError{"expected one target (a path or X Y) before SECONDS"};
    hold.seconds = Seconds(args.back(), "the hold's seconds");
    return hold;
}

// When both words could be the action, the first one is, so "key up down" asks for a key named
// "down".
Action ParseKey(Args args) {
    script::Key key;
    // "key NAME down" and "key down NAME" both read.
    const bool actionFirst = args[0].text == "down" || args[0].text == "up" || args[0].text == "press";
    const ScriptToken& name = actionFirst ? args[1] : args[0];
    auto code = KeyCodeFromName(name.text);
    if (!code)
        throw LineError{fmt::format("no key named \"{}\" (try a, 5, space, escape, left shift, f1...)", name.text)};
    key.key = *code;
    const std::string& action = actionFirst ? args[0].text : args[1].text;
    if (action == "down")
        key.action = script::KeyAction::Down;
    else if (action == "up")
        key.action = script::KeyAction::Up;
    else if (action == "press")
        key.action = script::KeyAction::Press;
    else
        throw LineError{fmt::format("expected down, up or press, got \"{}\"", action)};
    return key;
}

// Checked here so that the runner can turn each character straight into a key code.
Action ParseType(Args args) {
    const std::string& text = Text(args[0], "the text to type");
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126)
            throw LineError{"only printable ASCII characters have keys (letters, digits, punctuation, space)"};
    }
    return script::Type{text};
}

Action ParseButton(Args args) {
    const std::string& state = args[1].text;
    if (state != "down" && state != "up") throw LineError{fmt::format("expected down or up, got \"{}\"", state)};
    return script::Button{Text(args[0], "the button name"), state == "down"};
}

Action ParseFrames(Args args) {
    const int count = Integer(args[0], "the frame count");
    // The runner casts this count to size_t, where a negative one would become huge.
    if (count < 1) throw LineError{fmt::format("the frame count must be at least 1, got {}", count)};
    return script::Frames{count};
}

Action ParseExpectPosition(Args args) {
    script::ExpectPosition check;
    check.path = Text(args[0], "the object path");
    check.position = {Number(args[1], "X"), Number(args[2], "Y"), Number(args[3], "Z")};
    if (args.size() > 4) {
        check.tolerance = Number(args[4], "the tolerance");
        if (check.tolerance < 0.0f)
            throw LineError{fmt::format("the tolerance cannot be negative, got {}", args[4].text)};
    }
    return check;
}

// The component and field are looked up now, so a misspelt one stops the script before it runs.
Action ParseExpectValue(Args args) {
    script::ExpectValue check;
    check.path = Text(args[0], "the object path");
    const std::string& name = args[1].text;
    // Only the first dot splits the name: "Mover.speed.x" gives component "Mover" and field
    // "speed.x". A dot at either end would leave one half empty and is refused.
    const size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
        throw LineError{fmt::format("expected Component.field, got \"{}\"", name)};
    check.component = name.substr(0, dot);
    check.field = name.substr(dot + 1);
    const FieldLookup lookup = LookUpField(check.component, check.field);
    if (!lookup.field) throw LineError{lookup.whyNot};
    // The text is always kept; number and flag are filled only when the word reads as one. An
    // unquoted 5 sets text and number, an unquoted true sets text and flag, and a quoted word sets
    // only the text.
    check.text = args[2].text;
    if (auto number = ReadFloat(args[2])) check.number = *number;
    if (IsWord(args[2], "true") || IsWord(args[2], "false")) check.flag = IsWord(args[2], "true");
    return check;
}

float OptionalTimeout(Args args) { return args.size() > 1 ? Timeout(args[1]) : script::kDefaultTimeout; }

// Built once, on the first call. The array size must match the number of rows: extra rows do not
// compile, and missing ones leave blank entries that ScriptCommandSummary would print. Names must
// be unique, because ParseScript keeps the last match it finds.
const std::array<CommandSpec, 31>& Commands() {
    static const std::array<CommandSpec, 31> commands{{
        {"wait-scene", "NAME [timeout]", 1, 2,
         [](Args a) -> Action {
             return script::WaitScene{Text(a[0], "the scene name"), OptionalTimeout(a)};
         }},
        {"wait-object", "PATH [timeout]", 1, 2,
         [](Args a) -> Action {
             return script::WaitObject{Text(a[0], "the object path"), OptionalTimeout(a)};
         }},
        {"wait-log", "TEXT [timeout]", 1, 2,
         [](Args a) -> Action {
             return script::WaitLog{Text(a[0], "the text"), OptionalTimeout(a)};
         }},
        {"wait-active", "PATH [timeout]", 1, 2,
         [](Args a) -> Action {
             // The same action as wait-object, whose check in the runner already requires the
             // object to be active in the hierarchy.
             return script::WaitObject{Text(a[0], "the object path"), OptionalTimeout(a)};
         }},
        {"wait", "SECONDS", 1, 1, [](Args a) -> Action { return script::Wait{Seconds(a[0], "the seconds")}; }},
        {"frames", "N", 1, 1, ParseFrames},
        {"tap", "PATH|X Y", 1, 2, ParseTap},
        {"press", "PATH|X Y", 1, 2, ParsePress},
        {"release", "", 0, 0, [](Args) -> Action { return script::Release{}; }},
        {"tap-at", "X Y", 2, 2,
         [](Args a) -> Action {
             return script::Tap{{std::nullopt, {Number(a[0], "X"), Number(a[1], "Y")}}};
         }},
        {"drag", "PATH|X Y [to] PATH|X Y [seconds]", 2, 6, ParseDrag},
        {"swipe", "PATH|X Y to X Y [seconds]", 4, 6, ParseSwipe},
        {"pinch", "PATH|X Y DISTANCE_FROM DISTANCE_TO [seconds]", 3, 6, ParsePinch},
        {"hold", "PATH|X Y SECONDS", 2, 3, ParseHold},
        {"key", "NAME down|up|press (or down|up|press NAME)", 2, 2, ParseKey},
        {"axis", "NAME VALUE", 2, 2,
         [](Args a) -> Action {
             return script::Axis{Text(a[0], "the axis name"), Number(a[1], "the value")};
         }},
        {"button", "NAME down|up", 2, 2, ParseButton},
        {"type", "TEXT", 1, 1, ParseType},
        {"expect-setting", "KEY VALUE", 2, 2,
         [](Args a) -> Action {
             return script::ExpectSetting{Text(a[0], "the key"), Integer(a[1], "the value")};
         }},
        {"set-setting", "KEY VALUE", 2, 2,
         [](Args a) -> Action {
             return script::SetSetting{Text(a[0], "the key"), Integer(a[1], "the value")};
         }},
        {"expect-pref", "KEY VALUE", 2, 2,
         [](Args a) -> Action {
             // The pref commands build the same actions as the setting ones, so either name does
             // the same work.
             return script::ExpectSetting{Text(a[0], "the key"), Integer(a[1], "the value")};
         }},
        {"set-pref", "KEY VALUE", 2, 2,
         [](Args a) -> Action {
             return script::SetSetting{Text(a[0], "the key"), Integer(a[1], "the value")};
         }},
        {"expect-active", "PATH [true|false]", 1, 2,
         [](Args a) -> Action {
             return script::ExpectActive{Text(a[0], "the object path"), a.size() < 2 || Bool(a[1])};
         }},
        {"expect-inactive", "PATH", 1, 1,
         [](Args a) -> Action {
             return script::ExpectActive{Text(a[0], "the object path"), false};
         }},
        {"expect-text", "PATH TEXT", 2, 2,
         [](Args a) -> Action {
             // Not passed through Text, so a script can expect an empty text.
             return script::ExpectText{Text(a[0], "the object path"), a[1].text};
         }},
        {"expect-log", "TEXT", 1, 1, [](Args a) -> Action { return script::ExpectLog{Text(a[0], "the text")}; }},
        {"expect-position", "PATH X Y Z [tolerance]", 4, 5, ParseExpectPosition},
        {"expect-value", "PATH Component.field VALUE", 3, 3, ParseExpectValue},
        {"screenshot", "FILE", 1, 1, [](Args a) -> Action { return script::Screenshot{Text(a[0], "the file")}; }},
        {"load-scene", "NAME", 1, 1, [](Args a) -> Action { return script::LoadScene{Text(a[0], "the scene name")}; }},
        {"quit", "", 0, 0, [](Args) -> Action { return script::Quit{}; }},
    }};
    return commands;
}

std::string CountMessage(const CommandSpec& spec, size_t given) {
    if (spec.usage.empty()) return fmt::format("{} takes no arguments", spec.name);
    std::string message = fmt::format("{} takes {}", spec.name, spec.usage);
    if (given > spec.maxArgs) message += "; put words with spaces in double quotes";
    return message;
}

}  // namespace

ParsedScript ParseScript(std::string_view text, std::string name) {
    ParsedScript out;
    out.script.name = std::move(name);
    size_t unreported = 0;
    auto fail = [&](int line, std::string_view reason) {
        if (out.errors.size() < kMaxReportedErrors)
            out.errors.push_back({line, fmt::format("{}:{}: {}", out.script.name, line, reason)});
        else
            ++unreported;
    };
    int lineNumber = 0;
    size_t start = 0;
    // The mark is an error, but its three bytes are skipped so that the first command still reads
    // and its own mistakes are reported too.
    if (text.starts_with("\xEF\xBB\xBF")) {
        fail(1, "the file starts with a byte-order mark; save the script as UTF-8 without one");
        start = 3;
    }
    // Using <= gives the text after the last newline its own turn, even when empty. For "quit\n",
    // size is 5: the first turn sets start to 5, the second reads an empty line and sets it to 6,
    // which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;

        if (size_t nul = line.find('\0'); nul != std::string_view::npos) {
            fail(lineNumber, fmt::format("a NUL byte at column {}: a script is text", nul + 1));
            continue;
        }
        ScriptLineTokens split = SplitScriptLine(line);
        if (!split.error.empty()) {
            fail(lineNumber, split.error);
            continue;
        }
        if (split.tokens.empty()) continue;
        const ScriptToken& word = split.tokens.front();
        // args is a view into split.tokens, so it must not outlive this turn of the loop; the
        // empty check above makes subspan(1) valid.
        const Args args = Args(split.tokens).subspan(1);
        const CommandSpec* spec = nullptr;
        for (const CommandSpec& candidate : Commands())
            if (!word.quoted && candidate.name == word.text) spec = &candidate;
        if (spec == nullptr) {
            fail(lineNumber, fmt::format("unknown command \"{}\"", word.text));
            continue;
        }
        // This has to come before parse, as the parse functions index args on the strength of it.
        if (args.size() < spec->minArgs || args.size() > spec->maxArgs) {
            fail(lineNumber, CountMessage(*spec, args.size()));
            continue;
        }
        try {
            // parse runs before push_back, so a line that throws adds no command.
            out.script.commands.push_back({lineNumber, word.text, spec->parse(args)});
        } catch (const LineError& error) {
            fail(lineNumber, fmt::format("{}: {}", spec->name, error.reason));
        }
    }
    // With 150 errors, 100 messages are kept and one more says that 50 are not shown. It carries
    // the last line's number, not that of a hidden error.
    if (unreported > 0)
        out.errors.push_back({lineNumber, fmt::format("{}: {} more errors not shown", out.script.name, unreported)});
    return out;
}

ParsedScript LoadScriptFile(const std::filesystem::path& file) {
    // Binary mode hands the bytes over as they are, so the NUL check and its columns match the
    // file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ParsedScript out;
        out.script.name = file.string();
        out.errors.push_back({0, fmt::format("{}: cannot read the script file", file.string())});
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), file.string());
}

std::string ScriptCommandSummary() {
    std::string out;
    for (const CommandSpec& spec : Commands()) out += fmt::format("  {} {}\n", spec.name, spec.usage);
    return out;
}

}  // namespace spn
