// The nation ring's item buttons over the built map and HUD, tapped through the event system: a
// secondary action shows its chance, greys with the action-point line and the days of a running order,
// a denied tap leaves the ring open and a usable one opens the request; the pact waits for its
// cooldown's end day; the war window button follows the war's front.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/ItemRequest.h"
#include "Game/Rules/Items/SecondaryRegistryEntry.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/ActionRing/ItemActionButton.h"
#include "Game/UI/ActionRing/ItemKindActionButton.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/ActionRing/ProvinceActionPanel.h"
#include "Game/UI/ActionRing/RelationActionButton.h"
#include "Game/UI/ActionRing/WarWindowButton.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace itemactionringtests
{
using Game::Testing::ScreenDriver;

// Runs the ring's item, pact, bloc project and war window buttons against a real map and HUD, with
// only the request window replaced by a recorder. BeforeHudBuilt fills the registry and hands it,
// the relations and the war manager to the session. Build then makes the map, the player and their
// points, and puts the recorder back in place. A test sets its extra kinds first, calls Build,
// opens the ring with OpenRingOnProvince and reads the buttons or taps them through the driver.
// Opened requests land in the static s_Requests, which SetUp empties.
class ItemActionRingTest : public mapviewtestsupport::MapViewTest
{
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        // The list is static because the hook is a lambda without captures, so it outlives each
        // test and must be emptied here.
        s_Requests.clear();
        m_SavedPanel = Game::ItemRegistry::Screens.showPanel;
        Game::ItemRegistry::Screens.showPanel = [](Game::ItemRequest* request) { s_Requests.push_back(request); };
    }

    void TearDown() override
    {
        // The hook is shared by the whole process, so the saved one goes back before the base
        // class takes the map down; otherwise later tests would still record into this list.
        Game::ItemRegistry::Screens.showPanel = m_SavedPanel;
        MapViewTest::TearDown();
    }

    // The registry (a secondary entry of kind 15 costing 5 points, the pact of kind 30) and the
    // relations are the session's before the HUD wakes.
    void BeforeHudBuilt() override
    {
        m_Registry =
            static_cast<Game::ItemRegistry*>(MakeBehaviour(Game::ItemRegistry::StaticClass(), "Items").GetInstance());
        m_Secondary = Game::SecondaryRegistryEntry::New();
        m_Secondary->kind = 15;
        // The tests choose their points around this cost: 3 points fall short of 5, 10 points
        // cover it.
        m_Secondary->fixedPrimaryCost = 5;
        m_Secondary->duration = 12;
        m_Secondary->effectDays = 20;
        // A risk of 30 makes the button show a chance of 70%, which is 100 less 30.
        m_Secondary->riskPercent = 30;
        m_Registry->secondaryEntries->Add(m_Secondary);
        for (int32_t kind : m_ExtraKinds)
        {
            // An extra entry sets no cost or risk of its own and keeps the defaults; only its kind
            // and duration are given.
            Game::SecondaryRegistryEntry* extra = Game::SecondaryRegistryEntry::New();
            extra->kind = kind;
            extra->duration = 12;
            m_Registry->secondaryEntries->Add(extra);
        }
        m_Pact = Game::ItemRegistryEntry::New();
        m_Pact->kind = Game::ItemRegistryEntry::kPactKind;
        m_Pact->duration = 10;
        m_Registry->actionEntries->Add(m_Pact);
        if (m_WithBlocProject)
        {
            Game::ItemRegistryEntry* project = Game::ItemRegistryEntry::New();
            project->kind = Game::ItemRegistryEntry::kBlocProjectKind;
            project->duration = 10;
            m_Registry->actionEntries->Add(project);
        }
        // Initialize runs after the entries are in both lists, and the session gets the registry
        // only once it is initialized.
        m_Registry->Initialize();
        m_Session->SetItemRegistry(m_Registry);
        m_Relations = static_cast<Game::NationRelations*>(
            MakeBehaviour(Game::NationRelations::StaticClass(), "Relations").GetInstance());
        m_Session->SetRelations(m_Relations);
        m_Session->SetWarManager(
            static_cast<Game::WarManager*>(MakeBehaviour(Game::WarManager::StaticClass(), "Wars").GetInstance()));
    }

    // The map under the mouse with the HUD; the player a woken nation of its own with `points` action
    // points, the grid the owner's.
    void Build(int32_t points)
    {
        BuildMap(true, false, true);
        LookAt({0.0f, 0.0f, 0.0f});
        m_Player = Nation("Player");
        m_Player->get_gameObject()->SetActive(true);
        m_Session->SetPlayerNation(m_Player);
        SetPoints(points);
        // The HUD's own hooks went in when its panel manager woke: the request is recorded instead.
        Game::ItemRegistry::Screens.showPanel = [](Game::ItemRequest* request) { s_Requests.push_back(request); };
        if (Game::MapModeController::GetCurrent() == nullptr)
            Game::MapModeController::New(nullptr);
        // The ring and its buttons exist only once BuildMap has made the HUD, so they join the
        // updated behaviours at the end, the ring ahead of its buttons.
        m_Updated.push_back(static_cast<NovaBehaviour*>(Ring()->GetNativePtr()));
        for (int32_t i = 0; i < Ring()->buttons->Count(); ++i)
            m_Updated.push_back(static_cast<NovaBehaviour*>((*Ring()->buttons)[i]->GetNativePtr()));
    }

    void SetPoints(int32_t points) { Game::IntValueModule::Of(m_Player->GetPrimaryModule())->SetValue(points); }
    Game::NationItemModule* Items() const { return Game::NationItemModule::Of(m_Player->GetItemModule()); }

    Game::MapActionMenu* Ring() const { return m_Hud.panels->GetNationRing(); }
    // Looks the button up by its object's name under the ring. The result is null when no such
    // object is found, so tests assert it before use.
    template <class Button> Button* Find(const char* name) const
    {
        VantoEngine::Transform* found = Ring()->get_transform()->Find(scriptrt::StringNew(name));
        return found != nullptr ? found->GetComponent<Button>() : nullptr;
    }
    Game::ItemActionButton* Item() const { return Find<Game::ItemActionButton>("Item15"); }

    // Right-taps the anchor of the province at (2, 3), whose owner becomes the focused nation,
    // then runs 20 frames so the ring is open before a test reads it. It can be called again to
    // reopen a ring that has closed.
    void OpenRingOnProvince()
    {
        m_Driver->TapAt(ScreenPoint(View(2, 3)->GetAnchorPosition()), ScreenDriver::Button::Right);
        m_Driver->Frames(20);
    }

    // The tooltip's lines after the button filled it.
    static std::vector<std::string> TooltipOf(Game::MapActionButton* button)
    {
        // The tooltip panel is one shared instance, so the button has to fill it right before its
        // lines are read. A button without a points line gives one line; the points line, when
        // there is one, comes second.
        button->FillTooltip();
        std::vector<std::string> lines;
        Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
        for (int32_t i = 0; i < panel->GetLineCount(); ++i)
            lines.push_back(scriptrt::StringToUTF8((*panel->lines)[i]->GetLabel()->get_text()));
        return lines;
    }

    // Expected texts are looked up in the same table the buttons use, so the tests don't depend on
    // the wording of a label.
    static std::string Text(const char* key)
    {
        return scriptrt::StringToUTF8(Game::TextTable::LookUp(scriptrt::StringNew(key)));
    }

    // Reads the label's own active flag and ignores its parents, so a label can count as shown
    // while the button holding it is hidden.
    static bool Shown(VantoEngine::UI::Text* label) { return label->get_gameObject()->get_activeSelf(); }

    static inline std::vector<Game::ItemRequest*> s_Requests;
    decltype(Game::ItemRegistry::Screens.showPanel) m_SavedPanel = nullptr;
    Game::ItemRegistry* m_Registry = nullptr;
    Game::SecondaryRegistryEntry* m_Secondary = nullptr;
    Game::ItemRegistryEntry* m_Pact = nullptr;
    Game::NationRelations* m_Relations = nullptr;
    std::vector<int32_t> m_ExtraKinds; // further secondary entries, set before Build
    bool m_WithBlocProject = false;    // an action entry of the bloc project kind, set before Build
    Game::Nation* m_Player = nullptr;
};

