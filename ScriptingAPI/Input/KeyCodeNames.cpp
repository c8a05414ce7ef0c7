#include "ScriptingAPI/Input/KeyCodeNames.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "ScriptingAPI/Input/Input.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
namespace
{
// The engine's fixed key names; letters, signs, keypad digits, function keys, mouse and joystick
// buttons and the international keys follow by rule below.
constexpr std::pair<int32_t, const char*> kFixedKeyNames[] = {
    {8, "backspace"},      {9, "tab"},           {12, "clear"},        {13, "return"},      {19, "pause"},
    {27, "escape"},        {32, "space"},        {127, "delete"},      {266, "[.]"},        {267, "[/]"},
    {268, "[*]"},          {269, "[-]"},         {270, "[+]"},         {271, "enter"},      {272, "equals"},
    {273, "up"},           {274, "down"},        {275, "right"},       {276, "left"},       {277, "insert"},
    {278, "home"},         {279, "end"},         {280, "page up"},     {281, "page down"},  {300, "numlock"},
    {301, "caps lock"},    {302, "scroll lock"}, {303, "right shift"}, {304, "left shift"}, {305, "right ctrl"},
    {306, "left ctrl"},    {307, "right alt"},   {308, "left alt"},    {309, "right cmd"},  {310, "left cmd"},
    {311, "left super"},   {312, "right super"}, {313, "alt gr"},      {314, "compose"},    {315, "help"},
    {316, "print screen"}, {317, "sys req"},     {318, "break"},       {319, "menu"},       {320, "power"},
    {321, "euro"},         {322, "undo"},
};
constexpr int32_t kKeyCodeMouseButton0 = 323;
constexpr int32_t kKeyCodeJoystickCount = 12; // "joystick button N", then joysticks 1 to 11
constexpr int32_t kKeyCodeJoystickButtons = 20;

// The word for each sign a one-character key name can be.
constexpr std::pair<char, const char*> kKeyCodeSignWords[] = {
    {'!', "Exclaim"},    {'"', "DoubleQuote"}, {'#', "Hash"},       {'$', "Dollar"},       {'&', "Ampersand"},
    {'\'', "Quote"},     {'(', "LeftParen"},   {')', "RightParen"}, {'*', "Asterisk"},     {'+', "Plus"},
    {',', "Comma"},      {'-', "Minus"},       {'.', "Period"},     {'/', "Slash"},        {':', "Colon"},
    {';', "Semicolon"},  {'<', "Less"},        {'=', "Equal"},      {'>', "Greater"},      {'?', "Question"},
    {'@', "At"},         {'[', "LeftBracket"}, {'\\', "Backslash"}, {']', "RightBracket"}, {'^', "Caret"},
    {'_', "Underscore"}, {'`', "BackQuote"},
};

// The parts one after another, appended to one string: GCC 12 at -O2 reports an overlap that cannot happen (-Wrestrict,
// -Wstringop-overflow) in the insert that "text" + std::string inlines.
std::string KeyCodeNameJoined(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (const std::string_view part : parts)
        text += part;
    return text;
}

std::vector<KeyCodeName> MakeKeyCodeNames()
{
    std::vector<KeyCodeName> names;
    for (const auto& [code, name] : kFixedKeyNames)
        names.push_back({code, name});
    for (int32_t code = 33; code <= 122; ++code)
        if ((code <= 64 || code >= 91) && code != 37)
            names.push_back({code, std::string(1, static_cast<char>(code))});
    for (int32_t i = 0; i < 96; ++i)
        names.push_back({160 + i, KeyCodeNameJoined({"world ", std::to_string(i)})});
    for (int32_t i = 0; i < 10; ++i)
        names.push_back({256 + i, KeyCodeNameJoined({"[", std::to_string(i), "]"})});
    for (int32_t i = 0; i < 15; ++i)
        names.push_back({282 + i, KeyCodeNameJoined({"f", std::to_string(i + 1)})});
    for (int32_t i = 0; i < 7; ++i)
        names.push_back({kKeyCodeMouseButton0 + i, KeyCodeNameJoined({"mouse ", std::to_string(i)})});
    for (int32_t joystick = 0; joystick < kKeyCodeJoystickCount; ++joystick)
        for (int32_t button = 0; button < kKeyCodeJoystickButtons; ++button)
        {
            const std::string number = std::to_string(button);
            if (joystick == 0)
                names.push_back({330 + button, KeyCodeNameJoined({"joystick button ", number})});
            else
                names.push_back({350 + (joystick - 1) * 20 + button,
                                 KeyCodeNameJoined({"joystick ", std::to_string(joystick), " button ", number})});
        }
    std::stable_sort(names.begin(), names.end(),
                     [](const KeyCodeName& a, const KeyCodeName& b) { return a.code < b.code; });
    return names;
}

// One character as a part of a member name: a letter capitalised, a sign by its word, a digit as
// itself, or as "Digit" and itself where it would begin the name.
std::string KeyCodeCharacterWord(char character, bool beginsName)
{
    if (std::isalpha(static_cast<unsigned char>(character)))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(character))));
    if (std::isdigit(static_cast<unsigned char>(character)))
        return beginsName ? std::string("Digit") + character : std::string(1, character);
    for (const auto& [sign, word] : kKeyCodeSignWords)
        if (sign == character)
            return word;
    return std::string(1, character);
}
} // namespace

const std::vector<KeyCodeName>& GetKeyCodeNames()
{
    static const std::vector<KeyCodeName> s_Names = MakeKeyCodeNames();
    return s_Names;
}

std::string KeyCodeMemberName(std::string_view keyName)
{
    if (keyName.size() == 1)
        return KeyCodeCharacterWord(keyName[0], true);
    if (keyName.size() == 3 && keyName.front() == '[' && keyName.back() == ']')
        return "Keypad" + KeyCodeCharacterWord(keyName[1], false);
    std::string member;
    bool wordStart = true;
    for (char character : keyName)
    {
        if (character == ' ')
        {
            wordStart = true;
            continue;
        }
        member += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(character))) : character;
        wordStart = false;
    }
    return member;
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::KeyCode, KeyCode, "VantoEngine.dll", "VantoEngine", "KeyCode")
{
    for (const VantoEngine::KeyCodeName& key : VantoEngine::GetKeyCodeNames())
        c.EnumValue(VantoEngine::KeyCodeMemberName(key.keyName).c_str(), key.code);
}
