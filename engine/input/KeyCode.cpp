/*
 * Converts between key names and KeyCode values through one shared table, built on first use and
 * never changed afterwards. Both lookups scan it from the front and take the first match, so one
 * table entry serves both directions. A key missing from the table cannot be reached by name, even
 * if KeyCode declares it.
 */
#include "engine/input/KeyCode.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace ls {

namespace {
struct NamedKey {
    std::string name;
    KeyCode code;
};

// The static is initialised once, even when threads race to the first call, and lives until the
// program exits, so views of its strings stay valid for callers. Using a function also lets static
// initialisers elsewhere look up keys.
const std::vector<NamedKey>& Names() {
    static const std::vector<NamedKey> names = [] {
        std::vector<NamedKey> v = {
            {"None", KeyCode::None},
            {"Backspace", KeyCode::Backspace},
            {"Tab", KeyCode::Tab},
            {"Clear", KeyCode::Clear},
            {"Return", KeyCode::Return},
            {"Pause", KeyCode::Pause},
            {"Escape", KeyCode::Escape},
            {"Space", KeyCode::Space},
            {"Exclaim", KeyCode::Exclaim},
            {"DoubleQuote", KeyCode::DoubleQuote},
            {"Hash", KeyCode::Hash},
            {"Dollar", KeyCode::Dollar},
            {"Percent", KeyCode::Percent},
            {"Ampersand", KeyCode::Ampersand},
            {"Quote", KeyCode::Quote},
            {"LeftParen", KeyCode::LeftParen},
            {"RightParen", KeyCode::RightParen},
            {"Asterisk", KeyCode::Asterisk},
            {"Plus", KeyCode::Plus},
            {"Comma", KeyCode::Comma},
            {"Minus", KeyCode::Minus},
            {"Period", KeyCode::Period},
            {"Slash", KeyCode::Slash},
            {"Colon", KeyCode::Colon},
            {"Semicolon", KeyCode::Semicolon},
            {"Less", KeyCode::Less},
            {"Equals", KeyCode::Equals},
            {"Greater", KeyCode::Greater},
            {"Question", KeyCode::Question},
            {"At", KeyCode::At},
            {"LeftBracket", KeyCode::LeftBracket},
            {"Backslash", KeyCode::Backslash},
            {"RightBracket", KeyCode::RightBracket},
            {"Caret", KeyCode::Caret},
            {"Underscore", KeyCode::Underscore},
            {"BackQuote", KeyCode::BackQuote},
            {"LeftCurlyBracket", KeyCode::LeftCurlyBracket},
            {"Pipe", KeyCode::Pipe},
            {"RightCurlyBracket", KeyCode::RightCurlyBracket},
            {"Tilde", KeyCode::Tilde},
            {"Delete", KeyCode::Delete},
            {"KeypadPeriod", KeyCode::KeypadPeriod},
            {"KeypadDivide", KeyCode::KeypadDivide},
            {"KeypadMultiply", KeyCode::KeypadMultiply},
            {"KeypadMinus", KeyCode::KeypadMinus},
            {"KeypadPlus", KeyCode::KeypadPlus},
            {"KeypadEnter", KeyCode::KeypadEnter},
            {"KeypadEquals", KeyCode::KeypadEquals},
            {"UpArrow", KeyCode::UpArrow},
            {"DownArrow", KeyCode::DownArrow},
            {"RightArrow", KeyCode::RightArrow},
            {"LeftArrow", KeyCode::LeftArrow},
            {"Insert", KeyCode::Insert},
            {"Home", KeyCode::Home},
            {"End", KeyCode::End},
            {"PageUp", KeyCode::PageUp},
            {"PageDown", KeyCode::PageDown},
            {"Numlock", KeyCode::Numlock},
            {"CapsLock", KeyCode::CapsLock},
            {"ScrollLock", KeyCode::ScrollLock},
            {"RightShift", KeyCode::RightShift},
            {"LeftShift", KeyCode::LeftShift},
            {"RightControl", KeyCode::RightControl},
            {"LeftControl", KeyCode::LeftControl},
            {"RightAlt", KeyCode::RightAlt},
            {"LeftAlt", KeyCode::LeftAlt},
            {"RightCommand", KeyCode::RightCommand},
            {"LeftCommand", KeyCode::LeftCommand},
            {"LeftWindows", KeyCode::LeftWindows},
            {"RightWindows", KeyCode::RightWindows},
            {"AltGr", KeyCode::AltGr},
            {"Help", KeyCode::Help},
            {"Print", KeyCode::Print},
            {"SysReq", KeyCode::SysReq},
            {"Break", KeyCode::Break},
            {"Menu", KeyCode::Menu},
        };
        // Adds numbered names for consecutive codes, so the enum values of a run must have no
        // gaps. `from` shifts the printed number and not the code: the F run starts at "F1" with
        // code 282 and ends at "F15" with 282 + 14 = 296.
        auto run = [&](std::string prefix, KeyCode first, int count, int from = 0) {
            for (int i = 0; i < count; ++i)
                v.push_back(
                    {prefix + std::to_string(i + from), static_cast<KeyCode>(static_cast<int>(first) + i)});
        };
        run("Alpha", KeyCode::Alpha0, 10);
        run("Keypad", KeyCode::Keypad0, 10);
        run("Mouse", KeyCode::Mouse0, 7);
        run("JoystickButton", KeyCode::JoystickButton0, 20);
        run("F", KeyCode::F1, 15, 1);
        // Names use capitals while the codes are lower-case ASCII: 'C' gives 67 - 65 + 97 = 99,
        // which is KeyCode::C.
        for (char c = 'A'; c <= 'Z'; ++c)
            v.push_back({std::string(1, c), static_cast<KeyCode>(c - 'A' + 'a')});
        return v;
    }();
    return names;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths are needed before the loop, which indexes b by the size of a.
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative char other than EOF, which a
    // non-ASCII byte can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

// An unknown or empty name gives None, and so does the name "None", so a caller cannot tell them
// apart from the result.
KeyCode KeyCodeFromName(std::string_view name) {
    for (const auto& n : Names())
        if (SameIgnoringCase(n.name, name)) return n.code;
    return KeyCode::None;
}

// The view points into the table, not a copy, because the loop binds n by reference; taking n by
// value would leave it dangling.
std::string_view KeyCodeName(KeyCode key) {
    for (const auto& n : Names())
        if (n.code == key) return n.name;
    return {};
}

}  // namespace ls
