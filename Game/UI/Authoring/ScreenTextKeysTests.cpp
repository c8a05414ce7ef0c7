// The keyed texts of the built screens against the sample's text tables: a caption whose key a table
// lacks would show the key itself to the player, in that language only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/UI/Foundation/LocalizedText.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Title/MainMenuScreen.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace
{
// The keys of one sample table that have a text.
std::set<std::string> TableKeys(const char* file)
{
    std::set<std::string> keys;
    for (const auto& [key, text] : screentestsupport::SampleTableTexts(file))
        keys.insert(key);
    return keys;
}

// The game's key list, read from the header itself so that a constant added there is checked too; empty
// when the header cannot be read.
std::string KeyListSource()
{
    std::ifstream input(std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path().parent_path() / "Keys.h");
    return std::string((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
}

class ScreenTextKeysTest : public screentestsupport::ScreenTest
{
protected:
    void TearDown() override
    {
        m_Hud.Destroy();
        m_Title.Destroy();
        ScreenTest::TearDown();
    }

    // The HUD and the title built: their roots and prefabs.
    std::vector<VantoEngine::GameObject*> BuildScreens()
    {
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Title = Game::Authoring::MenuBuilder::BuildTitle();
        std::vector<VantoEngine::GameObject*> all = m_Hud.roots;
        all.insert(all.end(), m_Hud.prefabs.begin(), m_Hud.prefabs.end());
        all.insert(all.end(), m_Title.roots.begin(), m_Title.roots.end());
        all.insert(all.end(), m_Title.prefabs.begin(), m_Title.prefabs.end());
        return all;
    }

    Game::Authoring::HudObjects m_Hud;
    Game::Authoring::MenuObjects m_Title;
};

TEST_F(ScreenTextKeysTest, EveryKeyedTextOfTheBuiltScreensHasATextInBothSampleTables)
{
    const std::vector<VantoEngine::GameObject*> all = BuildScreens();
    std::set<std::string> used;
    for (VantoEngine::GameObject* root : all)
    {
        scriptrt::TypedArray<Game::LocalizedText*>* texts = root->GetComponentsInChildren<Game::LocalizedText>(true);
        for (size_t i = 0; i < texts->Length(); ++i)
            used.insert(scriptrt::StringToUTF8((*texts)[i]->key));
    }
    ASSERT_TRUE(used.count("menu.newgame") == 1 && used.count("popup.answer.first") == 1)
        << "the title's and the popup's captions are keyed";
    for (const char* table : {"English.tsv", "German.tsv"})
    {
        const std::set<std::string> keys = TableKeys(table);
        std::vector<std::string> missing;
        for (const std::string& key : used)
            if (keys.count(key) == 0)
                missing.push_back(key);
        EXPECT_TRUE(missing.empty()) << table << " lacks " << ::testing::PrintToString(missing);
    }
}

// A button captioned with a fixed word shows it in English whatever the language: a word caption is keyed.
// Glyphs ("X"), captions the code fills (empty when built) and "OK", the same in both tables, are not words
// of one language.
TEST_F(ScreenTextKeysTest, NoButtonOfTheBuiltScreensCarriesAFixedWord)
{
    const std::vector<VantoEngine::GameObject*> all = BuildScreens();
    std::vector<std::string> fixed;
    size_t buttonsSeen = 0;
    for (VantoEngine::GameObject* root : all)
    {
        auto* buttons = root->GetComponentsInChildren<VantoEngine::UI::Button>(true);
        buttonsSeen += buttons->Length();
        for (size_t i = 0; i < buttons->Length(); ++i)
        {
            auto* captions = (*buttons)[i]->get_gameObject()->GetComponentsInChildren<VantoEngine::UI::Text>(true);
            for (size_t j = 0; j < captions->Length(); ++j)
            {
                VantoEngine::UI::Text* caption = (*captions)[j];
                const std::string text =
                    caption->get_text() != nullptr ? scriptrt::StringToUTF8(caption->get_text()) : "";
                const bool word =
                    std::count_if(text.begin(), text.end(),
                                  [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }) > 1;
                if (word && text != "OK" && caption->GetComponent<Game::LocalizedText>() == nullptr)
                    fixed.push_back(scriptrt::StringToUTF8((*buttons)[i]->get_gameObject()->get_name()) + ": " + text);
            }
        }
    }
    ASSERT_GT(buttonsSeen, 20u) << "the screens' buttons are walked";
    EXPECT_TRUE(fixed.empty()) << ::testing::PrintToString(fixed);
}

// The title's Notice opens a notice whose text nothing in the code fills: the scene gives it a keyed text,
// else the player reads an empty window over OK and Quit.
TEST_F(ScreenTextKeysTest, TheTitlesNoticeWindowShowsAKeyedTextOfBothSampleTables)
{
    m_Title = Game::Authoring::MenuBuilder::BuildTitle();
    VantoEngine::Component* notice = m_Title.screen->extraWindowPrefab;
    ASSERT_NE(nullptr, notice);
    VantoEngine::Transform* text = notice->get_transform()->Find(scriptrt::StringNew("Root/Panel/Text"));
    ASSERT_NE(nullptr, text) << "the notice's text label";
    auto* keyed = text->GetComponent<Game::LocalizedText>();
    ASSERT_NE(nullptr, keyed) << "the notice's text is keyed";
    for (const char* table : {"English.tsv", "German.tsv"})
        EXPECT_EQ(1u, TableKeys(table).count(scriptrt::StringToUTF8(keyed->key))) << table;
}

// Every text key the game's code names in its key list (a constant whose name holds "Key" and whose
// value is one word) against both tables: a key without a line shows empty in play, a popup only its OK
// button.
TEST(ModelMessageTextKeysTest, EveryTextKeyOfTheKeyListHasATextInBothSampleTables)
{
    const std::string source = KeyListSource();
    ASSERT_FALSE(source.empty()) << "the key list is read";
    // Named "...Key" yet no text key: preference keys, an event's fallback identifier, the action fields'
    // and a script member's names, and the popup picture's resource names.
    const std::set<std::string> notTexts = {"kAutosaveIndexKey",
                                            "kTutorialsEnabledKey",
                                            "kTutorialsProgressKey",
                                            "kDepthEffectKey",
                                            "kShadowsKey",
                                            "kTerrainDetailKey",
                                            "kDecorationsKey",
                                            "kEventDefaultKey",
                                            "kActionNoFieldKey",
                                            "kActionNationNameKey",
                                            "kActionTargetNationNameKey",
                                            "kActionTargetSuffixKey",
                                            "kTakeProvinceByKey",
                                            "kOperationWonResourceKey",
                                            "kOperationLostResourceKey"};
    const std::regex constant(R"re(constexpr const char\* (k\w*Key\w*) =\s*"([^"\s\\:]+)";)re");
    std::map<std::string, std::string> used;
    for (auto at = std::sregex_iterator(source.begin(), source.end(), constant); at != std::sregex_iterator(); ++at)
        if (notTexts.count((*at)[1]) == 0)
            used[(*at)[1]] = (*at)[2];
    ASSERT_EQ(Game::Keys::kItemDoneNoticeKey, used["kItemDoneNoticeKey"]) << "the list is read";
    ASSERT_EQ(Game::Keys::kOperationTitleKey, used["kOperationTitleKey"]);
    for (const char* table : {"English.tsv", "German.tsv"})
    {
        const std::set<std::string> keys = TableKeys(table);
        std::vector<std::string> missing;
        for (const auto& [name, key] : used)
            if (keys.count(key) == 0)
                missing.push_back(name + " " + key);
        EXPECT_TRUE(missing.empty()) << table << " lacks " << ::testing::PrintToString(missing);
    }
}

// Every text key a screen class holds in a constant of its own (a name holding "Key", a dotted value such as
// "item.action.count") against both tables, read from the screens' headers so that a constant added there
// is checked too: the key list above is not the only place the code names keys.
TEST(ModelMessageTextKeysTest, EveryTextKeyHeldInAScreenClassConstantHasATextInBothSampleTables)
{
    const std::filesystem::path screens =
        std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path().parent_path().parent_path() / "UI";
    const std::regex constant(R"re(constexpr const char\* (k\w*Key\w*) =\s*"([a-z]+(\.[A-Za-z0-9]+)+)";)re");
    std::map<std::string, std::string> used;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(screens))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".h")
            continue;
        std::ifstream input(entry.path());
        const std::string source((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        for (auto at = std::sregex_iterator(source.begin(), source.end(), constant); at != std::sregex_iterator(); ++at)
            used[entry.path().filename().string() + " " + std::string((*at)[1])] = (*at)[2];
    }
    ASSERT_EQ("item.action.count", used["ItemActionRow.h kCountKey"]) << "the screens' headers are read";
    for (const char* table : {"English.tsv", "German.tsv"})
    {
        const std::set<std::string> keys = TableKeys(table);
        std::vector<std::string> missing;
        for (const auto& [name, key] : used)
            if (keys.count(key) == 0)
                missing.push_back(name + " " + key);
        EXPECT_TRUE(missing.empty()) << table << " lacks " << ::testing::PrintToString(missing);
    }
}

// Every name of a module's stat name list against both tables: a stat without a line shows its key
// wherever a module list names it (the map-mode boxes, the tooltips).
TEST(ModelMessageTextKeysTest, EveryStatNameOfTheKeyListHasATextInBothSampleTables)
{
    const std::string source = KeyListSource();
    ASSERT_FALSE(source.empty()) << "the key list is read";
    const std::regex list(R"re(constexpr const char\* (k\w*StatNames)\[\] = \{([^}]*)\};)re");
    const std::regex quoted(R"re("([^"]+)")re");
    std::map<std::string, std::string> listOf;
    size_t lists = 0;
    for (auto at = std::sregex_iterator(source.begin(), source.end(), list); at != std::sregex_iterator();
         ++at, ++lists)
    {
        const std::string names = (*at)[2];
        for (auto name = std::sregex_iterator(names.begin(), names.end(), quoted); name != std::sregex_iterator();
             ++name)
            listOf[(*name)[1]] = (*at)[1];
    }
    size_t declared = 0;
    for (size_t at = source.find("StatNames[]"); at != std::string::npos; at = source.find("StatNames[]", at + 1))
        ++declared;
    ASSERT_EQ(declared, lists) << "every stat name list is read";
    ASSERT_EQ("kBudgetStatNames", listOf[Game::Keys::kBudgetStatNames[6]]);
    ASSERT_EQ("kNationRateStatNames", listOf[Game::Keys::kNationRateStatNames[0]]);
    for (const char* table : {"English.tsv", "German.tsv"})
    {
        const std::set<std::string> keys = TableKeys(table);
        std::vector<std::string> missing;
        for (const auto& [name, owner] : listOf)
            if (keys.count(name) == 0)
                missing.push_back(owner + " " + name);
        EXPECT_TRUE(missing.empty()) << table << " lacks " << ::testing::PrintToString(missing);
    }
}
} // namespace
