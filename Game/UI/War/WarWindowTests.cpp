// The war window through the built HUD over the war tests' world: the player's war on the first side,
// the window shown on its front, its buttons tapped through the screen driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextDictionary.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/LineTooltip.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/FrontActionWindow.h"
#include "Game/UI/War/FrontOrderPanel.h"
#include "Game/UI/War/OperationNationRow.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "Game/UI/War/UnitItem.h"
#include "Game/UI/War/WarPairTooltip.h"
#include "Game/UI/War/WarWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace warwindowtests
{
using Game::ArmyModule;
using Game::FrontSide;
using Game::WarSideRecord;
using Game::WarWindow;
using screentestsupport::Utf8;
using wartests::FrontState;
using wartests::War;
using wartests::WarFront;

// The trailing slash lets a part's path be appended directly: TapWar("Peace") taps
// "MainCanvas(Clone)/WarWindow/Root/Panel/Peace", and a nested button is named as
// "PlayerActions/Actions".
constexpr const char* kWarPanel = "MainCanvas(Clone)/WarWindow/Root/Panel/";
// Declared ahead because the pair tooltip's test calls it long before its definition in the second
// namespace block below.
std::vector<std::string> ShownTooltip(Game::TooltipPanel* panel);

// Shared set-up for the window's tests. The war and front pointers stay null until StartFront or
// the test's own set-up fills them, so a test calls that before it touches either. State is
// usually changed on the model directly, then RefreshContent or a few frames bring it to the
// window, where it is read back from labels and active flags.
class WarWindowTest : public warhudtestsupport::WarHudTest
{
protected:
    // Three nations, the second the player's; its war on the first fights, the war window shown on it.
    void StartFront()
    {
        // The order matters: the HUD starts on a world that exists, and the battle type is
        // registered before the war starts and its front is driven to fighting. Nation 1, the
        // player's, starts the war against nation 0.
        MakeWarWorld(3);
        StartHudOnWorld();
        wars->battleTypes->Add(StillBattle());
        war = wars->StartWar(N(1), N(0), false, true);
        front = Fighting(war);
        // A fighting front of the player's war has already opened the window by itself, so this
        // normally finds it shown on the same front and sets nothing up again. It makes the
        // starting state explicit for the tests.
        Window()->ShowLink(front);
        m_Driver->Frames(2);
    }

    WarFront* Fighting(War* made)
    {
        // Days pass for the whole world while this front mobilises, not just for this war. A test
        // that needs an exact balance or cooldown on another front sets it after this call. The
        // loop ends on any state but Mobilising, so the state reached is checked afterwards.
        WarFront* fighting = made->CreateLink(0);
        fighting->Start();
        while (fighting->GetState() == FrontState::Mobilising)
            NextDay();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a function that returns the front.
        EXPECT_EQ(FrontState::Fighting, fighting->GetState());
        return fighting;
    }

    // Looked up through the HUD's panels at each call. The result is null when the panel is not a
    // WarWindow, and the tests dereference it without a check, so the HUD has to be started first.
    WarWindow* Window() const { return dynamic_cast<WarWindow*>(m_Hud.panels->GetWarWindow()); }
    void TapWar(const char* part) { m_Driver->Tap((std::string(kWarPanel) + part).c_str()); }
    static std::string Text(VantoEngine::UI::Text* label) { return Utf8(label->get_text()); }

    // Both sides may propose after the days given (0: now).
    void WaitForPeace(int32_t attackerDays, int32_t defenderDays)
    {
        // The records hold absolute days, so the waits are added to today: on day 20, a wait of 7
        // makes that side available on day 27. The refresh at the end brings the change to the
        // button and its tooltip.
        const int32_t today = wars->Today();
        war->GetAttackerSideRecord()->SetNextAvailableDay(today + attackerDays);
        war->GetDefenderSideRecord()->SetNextAvailableDay(today + defenderDays);
        Window()->RefreshContent();
    }

    // The two formats as a text table holds them, current for the rest of the test.
    void UseFormatTexts()
    {
        // Kept before the new table takes its place, as the current table is a global that
        // outlives the test; TearDown puts this one back.
        m_PreviousTexts = Game::TextTable::GetInstance();
        m_TextsHolder = VantoEngine::GameObject::New(scriptrt::StringNew("Texts"));
        auto* table = m_TextsHolder->AddComponent<Game::TextTable>();
        // Just two keys get a text here. Expectations on other keys go through TextTable::LookUp
        // as well, so both sides of those comparisons read the same table, whatever it answers for
        // a key it lacks.
        table->texts = Game::TextDictionary::New();
        table->texts->Add(scriptrt::StringNew(Game::Keys::kWarPeaceWaitKey), scriptrt::StringNew("wait {0}"));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kWarModuleCooldownKey), scriptrt::StringNew("rest {0}"));
        Game::TextTable::SetInstance(table);
    }

    void TearDown() override
    {
        // The holder tells whether a test replaced the table; the previous table cannot, since it
        // may itself be null. The instance is set after the destruction, so the previous table is
        // the current one whatever the destroyed component did on its way out. The base class
        // tears down last.
        if (m_TextsHolder != nullptr)
        {
            VantoEngine::Object::DestroyImmediate(m_TextsHolder);
            Game::TextTable::SetInstance(m_PreviousTexts);
        }
        WarHudTest::TearDown();
    }

    // Goes by nation 1, the player's, whichever side of a war it stands on.
    ArmyModule* PlayerArmy() const { return ArmyModule::Of(N(1)->GetKind24Module()); }

    War* war = nullptr;
    WarFront* front = nullptr;
    // Set by UseFormatTexts, or by a test that builds its own table. Whoever sets it must also
    // fill m_PreviousTexts, since TearDown restores that pointer whenever a holder exists.
    VantoEngine::GameObject* m_TextsHolder = nullptr;
    Game::TextTable* m_PreviousTexts = nullptr;
};

