// The player's own province on the built map: the province ring's construction buttons (one per
// building of the catalogue) and the context menu's building buttons, tapped through the event system
// into the construction window, whose build button starts the construction once; the window's rows
// and its build rule; the context menu's registry buttons beside the ring's item buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/SecondaryRegistryEntry.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/ActionRing/ActionMenuWindow.h"
#include "Game/UI/ActionRing/BuildBuildingButton.h"
#include "Game/UI/ActionRing/ItemActionButton.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/ActionRing/ProvinceImprovementAction.h"
#include "Game/UI/ActionRing/RegistryActionButton.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Provinces/ProvinceConstructionWindow.h"
#include "Game/UI/Provinces/ProvincesTheme.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace constructionringtests
{
using Game::Testing::ScreenDriver;

// Puts a catalogue of two buildings and a registry of two items behind the built map, then lets
// each test act as a player would, with taps and frames. A test calls Build first, since that
// makes the grid's owner the player and sets its stock.
class ConstructionRingTest : public mapviewtestsupport::MapViewTest
{
protected:
    // The catalogue's mill (5 points, 2 budget, 50 money, 10 days) and harbour (10 points, 5 budget), named.
    void BeforeHudBuilt() override
    {
        // The records are filled before the session receives the catalogue, because the templates
        // make their copies from the list they find there.
        m_Catalogue = worldtestsupport::NewSmallDatabase();
        m_Mill = worldtestsupport::NewRecord<Game::BuildingDefinition>("mill");
        m_Mill->primaryCost = 5;
        m_Mill->budgetRequirement = 2;
        m_Mill->price = 50;
        m_Mill->buildDays = 10;
        m_Harbour = worldtestsupport::NewRecord<Game::BuildingDefinition>("harbour");
        m_Harbour->primaryCost = 10;
        m_Harbour->budgetRequirement = 5;
        m_Mill->displayName = scriptrt::StringNew("Mill");
        m_Harbour->displayName = scriptrt::StringNew("Harbour");
        m_Catalogue->buildings = scriptrt::List<Game::BuildingDefinition*>::New();
        m_Catalogue->buildings->Add(m_Mill);
        m_Catalogue->buildings->Add(m_Harbour);
        m_Session->SetDefinitionDatabase(m_Catalogue);
        m_Registry =
            static_cast<Game::ItemRegistry*>(MakeBehaviour(Game::ItemRegistry::StaticClass(), "Items").GetInstance());
        // Two registry entries are enough: the comparison of the two menus finds their buttons by
        // these numbers, as Item15 and Registry15, Item18 and Registry18.
        for (int32_t kind : {15, 18})
        {
            Game::SecondaryRegistryEntry* entry = Game::SecondaryRegistryEntry::New();
            entry->kind = kind;
            entry->fixedPrimaryCost = 5;
            entry->effectDays = 20;
            m_Registry->secondaryEntries->Add(entry);
        }
        // The entries are added before Initialize runs, and the session gets the registry only
        // once it is complete.
        m_Registry->Initialize();
        m_Session->SetItemRegistry(m_Registry);
    }

    // The grid's owner is the player (woken with its modules), with the points, money and free budget.
    void Build(int32_t points, int32_t money, int32_t budget)
    {
        BuildMap(true, false, true);
        LookAt({0.0f, 0.0f, 0.0f});
        // The owner is woken before its modules are stocked.
        m_Owner->get_gameObject()->SetActive(true);
        m_Session->SetPlayerNation(m_Owner);
        Stock(points, money, budget);
        // Made only when there is none, so a controller that already exists is not replaced.
        if (Game::MapModeController::GetCurrent() == nullptr)
            Game::MapModeController::New(nullptr);
        // The frame loop updates what is listed in m_Updated, so the three rings and the buttons
        // they hold now are entered here. A button destroyed later has to be taken out again by
        // the test that causes it.
        for (Game::MapActionMenu* ring : {ProvinceRing(), Window()->contextRing, Window()->nationRing})
        {
            m_Updated.push_back(static_cast<NovaBehaviour*>(ring->GetNativePtr()));
            for (int32_t i = 0; i < ring->buttons->Count(); ++i)
                m_Updated.push_back(static_cast<NovaBehaviour*>((*ring->buttons)[i]->GetNativePtr()));
        }
    }

    // Sets the three figures outright instead of adding to them, so a test can call it again
    // midway to change what the player affords.
    void Stock(int32_t points, int32_t money, int32_t budget) const
    {
        Game::IntValueModule::Of(m_Owner->GetPrimaryModule())->SetValue(points);
        Game::IntValueModule::Of(m_Owner->GetStateSet()->GetTreasury())->SetValue(money);
        Game::BudgetModule* free = Game::BudgetModule::Of(m_Owner->GetStateSet()->GetBudget());
        free->SetValue(budget);
        // The budget is the one figure that needs a second step after its value is set.
        free->Recalculate();
    }

    Game::ActionMenuWindow* Window() const
    {
        return static_cast<Game::ActionMenuWindow*>(m_Hud.panels->GetActionMenuWindow());
    }
    Game::MapActionMenu* ProvinceRing() const { return m_Hud.panels->GetProvinceRing(); }
    Game::ProvinceConstructionWindow* ConstructionWindow() const
    {
        return static_cast<Game::ProvinceConstructionWindow*>(m_Hud.panels->GetProvinceConstructionWindow());
    }
    // Always the province of the view at 2, 3, which OpenRingOnProvince taps; it does not ask the
    // camera what is selected.
    Game::Province* Selected() const { return View(2, 3)->GetProvince(); }

    // A right tap on the province's anchor opens the ring, and the frames let the opening run
    // before a test looks at it.
    void OpenRingOnProvince()
    {
        m_Driver->TapAt(ScreenPoint(View(2, 3)->GetAnchorPosition()), ScreenDriver::Button::Right);
        m_Driver->Frames(20);
    }

    // The ring's button of the type bound to the building (the template's copy).
    template <class Button> Button* ButtonFor(Game::MapActionMenu* ring, const Game::BuildingDefinition* building)
    {
        // A button must match in both type and building. Null means that the ring offers no such
        // button, which one test uses to show that the old copies are gone.
        for (int32_t i = 0; i < ring->buttons->Count(); ++i)
            if (auto* button = VantoEngine::TryCast<Button>((*ring->buttons)[i]);
                button != nullptr && button->definition == building)
                return button;
        return nullptr;
    }

    // Fills the one shared tooltip panel and copies its texts out, so the result stays valid when
    // the next button fills the panel. Index 0 is the title where the button adds one.
    static std::vector<std::string> TooltipOf(Game::MapActionButton* button)
    {
        if (!button->FillTooltip())
            ADD_FAILURE() << "the button fills its own tooltip";
        std::vector<std::string> lines;
        Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
        for (int32_t i = 0; i < panel->GetLineCount(); ++i)
            lines.push_back(scriptrt::StringToUTF8((*panel->lines)[i]->GetLabel()->get_text()));
        return lines;
    }
    // Expected texts come from the text table, so the tests do not depend on its wording.
    static std::string Text(const char* key)
    {
        return scriptrt::StringToUTF8(Game::TextTable::LookUp(scriptrt::StringNew(key)));
    }
    static std::string Of(VantoEngine::UI::Text* text) { return scriptrt::StringToUTF8(text->get_text()); }
    static bool Active(VantoEngine::GameObject* object) { return object->get_activeSelf(); }

    Game::DefinitionDatabase* m_Catalogue = nullptr;
    Game::BuildingDefinition* m_Mill = nullptr;
    Game::BuildingDefinition* m_Harbour = nullptr;
    Game::ItemRegistry* m_Registry = nullptr;
};

TEST_F(ConstructionRingTest, ABuildingTappedInTheRingOpensTheWindowWhoseBuildStartsItOnceAndTheRingThenShowsItsDays)
{
    // 20 points and 10 free budget cover either building: the mill needs 5 and 2, the harbour 10
    // and 5.
    Build(20, 500, 10);
    OpenRingOnProvince();
    ASSERT_TRUE(ProvinceRing()->IsOpen()) << "the player's own province";
    auto* mill = ButtonFor<Game::ProvinceImprovementAction>(ProvinceRing(), m_Mill);
    auto* harbour = ButtonFor<Game::ProvinceImprovementAction>(ProvinceRing(), m_Harbour);
    ASSERT_NE(nullptr, mill) << "one copy per building of the catalogue";
    ASSERT_NE(nullptr, harbour);
    ASSERT_TRUE(mill->get_gameObject()->get_activeInHierarchy());
    EXPECT_TRUE(mill->IsUsable());
    EXPECT_FALSE(Active(mill->constructionLabel->get_gameObject()));

    m_Driver->Tap(mill->get_gameObject());
    Game::ProvinceConstructionWindow* window = ConstructionWindow();
    ASSERT_TRUE(window->IsShown()) << "the tap opened the window";
    EXPECT_FALSE(ProvinceRing()->IsOpen());
    EXPECT_TRUE(Active(window->buildButton->get_gameObject()));
    EXPECT_FALSE(Active(window->cancelButton->get_gameObject()));
    EXPECT_TRUE(window->buildButton->get_interactable());
    screentestsupport::ExpectLegibleCaption(window->buildButton, "the usable Build");

    m_Driver->Tap(window->buildButton->get_gameObject());
    // The second tap repeats the first at once. It must neither add a construction nor charge
    // again: 20 - 5 leaves 15 points, and paying twice would leave 10.
    m_Driver->Tap(window->buildButton->get_gameObject());
    ASSERT_EQ(1u, Selected()->GetConstructions().size()) << "built once";
    EXPECT_EQ(m_Mill->key, Selected()->GetConstructions().front()->definition->key);
    EXPECT_EQ(15, Game::IntValueModule::Of(m_Owner->GetPrimaryModule())->GetValue()) << "the points paid";

    OpenRingOnProvince();
    ASSERT_TRUE(Active(mill->constructionLabel->get_gameObject())) << "under way";
    // The number is the mill's full build time of 10 days, as no day has passed since the start.
    EXPECT_EQ(scriptrt::StringToUTF8(Game::ScreenText::Fill(
                  Game::ScreenText::Chars(Game::TextTable::LookUp(Game::Keys::kRingConstructionUnderWayKey)), u"10")),
              Of(mill->constructionLabel));
    // The 15 points left still cover the harbour's 10, so points are not what greys it.
    EXPECT_FALSE(harbour->IsUsable()) << "another construction runs here";
    const std::vector<std::string> lines = TooltipOf(harbour);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(Text(Game::Keys::kRingConstructionBusyKey), lines[1]);

    // The same button now leads to the running construction, which the window offers to cancel
    // instead of build.
    m_Driver->Tap(mill->get_gameObject());
    ASSERT_TRUE(window->IsShown());
    EXPECT_TRUE(Active(window->cancelButton->get_gameObject())) << "the running construction";
    // Compared as pointers: the window holds the province's own record and not a new one.
    EXPECT_EQ(Selected()->GetConstructions().front(), window->record);
    m_Driver->Tap(window->cancelButton->get_gameObject());
    EXPECT_TRUE(Selected()->GetConstructions().empty());
}

TEST_F(ConstructionRingTest, AStandingBuildingIsGreyWithItsMarkerAndATapOnItLeavesTheRingOpen)
{
    Build(20, 500, 10);
    // Added before the ring opens, so the button already finds it standing when it is shown.
    Selected()->AddBuilding(m_Mill->key);
    OpenRingOnProvince();
    auto* mill = ButtonFor<Game::ProvinceImprovementAction>(ProvinceRing(), m_Mill);
    ASSERT_NE(nullptr, mill);
    EXPECT_TRUE(mill->IsVisible());
    EXPECT_FALSE(mill->IsUsable());
    EXPECT_TRUE(Active(mill->builtMarker));
    // With the building standing and nothing running there is no window to open, and the ring
    // closes only when one did.
    m_Driver->Tap(mill->get_gameObject());
    EXPECT_TRUE(ProvinceRing()->IsOpen());
    EXPECT_FALSE(ConstructionWindow()->IsShown());
}

TEST_F(ConstructionRingTest, TheWindowClampsHaveToNeedHidesNeedsOfZeroAndLeavesTheMoneyOutOfItsRule)
{
    // Each figure is short here: 3 points of the mill's 5, no money, and a budget below 0.
    Build(3, 0, -4);
    // Without a budget need the third row has nothing to compare and has to disappear, even though
    // the budget itself is -4.
    m_Mill->budgetRequirement = 0;
    Game::ProvinceConstructionWindow* window = ConstructionWindow();
    window->ShowNew(Selected(), m_Mill);
    ASSERT_TRUE(window->IsShown());
    EXPECT_TRUE(Active(window->figureRowA)) << "the money, shown";
    // Money is given as the bare price, without what the player has; the points row shows both
    // numbers.
    EXPECT_EQ("50", Of(window->figureTextA));
    EXPECT_EQ("3/5", Of(window->figureTextB));
    EXPECT_EQ(Game::Authoring::Theme::kConstructionShortColour, window->figureTextB->get_color());
    EXPECT_FALSE(Active(window->figureRowC)) << "a need of 0";
    EXPECT_FALSE(window->buildButton->get_interactable()) << "3 points of 5";
    window->Hide();

    // Now 9 points exceed the need of 5, so the row reads 5/5 and the budget alone keeps the
    // button off.
    Stock(9, 0, -4);
    m_Mill->budgetRequirement = 2;
    window->ShowNew(Selected(), m_Mill);
    EXPECT_EQ("5/5", Of(window->figureTextB)) << "clamped to the need";
    EXPECT_EQ(Game::Authoring::Theme::kConstructionEnoughColour, window->figureTextB->get_color());
    EXPECT_EQ("0/2", Of(window->figureTextC)) << "a negative budget shows 0";
    EXPECT_FALSE(window->buildButton->get_interactable());
    window->Hide();

    // Points and budget are both met while the treasury is still 0, which isolates the money.
    Stock(9, 0, 10);
    window->ShowNew(Selected(), m_Mill);
    EXPECT_TRUE(window->buildButton->get_interactable()) << "no money, but money is not part of the rule";
    EXPECT_FALSE(Active(window->busyIndicator));
}

TEST_F(ConstructionRingTest, TheContextMenusBuildingButtonClampsItsCostLinesAndStartsThroughTheWindow)
{
    Build(3, 500, -4);
    // The tap on the province comes first because the context menu's building buttons act on the
    // province selected on the map.
    OpenRingOnProvince();
    Game::MapActionMenu* context = Window()->contextRing;
    context->OpenAt(100.0f, 100.0f, 0.0f);
    m_Driver->Frames(20);
    auto* mill = ButtonFor<Game::BuildBuildingButton>(context, m_Mill);
    ASSERT_NE(nullptr, mill);
    EXPECT_TRUE(mill->IsVisible());
    EXPECT_FALSE(mill->IsUsable());
    const std::vector<std::string> lines = TooltipOf(mill);
    // The name, the points and the budget. Money gets no line, and with nothing running or
    // required there are no others.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(Text(Game::Keys::kRingConstructionPointsKey) + ": 3 / 5", lines[1]);
    EXPECT_EQ(Text(Game::Keys::kRingConstructionPoolKey) + ": 0 / 2", lines[2]) << "a negative budget shows 0";

    // The menu stays open while the stock changes; the frames let the button refresh itself from
    // the new figures.
    Stock(20, 500, 10);
    m_Driver->Frames(2);
    ASSERT_TRUE(mill->IsUsable());
    EXPECT_EQ(1u, TooltipOf(mill).size()) << "nothing missing: the name only";
    m_Driver->Tap(mill->get_gameObject());
    ASSERT_TRUE(ConstructionWindow()->IsShown());
    // The context menu's button starts nothing itself: the construction begins with the window's
    // own button.
    m_Driver->Tap(ConstructionWindow()->buildButton->get_gameObject());
    EXPECT_EQ(1u, Selected()->GetConstructions().size());
}

// Each copy is captioned by its building's name on the ring and in the context menu (the templates' title
// key names none), and its tooltip's title is that name.
TEST_F(ConstructionRingTest, EachBuildingButtonIsCaptionedWithItsBuildingsName)
{
    // Both buildings are affordable, so neither tooltip needs reasons, though only its first line
    // is read.
    Build(20, 500, 10);
    OpenRingOnProvince();
    Game::MapActionMenu* context = Window()->contextRing;
    for (Game::BuildingDefinition* building : {m_Mill, m_Harbour})
    {
        // The name is read from the record, so the expected text follows the building and not the
        // order of the copies.
        const std::string name = scriptrt::StringToUTF8(building->displayName);
        auto* ring = ButtonFor<Game::ProvinceImprovementAction>(ProvinceRing(), building);
        ASSERT_NE(nullptr, ring);
        ASSERT_TRUE(ring->get_gameObject()->get_activeInHierarchy());
        EXPECT_EQ(name, Of(ring->caption)) << "the ring's copy";
        EXPECT_EQ(name, TooltipOf(ring).at(0));
    }
    // The context menu's copies are checked after it is opened, because a button in a closed menu
    // would not be active in the hierarchy.
    context->OpenAt(100.0f, 100.0f, 0.0f);
    m_Driver->Frames(20);
    for (Game::BuildingDefinition* building : {m_Mill, m_Harbour})
    {
        auto* button = ButtonFor<Game::BuildBuildingButton>(context, building);
        ASSERT_NE(nullptr, button);
        ASSERT_TRUE(button->get_gameObject()->get_activeInHierarchy());
        EXPECT_EQ(scriptrt::StringToUTF8(building->displayName), Of(button->caption)) << "the context menu's copy";
    }
}

TEST_F(ConstructionRingTest, TheContextMenuAndTheRingOfferTheSameKindsAndOnlyTheMembersKindTowardTheOwnBloc)
{
    Build(20, 500, 10);
    // The player is another nation: the grid's owner is focused.
    Game::Nation* player = Nation("Player");
    player->get_gameObject()->SetActive(true);
    // Replaces the grid's owner as the player, so a tap on its province now focuses a foreign
    // nation.
    m_Session->SetPlayerNation(player);
    // 20 points cover the fixed cost of 5 of either entry, so points do not get in the way of the
    // comparison.
    Game::IntValueModule::Of(player->GetPrimaryModule())->SetValue(20);
    Game::MapActionMenu* nation = Window()->nationRing;
    Game::MapActionMenu* context = Window()->contextRing;
    const auto find = [](Game::MapActionMenu* ring, const char* name)
    { return ring->get_transform()->Find(scriptrt::StringNew(name))->GetComponent<Game::MapActionButton>(); };
    // Refreshes both buttons of a kind and compares them, so a rule changed in one menu and not in
    // the other shows up here.
    const auto check = [&](bool ownBloc)
    {
        for (const char* kind : {"15", "18"})
        {
            Game::MapActionButton* item = find(nation, (std::string("Item") + kind).c_str());
            Game::MapActionButton* registry = find(context, (std::string("Registry") + kind).c_str());
            item->Refresh();
            registry->Refresh();
            EXPECT_EQ(item->IsVisible(), registry->IsVisible()) << "kind " << kind << (ownBloc ? " own bloc" : "");
            EXPECT_EQ(item->IsUsable(), registry->IsUsable()) << "kind " << kind;
            // Outside the bloc both kinds are expected. Inside it only 18 is: for 15 both halves
            // of the condition are false, so the button must be hidden.
            EXPECT_EQ(!ownBloc || std::string(kind) == "18", registry->IsVisible()) << "kind " << kind;
        }
    };
    OpenRingOnProvince();
    // The comparison means something only if the tap really focused the grid's owner.
    ASSERT_EQ(m_Owner, Camera()->GetFocusedNation());
    check(false);

    Game::Bloc* bloc = Game::Bloc::New();
    // The player leads and the focused nation is a member, so from here on both are in the same
    // bloc.
    bloc->AssignLeader(player);
    bloc->AddMember(m_Owner, true);
    check(true);

    auto* registry = static_cast<Game::RegistryActionButton*>(find(context, "Registry18"));
    registry->Refresh();
    ASSERT_TRUE(registry->IsUsable());
    EXPECT_TRUE(TooltipOf(registry).empty()) << "nothing while usable";
    // The order is started through the player's item module and not by a tap, so the button learns
    // of it only from the Refresh that follows.
    Game::ItemOrder* order = Game::NationItemModule::Of(player->GetItemModule())
                                 ->StartOrder(registry->GetEntry(), m_Owner, nullptr, false, -1);
    ASSERT_NE(nullptr, order);
    registry->Refresh();
    EXPECT_FALSE(registry->IsUsable());
    // With an order running, the remaining time is shown and the chance is put away.
    EXPECT_TRUE(Active(registry->statusLabel->get_gameObject()));
    EXPECT_FALSE(Active(registry->chanceLabel->get_gameObject()));
    EXPECT_EQ(scriptrt::StringToUTF8(order->GetDaysLeftText()), Of(registry->statusLabel)) << "its remaining time";
}
// The window's rule and the owner's module agree on money: it is shown, not asked. With no cash the mill
// the window offers is built by its Build (the treasury borrows the price as funds, raising the debt);
// a start the module refuses because the points went between the opening and the tap keeps the window
// up, denied, with nothing paid.
TEST_F(ConstructionRingTest, BuildWithoutCashStartsAsTheWindowOffersAndARefusedStartKeepsTheWindowUp)
{
    // The treasury starts at 0 while points and budget suffice, so only a rule about money could
    // stop the mill.
    Build(20, 0, 10);
    Game::NationStateSet* set = m_Owner->GetStateSet();
    // Taken before the start, so the check below measures the rise and does not assume the nation
    // began free of debt.
    const int32_t debtBefore = Game::IntValueModule::Of(set->GetDebt())->GetValue();
    OpenRingOnProvince();
    auto* mill = ButtonFor<Game::ProvinceImprovementAction>(ProvinceRing(), m_Mill);
    ASSERT_NE(nullptr, mill);
    EXPECT_TRUE(mill->IsUsable()) << "the ring's rule leaves money out too";
    m_Driver->Tap(mill->get_gameObject());
    Game::ProvinceConstructionWindow* window = ConstructionWindow();
    ASSERT_TRUE(window->IsShown());
    ASSERT_TRUE(window->buildButton->get_interactable()) << "money is not part of the rule";

    m_Driver->Tap(window->buildButton->get_gameObject());
    ASSERT_EQ(1u, Selected()->GetConstructions().size()) << "the module builds what the window offers";
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(15, Game::IntValueModule::Of(m_Owner->GetPrimaryModule())->GetValue()) << "the points paid";
    EXPECT_GE(Game::IntValueModule::Of(set->GetTreasury())->GetValue(), 0) << "the cash never goes below 0";
    // The debt must have grown by at least 50, the mill's price.
    EXPECT_GE(Game::IntValueModule::Of(set->GetDebt())->GetValue(), debtBefore + m_Mill->price) << "the price borrowed";

    // Another province is needed, as the mill is now under construction in the first.
    Game::Province* second = View(0, 0)->GetProvince();
    ASSERT_EQ(m_Owner, second->GetOwner());
    window->ShowNew(second, m_Harbour);
    ASSERT_TRUE(window->buildButton->get_interactable()) << "15 points of 10";
    // The points drop from 15 to 4 while the window is open and no frame is run in between, so the
    // tap meets a button that still offers the harbour for 10.
    Stock(4, 500, 10);
    soundtestsupport::SoundRig sounds;
    // The sound rig is connected only now, so the last sound it records belongs to the refused
    // start.
    m_Session->SetFloatSettings(sounds.Wake());
    m_Driver->Tap(window->buildButton->get_gameObject());
    EXPECT_TRUE(second->GetConstructions().empty()) << "4 points of 10 when tapped";
    EXPECT_EQ(soundtestsupport::kDenied, sounds.LastPlayed());
    EXPECT_TRUE(window->IsShown()) << "a refused start does not close the window as if it had begun";
    EXPECT_FALSE(window->buildButton->get_interactable()) << "shown again with the points now short";
    // Exactly the amounts stocked above, which shows that the refusal came before any payment.
    EXPECT_EQ(4, Game::IntValueModule::Of(m_Owner->GetPrimaryModule())->GetValue());
    EXPECT_EQ(500, Game::IntValueModule::Of(set->GetTreasury())->GetValue());
    // The rig is local to this test, so the session lets go of its settings before it is
    // destroyed.
    m_Session->SetFloatSettings(nullptr);
}

// A load brings another catalogue: the ring opened again drops the old buildings' buttons and offers the
// new catalogue's building, which opens the window on itself.
TEST_F(ConstructionRingTest, ARingOpenedAfterTheCatalogueChangedOffersOnlyTheNewBuildings)
{
    Build(20, 500, 10);
    OpenRingOnProvince();
    ASSERT_TRUE(ProvinceRing()->IsOpen());
    Game::DefinitionDatabase* loaded = worldtestsupport::NewSmallDatabase();
    auto* granary = worldtestsupport::NewRecord<Game::BuildingDefinition>("granary");
    // A cost of 2 leaves the new building well within the player's 20 points.
    granary->primaryCost = 2;
    loaded->buildings = scriptrt::List<Game::BuildingDefinition*>::New();
    loaded->buildings->Add(granary);
    // The old buildings' copies are destroyed by the rebuild: the frame loop must not update them.
    for (const Game::BuildingDefinition* old : {m_Mill, m_Harbour})
        if (auto* copy = ButtonFor<Game::ProvinceImprovementAction>(ProvinceRing(), old))
            std::erase(m_Updated, static_cast<NovaBehaviour*>(copy->GetNativePtr()));
    // Set only after the old copies have left m_Updated, since the next refresh of a template over
    // the new catalogue destroys them.
    m_Session->SetDefinitionDatabase(loaded);
    ProvinceRing()->HideAll();
    m_Driver->Frames(5);

    OpenRingOnProvince();
    // The mill's record itself still exists, so this looks for a button still bound to it.
    EXPECT_EQ(nullptr, ButtonFor<Game::ProvinceImprovementAction>(ProvinceRing(), m_Mill)) << "the old mill's copy";
    auto* shown = ButtonFor<Game::ProvinceImprovementAction>(ProvinceRing(), granary);
    ASSERT_NE(nullptr, shown);
    // New copies are made inactive; the frames let the ring show them before the check.
    m_Driver->Frames(2);
    ASSERT_TRUE(shown->get_gameObject()->get_activeInHierarchy());
    m_Driver->Tap(shown->get_gameObject());
    ASSERT_TRUE(ConstructionWindow()->IsShown());
    // The window must be bound to the new building, which proves that the tap reached the new
    // copy.
    EXPECT_EQ(granary, ConstructionWindow()->definition);
}

} // namespace constructionringtests
