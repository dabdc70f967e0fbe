#pragma once
#include <optional>
#include <string_view>

namespace spn {

// Keys by their conventional desktop numbers: printable keys are their ASCII code (letters
// lowercase), the rest follow the classic 256+ block, so Left Shift is 304. Mouse buttons
// are keys too, so a button definition can list "left mouse or left ctrl".
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 266,
    KeypadDivide = 267,
    KeypadMultiply = 268,
    KeypadMinus = 269,
    KeypadPlus = 270,
    KeypadEnter = 271,
    KeypadEquals = 272,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
};

// One past the highest key code: the size of a table indexed by key.
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Mouse6) + 1;

// The key for a mouse button (0 left, 1 right, 2 middle, up to 6), or None when out of range.
KeyCode MouseButtonKey(int button);

// A key by the name a script writes: case-insensitive, spaces and underscores ignored
// ("a", "Space", "left shift", "LeftShift", "up", "escape", "keypad enter", "f5", "mouse 0").
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace spn