// The war window and the war effort fill the same middle of the screen: the effort opened from the HUD
// covers the shown war window (one set of rows and one Close button at a time) and its Close brings the
// window back. A front that begins to fight while the effort is open opens the war window under it,
// whole once the effort closes.
TEST_F(WarWindowTest, TheWarEffortCoversTheWarWindowAndAFrontThatFightsMeanwhileShowsOnceItCloses)
{
    StartFront();
    Game::GameWindowBase* effort = m_Hud.panels->GetWarEffortWindow();
    ASSERT_NE(nullptr, effort);
    const std::string close = std::string(kWarPanel) + "Close";
    // IsShown stays true while the war effort covers the window, so it cannot tell covered from
    // whole. The Close button being active in the hierarchy stands in for the window's parts; a
    // button that cannot be found counts as put away.
    const auto warWindowWhole = [&]
    {
        VantoEngine::GameObject* button = Game::Testing::ScreenDriver::Find(close.c_str());
        return button != nullptr && button->get_activeInHierarchy();
    };
    const auto tapEffort = [&](const char* path)
    {
        // The two frames let the tapped window's change take effect before the test looks at
        // either window.
        m_Driver->Tap(path);
        m_Driver->Frames(2);
    };
    ASSERT_TRUE(warWindowWhole());
    tapEffort("HudCanvas/WarEffort");
    EXPECT_TRUE(effort->IsShown()) << "the HUD's button opens the war effort";
    EXPECT_TRUE(Window()->IsShown()) << "the war window stays shown on its front";
    EXPECT_FALSE(warWindowWhole()) << "its parts put away under the effort";
    tapEffort("MainCanvas(Clone)/WarEffortWindow/Root/Panel/Close");
    EXPECT_FALSE(effort->IsShown());
    EXPECT_TRUE(warWindowWhole()) << "back once the effort closed";

    // The second half starts with the war window closed, so that its being shown later can only
    // come from the new front beginning to fight.
    TapWar("Close");
    m_Driver->Frames(2);
    ASSERT_FALSE(Window()->IsShown());
    tapEffort("HudCanvas/WarEffort");
    ASSERT_TRUE(effort->IsShown());
    // Nation 2 is the opponent here because the player already fights nation 0. The days of
    // mobilisation pass with the effort still open.
    War* second = wars->StartWar(N(1), N(2), false, true);
    WarFront* fighting = Fighting(second);
    m_Driver->Frames(2);
    EXPECT_TRUE(Window()->IsShown()) << "the fighting front opened the war window";
    EXPECT_EQ(fighting, Window()->GetLink());
    EXPECT_FALSE(warWindowWhole()) << "under the open effort";
    tapEffort("MainCanvas(Clone)/WarEffortWindow/Root/Panel/Close");
    EXPECT_TRUE(warWindowWhole()) << "the fighting front's window once the effort closed";
    EXPECT_EQ(fighting, Window()->GetLink());
}

// The war window at the window shapes a player meets: whole on the screen and clear of the category tabs
// at the top left, which stay to be tapped beside it.
class WarWindowShapeTest : public WarWindowTest, public testing::WithParamInterface<std::pair<int, int>>
{
};

TEST_P(WarWindowShapeTest, TheWarWindowStandsWholeOnTheScreenAndClearOfTheCategoryTabs)
{
    const auto [width, height] = GetParam();
    StartFront();
    // The screen takes its new size first, then a driver is built for that size, as the fixture's
    // driver was made for another. The canvases are rescaled after that, and the frames let the
    // layout follow before rectangles are read.
    m_Screen.SetScreenSize(width, height);
    m_Driver = std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(0.02); }, *m_Input, width, height);
    Game::Testing::ScreenDriver::ScaleCanvases();
    m_Driver->Frames(2);
    ASSERT_TRUE(Window()->IsShown());
    const VantoEngine::Rect panel = m_Driver->ScreenRect(m_Driver->Find("MainCanvas(Clone)/WarWindow/Root/Panel"));
    // The panel must lie inside the rectangle from (0, 0) to (width, height); touching an edge is
    // allowed.
    EXPECT_GE(panel.get_x(), 0.0f);
    EXPECT_GE(panel.get_y(), 0.0f);
    EXPECT_LE(panel.get_xMax(), static_cast<float>(width));
    EXPECT_LE(panel.get_yMax(), static_cast<float>(height));
    scriptrt::List<Game::CategoryTabButton*>* tabs = m_Hud.categoryMenu->GetTabButtons();
    // Without a tab the loop below would pass having checked nothing.
    ASSERT_GT(tabs->Count(), 0);
    for (int32_t i = 0; i < tabs->Count(); ++i)
    {
        const VantoEngine::Rect tab = m_Driver->ScreenRect((*tabs)[i]->get_gameObject());
        EXPECT_FALSE(panel.Overlaps(tab)) << "tab " << i << " at " << tab.get_x() << ", " << tab.get_y();
    }
}

// The shapes run from 4:3 to 16:9, with 768 by 1024 as the one taller than wide. The name
// generator turns a pair into a suffix such as "800x600", which keeps to the characters GoogleTest
// accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Shapes, WarWindowShapeTest,
                         testing::Values(std::pair{800, 600}, std::pair{1024, 768}, std::pair{1280, 720},
                                         std::pair{1920, 1080}, std::pair{768, 1024}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& shape)
                         { return std::to_string(shape.param.first) + "x" + std::to_string(shape.param.second); });

TEST_F(WarWindowTest, TheBalanceShowsAsTheBarsShareAndASignedNumber)
{
    StartFront();
    // The bar and the sign are read from the first side, so the expected values below hold only
    // with the player there.
    ASSERT_EQ(N(1), front->GetFirstSide()->GetEffectiveController()) << "the player's side comes first";
    struct Case
    {
        int32_t balance;
        float ratio;
        const char* text;
    };
    // The bar maps -100..100 onto 0..1 as (balance + 100) / 200: 35 gives 135 / 200 = 0.675 and
    // -50 gives 50 / 200 = 0.25. The text carries a plus sign for positive balances, and zero has
    // no sign.
    for (const Case& c : {Case{-100, 0.0f, "-100"}, Case{100, 1.0f, "+100"}, Case{0, 0.5f, "0"},
                          Case{-50, 0.25f, "-50"}, Case{35, 0.675f, "+35"}})
    {
        front->SetBalance(c.balance);
        Window()->RefreshContent();
        EXPECT_FLOAT_EQ(c.ratio, Window()->balanceBar->get_value()) << c.balance;
        EXPECT_EQ(c.text, Text(Window()->balanceLabel)) << c.balance;
    }
    EXPECT_EQ(std::string("n1"), Text(Window()->firstNameLabel));
    EXPECT_EQ(std::string("n0"), Text(Window()->secondNameLabel));
    EXPECT_EQ(Utf8(Game::TextTable::LookUp(Game::Keys::kWarWindowTitleKey)), Text(Window()->titleLabel));
}

