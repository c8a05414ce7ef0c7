// The help panel keeps its height at the screen's less its margin, changing it only when the screen
// height changed; it is the one instance while it lives; entries are shown by name and take their window,
// and are bound to the registered link found among their children.

#include <gtest/gtest.h>

#include "Game/UI/Foundation/HelpEntryPanel.h"
#include "Game/UI/Foundation/ScreenLink.h"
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

// Each entry binds to the registry's link on the first link object among its children, inactive ones too;
// a link the registry does not hold, an entry without a link, or no registry at all bind nothing.
TEST_F(HelpEntryPanelTest, BindEntriesTakesTheRegisteredLinkAmongEachEntrysChildren)
{
    Game::HelpEntryPanel* panel = Panel();
    Game::HelpEntry* linked = Entry(panel, "linked");
    Game::HelpEntry* stranger = Entry(panel, "stranger");
    Game::HelpEntry* plain = Entry(panel, "plain");
    GameObject* row = MakeRectObject("Row", linked->get_gameObject());
    GameObject* deep = MakeRectObject("Button", row);
    deep->SetActive(false);
    auto* link = deep->AddComponent<Game::ScreenLink>();
    auto* unregistered = MakeRectObject("Button", stranger->get_gameObject())->AddComponent<Game::ScreenLink>();
    auto* added = scriptrt::List<Game::HelpEntry*>::New();
    for (Game::HelpEntry* entry : {linked, stranger, plain})
        added->Add(entry);
    panel->AddEntries(added);

    panel->links = nullptr;
    ASSERT_EQ(nullptr, Game::ScreenLinkRegistry::GetInstance());
    panel->BindEntries();
    EXPECT_EQ(nullptr, linked->boundLink) << "no registry";

    auto* registry = MakeRectObject("Links", ScreenCanvas())->AddComponent<Game::ScreenLinkRegistry>();
    registry->AddLinks(link->GetComponentsInChildren<Game::ScreenLink>(true));
    panel->links = registry;
    panel->BindEntries();
    EXPECT_EQ(link, linked->boundLink);
    EXPECT_EQ(nullptr, stranger->boundLink) << unregistered->get_gameObject()->get_name();
    EXPECT_EQ(nullptr, plain->boundLink);
}
} // namespace helpentrypaneltests