// With 3 points against a cost of 5 the button is offered but refused, which separates being
// visible from being usable.
TEST_F(ItemActionRingTest, AShortButtonIsGreyWithThePointsLineAndADeniedTapLeavesTheRingOpen)
{
    Build(3);
    soundtestsupport::SoundRig sounds;
    m_Session->SetFloatSettings(sounds.Wake());
    OpenRingOnProvince();
    ASSERT_TRUE(Ring()->IsOpen());
    Game::ItemActionButton* item = Item();
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(item->get_gameObject()->get_activeInHierarchy()) << "the owner leads no bloc: kind 15 is offered";
    EXPECT_FALSE(item->IsUsable()) << "3 points of 5";
    EXPECT_EQ("70%", scriptrt::StringToUTF8(item->percentText->get_text())) << "100 less the risk";
    EXPECT_TRUE(Shown(item->remainingText));
    EXPECT_EQ("", scriptrt::StringToUTF8(item->remainingText->get_text())) << "no order runs";
    const std::vector<std::string> lines = TooltipOf(item);
    ASSERT_EQ(2u, lines.size());
    // Index 1 is the line after the tooltip's first one, and it reads the points held, then the
    // points needed: 3 / 5.
    EXPECT_EQ(Text(Game::Keys::kRingItemPointsKey) + ": 3 / 5", lines[1]);

    m_Driver->Tap(item->get_gameObject());
    // The denied sound proves that the tap reached the button and was refused there, rather than
    // missing it.
    EXPECT_EQ(soundtestsupport::kDenied, sounds.LastPlayed());
    EXPECT_TRUE(Ring()->IsOpen()) << "a denied tap keeps the ring";
    EXPECT_TRUE(s_Requests.empty());
    // The rig is a local of this test while the session belongs to the fixture, so the session
    // lets go of the rig's settings before the rig is destroyed.
    m_Session->SetFloatSettings(nullptr);
}

