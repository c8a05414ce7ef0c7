// The built item list window through the event system: the first show fills it, taps on a column header
// sort (the same header again descending), and a tap on a row's button hides the window and opens the
// item window on the entry's key.
#include <gtest/gtest.h>

#include <string>

#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemModuleList.h"
#include "Game/UI/Items/ItemModuleRow.h"
#include "Game/UI/Items/ItemModuleWindow.h"
#include "Game/UI/Items/ItemWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Text.h"

namespace itemmodulewindowtests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Builds a HUD whose player nation has three entries: Roads with 20 days, Canals with 60 and Ports
// with 40. Their order by name, by days and by insertion differs, so a row's place tells which
// sort is in force.
class ItemModuleWindowTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        m_Player = Nation("Player");
        m_Player->get_gameObject()->SetActive(true); // wakes with its modules
        m_Session->SetPlayerNation(m_Player);
        m_Session->selectedNation =
            Keep(GameObject::New(scriptrt::StringNew("Shown")))->AddComponent<Game::ShownNationInfo>();
        auto* module = Game::NationItemModule::Of(m_Player->GetItemModule());
        // Entries the module woke with are dropped, so the list holds just the three below and the
        // expected row count is exact.
        module->entries.clear();
        const struct
        {
            const char* key;
            int32_t days;
        } entries[] = {{"Roads", 20}, {"Canals", 60}, {"Ports", 40}};
        for (const auto& spec : entries)
        {
            Game::ItemNode* node = Game::ItemNode::New();
            node->key = scriptrt::StringNew(spec.key);
            node->duration = spec.days;
            Game::NationItemEntry* entry = Game::NationItemEntry::NewTemplate(node);
            // The key doubles as the name, so a row's label and the key the item window opens on
            // can be checked against the same word.
            entry->name = node->key;
            entry->nation = m_Player;
            module->entries.push_back(entry);
        }
        m_Window = VantoEngine::CheckedCast<Game::ItemModuleWindow>(Panels()->GetItemModuleWindow());
    }

    void TearDown() override
    {
        // Undoes the camera that one test puts into the session, before the base class takes the
        // HUD down.
        m_Session->SetMapCamera(nullptr);
        HudTest::TearDown();
    }

    // Finds a column header by its path under Root/Panel, so the name must match the built
    // window's object. Returns null when there is no such child.
    GameObject* Header(const char* name) const
    {
        VantoEngine::Transform* header =
            m_Window->get_transform()->Find(scriptrt::StringNew((std::string("Root/Panel/") + name).c_str()));
        return header != nullptr ? header->get_gameObject() : nullptr;
    }

    // Takes a 0-based index, which must lie within the rows, and returns the label's text with its
    // place number, so one comparison checks both the order and the numbering.
    std::string RowName(int32_t index) const
    {
        return Utf8(static_cast<Game::ItemModuleRow*>((*m_Window->GetList()->GetRows())[index])->nameLabel->get_text());
    }

    Game::Nation* m_Player = nullptr;
    Game::ItemModuleWindow* m_Window = nullptr;
};

TEST_F(ItemModuleWindowTest, HeaderTapsSortTheShownRowsAndTheSameHeaderAgainReversesThem)
{
    ASSERT_NE(nullptr, m_Window);
    m_Window->Show();
    Driver().Frames(2);
    ASSERT_EQ(3, m_Window->GetList()->GetShownRowCount());
    EXPECT_EQ("1. Roads", RowName(0));

    // Ascending by days gives Roads 20, Ports 40, Canals 60.
    Driver().Tap(Header("SortSecond"));
    EXPECT_EQ("1. Roads", RowName(0));
    EXPECT_EQ("3. Canals", RowName(2));

    // The same key again turns the order round: Canals 60, Ports 40, Roads 20. Place numbers go by
    // position, so Canals changes from 3 to 1.
    Driver().Tap(Header("SortSecond"));
    EXPECT_TRUE(m_Window->GetList()->IsDescending());
    EXPECT_EQ("1. Canals", RowName(0));
    EXPECT_EQ("2. Ports", RowName(1));

    // Another key starts ascending again although the order before it was descending: Canals,
    // Ports, Roads.
    Driver().Tap(Header("SortName"));
    EXPECT_EQ("1. Canals", RowName(0));
    EXPECT_EQ("3. Roads", RowName(2));
}

TEST_F(ItemModuleWindowTest, ARowsButtonHidesTheListAndOpensTheItemWindowOnItsKey)
{
    GameObject* cameraObject = Keep(GameObject::New(scriptrt::StringNew("MapCamera")));
    // Switched off before the controller is added, so the component does not wake. The row just
    // needs the session to have a camera.
    cameraObject->SetActive(false);
    m_Session->SetMapCamera(cameraObject->AddComponent<Game::MapCameraController>());
    m_Window->Show();
    Driver().Frames(2);
    // Before a header tap the rows stand as the entries were added, so index 1 is Canals.
    auto* row = static_cast<Game::ItemModuleRow*>((*m_Window->GetList()->GetRows())[1]);

    Driver().Tap(row->openButton->get_gameObject());

    auto* item = VantoEngine::CheckedCast<Game::ItemWindow>(Panels()->GetItemWindow());
    // The item window may come up some frames after the tap. The assertion ends the test here if
    // it does not, before its key is read.
    ASSERT_TRUE(Driver().RunUntil([&] { return item->IsShown(); }, 10, "the item window shows"));
    EXPECT_FALSE(m_Window->IsShown());
    EXPECT_EQ("Canals", Utf8(item->GetShownKey()));
}

// With no camera in the session, the row's OnClick returns before it hides the list.
TEST_F(ItemModuleWindowTest, WithoutAMapCameraTheRowsButtonDoesNothing)
{
    m_Window->Show();
    Driver().Frames(2);
    auto* row = static_cast<Game::ItemModuleRow*>((*m_Window->GetList()->GetRows())[0]);
    Driver().Tap(row->openButton->get_gameObject());
    EXPECT_TRUE(m_Window->IsShown());
}
} // namespace itemmodulewindowtests
