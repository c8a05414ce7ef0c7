// A saved game loaded from the game menu while windows of the running game are up, over the played
// sample with its item tree pages and the built HUD: every window the player opened closes with the
// game it showed (a tap where its controls were acts on nothing), opened again it shows the loaded
// game, the HUD's own windows stay up, and the queue keeps nothing of the game that went.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/CategoryItemButton.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Game/UI/Items/ItemCostPanel.h"
#include "Game/UI/Items/ItemEntryButton.h"
#include "Game/UI/Items/ItemEntryView.h"
#include "Game/UI/Items/ItemJobSlots.h"
#include "Game/UI/Items/ItemRequestWindow.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"
#include "Game/UI/Map/MapModeWindow.h"
#include "Game/UI/Nation/LevelBarsPanels.h"
#include "Game/UI/Nation/LevelPanel.h"
#include "Game/UI/Nation/NationLevelPanel.h"
#include "Game/UI/Nation/NationRecordWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/SaveLoad/SaveLoadWindow.h"
#include "Game/UI/SaveLoad/SaveSlotItem.h"
#include "Game/UI/War/FrontActionWindow.h"
#include "Game/UI/War/ModuleHostPanelButton.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "Game/UI/War/UnitDetailWindow.h"
#include "Game/UI/War/UnitItem.h"
#include "Game/UI/War/UnitOrderWindow.h"
#include "Game/UI/War/WarWindow.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "SDL2/SDL_keycode.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Controls/Slider.h"

namespace loadoveropenwindowstests
{
using Game::GameWindowBase;
using itemtreetestsupport::ItemTreeSampleTest;

constexpr const char* kPopupFirst = "MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First";

class LoadOverOpenWindowsTest : public ItemTreeSampleTest
{
protected:
    void SetUp() override
    {
        ItemTreeSampleTest::SetUp();
        ASSERT_TRUE(m_Folder.Create("loadoveropenwindows"));
        m_Saves.Set((m_Folder.GetPath() + "/saves").c_str());
        StartSample();
        Panels()->ShowGameWindows();
        m_Driver->Frames(2);
        auto* money = Game::IntValueModule::Of(Player()->GetStateSet()->GetTreasury());
        money->SetValue(500);
        Game::IntValueModule::Of(Player()->GetPrimaryModule())->SetValue(50);
        Save("Before");
    }

    Game::PanelManager* Panels() const { return m_Hud.panels; }
    Game::WindowQueue* Queue() const { return Panels()->GetWindowQueue(); }
    Game::SaveLoadWindow* SaveLoad() const { return Game::SaveLoadWindow::GetInstance(); }

    void Save(const char* name)
    {
        SaveLoad()->OpenSave();
        m_Driver->Frames(2);
        SaveLoad()->GetNameField()->set_text(scriptrt::StringNew(name));
        m_Driver->Tap("MainCanvas(Clone)/SaveLoadWindow/Root/Panel/SaveRow/Save");
        ASSERT_TRUE(m_Driver->RunUntil([&] { return !SaveLoad()->IsShown(); }, 20, "the save written"));
    }