TEST_F(ItemActionRingTest, AUsableButtonHidesItsDaysAndItsTapOpensTheRequestAndClosesTheRing)
{
    // 10 points cover the cost of 5 and no order of the kind runs, so nothing holds the button
    // back.
    Build(10);
    OpenRingOnProvince();
    Game::ItemActionButton* item = Item();
    ASSERT_TRUE(item->IsUsable());
    EXPECT_FALSE(Shown(item->remainingText));
    EXPECT_EQ(1u, TooltipOf(item).size()) << "no points line while usable";

    m_Driver->Tap(item->get_gameObject());
    ASSERT_EQ(1u, s_Requests.size()) << "the tap reached the button";
    EXPECT_EQ(m_Secondary, s_Requests[0]->GetEntry());
    EXPECT_EQ(m_Owner, s_Requests[0]->GetTarget());
    EXPECT_FALSE(Ring()->IsOpen());
}

// The bloc project is aimed inside the player's own bloc: with the player in none, its button stays
// hidden and unusable toward the focused nation, and neither of its labels is written.
TEST_F(ItemActionRingTest, TheBlocProjectButtonOfAPlayerOutsideAnyBlocIsHiddenAndLeavesItsLabels)
{
    // Has to be set before Build, since the registry is filled while the map is being built.
    m_WithBlocProject = true;
    Build(10);
    ASSERT_EQ(nullptr, m_Player->GetBloc());
    auto* project = Find<Game::ItemKindActionButton>("Kind32");
    ASSERT_NE(nullptr, project);
    for (VantoEngine::UI::Text* label : {project->remainingLabel, project->chanceLabel})
    {
        // The marker text and the active flag make a change visible: a refresh that wrote or hid
        // either label would break the checks below.
        label->set_text(scriptrt::StringNew("as before"));
        label->get_gameObject()->SetActive(true);
    }
    OpenRingOnProvince();
    ASSERT_TRUE(Ring()->IsOpen());
    // Without this check a ring that showed nothing at all would also pass the hidden-button
    // checks.
    ASSERT_TRUE(Item()->IsVisible()) << "the ring shows its other buttons";
    EXPECT_FALSE(project->IsVisible());
    EXPECT_FALSE(project->IsUsable());
    for (VantoEngine::UI::Text* label : {project->remainingLabel, project->chanceLabel})
    {
        EXPECT_EQ("as before", scriptrt::StringToUTF8(label->get_text()));
        EXPECT_TRUE(Shown(label));
    }
}

// With no nation in focus a click is only heard: the usable button plays its sound and opens nothing.
TEST_F(ItemActionRingTest, AClickWithoutAFocusedNationPlaysItsSoundAndOpensNothing)
{
    Build(10);
    soundtestsupport::SoundRig sounds;
    m_Session->SetFloatSettings(sounds.Wake());
    OpenRingOnProvince();
    Game::ItemActionButton* item = Item();
    ASSERT_TRUE(item->IsUsable());
    // The focus is dropped after the ring has opened and no frame runs in between, so the button
    // still holds the usable state of its last refresh when it is clicked.
    Camera()->selectedView = nullptr;
    ASSERT_EQ(nullptr, Camera()->GetFocusedNation());
    // Counted before the click, because opening the ring may already have played sounds; only the
    // difference of one matters.
    const int32_t confirms = sounds.Plays(soundtestsupport::kConfirm);
    // Called directly, not through a tap, so no frame passes in which the button could refresh
    // without a focus.
    item->OnClick();
    EXPECT_EQ(confirms + 1, sounds.Plays(soundtestsupport::kConfirm));
    EXPECT_TRUE(s_Requests.empty());
    EXPECT_TRUE(Ring()->IsOpen()) << "nothing opened, so the ring stays";
    m_Session->SetFloatSettings(nullptr);
}

