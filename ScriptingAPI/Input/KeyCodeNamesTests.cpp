// The managed key codes against the engine's key-name table: one member per named key, with its code,
// named by the one rule.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "Runtime/Input/InputManager.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Input/KeyCodeNames.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace keycodenamestests
{
using VantoEngine::KeyCodeMemberName;

TEST(KeyCodeNamesTest, TheRuleNamesEachKindOfKeyName)
{
    const std::pair<const char*, const char*> rows[] = {
        {"left shift", "LeftShift"},
        {"a", "A"},
        {"[+]", "KeypadPlus"},
        {"[5]", "Keypad5"},
        {"5", "Digit5"},
        {"=", "Equal"},
        {"equals", "Equals"},
        {"page up", "PageUp"},
        {"f12", "F12"},
        {"world 7", "World7"},
        {"mouse 0", "Mouse0"},
        {"joystick button 4", "JoystickButton4"},
        {"joystick 3 button 7", "Joystick3Button7"},
        {"\\", "Backslash"},
        {"[.]", "KeypadPeriod"},
    };
    for (const auto& [keyName, member] : rows)
        EXPECT_EQ(member, KeyCodeMemberName(keyName)) << keyName;
}

// Every key the engine names is a member with the key's code and the rule's name, and no other
// member exists: the API's copy of the table cannot drift from the engine's.
TEST(KeyCodeNamesTest, EveryEngineKeyNameIsOneMemberWithItsCode)
{
    scriptrt::Initialize();
    const bool ownsKeyNames = KeyCodeToString(8)[0] == '\0'; // the table is the class's, made once
    if (ownsKeyNames)
        InputManager::InitializeClass();
    std::map<int64_t, std::string> members;
    std::set<std::string> names;
    for (const scriptrt::Field* field : scriptrt::ClassFor<VantoEngine::KeyCode>()->fields)
    {
        if ((field->flags & scriptrt::kFieldLiteral) == 0)
            continue;
        EXPECT_TRUE(members.emplace(field->literalValue, field->name).second)
            << "two members for " << field->literalValue;
        EXPECT_TRUE(names.insert(field->name).second) << "member named twice: " << field->name;
        ASSERT_FALSE(field->name.empty());
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(field->name[0]))) << field->name;
        for (char character : field->name)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(character))) << field->name;
    }
    size_t named = 0;
    for (int code = 0; code < kKeyCodeCount; ++code)
    {
        const std::string keyName = KeyCodeToString(code);
        const auto member = members.find(code);
        if (keyName.empty())
        {
            EXPECT_EQ(members.end(), member) << "member for unnamed code " << code;
            continue;
        }
        ++named;
        ASSERT_NE(members.end(), member) << "no member for " << code << " \"" << keyName << "\"";
        EXPECT_EQ(KeyCodeMemberName(keyName), member->second) << code;
    }
    EXPECT_EQ(named, members.size());
    if (ownsKeyNames)
        InputManager::CleanupClass();
}
} // namespace keycodenamestests
