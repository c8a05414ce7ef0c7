#pragma once

// The members of VantoEngine.KeyCode: one per name of the engine's key-name table, with that name's
// code, named by one rule (KeyCodeMemberName), so a key code prints as the key it stands for.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VantoEngine
{
struct KeyCodeName
{
    int32_t code;
    std::string keyName; // as the engine's input manager names the key: "left shift", "[+]", "a"
};

// The engine's key names with their codes, in code order.
const std::vector<KeyCodeName>& GetKeyCodeNames();

// The member name of a key name: its words capitalised and joined ("left shift" → LeftShift,
// "f1" → F1), a single character by its letter or the word for its sign ("a" → A, "=" → Equal,
// "5" → Digit5), and a bracketed keypad key as "Keypad" and the inner name ("[+]" → KeypadPlus,
// "[5]" → Keypad5).
std::string KeyCodeMemberName(std::string_view keyName);
} // namespace VantoEngine
