/*
 * Turns the command line into an AppOptions value by way of one static table, whose rows hold a
 * flag's spelling, its value placeholder, its help text and a handler that checks and stores the
 * value. ParseAppOptions walks the arguments, looks up each flag and runs its handler, stopping at
 * the first error. AppUsage prints the same rows, so a flag added to the table is parsed and
 * listed alike. HostOptionsOf copies out the part a frame host needs. Paths are stored as given,
 * without a look at the disk.
 */
#include "app/AppOptions.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>

#include <fmt/format.h>

namespace spn {

namespace {

constexpr int kMaxWindowSide = 16384;
constexpr float kMaxFrameTime = 1.0f;
constexpr int kMaxFrameRate = 1000;

// Succeeds only if the number takes up the whole text, so "12abc", "", " 5" and "+5" give nullopt,
// as does a number too large for T. With an unsigned T a minus sign is refused too. For floats,
// from_chars also reads "inf" and "nan", so callers must test for those themselves.
template <class T>
std::optional<T> ReadNumber(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A flag's handler returns the reason its value is refused, or nothing.
using Setter = std::function<std::string(AppOptions&, std::string_view)>;

// An empty `value` does double duty: it marks the flag as a switch to the parser and leaves the
// placeholder out of the help.
struct Flag {
    std::string_view name;
    std::string_view value;  // empty for switches
    std::string_view help;
    Setter set;
};

std::string Expected(std::string_view flag, std::string_view what, std::string_view got) {
    return fmt::format("{} expects {}, got \"{}\"", flag, what, got);
}

// Built on the first call and kept for the rest of the program, so pointers into it stay valid.
// The array size must grow with the rows: too small does not compile, while too large leaves blank
// rows with an empty handler. Row order is the order of the help.
const std::array<Flag, 18>& Flags() {
    static const std::array<Flag, 18> flags{{
        {"--headless", "", "run without a window, at a fixed frame time, so runs repeat",
         [](AppOptions& o, std::string_view) {
             o.headless = true;
             return std::string();
         }},
        {"--script", "FILE", "play an automation script; the run ends with it (exit 1 if it fails)",
         [](AppOptions& o, std::string_view v) {
             o.script = std::filesystem::path(v);
             return std::string();
         }},
        {"--scene", "NAME", "start in this scene of the build list instead of the first",
         [](AppOptions& o, std::string_view v) {
             o.scene = std::string(v);
             return std::string();
         }},
        {"--scene-file", "FILE", "start in this scene file (one outside the build list)",
         [](AppOptions& o, std::string_view v) {
             o.sceneFile = std::filesystem::path(v);
             return std::string();
         }},
        {"--frames", "N", "stop after N frames",
         [](AppOptions& o, std::string_view v) {
             auto n = ReadNumber<int64_t>(v);
             // Zero is a real limit: the start scene loads and the run ends before its first
             // frame.
             if (!n || *n < 0) return Expected("--frames", "a whole number of frames (0 or more)", v);
             o.frames = *n;
             return std::string();
         }},
        {"--seconds", "S", "stop after S seconds of running time",
         [](AppOptions& o, std::string_view v) {
             auto s = ReadNumber<float>(v);
             // The isfinite test is needed for "nan", which would slip past the comparison because
             // nan < 0 is false.
             if (!s || !std::isfinite(*s) || *s < 0.0f) return Expected("--seconds", "seconds (0 or more)", v);
             o.seconds = *s;
             return std::string();
         }},
        {"--log", "FILE", "write the log to FILE instead of the data folder's spannerfield.log",
         [](AppOptions& o, std::string_view v) {
             o.logFile = std::filesystem::path(v);
             return std::string();
         }},
        {"--screenshot", "FILE", "write a PNG of the window when the run ends",
         [](AppOptions& o, std::string_view v) {
             o.screenshot = std::filesystem::path(v);
             return std::string();
         }},
        {"--data-dir", "DIR", "keep saved progress and the log in DIR",
         [](AppOptions& o, std::string_view v) {
             o.dataDir = std::string(v);
             return std::string();
         }},
        {"--window", "WxH", "window size in pixels (default 1280x720)",
         [](AppOptions& o, std::string_view v) {
             // Splits at the first 'x': "1280x720" gives "1280" and "720", while "1280x720x2"
             // leaves "720x2", which ReadNumber refuses. Without an 'x' both halves stay empty and
             // the same message covers it.
             const size_t x = v.find('x');
             auto w = x == std::string_view::npos ? std::nullopt : ReadNumber<int>(v.substr(0, x));
             auto h = x == std::string_view::npos ? std::nullopt : ReadNumber<int>(v.substr(x + 1));
             if (!w || !h || *w < 1 || *h < 1 || *w > kMaxWindowSide || *h > kMaxWindowSide)
                 return Expected("--window", fmt::format("a size WxH such as 1280x720 (1 to {})", kMaxWindowSide), v);
             o.window = {*w, *h};
             return std::string();
         }},
        {"--fullscreen", "", "full screen",
         [](AppOptions& o, std::string_view) {
             o.fullscreen = true;
             return std::string();
         }},
        {"--mobile", "", "behave as a phone: presses become touches, the mobile flag is set",
         [](AppOptions& o, std::string_view) {
             o.mobile = true;
             return std::string();
         }},
        {"--seed", "N", "seed of the game's random source (headless runs default to 1)",
         [](AppOptions& o, std::string_view v) {
             // The unsigned type does the range check: "-1" and "4294967296" both fail to parse.
             auto n = ReadNumber<uint32_t>(v);
             if (!n) return Expected("--seed", "a whole number from 0 to 4294967295", v);
             o.seed = *n;
             return std::string();
         }},
        {"--frame-time", "S", "seconds per frame: fixed; headless runs default to 1/60",
         [](AppOptions& o, std::string_view v) {
             auto s = ReadNumber<float>(v);
             if (!s || !std::isfinite(*s) || *s <= 0.0f || *s > kMaxFrameTime)
                 return Expected("--frame-time", fmt::format("seconds more than 0 and at most {}", kMaxFrameTime), v);
             o.frameTime = *s;
             return std::string();
         }},
        {"--fps", "N", "hold the window to N frames per second, whatever the game asks; 0: as fast as it goes",
         [](AppOptions& o, std::string_view v) {
             auto n = ReadNumber<int>(v);
             // Zero is stored as a value, which keeps "uncapped" distinct from the flag not being
             // given at all.
             if (!n || *n < 0 || *n > kMaxFrameRate)
                 return Expected("--fps", fmt::format("frames per second from 0 (uncapped) to {}", kMaxFrameRate), v);
             o.fps = *n;
             return std::string();
         }},
        {"--stats", "", "log frame times (median, 95th and 99th percentile) and frames per second at the end",
         [](AppOptions& o, std::string_view) {
             o.stats = true;
             return std::string();
         }},
        {"--check-scenes", "",
         "check every scene of the build list and the prefabs they use without running them; exit 1 on any finding",
         [](AppOptions& o, std::string_view) {
             o.checkScenes = true;
             return std::string();
         }},
        {"--help", "", "list the flags and script commands",
         [](AppOptions& o, std::string_view) {
             o.help = true;
             return std::string();
         }},
    }};
    return flags;
}

// Matches the full name exactly, so abbreviations are unknown flags. Returns null if there is no
// such row.
const Flag* FindFlag(std::string_view name) {
    for (const Flag& flag : Flags())
        if (flag.name == name) return &flag;
    return nullptr;
}

}  // namespace

HostOptions HostOptionsOf(const AppOptions& options) {
    HostOptions host;
    host.window = options.window;
    host.fullscreen = options.fullscreen;
    host.mobile = options.mobile;
    // Any script turns this on, whether or not it moves the pointer.
    host.scriptedPointer = options.script.has_value();
    // Passed on even when unset, so that each host picks its own default; the headless one falls
    // back to kDefaultHeadlessFrameTime.
    host.frameTime = options.frameTime;
    host.fps = options.fps;
    return host;
}

// On an error the options keep what the flags before it had set, so callers must test ok() before
// using them. No arguments at all is a good command line and gives the defaults.
AppOptionsResult ParseAppOptions(std::span<const std::string_view> args) {
    AppOptionsResult result;
    std::set<std::string_view> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (!arg.starts_with("--")) {
            result.error = fmt::format("unexpected argument \"{}\"; flags start with --", arg);
            return result;
        }
        std::optional<std::string_view> inlineValue;
        // Cuts at the first '=', so the value may hold more of them: "--log=a=b" gives the flag
        // "--log" and the value "a=b".
        if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const Flag* flag = FindFlag(arg);
        if (flag == nullptr) {
            result.error = fmt::format("unknown flag {}", arg);
            return result;
        }
        // Tested after the '=' part is cut off, so "--frames 10 --frames=20" counts as a repeat.
        if (!seen.insert(flag->name).second) {
            result.error = fmt::format("{} is given twice", flag->name);
            return result;
        }
        std::string_view value;
        if (flag->value.empty()) {
            // Having a value is what matters here, not its text: "--headless=" is refused as well.
            if (inlineValue) {
                result.error = fmt::format("{} takes no value", flag->name);
                return result;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // Steps over the value so that the loop does not read it as a flag. A next argument
            // starting with "--" is not taken, so "--script --headless" reports a missing value;
            // such a value can still be given after '='. A single dash is let through, so
            // "--frames -5" reaches the handler and gets its message.
            value = args[++i];
        } else {
            result.error = fmt::format("{} needs a value: {} {}", flag->name, flag->name, flag->value);
            return result;
        }
        // Catches "--log=" and an empty quoted argument, so handlers of flags with values can
        // count on some text.
        if (!flag->value.empty() && value.empty()) {
            result.error = fmt::format("{} needs a value: {} {}", flag->name, flag->name, flag->value);
            return result;
        }
        if (std::string error = flag->set(result.options, value); !error.empty()) {
            result.error = std::move(error);
            return result;
        }
    }
    // Waits until the loop is done because the two flags may come in either order.
    if (result.options.scene && result.options.sceneFile) result.error = "give --scene or --scene-file, not both";
    return result;
}

std::string AppUsage() {
    std::string out = "Usage: spannerfield [flags]\n\nFlags:\n";
    for (const Flag& flag : Flags()) {
        const std::string left =
            flag.value.empty() ? std::string(flag.name) : fmt::format("{} {}", flag.name, flag.value);
        // Pads the left column to 20 characters; a longer entry would push its help text right
        // rather than be cut.
        out += fmt::format("  {:<20} {}\n", left, flag.help);
    }
    return out;
}

}  // namespace spn