// The stalemate line beside the balance shows while the front stands in its stalemate, with the window's own
// text, and goes when a move ends it, frame by frame.
TEST_F(WarWindowTest, TheStalemateLineShowsWhileTheFrontStandsStillAndGoesWithTheStalemate)
{
    StartFront();
    VantoEngine::GameObject* line = Window()->stalemateObject;
    ASSERT_NE(nullptr, line);
    m_Driver->Frames(2);
    EXPECT_FALSE(line->get_activeInHierarchy());
    // A balance other than zero shows that standing still is what counts, not being even.
    front->SetBalance(10);
    // Steps days 0 to kStalemateDays - 1 with the balance unchanged. With 60 days the last step
    // here is day 59, one short of the limit, so the line must still be hidden; the step for day
    // 60 below brings it up.
    for (int32_t day = 0; day < Game::WarFront::kStalemateDays; ++day)
        front->StepStalemate(day);
    // RefreshContent is not called in this test: the window has to notice the stalemate in its own
    // frames.
    m_Driver->Frames(2);
    EXPECT_FALSE(line->get_activeInHierarchy()) << "day 59";
    front->StepStalemate(Game::WarFront::kStalemateDays);
    m_Driver->Frames(2);
    EXPECT_TRUE(line->get_activeInHierarchy());
    EXPECT_EQ(Utf8(Game::TextTable::LookUp(Game::Keys::kWarStalemateKey)),
              Text(line->GetComponentInChildren<VantoEngine::UI::Text>(true)));
    // Moving from 10 to 12 is what ends the stalemate, and the front notices it at its next daily
    // step, so the step is needed before the line can go.
    front->SetBalance(12);
    front->StepStalemate(Game::WarFront::kStalemateDays + 1);
    m_Driver->Frames(2);
    EXPECT_FALSE(line->get_activeInHierarchy());
}

TEST_F(WarWindowTest, ShowingTheSameFrontAgainSetsNothingUpAndAnotherFrontDoes)
{
    StartFront();
    // The text serves as a marker: a set-up writes the title anew, so a title still reading
    // "marked" proves that none ran.
    Window()->titleLabel->set_text(scriptrt::StringNew("marked"));
    Window()->ShowLink(front);
    EXPECT_EQ("marked", Text(Window()->titleLabel)) << "shown on the same front: no second set-up";
    EXPECT_FALSE(Window()->setUpPending);

    War* other = wars->StartWar(N(1), N(2), false, true);
    WarFront* second = Fighting(other);
    Window()->ShowLink(second);
    EXPECT_EQ(second, Window()->GetLink());
    EXPECT_NE("marked", Text(Window()->titleLabel));

    Window()->titleLabel->set_text(scriptrt::StringNew("marked"));
    // Hiding drops the shortcut for the same front: the window is given the very front it had and
    // must still write its title again.
    Window()->Hide();
    Window()->ShowLink(second);
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_NE("marked", Text(Window()->titleLabel)) << "a hidden window is set up again";
}

TEST_F(WarWindowTest, AFrontEndingWhileShownHidesTheWindowAndLeavesItFreeForTheNextFront)
{
    StartFront();
    // Closing the front changes the model; the window finds out at the refresh that follows and
    // hides itself.
    front->Close();
    Window()->RefreshContent();
    EXPECT_FALSE(Window()->IsShown()) << "an ended front hides the window";

    // A late notice on the ended front: nothing to show, and the next front still opens.
    Window()->ShowLink(front);
    EXPECT_FALSE(Window()->IsShown());
    // A set-up left pending for the ended front would stay behind in a hidden window, so the
    // refusal has to leave the flag clear as well.
    EXPECT_FALSE(Window()->setUpPending);
    WarFront* next = Fighting(wars->StartWar(N(1), N(2), false, true));
    Window()->ShowLink(next);
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_EQ(next, Window()->GetLink());
}

TEST_F(WarWindowTest, ThePeaceButtonWaitsForTheLaterOfBothSidesAndOpensTheTalksWhenBothMayPropose)
{
    StartFront();
    UseFormatTexts();
    // The button waits for the later side: with 3 and 7 days the tooltip must say 7, not 3 and not
    // the sum.
    WaitForPeace(3, 7);
    ASSERT_TRUE(Window()->peaceButtonObject->get_activeSelf());
    EXPECT_FALSE(Window()->peaceButton->get_interactable());
    EXPECT_TRUE(Window()->peaceCooldownObject->get_activeSelf());
    EXPECT_EQ("wait 7", Utf8(Window()->peaceTooltip->text));

    // The tap goes through the screen, so the frames let the disabled button settle before it is
    // hit.
    m_Driver->Frames(2);
    TapWar("Peace");
    // Opening the talks hides the war window, as the end of this test shows, so a window still
    // shown means that no talks were opened.
    EXPECT_TRUE(Window()->IsShown()) << "a disabled peace button does nothing";

    WaitForPeace(0, 0);
    EXPECT_TRUE(Window()->peaceButton->get_interactable());
    EXPECT_FALSE(Window()->peaceCooldownObject->get_activeSelf());
    EXPECT_EQ(Utf8(Game::TextTable::LookUp(Game::Keys::kWarPeaceAvailableKey)), Utf8(Window()->peaceTooltip->text));
    m_Driver->Frames(2);
    TapWar("Peace");
    EXPECT_FALSE(Window()->IsShown()) << "the talks put the war window away";
}

TEST_F(WarWindowTest, AFlaggedWarOrOneWithoutThePlayerHidesThePeaceButtonAndTheActions)
{
    StartFront();
    // The player still leads a side of this war, so the flag alone is what takes the button away.
    war->SetRebellionWar(true);
    Window()->RefreshContent();
    EXPECT_FALSE(Window()->peaceButtonObject->get_activeSelf());
    war->SetRebellionWar(false);

    War* others = wars->StartWar(N(2), N(0), false, true);
    // A war without the player does not open the window, so the test shows the front itself. The
    // window is already up on the player's front and switches over to this one.
    Window()->ShowLink(Fighting(others));
    EXPECT_FALSE(Window()->peaceButtonObject->get_activeSelf());
    EXPECT_FALSE(Window()->moduleStatusObject->get_activeSelf());
}

TEST_F(WarWindowTest, TheArmyStatusIsTheFirstSidesBlocLeadersReadyRestingOrBusy)
{
    MakeWarWorld(4);
    StartHudOnWorld();
    wars->battleTypes->Add(StillBattle());
    // Nation 1 leads the bloc and nation 3 is its member. The member starts the war, so the name
    // and the army shown for the first side have to be found through the leader.
    MakeBloc({1, 3});
    war = wars->StartWar(N(3), N(0), false, true);
    front = Fighting(war);
    UseFormatTexts();
    ArmyModule* army = PlayerArmy();
    army->SetActive(true);
    army->cooldown = 0;
    // The front opened the window when it began to fight, before the army was switched on.
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_EQ(front, Window()->GetLink());
    // The window is already on this front, so this call sets nothing up, and the refresh after it
    // is what picks up the army switched on above.
    Window()->ShowLink(front);
    Window()->RefreshContent();
    const FrontSide* first = front->GetFirstSide();
    // Either bloc nation may be the controller; the test depends on the label and army shown,
    // which are the leader's in both cases.
    ASSERT_TRUE(first->GetEffectiveController() == N(3) || first->GetEffectiveController() == N(1));
    EXPECT_EQ(std::string("n1"), Text(Window()->firstNameLabel)) << "the member's side shows its leader";
    ASSERT_TRUE(Window()->moduleStatusObject->get_activeSelf()) << "the leader's army";
    EXPECT_EQ(Utf8(Game::TextTable::LookUp(Game::Keys::kWarModuleReadyKey)), Utf8(Window()->moduleStatusTooltip->text));
    EXPECT_EQ(Window()->moduleReadyColour, Window()->moduleStatusGraphic->get_color());

    // The cooldown's days fill the "{0}" of the test's "rest {0}", giving "rest 5". The colour
    // changes with it, from ready to waiting.
    army->cooldown = 5;
    Window()->RefreshContent();
    EXPECT_EQ("rest 5", Utf8(Window()->moduleStatusTooltip->text));
    EXPECT_EQ(Window()->moduleWaitingColour, Window()->moduleStatusGraphic->get_color());

    // An army that is switched off hides the status altogether, even with cooldown days left.
    army->SetActive(false);
    Window()->RefreshContent();
    EXPECT_FALSE(Window()->moduleStatusObject->get_activeSelf());
}