TEST_F(ItemActionRingTest, ARunningOrderOfTheKindGreysTheButtonWithItsDaysLeft)
{
    Build(10);
    // The order starts before the ring opens, so the button finds it as soon as it refreshes. The
    // 10 points would pay the cost of 5 twice, so the refusal comes from the order and not from
    // the points.
    Game::ItemOrder* order = Items()->StartOrder(m_Secondary, m_Owner, nullptr, false, -1);
    ASSERT_NE(nullptr, order);
    ASSERT_GT(order->GetDaysLeft(), 0);
    OpenRingOnProvince();
    Game::ItemActionButton* item = Item();
    EXPECT_FALSE(item->IsUsable());
    ASSERT_TRUE(Shown(item->remainingText));
    // The label must match the order's own text for its days left, so the test does not fix a
    // number of days.
    EXPECT_EQ(scriptrt::StringToUTF8(order->GetDaysLeftText()),
              scriptrt::StringToUTF8(item->remainingText->get_text()));
    EXPECT_NE("", scriptrt::StringToUTF8(item->remainingText->get_text())) << "the order's days left";
    EXPECT_EQ(1u, TooltipOf(item).size()) << "the points suffice: no points line";
}

TEST_F(ItemActionRingTest, ThePactButtonWaitsWithTheDaysToTheCooldownsEndDayAndIsUsableOnIt)
{
    Build(10);
    // The cooldown starts before the ring opens, and its end day is read back from the relations
    // instead of being assumed.
    m_Relations->StartPactCooldown(false);
    const int32_t end = m_Relations->GetPactCooldownEndDay();
    // An end day that had already come would leave no days to show and nothing for the loop below
    // to advance.
    ASSERT_GT(end, m_Session->GetClock()->GetDay());
    OpenRingOnProvince();
    auto* pact = Find<Game::RelationActionButton>("Relation");
    ASSERT_NE(nullptr, pact);
    ASSERT_TRUE(pact->IsVisible()) << "an unaligned nation at peace";
    EXPECT_FALSE(pact->IsUsable());
    ASSERT_TRUE(Shown(pact->remainingLabel));
    // The label counts from today to the end day: with an end day of 10 on day 4 it would read 6
    // followed by the word for days.
    EXPECT_EQ(std::to_string(end - m_Session->GetClock()->GetDay()) + " " + Text(Game::Keys::kRingBlocDaysKey),
              scriptrt::StringToUTF8(pact->remainingLabel->get_text()));
    EXPECT_TRUE(Shown(pact->chanceLabel));

    // Stops as soon as the end day is reached, so the check that follows tests that day itself and
    // not the one after.
    while (m_Session->GetClock()->GetDay() < end)
        m_Session->GetClock()->AdvanceDay();
    // The clock was moved directly, so the button needs a few frames to refresh from the new day.
    m_Driver->Frames(2);
    EXPECT_TRUE(pact->IsUsable()) << "on the end day";
    EXPECT_FALSE(Shown(pact->remainingLabel));
}

TEST_F(ItemActionRingTest, ThePactButtonHidesWhileAPactJoinsThePlayerAndTheFocusedNation)
{
    Build(10);
    OpenRingOnProvince();
    auto* pact = Find<Game::RelationActionButton>("Relation");
    ASSERT_TRUE(pact->IsVisible());
    Game::AgreementRegistry* agreements = m_Session->GetWarManager()->GetAgreements();
    // The pact is made while the ring is already open, so the button has to hide on a later
    // refresh and not only when the ring opens. Remove below takes the same two nations and the
    // same third argument.
    agreements->MakeOrRenew(m_Player, m_Owner, 1, 30);
    m_Driver->Frames(2);
    EXPECT_FALSE(pact->IsVisible()) << "a pact in force";
    EXPECT_FALSE(pact->get_gameObject()->get_activeSelf());
    agreements->Remove(m_Player, m_Owner, 1);
    // The button's object is inactive by now, so the ring is opened anew instead of waiting some
    // frames for the button to return.
    OpenRingOnProvince();
    EXPECT_TRUE(pact->IsVisible()) << "the pact ended";
}