    // F1, the menu's load button, then the slot's load button: the loaded game has another player
    // nation object than the game that went.
    void LoadFromMenu(const char* name)
    {
        Game::Nation* before = Player();
        m_Driver->Key(SDLK_F1);
        ASSERT_TRUE(Panels()->GetGameMenuWindow()->IsShown()) << "the game menu over what is open";
        m_Driver->Frame();
        m_Driver->Tap("MainCanvas(Clone)/SecondSetWindows/GameMenuWindow(Clone)/Root/Panel/Load");
        ASSERT_TRUE(m_Driver->RunUntil([&] { return SaveLoad()->IsShown(); }, 3, "the load window"));
        m_Driver->Frames(2);
        Game::SaveSlotItem* item = nullptr;
        for (int32_t i = 0; i < SaveLoad()->GetItems()->Count(); ++i)
            if (Game::SaveSlotItem* each = (*SaveLoad()->GetItems())[i];
                each->get_gameObject()->get_activeSelf() &&
                scriptrt::StringToUTF8(each->GetSlot()->GetFileName()) == name)
                item = each;
        ASSERT_NE(nullptr, item) << name;
        m_Driver->Tap(item->get_transform()->Find(scriptrt::StringNew("Action"))->get_gameObject());
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Player() != before; }, 10, "the loaded game"));
        m_Driver->Frames(2);
    }

    // The queue holds nothing of the game that went, the screen is not dimmed and only the HUD's own
    // windows are up.
    void ExpectNothingOfTheGameUp(const std::string& context)
    {
        EXPECT_FALSE(Queue()->HasCurrentWindow()) << context;
        EXPECT_EQ(0, Queue()->WaitingWindowCount()) << context;
        EXPECT_TRUE(Queue()->IsIdle()) << context;
        EXPECT_FALSE(Panels()->GetModalBackdrop()->IsShown()) << context;
        EXPECT_FALSE(Panels()->GetPopupWindow()->IsShown()) << context;
        EXPECT_TRUE(m_Hud.categoryMenu->IsShown()) << context;
        EXPECT_TRUE(m_Hud.mapModeWindow->IsShown()) << context;
    }

    Game::ItemEntryView* EntryPanel() const { return Tree()->entryPanel; }

    // The sample's neighbour the player fights in the playthrough: a front at once.
    Game::Nation* Rival() const
    {
        for (Game::Nation* nation : Session()->GetWorldRegistry()->GetNations())
            if (Game::Nation::IsAlive(nation) && nation->GetDefinition() != nullptr &&
                scriptrt::StringToUTF8(nation->GetDefinition()->GetOriginalKey()) == "ferro")
                return nation;
        return nullptr;
    }

    // A war on the rival and the war window on its front, the one the war notice's accept would open.
    Game::WarWindow* ShowWar()
    {
        Game::War* war = Session()->GetWarManager()->StartWar(Player(), Rival(), false, true);
        if (war == nullptr || war->CreateLink(0) == nullptr)
            return nullptr;
        Game::WarWindow* window = Game::WarWindow::Find(false);
        window->ShowLink(war->GetLink());
        m_Driver->Frames(3);
        return window;
    }

    TemporaryFolder m_Folder;
    ScopedEnvironment m_Saves{Game::SaveGameManager::kSaveFolderVariable};
};