// The module status's texts come from the window's own keys, which a scene may set: a ready army and a
// resting one (the days filled in) each show their key's text.
TEST_F(WarWindowTest, TheArmyStatusShowsTheTextsOfTheWindowsOwnKeys)
{
    StartFront();
    // This test needs a table with its own keys instead of UseFormatTexts. It fills the same two
    // members, so TearDown removes the table in the same way.
    m_PreviousTexts = Game::TextTable::GetInstance();
    m_TextsHolder = VantoEngine::GameObject::New(scriptrt::StringNew("Texts"));
    auto* table = m_TextsHolder->AddComponent<Game::TextTable>();
    table->texts = Game::TextDictionary::New();
    for (auto [key, text] : {std::pair{"scene.ready", "set"}, std::pair{"scene.rest", "back in {0}"}})
        table->texts->Add(scriptrt::StringNew(key), scriptrt::StringNew(text));
    Game::TextTable::SetInstance(table);
    // The window reads its key fields at each refresh, so changing them on a shown window is
    // enough and no new set-up is needed.
    Window()->moduleReadyKey = scriptrt::StringNew("scene.ready");
    Window()->moduleCooldownKey = scriptrt::StringNew("scene.rest");
    ArmyModule* army = PlayerArmy();
    army->SetActive(true);
    army->cooldown = 0;
    Window()->RefreshContent();
    ASSERT_TRUE(Window()->moduleStatusObject->get_activeSelf());
    EXPECT_EQ("set", Utf8(Window()->moduleStatusTooltip->text));
    army->cooldown = 4;
    Window()->RefreshContent();
    EXPECT_EQ("back in 4", Utf8(Window()->moduleStatusTooltip->text));
}

TEST_F(WarWindowTest, ACampaignAtFortyPercentAndTwoAndAHalfADayNeedsTwentyFourDays)
{
    StartFront();
    NovaBehaviour& native = Make(Game::ProvinceCampaign::StaticClass(), false, "Campaign");
    auto* campaign = static_cast<Game::ProvinceCampaign*>(native.GetInstance());
    // The days left are the missing progress over the daily progress: (100 - 40) / 2.5 = 24. The
    // bar shows the progress as a share, 40 / 100 = 0.4.
    campaign->dailyProgress = 2.5f;
    Game::CampaignProvince* entry = Game::CampaignProvince::New(nullptr);
    entry->campaign = campaign;
    entry->progress = 40.0f;
    war->SetCampaignProvince(entry);
    war->SetRebellionWar(true);
    // Showing the same front in a shown window sets nothing up, so the window is hidden first to
    // have it built again with the campaign in place.
    Window()->Hide();
    Window()->ShowLink(front);
    EXPECT_TRUE(Window()->progressBar->get_gameObject()->get_activeSelf());
    EXPECT_FLOAT_EQ(0.4f, Window()->progressBar->get_value());
    EXPECT_EQ("24", Text(Window()->progressDaysLabel));
    // The war is given back without the province entry made here and without the flag, so teardown
    // meets it as StartFront left it.
    war->SetCampaignProvince(nullptr);
    war->SetRebellionWar(false);
}

TEST_F(WarWindowTest, WhileBusyOrLockedTheCloseActionsPeaceAndArmyButtonsDoNothing)
{
    StartFront();
    // With an active army and no wait for peace, the army and peace buttons would act if tapped.
    // Without this the loop below could pass just because they were unavailable.
    PlayerArmy()->SetActive(true);
    WaitForPeace(0, 0);
    m_Driver->Frames(2);
    ASSERT_TRUE(Window()->moduleStatusObject->get_activeSelf());
    for (bool busy : {true, false})
    {
        SCOPED_TRACE(busy ? "busy" : "locked");
        // One pass is busy but not locked, the other locked but not busy, so each flag has to
        // block the buttons on its own.
        Window()->SetBusy(busy);
        Window()->SetLocked(!busy);
        EXPECT_FALSE(Window()->CanAct());
        for (const char* button : {"Close", "PlayerActions/Actions", "Peace", "WarModule"})
        {
            TapWar(button);
            EXPECT_TRUE(Window()->IsShown()) << button;
        }
        EXPECT_FALSE(Window()->actionWindow->IsOpen());
        Game::GameWindowBase* module = m_Hud.panels->GetWarModuleWindow();
        // The module window may not exist yet, and a null one counts as not opened.
        EXPECT_TRUE(module == nullptr || !module->IsShown());
    }
    Window()->SetBusy(false);
    Window()->SetLocked(false);
    // The counterpart to the loop: once both flags are clear, the same tap on Close does work, so
    // the taps above did reach a real button.
    TapWar("Close");
    EXPECT_FALSE(Window()->IsShown());
}

