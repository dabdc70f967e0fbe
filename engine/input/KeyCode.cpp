/*
 * Turns the key names that scripts write, and mouse button numbers, into KeyCode values. A name is
 * first reduced to one spelling, then tried as a single letter or digit, then against a table of
 * fixed names, and last as a numbered family such as f5. Families and mouse buttons are worked out
 * by adding to the family's first enum value, so their members must stay consecutive. No state is
 * kept, and an unknown name gives nullopt.
 */
#include "engine/input/KeyCode.hpp"

#include <array>
#include <charconv>
#include <string>

namespace spn {

namespace {

struct NamedKey {
    std::string_view name;  // normalised: lowercase, no spaces or underscores
    KeyCode key;
};

// Searched from the top; one key may have several spellings, such as return and enter. An entry
// must already be in the form Normalise produces, as one with a capital, space or underscore could
// not match.
constexpr std::array kNamedKeys{
    NamedKey{"backspace", KeyCode::Backspace},
    NamedKey{"tab", KeyCode::Tab},
    NamedKey{"return", KeyCode::Return},
    NamedKey{"enter", KeyCode::Return},
    NamedKey{"escape", KeyCode::Escape},
    NamedKey{"esc", KeyCode::Escape},
    NamedKey{"space", KeyCode::Space},
    NamedKey{"delete", KeyCode::Delete},
    NamedKey{"keypadperiod", KeyCode::KeypadPeriod},
    NamedKey{"keypaddivide", KeyCode::KeypadDivide},
    NamedKey{"keypadmultiply", KeyCode::KeypadMultiply},
    NamedKey{"keypadminus", KeyCode::KeypadMinus},
    NamedKey{"keypadplus", KeyCode::KeypadPlus},
    NamedKey{"keypadenter", KeyCode::KeypadEnter},
    NamedKey{"keypadequals", KeyCode::KeypadEquals},
    NamedKey{"up", KeyCode::UpArrow},
    NamedKey{"uparrow", KeyCode::UpArrow},
    NamedKey{"down", KeyCode::DownArrow},
    NamedKey{"downarrow", KeyCode::DownArrow},
    NamedKey{"right", KeyCode::RightArrow},
    NamedKey{"rightarrow", KeyCode::RightArrow},
    NamedKey{"left", KeyCode::LeftArrow},
    NamedKey{"leftarrow", KeyCode::LeftArrow},
    NamedKey{"insert", KeyCode::Insert},
    NamedKey{"home", KeyCode::Home},
    NamedKey{"end", KeyCode::End},
    NamedKey{"pageup", KeyCode::PageUp},
    NamedKey{"pagedown", KeyCode::PageDown},
    NamedKey{"rightshift", KeyCode::RightShift},
    NamedKey{"leftshift", KeyCode::LeftShift},
    NamedKey{"rightcontrol", KeyCode::RightControl},
    NamedKey{"rightctrl", KeyCode::RightControl},
    NamedKey{"leftcontrol", KeyCode::LeftControl},
    NamedKey{"leftctrl", KeyCode::LeftControl},
    NamedKey{"rightalt", KeyCode::RightAlt},
    NamedKey{"leftalt", KeyCode::LeftAlt},
};

std::string Normalise(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        // "Left_Shift" and "left shift" both come out as "leftshift". Only ASCII capitals are
        // folded, so the locale plays no part.
        if (c == ' ' || c == '_') continue;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return out;
}

// "<prefix><n>" with first <= n <= last, for the numbered families (f1, keypad3, mouse0).
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix, int first, int last) {
    // A bare prefix has no number to read.
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
    std::string_view digits = name.substr(prefix.size());
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The parse must reach the end, which rejects "f1x", and the range rejects "f13". A number too
    // big for int shows up as an error in ec.
    if (ec != std::errc{} || end != digits.data() + digits.size() || n < first || n > last) return std::nullopt;
    return n;
}

KeyCode Offset(KeyCode base, int n) { return static_cast<KeyCode>(static_cast<int>(base) + n); }

}  // namespace

KeyCode MouseButtonKey(int button) {
    if (button < 0 || button > 6) return KeyCode::None;
    return Offset(KeyCode::Mouse0, button);
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    const std::string key = Normalise(name);
    if (key.size() == 1) {
        const char c = key[0];
        // Letters and digits have their ASCII code as enum value, so "A" becomes 'a' and then 97.
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == key) return named.key;
    }
    if (auto n = NumberAfter(key, "alpha", 0, 9)) return Offset(KeyCode::Alpha0, *n);
    if (auto n = NumberAfter(key, "keypad", 0, 9)) return Offset(KeyCode::Keypad0, *n);
    if (auto n = NumberAfter(key, "mouse", 0, 6)) return Offset(KeyCode::Mouse0, *n);
    // This family counts from 1, so "f5" is 282 + 4 = 286.
    if (auto n = NumberAfter(key, "f", 1, 12)) return Offset(KeyCode::F1, *n - 1);
    return std::nullopt;
}

}  // namespace spn