TEST_F(LoadOverOpenWindowsTest, TheItemTreeLeftOpenClosesAndOpensAgainOnTheLoadedPlayersItems)
{
    ShowTree();
    ShowCategory("economy");
    m_Driver->Tap(PathIn("View/Content/economy(Clone)/roads").c_str());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return EntryPanel()->get_gameObject()->get_activeSelf(); }, 3, "the entry"));
    Game::NationItemEntry* oldRoads = Entry("roads");
    Game::NationItemModule* oldItems = Items();
    ASSERT_EQ(oldRoads, EntryPanel()->GetEntry());
    // The game that goes has the roads under way; the saved one had not.
    m_Driver->Tap(EntryPanel()->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Panels()->GetPopupWindow()->IsShown(); }, 3, "the start question"));
    m_Driver->Tap(kPopupFirst);
    m_Driver->Frames(2);
    ASSERT_NE(nullptr, oldRoads->GetOperation());

    LoadFromMenu("Before");
    EXPECT_FALSE(Tree()->IsShown()) << "closed with the game it showed";
    EXPECT_FALSE(EntryPanel()->get_gameObject()->get_activeSelf());
    ExpectNothingOfTheGameUp("after the load");
    // A tap where the entry panel was starts nothing in either game.
    const size_t orders = Items()->orders.size();
    m_Driver->Tap(PathIn("View/Content/economy(Clone)/roads").c_str());
    m_Driver->Frames(2);
    EXPECT_FALSE(Panels()->GetPopupWindow()->IsShown());
    EXPECT_EQ(orders, Items()->orders.size());

    ShowTree();
    ShowCategory("economy");
    auto* node = (*Tree()->layouts)[0]->TryGetNode(scriptrt::StringNew("roads"))->nodeWidget;
    EXPECT_EQ(Entry("roads"), node->GetEntry()) << "the node on the loaded player's entry";
    EXPECT_EQ(0, node->GetDisplayType()) << "the saved game's roads were not started";
    m_Driver->Tap(PathIn("View/Content/economy(Clone)/roads").c_str());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return EntryPanel()->get_gameObject()->get_activeSelf(); }, 3, "the entry"));
    EXPECT_EQ(Entry("roads"), EntryPanel()->GetEntry());
    m_Driver->Tap(EntryPanel()->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Panels()->GetPopupWindow()->IsShown(); }, 3, "the start question"));
    m_Driver->Tap(kPopupFirst);
    m_Driver->Frames(2);
    EXPECT_NE(nullptr, Entry("roads")->GetOperation()) << "started in the loaded game";
    EXPECT_EQ(orders + 1, Items()->orders.size());
    EXPECT_NE(oldItems, Items()) << "another player's items";
    ASSERT_GE(Tree()->jobSlotBar->GetSlotWidgetCount(), 1);
    EXPECT_EQ(Entry("roads")->GetOperation(), Tree()->jobSlotBar->GetSlot(0)->GetJob()) << "the loaded player's job";
}

TEST_F(LoadOverOpenWindowsTest, AJobsRequestWindowLeftOpenClosesAndItsConfirmCancelsNothing)
{
    ShowTree();
    ShowCategory("economy");
    ASSERT_TRUE(Items()->StartEntry(Entry("roads")));
    Save("Running");
    Game::ItemOrder* oldJob = Entry("roads")->GetOperation();
    m_Driver->Frames(2);
    Game::ItemJobSlot* slot = Tree()->jobSlotBar->GetSlot(0);
    ASSERT_EQ(oldJob, slot->GetJob());
    m_Driver->Tap(slot->get_transform()->Find(scriptrt::StringNew("Filled/Details"))->get_gameObject());
    auto* request = VantoEngine::CheckedCast<Game::ItemRequestWindow>(Panels()->GetItemRequestWindow());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return request->IsShown(); }, 3, "the slot's request window"));
    VantoEngine::GameObject* confirm = request->confirmButton->get_gameObject();

    LoadFromMenu("Running");
    EXPECT_FALSE(request->IsShown());
    EXPECT_FALSE(Tree()->IsShown());
    ExpectNothingOfTheGameUp("after the load");
    ASSERT_NE(nullptr, Entry("roads")->GetOperation()) << "the saved game's job";
    m_Driver->Tap(confirm);
    m_Driver->Frames(2);
    EXPECT_NE(nullptr, Entry("roads")->GetOperation()) << "the loaded game's job is not cancelled";
    EXPECT_EQ(Game::ItemOrderState::Preparing, oldJob->state) << "nor the old one";
}