// Each side's place shows what the side does: the player's side picks an operation while it runs none
// and is framed while it runs one; a side the player does not act for says it runs none. A rebellion's
// war changes none of it.
TEST_F(WarWindowTest, EachSidesPlaceShowsThePickTheFrameOrTheIdleNoteForWhatTheSideDoes)
{
    StartFront();
    Game::WarOperationDefinition* raid = Game::WarOperationDefinition::New("raid", 10);
    wars->operations->Add(raid);
    using Objects = std::vector<bool>; // first select, action, extra; second select, action, extra
    // Refreshes and then reads the six flags in a fixed order, first side before second. Comparing
    // the whole list also catches a place that shows two of its parts at once.
    const auto shown = [&]
    {
        Window()->RefreshContent();
        Objects result;
        for (VantoEngine::GameObject* object :
             {Window()->firstSelectObject, Window()->firstActionObject, Window()->firstExtraObject,
              Window()->secondSelectObject, Window()->secondActionObject, Window()->secondExtraObject})
            result.push_back(object->get_activeSelf());
        return result;
    };
    ASSERT_EQ(N(1), front->GetFirstSide()->GetEffectiveController()) << "the player leads the first side";
    // The first side offers its pick; the second, which the player does not act for, shows its
    // idle note instead.
    EXPECT_EQ((Objects{true, false, false, false, false, true}), shown()) << "neither side runs an operation";

    Game::WarOperation* own = front->GetFirstSide()->LaunchOperation(raid);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ((Objects{false, true, false, false, false, true}), shown()) << "the player's side runs one";
    EXPECT_TRUE(Window()->firstOrderPanel->get_gameObject()->get_activeSelf());

    Game::WarOperation* other = front->GetSecondSide()->LaunchOperation(raid);
    ASSERT_NE(nullptr, other);
    // The second side's idle note goes once it runs an operation, but no frame appears for it,
    // since the frame belongs to a side the player acts for.
    EXPECT_EQ((Objects{false, true, false, false, false, false}), shown()) << "both run one";

    // Both operations are ended, so the rebellion's war is checked in the same idle state as at
    // the start and must give the same six flags.
    own->EndFor(front->GetSecondSide());
    other->EndFor(front->GetFirstSide());
    war->SetRebellionWar(true);
    EXPECT_EQ((Objects{true, false, false, false, false, true}), shown()) << "a rebellion's war";
    war->SetRebellionWar(false);
}

// The player also acts for a spawned nation's side it watches (the side's action is on): its place
// picks, and the pick opens the front actions on that side. A spawned nation's side without its action,
// or a side with its action whose nation is not spawned, stays the computer's.
TEST_F(WarWindowTest, TheSideOfASpawnedNationThePlayerWatchesPicksLikeThePlayersOwn)
{
    StartFront();
    Game::FrontSide* second = front->GetSecondSide();
    Game::Nation* other = second->GetEffectiveController();
    ASSERT_NE(N(1), other);
    struct Case
    {
        bool spawned;
        bool watched;
        bool acts;
    };
    // The four rows are the full truth table of the two conditions: the player acts for the side
    // only when both hold.
    for (const Case& c :
         {Case{false, false, false}, Case{true, false, false}, Case{false, true, false}, Case{true, true, true}})
    {
        SCOPED_TRACE(testing::Message() << "spawned " << c.spawned << ", watched " << c.watched);
        other->SetIsSpawned(c.spawned);
        second->SetActionEnabled(c.watched);
        Window()->RefreshContent();
        EXPECT_EQ(c.acts, Game::WarWindow::CanControl(second));
        EXPECT_EQ(c.acts, Window()->secondSelectObject->get_activeSelf());
        EXPECT_EQ(!c.acts, Window()->secondExtraObject->get_activeSelf());
        // The handler is called directly because the pick is hidden in three of the four cases and
        // could not be tapped. It has to refuse on its own, not rely on the button being hidden.
        Window()->OnSecondSideClicked();
        EXPECT_EQ(c.acts, Window()->actionWindow->IsOpen());
        if (Window()->actionWindow->IsOpen())
        {
            EXPECT_EQ(second, Window()->actionWindow->side);
        }
        // An open action window stops the window from acting, so leaving it open would make a
        // following case's click do nothing for the wrong reason.
        Window()->actionWindow->Close();
    }
    other->SetIsSpawned(false);
}

// The pick is tapped through the screen: the front action window opens on the player's side, and while
// it is open (or the window is busy) the pick does nothing more.
TEST_F(WarWindowTest, ThePlayersPickOpensTheFrontActionsForItsSideAndDoesNothingWhileTheWindowCannotAct)
{
    StartFront();
    Window()->SetBusy(true);
    TapWar("FirstSelect");
    EXPECT_FALSE(Window()->actionWindow->IsOpen()) << "busy";
    Window()->SetBusy(false);
    // Lets the window become tappable again after busy is cleared, before the same button is tried
    // a second time.
    m_Driver->Frames(2);
    ASSERT_TRUE(Window()->firstSelectObject->get_activeInHierarchy());
    TapWar("FirstSelect");
    ASSERT_TRUE(Window()->actionWindow->IsOpen());
    EXPECT_EQ(front->GetFirstSide(), Window()->actionWindow->side);
    EXPECT_FALSE(Window()->CanAct());
    // Clicking the other side must neither close the action window nor move it over: the side
    // picked first stays.
    Window()->OnSecondSideClicked();
    EXPECT_EQ(front->GetFirstSide(), Window()->actionWindow->side) << "the computer's side is not the player's";
}

// The line of the player's completed items shows only in a war of the player's with at least one.
TEST_F(WarWindowTest, ThePlayersItemsLineShowsInItsOwnWarOnceOneOfItsItemsIsCompleted)
{
    StartFront();
    auto* items = Game::NationItemModule::Of(N(1)->GetItemModule());
    ASSERT_NE(nullptr, items);
    Game::NationItemEntry* entry =
        Game::NationItemEntry::NewCopy(N(1), Game::NationItemEntry::NewTemplate(Game::ItemNode::New()));
    // The entry is put straight into the module's list, so the test can step through its statuses
    // without running the item.
    items->entries.push_back(entry);
    for (int32_t status : {Game::NationItemEntry::kStatusIdle, Game::NationItemEntry::kStatusRunning,
                           Game::NationItemEntry::kStatusRevoked})
    {
        entry->status = status;
        Window()->RefreshContent();
        EXPECT_FALSE(Window()->playerItemsObject->get_activeSelf()) << status;
    }
    entry->status = Game::NationItemEntry::kStatusCompleted;
    Window()->RefreshContent();
    EXPECT_TRUE(Window()->playerItemsObject->get_activeSelf());

    // The player's item is still completed at this point, so the line disappears purely because
    // the war is not the player's.
    War* others = wars->StartWar(N(2), N(0), false, true);
    Window()->ShowLink(Fighting(others));
    EXPECT_FALSE(Window()->playerItemsObject->get_activeSelf()) << "a war without the player";
}

