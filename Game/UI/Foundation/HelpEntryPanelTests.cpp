// The help panel keeps its height at the screen's less its margin, changing it only when the screen
// height changed; it is the one instance while it lives; entries are shown by name and take their window.

#include <gtest/gtest.h>

#include "Game/UI/Foundation/HelpEntryPanel.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace helpentrypaneltests
{
using VantoEngine::GameObject;

class HelpEntryPanelTest : public screentestsupport::ScreenTest
{
protected:
    Game::HelpEntryPanel* Panel()
    {
        GameObject* holder = MakeRectObject("Help", ScreenCanvas());
        auto* rect = static_cast<VantoEngine::RectTransform*>(holder->get_transform());
        rect->set_sizeDelta({400.0f, 100.0f});
        return holder->AddComponent<Game::HelpEntryPanel>();
    }
    Game::HelpEntry* Entry(Game::HelpEntryPanel* panel, const char* name)
    {
        GameObject* holder = MakeRectObject(name, panel->get_gameObject());
        holder->SetActive(false);
        auto* entry = holder->AddComponent<Game::HelpEntry>();
        entry->entryName = scriptrt::StringNew(name);
        return entry;
    }
};

TEST_F(HelpEntryPanelTest, TheHeightIsTheScreensLessTheMarginOncePerChange)
{
    Game::HelpEntryPanel* panel = Panel();
    EXPECT_EQ(panel, Game::HelpEntryPanel::GetInstance());
    auto* rect = static_cast<VantoEngine::RectTransform*>(panel->get_transform());
    panel->FitTo(1024);
    EXPECT_FLOAT_EQ(724.0f, rect->get_sizeDelta().y);
    EXPECT_FLOAT_EQ(400.0f, rect->get_sizeDelta().x) << "the width stays";
    rect->set_sizeDelta({400.0f, 50.0f});
    panel->FitTo(1024); // the same height: nothing
    EXPECT_FLOAT_EQ(50.0f, rect->get_sizeDelta().y);
    // The frame's update reads the screen (600 high here).
    panel->Update();
    EXPECT_FLOAT_EQ(300.0f, rect->get_sizeDelta().y);
    EXPECT_EQ(600, panel->lastScreenHeight);

    VantoEngine::Object::DestroyImmediate(panel->get_gameObject());
    EXPECT_EQ(nullptr, Game::HelpEntryPanel::GetInstance());
}

TEST_F(HelpEntryPanelTest, ShowOpensTheFirstEntryOfTheNameOnly)
{
    Game::HelpEntryPanel* panel = Panel();
    auto* added = scriptrt::List<Game::HelpEntry*>::New();
    Game::HelpEntry* map = Entry(panel, "map");
    Game::HelpEntry* again = Entry(panel, "map");
    Game::HelpEntry* army = Entry(panel, "army");
    for (Game::HelpEntry* entry : {map, again, army})
        added->Add(entry);
    panel->AddEntries(added);
    ASSERT_EQ(3, panel->entries->Count());

    panel->Show(scriptrt::StringNew("none"));
    panel->Show(scriptrt::StringNew("map"));
    EXPECT_TRUE(map->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(again->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(army->get_gameObject()->get_activeSelf());
    // An entry destroyed in the list is passed over.
    VantoEngine::Object::DestroyImmediate(map->get_gameObject());
    panel->Show(scriptrt::StringNew("map"));
    EXPECT_TRUE(again->get_gameObject()->get_activeSelf());
}
} // namespace helpentrypaneltests