// Each window the player can leave open, opened its own way: none stays up over the load, and days
// pass in the loaded game without any of them.
TEST_F(LoadOverOpenWindowsTest, EveryOpenedWindowClosesOverTheLoadAndTheLoadedGamePlaysOn)
{
    struct Case
    {
        const char* name;
        std::function<GameWindowBase*()> open;
    };
    const Case cases[] = {
        {"the item tree", [this] { return ShowTree(), static_cast<GameWindowBase*>(Tree()); }},
        {"the nation record",
         [this]
         {
             auto* record = VantoEngine::CheckedCast<Game::NationRecordWindow>(Panels()->GetNationRecordWindow());
             record->ShowNation(Player());
             return record;
         }},
        {"the category window",
         [this]
         {
             m_Driver->Tap("HudCanvas/CategoryMenu/Tabs/category.nation");
             return m_Hud.categoryMenu->GetWindow();
         }},
        {"the war effort",
         [this]
         {
             Panels()->GetWarEffortWindow()->Show();
             return Panels()->GetWarEffortWindow();
         }},
        {"the level panel",
         [this]
         {
             auto* panel = VantoEngine::CheckedCast<Game::LevelPanel>(Panels()->GetLevelPanel());
             panel->ShowModuleC(0);
             return panel;
         }},
        {"the item window waiting behind the record window",
         [this]
         {
             auto* record = VantoEngine::CheckedCast<Game::NationRecordWindow>(Panels()->GetNationRecordWindow());
             record->ShowNation(Player());
             Panels()->GetItemWindow()->Show();
             return Panels()->GetItemWindow();
         }},
    };
    for (const Case& c : cases)
    {
        GameWindowBase* window = c.open();
        ASSERT_NE(nullptr, window) << c.name;
        m_Driver->Frames(3);
        ASSERT_TRUE(window->IsShown() || Queue()->HasWindow(window)) << c.name << " is up or waits";
        LoadFromMenu("Before");
        EXPECT_FALSE(window->IsShown()) << c.name;
        EXPECT_FALSE(Queue()->HasWindow(window)) << c.name;
        ExpectNothingOfTheGameUp(c.name);
        const int32_t day = Session()->GetClock()->GetDay();
        m_Game.PlayDays(3);
        EXPECT_EQ(day + 3, Session()->GetClock()->GetDay()) << c.name;
        m_Driver->Frames(3);
        EXPECT_FALSE(window->IsShown()) << c.name << ": nothing showed it again";
    }
}

// A war of the running game on screen with its front's actions open: both go with the war, and the
// loaded game's next war shows on a window that takes actions again.
TEST_F(LoadOverOpenWindowsTest, TheWarWindowWithItsFrontActionsOpenClosesAndTheNextWarCanAct)
{
    Game::WarWindow* window = ShowWar();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(window->IsShown());
    window->OpenActions();
    m_Driver->Frames(2);
    ASSERT_TRUE(window->actionWindow->IsOpen());

    LoadFromMenu("Before");
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(window->actionWindow->IsOpen()) << "the actions went with their window";
    ExpectNothingOfTheGameUp("after the load");

    ASSERT_EQ(window, ShowWar());
    EXPECT_TRUE(window->CanAct()) << "nothing of the old war's actions holds the new one";
    window->OpenActions();
    m_Driver->Frames(2);
    EXPECT_TRUE(window->actionWindow->IsOpen());
    EXPECT_EQ(window->link->GetSideOf(Player()), window->actionWindow->side) << "the loaded game's front";
}

// The category window goes with the game while its menu stays: the menu forgets the tab that opened
// it, so one tap on that tab opens the window again.
TEST_F(LoadOverOpenWindowsTest, TheCategoryWindowClosedByTheLoadOpensAgainWithOneTapOnItsTab)
{
    const char* tab = "HudCanvas/CategoryMenu/Tabs/category.nation";
    m_Driver->Tap(tab);
    Game::CategoryWindow* window = m_Hud.categoryMenu->GetWindow();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return window->IsShown(); }, 3, "the category window"));
    LoadFromMenu("Before");
    ASSERT_FALSE(window->IsShown());
    EXPECT_EQ(nullptr, m_Hud.categoryMenu->GetSelectedTab()) << "no tab lit for a closed window";
    m_Driver->Tap(tab);
    EXPECT_TRUE(m_Driver->RunUntil([&] { return window->IsShown(); }, 3, "shown again by one tap"));
}