// Probe: a tap on the window's buttons in the frames its close still shows it does nothing.
TEST_F(WarWindowTest, ButtonsTappedWhileTheWindowClosesDoNothing)
{
    StartFront();
    PlayerArmy()->SetActive(true);
    WaitForPeace(0, 0);
    m_Driver->Frames(2);
    for (const char* button : {"PlayerActions/Actions", "Peace", "WarModule", "FirstSelect"})
    {
        SCOPED_TRACE(button);
        // The previous pass closed the window, so each button starts from a freshly shown one.
        Window()->ShowLink(front);
        m_Driver->Frames(2);
        ASSERT_TRUE(Window()->IsShown());
        TapWar("Close");
        ASSERT_FALSE(Window()->IsShown());
        // The window already counts as hidden while its objects are still active on the screen.
        // Those are the frames in which a tap could still land on a button, and without them the
        // test would prove nothing.
        ASSERT_TRUE(Window()->get_gameObject()->get_activeInHierarchy()) << "still closing";
        TapWar(button);
        // Thirty frames give the closing time to finish and any effect of the tap time to appear
        // before the checks.
        m_Driver->Frames(30);
        EXPECT_FALSE(Window()->actionWindow->IsOpen());
        Game::GameWindowBase* module = m_Hud.panels->GetWarModuleWindow();
        EXPECT_TRUE(module == nullptr || !module->IsShown());
        // A proposal state still at editing is the sign that the peace button started nothing.
        EXPECT_EQ(Game::WarSideRecord::kEditing, war->GetAttackerSideRecord()->GetProposalState()) << "no talks opened";
        // A module window that did open is put away, so one failing button does not spoil the
        // passes after it.
        if (module != nullptr)
            module->Hide();
    }
}

TEST_F(WarWindowTest, TheFrontScreenHooksReachTheShownWindowOnItsOwnFrontOnly)
{
    StartFront();
    // The hooks are a static table on the war manager through which it reaches the window without
    // holding it. Starting the HUD has to have filled them in.
    const Game::WarScreens& hooks = Game::WarManager::Screens;
    ASSERT_NE(nullptr, hooks.isFrontScreenShown);
    ASSERT_NE(nullptr, hooks.refreshFrontScreen);
    EXPECT_TRUE(hooks.isFrontScreenShown());
    EXPECT_EQ(front, hooks.warWindowLink());

    War* other = wars->StartWar(N(2), N(0), false, true);
    WarFront* elsewhere = Fighting(other);
    front->SetBalance(40); // after the days the other front's mobilisation took
    hooks.refreshFrontScreen(elsewhere);
    // No refresh or frame runs between setting the balance and this check, so the label can only
    // have changed through the hook, which must ignore a front that is not the window's.
    EXPECT_EQ("0", Text(Window()->balanceLabel)) << "another front leaves the window as it was";
    hooks.refreshFrontScreen(front);
    EXPECT_EQ("+40", Text(Window()->balanceLabel));

    Window()->Hide();
    EXPECT_FALSE(hooks.isFrontScreenShown());
    EXPECT_EQ(nullptr, hooks.warWindowLink());
}

TEST_F(WarWindowTest, AFrontOfThePlayersWarOpensTheWindowWhenItFightsAndTheCloseHookPutsItAway)
{
    // StartFront is not used because it shows the window itself, and here the front has to open
    // it.
    MakeWarWorld(3);
    StartHudOnWorld();
    wars->battleTypes->Add(StillBattle());
    War* others = wars->StartWar(N(2), N(0), false, true);
    Fighting(others);
    EXPECT_FALSE(Window()->IsShown()) << "a war without the player opens nothing";
    war = wars->StartWar(N(1), N(0), false, true);
    // The steps of Fighting are written out so that the window can be checked between the start
    // and the first day of fighting.
    front = war->CreateLink(0);
    front->Start();
    EXPECT_FALSE(Window()->IsShown()) << "not while the armies gather";
    while (front->GetState() == FrontState::Mobilising)
        NextDay();
    ASSERT_TRUE(Window()->IsShown());
    EXPECT_EQ(front, Window()->GetLink());
    Game::WarManager::Screens.closeFrontScreen();
    EXPECT_FALSE(Window()->IsShown());
}

TEST_F(WarWindowTest, TheWarPlaylistPlaysWhileTheWindowShowsAndTheGamePlaylistOnceItHides)
{
    MakeWarWorld(3);
    StartHudOnWorld();
    wars->battleTypes->Add(StillBattle());
    soundtestsupport::SoundRig sounds;
    // The sounds and the session's settings have to be in place before the front fights, because
    // opening the window is what switches the playlist.
    Game::FloatSettings* settings = sounds.Wake();
    Game::GameSession::GetCurrent()->SetFloatSettings(settings);
    AudioPackage::PlaylistController* music = AudioPackage::PlaylistController::GetFirst();
    ASSERT_NE(nullptr, music);
    war = wars->StartWar(N(1), N(0), false, true);
    front = Fighting(war);
    ASSERT_TRUE(Window()->IsShown());
    EXPECT_EQ(soundtestsupport::kWarPlaylist, sounds.CurrentPlaylist());
    EXPECT_FALSE(settings->IsNormalMusicAllowed());

    // Clearing the playlist makes any later switch visible: had the second front started the war
    // music again, its name would show here instead of an empty one.
    music->StartPlaylist(nullptr);
    Window()->ShowLink(Fighting(wars->StartWar(N(1), N(2), false, true)));
    EXPECT_EQ("", sounds.CurrentPlaylist()) << "another front in the shown window keeps the music playing";

    m_Driver->Frames(2);
    TapWar("Close");
    ASSERT_FALSE(Window()->IsShown());
    EXPECT_EQ(soundtestsupport::kGamePlaylist, sounds.CurrentPlaylist());
    EXPECT_TRUE(settings->IsNormalMusicAllowed());
    // The same trick for hiding: the window is already closed, so a second Hide must not start the
    // game's playlist again.
    music->StartPlaylist(nullptr);
    Window()->Hide();
    EXPECT_EQ("", sounds.CurrentPlaylist()) << "hiding a hidden window switches nothing";

    // The settings outlive the scene: a window destroyed while shown gives the game's music back.
    Window()->ShowLink(front);
    ASSERT_EQ(soundtestsupport::kWarPlaylist, sounds.CurrentPlaylist());
    // Destroyed without being hidden first, so the music and the setting must be given back by the
    // destruction itself. The window must not be used after this.
    VantoEngine::Object::DestroyImmediate(Window()->get_gameObject());
    EXPECT_EQ(soundtestsupport::kGamePlaylist, sounds.CurrentPlaylist());
    EXPECT_TRUE(settings->IsNormalMusicAllowed());
    // The sound rig is local and goes when the test body ends, before TearDown, so the session
    // must not keep the settings woken from it.
    Game::GameSession::GetCurrent()->SetFloatSettings(nullptr);
}