TEST_F(ItemActionRingTest, TheWarWindowButtonShowsOnlyWhileTheWarHasAFrontThatIsNotClosed)
{
    Build(10);
    // A war's sides are the nations' groups, made when they wake.
    m_Owner->get_gameObject()->SetActive(true);
    OpenRingOnProvince();
    auto* button = Find<Game::WarWindowButton>("WarWindow");
    ASSERT_NE(nullptr, button);
    EXPECT_FALSE(button->IsVisible()) << "no war";
    Game::War* war = m_Session->GetWarManager()->StartWar(m_Player, m_Owner, false, true);
    ASSERT_NE(nullptr, war);
    // Each change to the war is followed by a direct Refresh, so every check sees the new state
    // without depending on frames.
    button->Refresh();
    EXPECT_FALSE(button->IsVisible()) << "a war without a front";
    Game::WarFront* front = war->CreateLink(0);
    ASSERT_NE(nullptr, front);
    button->Refresh();
    ASSERT_TRUE(button->IsVisible()) << "a front being made";
    // Being visible is not enough to open the window: the front exists but does not fight yet, so
    // the click leaves both the ring and the front as they were.
    button->OnClick();
    EXPECT_TRUE(Ring()->IsOpen()) << "a front not fighting yet opens nothing, and the ring stays";
    EXPECT_EQ(front, war->GetLink()) << "and makes no second front";
    front->Close();
    button->Refresh();
    EXPECT_FALSE(button->IsVisible()) << "a closed front";
}

// The request shortcuts 14 and 16 sit on the nation ring beside 15, 17 and 18: a tap on each, as the
// player makes it on the opened ring, opens the request of its entry toward the province's owner.
TEST_F(ItemActionRingTest, EachRequestShortcutOfTheRingOpensItsEntryTowardTheFocusedNation)
{
    m_ExtraKinds = {14, 16};
    Build(10);
    for (int32_t kind : {14, 15, 16})
    {
        SCOPED_TRACE(kind);
        // Emptied for each kind, so the count of one below belongs to this tap and not to an
        // earlier round.
        s_Requests.clear();
        OpenRingOnProvince();
        ASSERT_TRUE(Ring()->IsOpen());
        // The button's object is named after its kind, for example Item14.
        auto* button = Find<Game::ItemActionButton>(("Item" + std::to_string(kind)).c_str());
        ASSERT_NE(nullptr, button);
        ASSERT_TRUE(button->get_gameObject()->get_activeInHierarchy());
        ASSERT_TRUE(button->IsUsable());
        m_Driver->Tap(button->get_gameObject());
        ASSERT_EQ(1u, s_Requests.size()) << "the tap reached the button";
        EXPECT_EQ(kind, s_Requests[0]->GetEntry()->kind);
        EXPECT_EQ(m_Owner, s_Requests[0]->GetTarget());
        EXPECT_FALSE(Ring()->IsOpen());
        // The tap closed the ring; these frames pass before the next round opens it again.
        m_Driver->Frames(2);
    }
}
// The panel holding the ring has a handler per shortcut, in the order 13, 14, 16, 17, 15, 18: each one, as
// the ring's item button of its entry calls it, requests that entry toward the focused nation.
TEST_F(ItemActionRingTest, ThePanelsShortcutHandlersRequestTheirEntriesTowardTheFocusedNation)
{
    // Together with kind 15, which BeforeHudBuilt always adds, these are the entries the three
    // handlers below ask for.
    m_ExtraKinds = {14, 16};
    Build(10);
    OpenRingOnProvince();
    Game::ProvinceActionPanel* panel = Ring()->holder;
    ASSERT_NE(nullptr, panel);
    const struct
    {
        void (Game::ProvinceActionPanel::*handler)();
        int32_t entry;
    } cases[] = {{&Game::ProvinceActionPanel::RequestSecond, 14},
                 {&Game::ProvinceActionPanel::RequestThird, 16},
                 {&Game::ProvinceActionPanel::RequestFifth, 15}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entry);
        // Goes from entry to shortcut and back. In the order given above, 15 stands fifth, so it
        // maps to index 4 and the table must return 15 there.
        EXPECT_EQ(c.entry, Game::ProvinceActionPanel::kRequestEntries[Game::ProvinceActionPanel::ShortcutOf(c.entry)]);
        // The ring is opened once for all cases and the handlers are called directly, so only the
        // recorded requests need clearing between them.
        s_Requests.clear();
        (panel->*c.handler)();
        ASSERT_EQ(1u, s_Requests.size());
        EXPECT_EQ(c.entry, s_Requests[0]->GetEntry()->kind);
        EXPECT_EQ(m_Player, s_Requests[0]->GetSource());
        EXPECT_EQ(m_Owner, s_Requests[0]->GetTarget());
    }
    EXPECT_EQ(-1, Game::ProvinceActionPanel::ShortcutOf(24)) << "the war effort has no shortcut";
}
} // namespace itemactionringtests