// The Overview left open over a load shows, opened again, the loaded game's level and modules, not
// the figures of the game that went.
TEST_F(LoadOverOpenWindowsTest, TheOverviewOpenedAgainAfterALoadShowsTheLoadedPlayersLevel)
{
    const int32_t savedLevel = Player()->GetStateSet()->GetLevel();
    const int32_t shownLevel = savedLevel == 2 ? 0 : 2;
    const char* tab = "HudCanvas/CategoryMenu/Tabs/category.nation";
    const auto openOverview = [&]
    {
        m_Driver->Tap(tab);
        Game::CategoryWindow* window = m_Hud.categoryMenu->GetWindow();
        EXPECT_TRUE(m_Driver->RunUntil([&] { return window->IsShown(); }, 3, "the category window"));
        m_Driver->Tap(window->GetItemButton(0)->get_gameObject());
        m_Driver->Frames(2);
        auto* tabButton = (*m_Hud.categoryMenu->GetTabButtons())[0];
        return (*tabButton->contentObjects)[0]->GetComponentInChildren<Game::NationLevelPanel>();
    };
    Player()->GetStateSet()->SetLevelForced(shownLevel);
    Player()->GetChoiceModule(4)->SetValue(Player()->GetChoiceModule(4)->GetCurrent() == 3 ? 4 : 3);
    Game::NationLevelPanel* panel = openOverview();
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE((*panel->levelMarkers)[shownLevel]->get_activeSelf());
    auto* third = panel->get_transform()->get_parent()->Find(scriptrt::StringNew("ThirdModule"));
    ASSERT_NE(nullptr, third);
    const std::string oldThird =
        scriptrt::StringToUTF8(third->GetComponent<Game::LevelModuleBars>()->levelLabel->get_text());

    LoadFromMenu("Before");
    ASSERT_EQ(savedLevel, Player()->GetStateSet()->GetLevel());
    panel = openOverview();
    ASSERT_NE(nullptr, panel);
    for (int32_t i = 0; i < panel->levelMarkers->Count(); ++i)
        EXPECT_EQ(i == savedLevel, (*panel->levelMarkers)[i]->get_activeSelf()) << "marker " << i;
    const std::string loadedThird =
        scriptrt::StringToUTF8(third->GetComponent<Game::LevelModuleBars>()->levelLabel->get_text());
    EXPECT_EQ(std::to_string(Player()->GetChoiceModule(4)->GetCurrent()), loadedThird) << "was " << oldThird;
}