TEST_F(WarWindowTest, SidePanelsShowFreeUnitsSignedAndTheOperationsNationsWithFreeUnitsClampedToZero)
{
    StartFront();
    Game::WarOperationDefinition* raid = Game::WarOperationDefinition::New("raid", 10);
    // Each side needs 4 infantry for the operation. Of the 6 committed, 4 are then reserved and 2
    // stay free.
    raid->launcherRequirements->Add(Game::OperationRequirement::New("infantry", 4, 1));
    raid->opponentRequirements->Add(Game::OperationRequirement::New("infantry", 4, 1));
    wars->operations->Add(raid);
    Game::ForceEntry* own = front->GetFirstSide()->GetForces()->FindEntry(infantry);
    own->Commit(6);
    Game::ForceEntry* other = front->GetSecondSide()->GetForces()->FindEntry(infantry);
    other->Commit(6);
    Game::WarOperation* operation = front->GetFirstSide()->LaunchOperation(raid);
    ASSERT_NE(nullptr, operation);
    // The operation is stepped day by day until it has started, since the rows are checked for a
    // running one.
    while (!operation->IsStarted())
        operation->DailyStep();
    const auto item = [&](Game::UnitDeploymentPanel* panel)
    {
        for (int32_t i = 0; i < panel->items->Count(); ++i)
            if ((*panel->items)[i]->unitType == infantry)
                return (*panel->items)[i];
        return static_cast<Game::UnitItem*>(nullptr);
    };
    // Collects the name and free count of the active rows only. Surplus rows stay in the list
    // hidden, and the list itself may still be null when no row has been made.
    const auto rows = [](Game::UnitDeploymentPanel* panel)
    {
        std::vector<std::pair<std::string, std::string>> shown;
        for (int32_t i = 0; panel->nationRows != nullptr && i < panel->nationRows->Count(); ++i)
            if (Game::OperationNationRow* row = (*panel->nationRows)[i]; row->get_gameObject()->get_activeSelf())
                shown.emplace_back(Utf8(row->nameText->get_text()), Utf8(row->freeText->get_text()));
        return shown;
    };
    using Rows = std::vector<std::pair<std::string, std::string>>;
    const std::string player = "n1";
    const std::string enemy = "n0";
    struct Case
    {
        int32_t count; // of the first side's infantry, 4 of them reserved
        const char* freeText;
        const char* nationFree;
    };
    // The side's own number is signed while its nation's row stops at zero: 6 - 4 = 2 shows as 2
    // in both places, but 3 - 4 = -1 shows as -1 for the side and 0 for the nation.
    for (const Case& c : {Case{6, "2", "2"}, Case{3, "-1", "0"}})
    {
        // The count is set directly, below the 4 already reserved in the second case, as happens
        // when units are lost while they are bound to an operation.
        own->count = c.count;
        Window()->RefreshContent();
        Window()->firstDeploymentPanel->Refresh();
        ASSERT_NE(nullptr, item(Window()->firstDeploymentPanel));
        EXPECT_EQ(c.freeText, Text(item(Window()->firstDeploymentPanel)->freeText)) << c.count;
        EXPECT_EQ((Rows{{player, c.nationFree}}), rows(Window()->firstDeploymentPanel)) << c.count;
        // The enemy lends all its side holds: its row has the side's free units.
        EXPECT_EQ((Rows{{enemy, std::to_string(other->GetAvailable())}}), rows(Window()->secondDeploymentPanel))
            << c.count;
    }

    operation->Withdraw();
    Window()->RefreshContent();
    EXPECT_TRUE(rows(Window()->firstDeploymentPanel).empty()) << "no operation, no nation rows";
    ASSERT_EQ(1, Window()->firstDeploymentPanel->nationRows->Count()) << "the surplus row is hidden, not destroyed";
}

TEST_F(WarWindowTest, EachSidesUnitRowsStandClearOfItsButtonsAndItsNationRows)
{
    StartFront();
    const auto area = &Game::Testing::ScreenDriver::ScreenRect;
    const auto overlap = [](VantoEngine::Rect a, VantoEngine::Rect b)
    {
        // Strict comparisons: rectangles that merely share an edge do not overlap, so rows may
        // stand directly against the buttons.
        return a.get_x() < b.get_x() + b.get_width() && b.get_x() < a.get_x() + a.get_width() &&
               a.get_y() < b.get_y() + b.get_height() && b.get_y() < a.get_y() + a.get_height();
    };
    for (Game::UnitDeploymentPanel* panel : {Window()->firstDeploymentPanel, Window()->secondDeploymentPanel})
    {
        // A panel without unit rows would pass the loop unchecked.
        ASSERT_GT(panel->items->Count(), 0);
        for (int32_t i = 0; i < panel->items->Count(); ++i)
        {
            const VantoEngine::Rect row = area((*panel->items)[i]->get_gameObject());
            EXPECT_FALSE(overlap(row, area(panel->playerOnlyObject))) << i;
            EXPECT_FALSE(overlap(row, area(panel->nationRowParent))) << i;
        }
    }
}

TEST_F(WarWindowTest, APairTooltipShowsPeaceOrTheWarWithTheFirstNationsBalance)
{
    StartFront();
    Game::GameSession::GetCurrent()->SetWarManager(wars);
    front->SetBalance(40);
    Game::TooltipPanel* panel = m_Hud.panels->GetTooltipPanel();
    ASSERT_NE(nullptr, panel);
    Game::WarPairTooltip* tooltip = Window()->pairTooltip;
    ASSERT_NE(nullptr, tooltip);
    // The refresh hands the tooltip the window's two sides; the cases further down replace them by
    // hand.
    Window()->RefreshContent();
    EXPECT_EQ(N(1), tooltip->firstNation) << "the balance bar's tooltip is over the two sides";
    EXPECT_EQ(N(0), tooltip->secondNation);
    const auto text = [](const char* key) { return Utf8(Game::TextTable::LookUp(key)); };
    const auto balance = [&](const char* value)
    {
        // The expected line is built by filling the key's own text, so the test holds whatever
        // wording the table has.
        return Utf8(
            Game::ScreenText::Fill(Game::ScreenText::Chars(Game::TextTable::LookUp(Game::Keys::kWarPairBalanceKey)),
                                   Game::ScreenText::Utf16(value)));
    };
    using Lines = std::vector<std::string>;
    struct Case
    {
        int32_t first;
        int32_t second;
        Lines shown;
    };
    // The balance is told from the first nation's point of view: with the front at 40, nations 1
    // and 0 give +40 and the swapped pair -40. Nations 1 and 2 are not at war, so a single peace
    // line shows.
    for (const Case& c : {Case{1, 0, {text(Game::Keys::kWarPairWarKey), balance("+40")}},
                          Case{0, 1, {text(Game::Keys::kWarPairWarKey), balance("-40")}},
                          Case{1, 2, {text(Game::Keys::kWarPairPeaceKey)}}})
    {
        tooltip->SetNations(N(c.first), N(c.second));
        EXPECT_TRUE(tooltip->FillTooltip());
        EXPECT_EQ(c.shown, ShownTooltip(panel)) << c.first << " and " << c.second;
    }
    // Cleared first, so that the empty result below is not confused with lines left over from the
    // last pair.
    panel->Clear();
    tooltip->SetNations(N(1), nullptr);
    EXPECT_TRUE(tooltip->FillTooltip()) << "a missing nation answers with nothing shown";
    EXPECT_TRUE(ShownTooltip(panel).empty());
    // A pair at war is put back before disabling, so the false answer comes from the disabled
    // component and not from a missing nation.
    tooltip->SetNations(N(1), N(0));
    tooltip->SetEnabled(false);
    EXPECT_FALSE(tooltip->FillTooltip());
}

TEST_F(WarWindowTest, CountLinesGiveTheKeysTextAndTheCountSignedWhenPositive)
{
    StartFront();
    auto* tooltip = Window()->get_gameObject()->AddComponent<Game::LineTooltip>();
    // One key with a positive, a zero and a negative count: the plus is added above zero only,
    // giving ": +3", ": 0" and ": -2" after the same title.
    const Game::CountLine entries[] = {
        {Game::Keys::kWarWindowTitleKey, 3}, {Game::Keys::kWarWindowTitleKey, 0}, {Game::Keys::kWarWindowTitleKey, -2}};
    WarWindow::AddCountLines(tooltip, entries, 3);
    ASSERT_EQ(3, tooltip->GetLineCount());
    const std::string title = Utf8(Game::TextTable::LookUp(Game::Keys::kWarWindowTitleKey));
    EXPECT_EQ(title + ": +3", Utf8((*tooltip->lines)[0]->text));
    EXPECT_EQ(title + ": 0", Utf8((*tooltip->lines)[1]->text));
    EXPECT_EQ(title + ": -2", Utf8((*tooltip->lines)[2]->text));
}
} // namespace warwindowtests

namespace warwindowtests
{
// The shared tooltip's shown lines in order, a separator written as "--".
std::vector<std::string> ShownTooltip(Game::TooltipPanel* panel)
{
    // Lines and separators live in two separate lists, so each text is paired with its sibling
    // index, the order in which the panel's children stand. Sorting the pairs merges both lists
    // into what the player reads from top to bottom.
    std::vector<std::pair<int32_t, std::string>> shown;
    for (int32_t i = 0; i < panel->GetLineCount(); ++i)
    {
        Game::TooltipLine* line = (*panel->lines)[i];
        shown.emplace_back(line->get_transform()->GetSiblingIndex(), Utf8(line->GetLabel()->get_text()));
    }
    // Separators stay in their list when not in use, so the inactive ones are skipped.
    for (int32_t i = 0; i < panel->separators->Count(); ++i)
        if ((*panel->separators)[i]->get_activeSelf())
            shown.emplace_back((*panel->separators)[i]->get_transform()->GetSiblingIndex(), "--");
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> texts;
    for (const auto& [index, text] : shown)
        texts.push_back(text);
    return texts;
}

TEST_F(WarWindowTest, ALineTooltipShowsItsLinesWithOneSeparatorAfterTheFirst)
{
    StartFront();
    auto* tooltip = Window()->get_gameObject()->AddComponent<Game::LineTooltip>();
    Game::TooltipPanel* panel = m_Hud.panels->GetTooltipPanel();
    ASSERT_NE(nullptr, panel);
    using Lines = std::vector<std::string>;
    struct Case
    {
        Lines added;
        Lines shown;
    };
    // Eleven lines check that a long list still gets a single separator: with "--" put in at
    // position 1, twelve entries are expected.
    Lines eleven;
    for (int32_t i = 0; i < 11; ++i)
        eleven.push_back("l" + std::to_string(i));
    Lines elevenShown = eleven;
    elevenShown.insert(elevenShown.begin() + 1, "--");
    // The separator follows the first line even when nothing comes after it, while an empty
    // tooltip has none.
    for (const Case& c : {Case{{}, {}}, Case{{"a"}, {"a", "--"}}, Case{{"a", "b", "c"}, {"a", "--", "b", "c"}},
                          Case{eleven, elevenShown}})
    {
        // Only the component's lines are cleared between cases, not the panel, so FillTooltip has
        // to replace what the previous case left there.
        tooltip->ClearLines();
        for (const std::string& line : c.added)
            tooltip->AddLine(scriptrt::StringNew(line.c_str()), nullptr);
        EXPECT_TRUE(tooltip->FillTooltip()) << "the component fills the panel itself, lines or none";
        EXPECT_EQ(c.shown, ShownTooltip(panel)) << c.added.size() << " lines";
    }

    // A single line replaces what was there, first the eleven lines of the last case and then
    // "first", so one line remains.
    tooltip->SetSingleLine(scriptrt::StringNew("first"), nullptr);
    tooltip->SetSingleLine(scriptrt::StringNew("second"), nullptr);
    ASSERT_EQ(1, tooltip->GetLineCount());
    EXPECT_EQ("second", Utf8((*tooltip->lines)[0]->text));
}
} // namespace warwindowtests

namespace warwindowplacementtests
{
// The action window's panel in a scenario without help stands by the window's offset right of its place,
// and comes back once the scenario has help again; asking twice moves it once.
class WarWindowPlacementTest : public gamesessiontests::GameSessionTest
{
};

TEST_F(WarWindowPlacementTest, TheActionPanelStandsAsideOnlyInAScenarioWithoutHelp)
{
    MakeSceneFlow();
    Game::GameSession* session = MakeSession();
    Frame();
    // The scenario is read from the session next, which needs the start-up to be complete.
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::ScenarioDefinition* scenario = session->GetCurrentScenario();
    ASSERT_NE(nullptr, scenario);
    // The window is made bare, without the HUD, and given just the panel and the offset that its
    // placement uses.
    auto* window = Instance<Game::WarWindow>(Make(Game::WarWindow::StaticClass(), false, "War"));
    VantoEngine::GameObject* panel = Game::Authoring::RectObject("Panel", window->get_transform());
    window->recordPanel = static_cast<VantoEngine::RectTransform*>(panel->get_transform());
    window->recordPanel->set_anchoredPosition({100.0f, 50.0f});
    window->recordWindowOffsetX = 30.0f;
    // The sequence checks the way there, asking twice and the way back: 100 + 30 = 130, still 130
    // and not 160 when repeated, 100 once help returns, then 130 again. An offset added to the
    // current place instead of the original one would fail at the third case.
    const struct
    {
        bool withoutHelp;
        float x;
    } cases[] = {{false, 100.0f}, {true, 130.0f}, {true, 130.0f}, {false, 100.0f}, {true, 130.0f}};
    for (const auto& c : cases)
    {
        scenario->restrictsNotifications = c.withoutHelp;
        // Showing no front is enough to place the panel, so the placement does not depend on there
        // being a war.
        window->ShowLink(nullptr);
        EXPECT_EQ(c.x, window->recordPanel->get_anchoredPosition().x) << "without help " << c.withoutHelp;
        EXPECT_EQ(50.0f, window->recordPanel->get_anchoredPosition().y);
    }
}
} // namespace warwindowplacementtests