// A game loaded as its scene's screens wake (the title's load enters a fresh game scene): windows whose
// start has not run show no game yet and are left to start as they are; the HUD's own come up.
TEST_F(LoadOverOpenWindowsTest, TheHudsWindowsNotStartedYetWhenTheLoadRunsComeUpOverTheLoadedGame)
{
    m_Hud.Destroy();
    m_Hud = Game::Authoring::HudBuilder::Build();
    m_Hud.Activate();
    const Game::SaveResult loaded = Session()->GetSaveGames()->LoadSlot(Session()->GetSaveGames()->FindSlot("Before"));
    ASSERT_TRUE(loaded.ok) << loaded.message;
    m_Driver->Frames(3);
    EXPECT_TRUE(m_Hud.categoryMenu->IsShown());
    EXPECT_TRUE(m_Hud.mapModeWindow->IsShown());
}
// A start asked for, and a second one waiting behind its cost dialog, when a load replaces the game:
// neither comes up over the loaded game nor acts on it, and the loaded game's own request shows and
// starts the loaded player's item only.
TEST_F(LoadOverOpenWindowsTest, TheCostDialogAndTheStartWaitingBehindItGoWithTheGame)
{
    Game::ItemCostPanel* dialog =
        VantoEngine::CheckedCast<Game::ItemRequestWindow>(Panels()->GetItemRequestWindow())->costPanel;
    ASSERT_NE(nullptr, Game::ItemRegistry::OpenItemStartPanel(Player(), Entry("roads")->GetIdentifier()));
    ASSERT_TRUE(m_Driver->RunUntil([&] { return dialog->IsShown(); }, 60, "the cost dialog"));
    ASSERT_NE(nullptr, Game::ItemRegistry::OpenItemStartPanel(Player(), Entry("harbours")->GetIdentifier()));
    m_Driver->Frames(2);
    Game::NationItemEntry* oldRoads = Entry("roads");
    Game::NationItemEntry* oldHarbours = Entry("harbours");

    LoadFromMenu("Before");
    m_Driver->Frames(60);
    EXPECT_FALSE(dialog->IsOpenOrOpening()) << "the old game's dialog";
    ExpectNothingOfTheGameUp("after the load");
    EXPECT_EQ(nullptr, oldRoads->GetOperation());
    EXPECT_EQ(nullptr, oldHarbours->GetOperation());

    Game::NationItemEntry* harbours = Entry("harbours");
    ASSERT_NE(oldHarbours, harbours) << "the loaded game's own entry";
    ASSERT_NE(nullptr, Game::ItemRegistry::OpenItemStartPanel(Player(), harbours->GetIdentifier()));
    ASSERT_TRUE(m_Driver->RunUntil(
        [&]
        {
            return dialog->IsShown() && scriptrt::StringToUTF8(dialog->bodyLabel->get_text()) ==
                                            scriptrt::StringToUTF8(harbours->GetDisplayName());
        },
        90, "the loaded game's cost dialog"));
    m_Driver->Tap("MainCanvas(Clone)/ItemCostPanel/Panel/First");
    m_Driver->Frames(2);
    EXPECT_NE(nullptr, harbours->GetOperation()) << "the confirmed start";
    EXPECT_EQ(nullptr, Entry("roads")->GetOperation());
    EXPECT_EQ(nullptr, oldRoads->GetOperation());
    EXPECT_EQ(nullptr, oldHarbours->GetOperation());
}
// The unit order window up with a quantity set when a load replaces the game: it closes, a tap where
// its confirm was orders nothing in either game, and opened again it orders for the loaded player.
TEST_F(LoadOverOpenWindowsTest, TheUnitOrderWindowClosesOverTheLoadAndOrdersInNeitherGame)
{
    auto* window = VantoEngine::CheckedCast<Game::UnitOrderWindow>(Panels()->GetUnitOrderWindow());
    Game::NationModuleHost* oldHost = Player()->GetModuleHost();
    Game::UnitType* infantry = (*Session()->GetDefinitionDatabase()->unitTypes)[0];
    // The test frames update only the behaviours they are given; the player updates every one.
    m_Updated.push_back(static_cast<NovaBehaviour*>(window->GetNativePtr()));
    window->Show(oldHost, oldHost->FindItem(infantry), false);
    m_Driver->Frames(2);
    ASSERT_GT(window->maximum, 1);
    window->slider->set_value(1.0f);
    m_Driver->Frames(1);
    ASSERT_EQ(window->maximum, window->quantity);
    const size_t oldOrders = oldHost->GetOrders().size();
    VantoEngine::GameObject* confirm =
        Game::Testing::ScreenDriver::Find("MainCanvas(Clone)/UnitOrderWindow/Root/Panel/Confirm");
    ASSERT_NE(nullptr, confirm);

    LoadFromMenu("Before");
    EXPECT_FALSE(window->IsShown());
    ExpectNothingOfTheGameUp("after the load");
    Game::NationModuleHost* host = Player()->GetModuleHost();
    ASSERT_NE(oldHost, host);
    const size_t orders = host->GetOrders().size();
    m_Driver->Tap(confirm);
    m_Driver->Frames(2);
    EXPECT_EQ(oldOrders, oldHost->GetOrders().size());
    EXPECT_EQ(orders, host->GetOrders().size());

    // The loaded game's own unit type.
    infantry = (*Session()->GetDefinitionDatabase()->unitTypes)[0];
    ASSERT_NE(nullptr, host->FindItem(infantry));
    window->Show(host, host->FindItem(infantry), false);
    m_Driver->Frames(2);
    EXPECT_EQ(0, window->quantity) << "opened again at no units";
    ASSERT_GT(window->maximum, 0);
    window->slider->set_value(1.0f);
    m_Driver->Frames(1);
    ASSERT_GT(window->quantity, 0) << window->maximum;
    ASSERT_TRUE(window->IsShown());
    m_Driver->Tap(confirm);
    m_Driver->Frames(2);
    EXPECT_FALSE(window->IsShown()) << "the confirm tapped";
    EXPECT_EQ(orders + 1, host->GetOrders().size()) << "one order, in the loaded game";
    EXPECT_EQ(oldOrders, oldHost->GetOrders().size());
}
// A start asked for in the frame a load replaces the game, its cost dialog still waiting in the HUD's
// queue: it never comes up over the loaded game.
TEST_F(LoadOverOpenWindowsTest, ACostDialogStillWaitingInTheHudsQueueIsNotShownOverTheLoadedGame)
{
    Game::ItemCostPanel* dialog =
        VantoEngine::CheckedCast<Game::ItemRequestWindow>(Panels()->GetItemRequestWindow())->costPanel;
    ASSERT_NE(nullptr, Game::ItemRegistry::OpenItemStartPanel(Player(), Entry("roads")->GetIdentifier()));
    ASSERT_FALSE(dialog->IsOpenOrOpening()) << "not up before the HUD's next frame";
    const Game::SaveResult loaded = Session()->GetSaveGames()->LoadSlot(Session()->GetSaveGames()->FindSlot("Before"));
    ASSERT_TRUE(loaded.ok) << loaded.message;
    m_Driver->Frames(60);
    EXPECT_FALSE(dialog->IsOpenOrOpening());
}

// The war window's unit type rows, made for the game that went, are made again for the loaded game's
// unit types: each row finds the loaded front's forces, and its detail button opens the loaded player's
// stock of its type.
TEST_F(LoadOverOpenWindowsTest, TheWarWindowsUnitRowsAfterALoadShowTheLoadedTypesAndOpenTheLoadedPlayersDetail)
{
    Game::WarWindow* window = ShowWar();
    ASSERT_NE(nullptr, window);
    Game::UnitDeploymentPanel* panel = window->firstDeploymentPanel;
    ASSERT_GT(panel->items->Count(), 0);
    auto* detail = Game::UnitDetailWindow::Find();
    m_Driver->Tap((*panel->items)[0]->detailButton->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return detail->IsShown(); }, 3, "the unit detail"));
    Game::StockRecord* oldStock = detail->GetStock();

    LoadFromMenu("Before");
    EXPECT_FALSE(detail->IsShown());
    ASSERT_EQ(window, ShowWar());
    scriptrt::List<Game::UnitType*>* types = Session()->GetWarManager()->GetUnitTypes();
    ASSERT_EQ(types->Count(), panel->items->Count());
    int32_t shownRows = 0;
    for (int32_t i = 0; i < panel->itemParent->get_transform()->get_childCount(); ++i)
        shownRows += panel->itemParent->get_transform()->GetChild(i)->get_gameObject()->get_activeSelf() ? 1 : 0;
    EXPECT_EQ(types->Count(), shownRows) << "no row of the game that went stays";
    for (int32_t i = 0; i < types->Count(); ++i)
    {
        Game::UnitItem* item = (*panel->items)[i];
        EXPECT_EQ((*types)[i], item->unitType) << i;
        EXPECT_NE(nullptr, panel->FindEntry(item->unitType)) << i;
    }
    Game::UnitItem* first = (*panel->items)[0];
    ASSERT_FALSE(first->detailButton->markerObject->get_activeSelf());
    m_Driver->Tap(first->detailButton->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return detail->IsShown(); }, 3, "the unit detail after the load"));
    EXPECT_NE(oldStock, detail->GetStock());
    EXPECT_EQ(Player()->GetModuleHost()->FindItem(first->unitType), detail->GetStock());
}
} // namespace loadoveropenwindowstests
