// The war-effort window's overview through the built HUD over the war tests' world (n1 the player's):
// cards follow the war manager's events and the front's state, the indicators follow the player's
// army, a card draws its condition tree from the model's walk, its rows start the action through the
// popup's confirmation, and the result window shows the model's outcome.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/Actions/ConditionList.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Diplomacy/Wars/Actions/WarActionKinds.h"
#include "Game/Diplomacy/Wars/Actions/WarActionState.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/ArmySettings.h"
#include "Game/Modules/PeaceDecayModule.h"
#include "Game/Rules/Notifications/WarActionOutcomeNotification.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipContent.h"
#include "Game/UI/Nation/NationFigureLabels.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/WarActionResultWindow.h"
#include "Game/UI/War/WarActionRow.h"
#include "Game/UI/War/WarBalanceBar.h"
#include "Game/UI/War/WarConditionMarkers.h"
#include "Game/UI/War/WarEffortWindow.h"
#include "Game/UI/War/WarListEntry.h"
#include "Game/UI/War/WarOverviewPanel.h"
#include "Game/UI/War/WarScreenLists.h"
#include "Game/UI/War/WarSideCard.h"
#include "Game/UI/War/WarWindow.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace waroverviewtests
{
using Game::ArmyModule;
using Game::ConditionList;
using Game::ConditionToken;
using Game::WarAction;
using Game::WarActionResultWindow;
using Game::WarActionRow;
using Game::WarConditionGroupMarker;
using Game::WarConditionMarker;
using Game::WarOverviewPanel;
using Game::WarSideCard;
using screentestsupport::Utf8;
using wartests::FrontState;
using wartests::War;
using wartests::WarFront;

// The tests append "/WarSideCard(Clone)" and kRowRun to this path to reach a row's button. Cards
// share that object name, so the tests that tap by path keep a single war and the path stays
// unambiguous.
constexpr const char* kCards = "MainCanvas(Clone)/WarEffortWindow/Root/Panel/Overview/Cards";
constexpr const char* kRowRun = "/Actions/ActionRow(Clone)/Run";
constexpr const char* kPopupFirst = "MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First";
constexpr const char* kCloseWindow = "MainCanvas(Clone)/WarEffortWindow/Root/Panel/Close";

// StartWorld comes first in a test: the helpers below read the world, the HUD and the settings it
// sets up. It is not part of SetUp here, so a test can prepare a war before or after opening the
// window. TearDown copes with a test that did not get as far as StartWorld.
class WarOverviewTest : public warhudtestsupport::WarHudTest
{
protected:
    // Three nations, n1 the player's, each army working with one war action of cost 5 (and `extra`
    // more actions of the given base costs), no front yet.
    void StartWorld(std::initializer_list<int32_t> extraCosts = {})
    {
        MakeWarWorld(3);
        settings = Game::ArmySettings::New();
        // The list starts empty, so a card's actions hang on no condition unless a test adds a
        // list. The armies below share this one settings object, which is why UseConditions can
        // add its list after StartWorld and still reach the player's army.
        settings->conditionLists = scriptrt::List<ConditionList*>::New();
        // The strike of cost 5 goes in before the extra actions. The tests rely on that order when
        // they take index 0 of a war's actions or of a card's rows and expect a cost of 5.
        for (int32_t cost : std::initializer_list<int32_t>{5})
            settings->warActions->Add(Action("strike", cost));
        for (int32_t cost : extraCosts)
            settings->warActions->Add(Action("raid", cost));
        for (Game::Nation* nation : registry->GetNations())
        {
            ArmyModule* army = Army(nation);
            army->settings = settings;
            army->SetActive(true);
            // The cooldown bar's expected value rests on this length: with 3 of 4 days left the
            // fraction left is 0.75, and the bar shows the elapsed part, 0.25.
            army->cooldownLength = 4;
        }
        StartHudOnWorld();
        m_SessionHolder->GetComponent<Game::GameSession>()->SetWarManager(wars);
        // Comes after the HUD has started, because UseTexts remembers the text table in place at
        // that moment, and TearDown puts that one back.
        UseTexts();
    }

    // The texts the screens show, from the English table's lines of their keys.
    void UseTexts()
    {
        m_Texts = VantoEngine::GameObject::New(scriptrt::StringNew("Texts"));
        m_Texts->SetActive(false); // not woken: it loads no language
        auto* table = m_Texts->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        // The expected strings in the tests are these lines with their placeholders filled: the
        // action line with 5 and n0's name gives "5 days until the strike on" and the name. The
        // action's own key, "strike", has no line here, and the tests expect the key itself to be
        // shown in the confirmation.
        for (auto [key, text] : {std::pair{Game::Keys::kWarCardTitleKey, "War against"},
                                 std::pair{Game::Keys::kWarOverviewCooldownKey, "Next war action in {0} days"},
                                 std::pair{Game::Keys::kWarOverviewActionKey, "{0} days until the strike on {1}"},
                                 std::pair{Game::Keys::kWarActionBaseChanceKey, "Base chance"},
                                 std::pair{Game::Keys::kWarActionResistanceKey, "Resistance"},
                                 std::pair{Game::Keys::kWarActionConfirmKey, "{0} against {1}?"},
                                 std::pair{Game::Keys::kWarResultSuccessKey, "The war action succeeded"},
                                 std::pair{Game::Keys::kWarResultFailureKey, "The war action failed"},
                                 std::pair{Game::WarListEntry::kLineKey, "{0} against {1}"}})
            table->texts->Add(scriptrt::StringNew(key), scriptrt::StringNew(text));
        // Remembered before the replacement. The instance is global, so without this a later test
        // would find the table that TearDown destroys.
        m_PreviousTexts = Game::TextTable::GetInstance();
        Game::TextTable::SetInstance(table);
    }

    void TearDown() override
    {
        // Null means UseTexts did not run, so no instance was replaced and there is none to put
        // back.
        if (m_Texts != nullptr)
        {
            // The old table goes back before this one is destroyed, so the global instance at no
            // point refers to a destroyed table. The base teardown follows last, once the test's
            // own object is gone.
            Game::TextTable::SetInstance(m_PreviousTexts);
            VantoEngine::Object::DestroyImmediate(m_Texts);
        }
        WarHudTest::TearDown();
    }

    // The war-effort screens name a nation by its definition, without its index.
    std::string Name(int32_t nation) const { return Utf8(N(nation)->GetDefinition()->displayName); }

    // Sets the key, the cost and the outcome delay. The 50% base chance and the 5 days of
    // preparation that the tests expect are not set here, so a change to those values in the model
    // has to be followed in the tests' expected texts.
    static Game::UnitLossAction* Action(const char* key, int32_t cost)
    {
        Game::UnitLossAction* made = Game::UnitLossAction::New();
        made->nameKey = scriptrt::StringNew(key);
        made->baseCost = cost;
        made->outcomeDelay = 0.0f;
        return made;
    }

    static ArmyModule* Army(Game::Nation* nation) { return ArmyModule::Of(nation->GetKind24Module()); }
    ArmyModule* PlayerArmy() const { return Army(N(1)); }

    Game::WarEffortWindow* Window() const
    {
        return dynamic_cast<Game::WarEffortWindow*>(m_Hud.panels->GetWarEffortWindow());
    }
    // The overview has to be the first of the window's panels. The static_cast checks nothing at
    // run time, so a new order of the panels needs a new index here.
    WarOverviewPanel* Overview() const { return static_cast<WarOverviewPanel*>((*Window()->panels)[0]); }
    WarActionResultWindow* Result() const
    {
        return dynamic_cast<WarActionResultWindow*>(m_Hud.panels->GetWarActionResultWindow());
    }
    Game::PopupWindow* Popup() const { return m_Hud.panels->GetPopupWindow(); }

    // The HUD's button opens the window.
    void OpenOverview()
    {
        m_Driver->Tap("HudCanvas/WarEffort");
        // A fatal assertion returns from this helper, not from the test that called it, so the
        // test runs on after a failure here. It also needs a function returning void, which is why
        // the opening is not combined with returning the panel.
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Window()->IsShown(); }, 5, "the war-effort window shown"));
    }

    // The player's war on n0 (or the given nation) with its front created, not yet fighting.
    War* AnnouncedWar(int32_t enemy = 0)
    {
        // StartWar alone leaves GetLink null, as the balance view's test asserts. CreateLink gives
        // the war its front, which Fight needs.
        War* war = wars->StartWar(N(1), N(enemy), false, true);
        war->CreateLink(0);
        return war;
    }

    // Needs a war whose front exists. Days pass until the front leaves mobilising, and the
    // assertion after the loop catches a front that went to some state other than fighting, for
    // example one that closed.
    void Fight(War* war)
    {
        WarFront* front = war->GetLink();
        front->Start();
        while (front->GetState() == FrontState::Mobilising)
            NextDay();
        ASSERT_EQ(FrontState::Fighting, front->GetState());
    }

    // Returns the war, so it cannot hold a fatal assertion itself. The check that the front really
    // fights sits in Fight, which returns nothing.
    War* FightingWar(int32_t enemy = 0)
    {
        War* war = AnnouncedWar(enemy);
        Fight(war);
        return war;
    }

    // Does what the window's own refresh does, then runs one frame, so that the container's
    // children are counted after the cards' objects have come or gone.
    void Refresh()
    {
        Window()->RefreshItems();
        m_Driver->Frames(1);
    }

    // Counts the objects in the scene, while GetCardCount reads the panel's own list. The tests
    // compare both, since a card dropped from the list but left in the container would pass a
    // check of the list alone.
    int32_t ShownCards() const { return Overview()->cardContainer->get_childCount(); }

    // The player runs the war card's action through its confirmation and closes the window, the action
    // under way.
    void RunTheCardsActionAndClose()
    {
        // Needs one fighting war and at least 5 points set beforehand. With 12 points, the
        // confirmed action leaves 7.
        OpenOverview();
        const std::string run = std::string(kCards) + "/WarSideCard(Clone)" + kRowRun;
        // The row appears only once the panel has built its card, so the path is polled for rather
        // than tapped straight after opening.
        ASSERT_TRUE(m_Driver->RunUntil([&] { return m_Driver->Find(run.c_str()) != nullptr; }, 10, "the card's row"));
        m_Driver->Tap(run.c_str());
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 10, "the confirmation shown"));
        m_Driver->Tap(kPopupFirst);
        // Checked before the window closes: the action must already be under way, or the later
        // checks of what happened while the window was closed would prove nothing.
        ASSERT_NE(nullptr, PlayerArmy()->GetPendingAction());
        m_Driver->Tap(kCloseWindow);
        ASSERT_FALSE(Window()->IsShown());
    }

    // The days pass until the action resolves, and the player answers its result window.
    void ResolveTheAction()
    {
        // The days go to the player's army alone, so the front and the other armies stay as they
        // are. The limit of 10 leaves room for the 5 days of preparation and keeps an action that
        // does not resolve from hanging the test; the assertion below reports it instead.
        for (int day = 0; day < 10 && PlayerArmy()->GetPendingAction() != nullptr; ++day)
            PlayerArmy()->OnDay();
        ASSERT_EQ(nullptr, PlayerArmy()->GetPendingAction());
        // The result window must open although the war-effort window is closed.
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Result()->IsShown(); }, 10, "the result window shown"));
        m_Driver->Frames(2);
        m_Driver->Tap("MainCanvas(Clone)/WarActionResultWindow/Root/Panel/GoTo");
    }

    // The cooldown is 4 days long in this world, so 10 days are more than enough. As in
    // ResolveTheAction, the days pass for the player's army only, and the assertion tells a
    // finished cooldown from a loop that ran out.
    void EndTheCooldown()
    {
        for (int day = 0; day < 10 && PlayerArmy()->GetCooldownDays() > 0; ++day)
            PlayerArmy()->OnDay();
        ASSERT_EQ(0, PlayerArmy()->GetCooldownDays());
    }

    // Created in StartWorld and shared by the nations' armies. A change made through this pointer
    // later in a test is seen by them too.
    Game::ArmySettings* settings = nullptr;
    // Also serves as the mark that the text table was replaced: TearDown restores the earlier
    // instance only when this is set.
    VantoEngine::GameObject* m_Texts = nullptr;
    Game::TextTable* m_PreviousTexts = nullptr;
};

TEST_F(WarOverviewTest, AWarAnnouncedBeforeItsFrontFightsGetsItsCardOnTheFirstRefreshAfter)
{
    StartWorld();
    OpenOverview();
    War* war = AnnouncedWar();
    Refresh();
    EXPECT_EQ(0, Overview()->GetCardCount()) << "still mobilising";
    // The announced war waits here and not in the card list, because its front is still
    // mobilising. The refresh after the fight begins moves it across.
    ASSERT_EQ(1u, Overview()->pendingWars.size());
    Fight(war);
    EXPECT_EQ(0, Overview()->GetCardCount()) << "a card comes with a refresh";
    Refresh();
    ASSERT_EQ(1, Overview()->GetCardCount());
    EXPECT_TRUE(Overview()->pendingWars.empty());
    EXPECT_EQ(1, ShownCards());
    // A second announcement of the same war makes no second card.
    wars->RaiseFrontOpened(war);
    wars->RaiseFrontOpened(war);
    Refresh();
    EXPECT_EQ(1, Overview()->GetCardCount());
    EXPECT_EQ(1, ShownCards());
    WarSideCard* card = Overview()->FindCard(war);
    ASSERT_NE(nullptr, card);
    // The card is headed by the enemy, not by the player, whichever of them the model stores
    // first.
    EXPECT_EQ(N(0), card->sideController);
    EXPECT_EQ("War against " + Name(0), Utf8(card->titleLabel->get_text()));
    // One row, because the settings hold a single action.
    EXPECT_EQ(1, card->rows->Count());
}

TEST_F(WarOverviewTest, AWarStartedWhileTheWindowWasClosedIsCardedWhenItOpens)
{
    StartWorld();
    War* war = FightingWar();
    OpenOverview();
    // No Refresh is called before this check: the panel has to find the running war by itself as
    // it is enabled.
    EXPECT_NE(nullptr, Overview()->FindCard(war));
    // Closed, the panel follows nothing: a war ended meanwhile is found by the next refresh.
    m_Driver->Tap(kCloseWindow);
    ASSERT_FALSE(Window()->IsShown());
    war->GetLink()->Close();
    OpenOverview();
    Refresh();
    EXPECT_EQ(0, Overview()->GetCardCount());
}

TEST_F(WarOverviewTest, RebelAndSpawnedWarsNeverGetACard)
{
    StartWorld();
    OpenOverview();
    for (const bool rebels : {true, false})
    {
        // The two passes take different enemies, n0 for the rebels and n2 for the spawned side, so
        // the second war does not meet the first one, which is still fighting. The kind is set
        // before the front is created, so the war's front opens with its kind already known.
        War* war = wars->StartWar(N(1), N(rebels ? 0 : 2), false, true);
        if (rebels)
            war->SetRebellionWar(true);
        else
            war->SetSecessionWar(true);
        war->CreateLink(0);
        Fight(war);
        Refresh();
        // Calls the method directly, past the events and the refresh. The method itself must
        // refuse such a war; a check made by its callers alone would let this through.
        Overview()->AddWarCard(war);
        EXPECT_EQ(nullptr, Overview()->FindCard(war)) << (rebels ? "rebels" : "spawned");
    }
    EXPECT_EQ(0, Overview()->GetCardCount());
    // The refused wars must not wait in the pending list either, since their fronts fight and a
    // later refresh would otherwise look at them again.
    EXPECT_TRUE(Overview()->pendingWars.empty());
}

TEST_F(WarOverviewTest, TheWarsEndRemovesItsCardOnceAndACardOfAGoneWarDoesNothing)
{
    StartWorld();
    OpenOverview();
    War* war = FightingWar();
    Refresh();
    WarSideCard* card = Overview()->FindCard(war);
    ASSERT_NE(nullptr, card);
    WarActionRow* row = (*card->rows)[0];
    // Gives more points than the cost of 5, so the closed front is the one thing left that can
    // stop the action. With too few points the checks below would pass for the wrong reason.
    PlayerArmy()->SetUnitCount(20);
    // The front closes: before any refresh, the row and the card ignore everything.
    war->GetLink()->Close();
    row->OnClickRun();
    // Called without an open popup, as if the player had confirmed just after the front closed.
    // The 20 points must stay 20; a payment would leave 15.
    row->OnConfirmRun();
    card->RefreshIfVisible();
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_EQ(20, PlayerArmy()->GetPoints());
    EXPECT_EQ(nullptr, PlayerArmy()->GetPendingAction());
    Refresh();
    EXPECT_EQ(0, Overview()->GetCardCount());
    EXPECT_EQ(0, ShownCards());
    // The war-ended event after the refresh, and a removal again: nothing more happens.
    wars->WarEnded.Raise(war);
    Overview()->RemoveWarCard(war);
    EXPECT_EQ(0, Overview()->GetCardCount());
    EXPECT_EQ(0, ShownCards());
}

TEST_F(WarOverviewTest, TheCooldownIndicatorStandsInForTheCardsWhileItRuns)
{
    StartWorld();
    OpenOverview();
    FightingWar();
    Refresh();
    VantoEngine::GameObject* cards = Overview()->cardContainer->get_gameObject();
    VantoEngine::GameObject* cooldown = Overview()->cooldownIndicator;
    struct Step
    {
        int32_t days;
        bool indicator;
        bool cardsShown;
    };
    // 0 while hidden changes nothing; a running cooldown replaces the cards; reaching 0 brings them back.
    for (const Step& step : {Step{0, false, true}, Step{3, true, false}, Step{2, true, false}, Step{0, false, true}})
    {
        // The field is set and the event raised by hand, so a step needs no days to pass and can
        // start from any value. The indicator is read straight after, without a frame, because the
        // event itself switches the objects.
        PlayerArmy()->cooldown = step.days;
        PlayerArmy()->RaiseProgressEvents();
        EXPECT_EQ(step.indicator, cooldown->get_activeSelf()) << step.days;
        EXPECT_EQ(step.cardsShown, cards->get_activeSelf()) << step.days;
    }
    PlayerArmy()->cooldown = 3;
    PlayerArmy()->RaiseProgressEvents();
    EXPECT_EQ("Next war action in 3 days", Utf8(Overview()->cooldownLabel->get_text()));
    // The event carries the fraction left, 3 of 4 days or 0.75, and the bar fills as the wait goes
    // by: 1 - 0.75 = 0.25.
    EXPECT_FLOAT_EQ(0.25f, Overview()->cooldownBar->get_value());
}

TEST_F(WarOverviewTest, ARunningActionShowsItsIndicatorAndTheCooldownBringsTheCardsBack)
{
    StartWorld();
    OpenOverview();
    War* war = FightingWar();
    Refresh();
    WarAction* action = PlayerArmy()->GetWarState(war)->GetActions()[0];
    // 20 points cover the cost of 5, so TryExecute goes through.
    PlayerArmy()->SetUnitCount(20);
    action->TryExecute();
    VantoEngine::GameObject* cards = Overview()->cardContainer->get_gameObject();
    EXPECT_TRUE(Overview()->actionIndicator->get_activeSelf());
    EXPECT_FALSE(cards->get_activeSelf());
    EXPECT_EQ("5 days until the strike on " + Name(0), Utf8(Overview()->actionLabel->get_text()));
    // One day takes the line from 5 to 4 and the bar from empty to 1 - 4/5 = 0.2. The panel
    // follows the army's event, so neither a refresh nor a frame is needed before reading it.
    PlayerArmy()->OnDay();
    EXPECT_EQ("4 days until the strike on " + Name(0), Utf8(Overview()->actionLabel->get_text()));
    EXPECT_FLOAT_EQ(0.2f, Overview()->actionBar->get_value());
    for (int day = 0; day < 10 && PlayerArmy()->GetPendingAction() != nullptr; ++day)
        PlayerArmy()->OnDay();
    ASSERT_EQ(nullptr, PlayerArmy()->GetPendingAction());
    EXPECT_FALSE(Overview()->actionIndicator->get_activeSelf());
    EXPECT_TRUE(Overview()->cooldownIndicator->get_activeSelf()) << "the resolution starts the cooldown";
    // The cards stay hidden while the action hands over to the cooldown. They return only when the
    // cooldown has run out as well, which the second loop checks.
    EXPECT_FALSE(cards->get_activeSelf());
    for (int day = 0; day < 10 && PlayerArmy()->GetCooldownDays() > 0; ++day)
        PlayerArmy()->OnDay();
    EXPECT_FALSE(Overview()->cooldownIndicator->get_activeSelf());
    EXPECT_TRUE(cards->get_activeSelf());
}

// The player runs the action and closes the window; the action resolves and the cooldown runs on while it
// is closed. Opened again, the window shows the cooldown as it stands, not the action's last line.
TEST_F(WarOverviewTest, TheWindowOpenedAgainShowsTheArmysStateReachedWhileItWasClosed)
{
    StartWorld();
    FightingWar();
    PlayerArmy()->SetUnitCount(12);
    RunTheCardsActionAndClose();
    ResolveTheAction();
    // One more day after the resolution, still with the window closed, so the cooldown shown on
    // opening cannot be a value the panel received when the cooldown began.
    PlayerArmy()->OnDay();
    // Read from the army instead of written as a number, since the test is about the panel
    // agreeing with the model. The assertion that it is above 0 makes sure there is a cooldown to
    // show.
    const int32_t cooldown = PlayerArmy()->GetCooldownDays();
    ASSERT_GT(cooldown, 0);

    OpenOverview();
    EXPECT_FALSE(Overview()->actionIndicator->get_activeSelf()) << "the resolved action's line is gone";
    EXPECT_TRUE(Overview()->cooldownIndicator->get_activeSelf());
    EXPECT_EQ("Next war action in " + std::to_string(cooldown) + " days", Utf8(Overview()->cooldownLabel->get_text()));
    m_Driver->Tap(kCloseWindow);

    // The window was closed again just before, so the event that ends the cooldown is missed too.
    // The panel has to hide the indicator from the army's state on opening.
    EndTheCooldown();
    OpenOverview();
    EXPECT_FALSE(Overview()->cooldownIndicator->get_activeSelf());
    EXPECT_TRUE(Overview()->cardContainer->get_gameObject()->get_activeSelf()) << "the cards are back";
}

// The action resolves and its whole cooldown runs out while the window stays closed: the window opened
// again offers the cards, not an empty panel.
TEST_F(WarOverviewTest, TheWindowOpenedAfterTheActionAndItsCooldownEndedShowsTheCards)
{
    StartWorld();
    FightingWar();
    PlayerArmy()->SetUnitCount(12);
    RunTheCardsActionAndClose();
    ResolveTheAction();
    // Both ends, that of the action and that of the cooldown, fall in the time the window is
    // closed. With no event to follow, the panel must clear the action's indicator and bring back
    // the cards by itself.
    EndTheCooldown();

    OpenOverview();
    EXPECT_FALSE(Overview()->actionIndicator->get_activeSelf());
    EXPECT_FALSE(Overview()->cooldownIndicator->get_activeSelf());
    EXPECT_TRUE(Overview()->cardContainer->get_gameObject()->get_activeSelf()) << "the cards are back";
    EXPECT_EQ(1, ShownCards());
}

// A game saved with the action under way and loaded: the window opened before the clock runs shows the
// action's line, not the cards.
TEST_F(WarOverviewTest, TheWindowOpenedInAGameLoadedWithAnActionUnderWayShowsItsLine)
{
    StartWorld();
    FightingWar();
    PlayerArmy()->SetUnitCount(12);
    RunTheCardsActionAndClose();
    // The army is written and read back into itself. No day passes afterwards, so no progress
    // event tells the panel about the loaded action, and it has to ask the army when the window
    // opens.
    Game::BinaryWriter writer;
    PlayerArmy()->WriteBinary(writer);
    const std::vector<uint8_t> saved(writer.Bytes().begin(), writer.Bytes().end());
    Game::BinaryReader reader(saved);
    PlayerArmy()->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());

    OpenOverview();
    EXPECT_TRUE(Overview()->actionIndicator->get_activeSelf());
    EXPECT_FALSE(Overview()->cardContainer->get_gameObject()->get_activeSelf());
    // Still 5 days, because the save was made on the day the action started and the clock has not
    // moved since.
    EXPECT_EQ("5 days until the strike on " + Name(0), Utf8(Overview()->actionLabel->get_text()));
}

TEST_F(WarOverviewTest, AChangeOfThePlayersIndexRebuildsEveryCard)
{
    StartWorld();
    OpenOverview();
    War* first = FightingWar(0);
    War* second = FightingWar(2);
    Refresh();
    WarSideCard* oldFirst = Overview()->FindCard(first);
    WarSideCard* oldSecond = Overview()->FindCard(second);
    ASSERT_NE(nullptr, oldFirst);
    ASSERT_NE(nullptr, oldSecond);
    // A step of one is enough to raise the change. No refresh is asked for, only a frame, so the
    // rebuild must come from the panel's own subscription to the nation.
    N(1)->SetTierIndex(N(1)->GetTierIndex() + 1);
    m_Driver->Frames(1);
    EXPECT_EQ(2, Overview()->GetCardCount());
    EXPECT_EQ(2, ShownCards());
    EXPECT_NE(oldFirst, Overview()->FindCard(first));
    EXPECT_NE(oldSecond, Overview()->FindCard(second));
    // The different addresses above show that new cards were made, and this shows that the old
    // ones were destroyed and not just left out of the list.
    EXPECT_FALSE(VantoEngine::IsAlive(oldFirst));
    EXPECT_FALSE(VantoEngine::IsAlive(oldSecond));
}

// ---- Condition tree ----

class WarConditionTreeTest : public WarOverviewTest
{
protected:
    // The player's condition list for its category, from the kinds (connector after the bar).
    void UseConditions(std::initializer_list<std::pair<int32_t, int32_t>> tokens)
    {
        // The list is made for the player's own category, so that the player's side of the war
        // picks it up. Call this after StartWorld, which creates the settings, and before Card,
        // which builds the tree from them.
        ConditionList* list = ConditionList::New(Game::WarActionState::CategoryOf(N(1)));
        list->tokens = scriptrt::List<ConditionToken*>::New();
        // The war balance >= -100: always holds.
        for (const auto& [kind, connector] : tokens)
            list->tokens->Add(ConditionToken::New(kind, 3, -100.0f, true, connector));
        settings->conditionLists->Add(list);
    }

    // Opens the window first and lets the front fight afterwards, so the card comes with the
    // refresh. Returns null when no card was made, which the tests assert before using it.
    WarSideCard* Card()
    {
        OpenOverview();
        war = FightingWar();
        Refresh();
        return Overview()->FindCard(war);
    }

    // Counts at any depth, while get_childCount sees direct children only. A marker inside a group
    // is therefore found when counting under the condition area.
    template <class T> static int32_t Count(VantoEngine::Transform* under)
    {
        return static_cast<int32_t>(under->GetComponentsInChildren<T>(true)->Length());
    }

    static VantoEngine::Transform* Child(VantoEngine::Transform* parent, int32_t index)
    {
        return parent->GetChild(index);
    }

    War* war = nullptr;
};

constexpr int32_t kOpen = ConditionToken::kOpen;
constexpr int32_t kClose = ConditionToken::kClose;
// Stands for the war-balance token. UseConditions gives it a bound of -100, the lowest balance, so
// these conditions hold until a test changes a token's result itself.
constexpr int32_t kDays = ConditionToken::kWarBalance;
constexpr int32_t kAnd = ConditionToken::kAnd;
constexpr int32_t kOr = ConditionToken::kOr;

TEST_F(WarConditionTreeTest, OneGroupOfTwoConditionsHasOneConnectorOfTheSecondsKind)
{
    StartWorld();
    // A connector belongs to the member that follows it. The second condition's kOr decides the
    // sprite between the two, and the first condition's kAnd is not drawn, since nothing precedes
    // it in the group.
    UseConditions({{kOpen, kAnd}, {kDays, kAnd}, {kDays, kOr}, {kClose, kAnd}});
    WarSideCard* card = Card();
    ASSERT_NE(nullptr, card);
    VantoEngine::Transform* area = card->conditionArea->get_transform();
    EXPECT_TRUE(card->conditionArea->get_activeSelf());
    ASSERT_EQ(1, area->get_childCount());
    auto* group = Child(area, 0)->GetComponent<WarConditionGroupMarker>();
    ASSERT_NE(nullptr, group);
    EXPECT_FALSE(group->image->get_enabled()) << "a top-level group shows no state icon";
    VantoEngine::Transform* members = group->get_transform();
    // Two conditions and the connector between them, in that order: children 0, 1 and 2.
    ASSERT_EQ(3, members->get_childCount());
    EXPECT_NE(nullptr, Child(members, 0)->GetComponent<WarConditionMarker>());
    auto* connector = Child(members, 1)->GetComponent<Game::WarConditionConnector>();
    ASSERT_NE(nullptr, connector);
    EXPECT_EQ((*card->connectorSprites)[1]->sprite, connector->image->get_sprite()) << "the or sprite";
    EXPECT_NE(nullptr, Child(members, 2)->GetComponent<WarConditionMarker>());
    EXPECT_TRUE(card->actionsArea->get_activeSelf()) << "the conditions hold";
}

TEST_F(WarConditionTreeTest, ANestedGroupSitsInsideTheOuterWithAConnectorAndItsOwnIcon)
{
    StartWorld();
    // The outer group holds a condition and, as its second member, the inner group, so its
    // children are a marker, a connector and the inner group. The inner group's only condition has
    // no connector, which leaves it a single child.
    UseConditions({{kOpen, kAnd}, {kDays, kAnd}, {kOpen, kAnd}, {kDays, kAnd}, {kClose, kAnd}, {kClose, kAnd}});
    WarSideCard* card = Card();
    ASSERT_NE(nullptr, card);
    VantoEngine::Transform* area = card->conditionArea->get_transform();
    ASSERT_EQ(1, area->get_childCount());
    VantoEngine::Transform* outer = Child(area, 0);
    ASSERT_EQ(3, outer->get_childCount());
    EXPECT_NE(nullptr, Child(outer, 1)->GetComponent<Game::WarConditionConnector>());
    auto* inner = Child(outer, 2)->GetComponent<WarConditionGroupMarker>();
    ASSERT_NE(nullptr, inner);
    // Unlike the top-level group, a nested group shows its state icon, here the one for conditions
    // that hold.
    EXPECT_TRUE(inner->image->get_enabled());
    EXPECT_EQ(inner->holdsSprite, inner->image->get_sprite());
    ASSERT_EQ(1, inner->get_transform()->get_childCount());
    EXPECT_NE(nullptr, Child(inner->get_transform(), 0)->GetComponent<WarConditionMarker>());
}

TEST_F(WarConditionTreeTest, AConditionBeforeAnyGroupIsNotDrawnAndABuildTwiceLeavesOneTree)
{
    StartWorld();
    UseConditions({{kDays, kAnd}, {kOpen, kAnd}, {kDays, kAnd}, {kClose, kAnd}});
    WarSideCard* card = Card();
    ASSERT_NE(nullptr, card);
    VantoEngine::Transform* area = card->conditionArea->get_transform();
    // Two conditions were given, but the first stands before the opening token and belongs to no
    // group, so a single marker remains.
    EXPECT_EQ(1, Count<WarConditionMarker>(area));
    EXPECT_EQ(0, Count<Game::WarConditionConnector>(area)) << "the group's first member has none";
    // Built twice more with no frame in between. The count of children right after is still 1, so
    // the old tree must leave the area at once and cannot wait for the end of a frame.
    card->BuildConditions();
    card->BuildConditions();
    EXPECT_EQ(1, area->get_childCount());
    EXPECT_EQ(1, Count<WarConditionMarker>(area));
    EXPECT_EQ(1, Count<WarConditionGroupMarker>(area));
    // The group's marker and that of its one condition. A list not cleared between builds would
    // have grown to 6 after three of them.
    EXPECT_EQ(2, card->markers->Count());
}

TEST_F(WarConditionTreeTest, AStateChangeSwitchesOneLeafsIconWithoutARebuild)
{
    StartWorld();
    UseConditions({{kOpen, kAnd}, {kDays, kAnd}, {kDays, kAnd}, {kClose, kAnd}});
    WarSideCard* card = Card();
    ASSERT_NE(nullptr, card);
    VantoEngine::Transform* group = Child(card->conditionArea->get_transform(), 0);
    auto* first = Child(group, 0)->GetComponent<WarConditionMarker>();
    // The second condition is child 2, as child 1 is the connector.
    auto* second = Child(group, 2)->GetComponent<WarConditionMarker>();
    ASSERT_EQ(first->holdsSprite, first->image->get_sprite());
    // Token 0 opens the group, so token 1 is the first condition, the one whose marker is child 0.
    ConditionToken* token = (*card->warSide->GetCurrentList()->tokens)[1];
    token->GetState()->SetResult(false);
    EXPECT_EQ(first->failsSprite, first->image->get_sprite());
    EXPECT_EQ(second->holdsSprite, second->image->get_sprite());
    EXPECT_EQ(first, Child(group, 0)->GetComponent<WarConditionMarker>()) << "no rebuild";
    // The group, its two conditions and the connector between them make 4; the closing token adds
    // none.
    EXPECT_EQ(4, card->markers->Count());
}

// ---- Rows ----

TEST_F(WarOverviewTest, TheRunButtonIsUsableWithPointsEqualToTheCost)
{
    StartWorld();
    OpenOverview();
    War* war = FightingWar();
    Refresh();
    WarActionRow* row = (*Overview()->FindCard(war)->rows)[0];
    struct Case
    {
        int32_t points;
        bool usable;
    };
    // The cost is 5, so 5 is the lowest usable number of points. The order matters too: the button
    // goes from usable to unusable and back, which shows that the row follows the army both ways
    // without a refresh.
    for (const Case& test : {Case{5, true}, Case{4, false}, Case{6, true}})
    {
        PlayerArmy()->SetUnitCount(test.points);
        EXPECT_EQ(test.usable, row->runButton->get_interactable()) << test.points;
        EXPECT_EQ(test.usable ? row->normalColour : row->shortColour, row->costLabel->get_color()) << test.points;
    }
    EXPECT_EQ("5", Utf8(row->costLabel->get_text()));
    EXPECT_EQ("50%", Utf8(row->chanceLabel->get_text()));
}

TEST_F(WarOverviewTest, TheResistanceLineFollowsTheTargetsDefence)
{
    StartWorld();
    OpenOverview();
    War* war = FightingWar();
    Refresh();
    WarActionRow* row = (*Overview()->FindCard(war)->rows)[0];
    // Without defence there is no resistance to explain, so the whole line is hidden rather than
    // shown with a 0.
    Army(N(0))->defenceModifier = 0.0f;
    row->Refresh();
    EXPECT_FALSE(row->resistanceTooltip->get_gameObject()->get_activeSelf());
    Army(N(0))->defenceModifier = 0.25f;
    row->Refresh();
    ASSERT_TRUE(row->resistanceTooltip->get_gameObject()->get_activeSelf());
    ASSERT_EQ(1, row->resistanceTooltip->GetLineCount());
    // The modifier of 0.25 is shown as a deduction in percentage points, -25. The caption is still
    // empty, which is why the text starts with the colon.
    EXPECT_EQ(": -25", Utf8((*row->resistanceTooltip->lines)[0])) << "no caption before the first press";
    row->OnClickRun();
    // The press supplies the captions, and the lines are written anew by this refresh.
    row->Refresh();
    EXPECT_EQ("Resistance: -25", Utf8((*row->resistanceTooltip->lines)[0]));
    EXPECT_EQ("Base chance: 50%", Utf8((*row->chanceTooltip->lines)[0]));
}

TEST_F(WarOverviewTest, ATapOnRunAndTheConfirmationStartTheActionOncePayingOnce)
{
    StartWorld();
    OpenOverview();
    War* war = FightingWar();
    Refresh();
    PlayerArmy()->SetUnitCount(12);
    m_Driver->Frames(2);
    m_Driver->Tap((std::string(kCards) + "/WarSideCard(Clone)" + kRowRun).c_str());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 10, "the confirmation shown"));
    EXPECT_EQ(12, PlayerArmy()->GetPoints()) << "nothing paid before the answer";
    EXPECT_EQ("strike against " + Name(0) + "?", Utf8(Popup()->titleLabel->get_text()));
    m_Driver->Tap(kPopupFirst);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return !Popup()->IsShown(); }, 10, "the confirmation answered"));
    WarAction* action = PlayerArmy()->GetWarState(war)->GetActions()[0];
    EXPECT_EQ(action, PlayerArmy()->GetPendingAction());
    // 12 points less the cost of 5. The same number is expected after the second confirmation
    // below; paying twice would leave 2.
    EXPECT_EQ(7, PlayerArmy()->GetPoints());
    // Confirmed again while the action prepares: the model starts nothing and takes nothing.
    (*Overview()->FindCard(war)->rows)[0]->OnConfirmRun();
    EXPECT_EQ(7, PlayerArmy()->GetPoints());
}

// The popup holds the row's confirmation while the war ends and the card goes with its row: the answer
// afterwards starts nothing and takes nothing.
TEST_F(WarOverviewTest, AConfirmationAnsweredAfterItsWarEndedStartsNothing)
{
    StartWorld();
    OpenOverview();
    War* war = FightingWar();
    Refresh();
    PlayerArmy()->SetUnitCount(12);
    m_Driver->Frames(2);
    m_Driver->Tap((std::string(kCards) + "/WarSideCard(Clone)" + kRowRun).c_str());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 10, "the confirmation shown"));
    // The order is the point of this test: the front closes and the card is destroyed while the
    // popup still holds the row's confirmation. The popup is then asserted to be open, so the tap
    // really does answer for a row that is gone.
    war->GetLink()->Close();
    Refresh();
    ASSERT_EQ(0, Overview()->GetCardCount());
    m_Driver->Frames(2); // the card and its row destroyed
    ASSERT_EQ(0, ShownCards());
    ASSERT_TRUE(Popup()->IsShown());
    m_Driver->Tap(kPopupFirst);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return !Popup()->IsShown(); }, 10, "the confirmation answered"));
    EXPECT_EQ(nullptr, PlayerArmy()->GetPendingAction());
    EXPECT_EQ(12, PlayerArmy()->GetPoints());
}

TEST_F(WarOverviewTest, TheWholeRoadRunsAnActionFromTheCardAndClosesItsResult)
{
    StartWorld();
    soundtestsupport::SoundRig sounds;
    Game::GameSession::GetCurrent()->SetFloatSettings(sounds.Wake());
    War* war = FightingWar();
    PlayerArmy()->SetUnitCount(12);
    OpenOverview();
    const std::string run = std::string(kCards) + "/WarSideCard(Clone)" + kRowRun;
    ASSERT_TRUE(m_Driver->RunUntil([&] { return m_Driver->Find(run.c_str()) != nullptr; }, 10, "the war card's row"));
    m_Driver->Tap(run.c_str());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 10, "the confirmation shown"));
    // The tap on the row opens the question silently; the sound belongs to the answer.
    EXPECT_EQ(0, sounds.Plays(soundtestsupport::kConfirm)) << "not before the answer";
    m_Driver->Tap(kPopupFirst);
    ASSERT_NE(nullptr, PlayerArmy()->GetPendingAction());
    EXPECT_EQ(1, sounds.Plays(soundtestsupport::kConfirm)) << "the confirmation's sound, once";
    for (int day = 0; day < 10 && PlayerArmy()->GetPendingAction() != nullptr; ++day)
        PlayerArmy()->OnDay();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Result()->IsShown(); }, 10, "the result window shown"));
    EXPECT_EQ(Name(0), Utf8(Result()->targetName->get_text()));
    m_Driver->Frames(2);
    m_Driver->Tap("MainCanvas(Clone)/WarActionResultWindow/Root/Panel/GoTo");
    EXPECT_FALSE(Result()->IsShown());
    EXPECT_EQ(7, PlayerArmy()->GetPoints()) << "paid once";
    // The action's outcome does not end the war, so its card is still there after the result
    // window closes.
    EXPECT_NE(nullptr, Overview()->FindCard(war));
    // The sound rig is local to this test. The session must let go of its settings before the rig
    // goes out of scope, or it would keep pointing at them.
    Game::GameSession::GetCurrent()->SetFloatSettings(nullptr);
}

TEST_F(WarOverviewTest, AConfirmationWithPointsShortPaysNothing)
{
    StartWorld();
    OpenOverview();
    War* war = FightingWar();
    Refresh();
    PlayerArmy()->SetUnitCount(4);
    WarActionRow* row = (*Overview()->FindCard(war)->rows)[0];
    // Goes straight to the confirmation, because with 4 points against a cost of 5 the button
    // could not be pressed. This shows that the cost is checked again when the action starts, not
    // just by the button.
    row->OnConfirmRun();
    EXPECT_EQ(4, PlayerArmy()->GetPoints());
    EXPECT_EQ(nullptr, PlayerArmy()->GetPendingAction());
    // A row without an action ignores everything.
    row->SetAction(nullptr);
    row->OnClickRun();
    row->OnConfirmRun();
    EXPECT_FALSE(Popup()->IsShown());
}

// ---- Result window ----

TEST_F(WarOverviewTest, TheOutcomeOfThePlayersActionOpensTheResultWindow)
{
    StartWorld();
    War* war = FightingWar();
    WarAction* action = PlayerArmy()->GetWarState(war)->GetActions()[0];
    // The outcome is handed over directly instead of letting the action resolve, so the failure
    // and the 50% do not depend on a chance roll.
    action->ShowOutcome(false, 3, 0.5f);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Result()->IsShown(); }, 5, "the result window shown"));
    EXPECT_EQ("The war action failed", Utf8(Result()->titleLabel->get_text()));
    EXPECT_FALSE(Result()->successMark->get_activeSelf());
    EXPECT_EQ("50%", Utf8(Result()->percentLabel->get_text()));
    EXPECT_EQ(Name(1), Utf8(Result()->actorName->get_text()));
    EXPECT_EQ(Name(0), Utf8(Result()->targetName->get_text()));
    m_Driver->Frames(2);
    m_Driver->Tap("MainCanvas(Clone)/WarActionResultWindow/Root/Panel/GoTo");
    EXPECT_FALSE(Result()->IsShown());
}

// An action between two computer-led nations is reported in an alert; the player opening it sees its
// outcome in the same window.
TEST_F(WarOverviewTest, AReportedOutcomeOpensTheResultWindowWhenActivated)
{
    StartWorld();
    War* war = FightingWar();
    auto* outcome = static_cast<Game::WarActionOutcome*>(scriptrt::ObjectNew(Game::WarActionOutcome::StaticClass()));
    outcome->actor = N(2);
    outcome->target = N(0);
    // The action comes from the player's army although the outcome names n2 as the actor. The
    // window must take its names from the outcome, and the checks below would show n1 if it took
    // them from the action's owner.
    outcome->action = PlayerArmy()->GetWarState(war)->GetActions()[0];
    outcome->success = true;
    outcome->value = 0.25f;
    Game::WarActionOutcomeNotification* report = Game::WarActionOutcomeNotification::New(outcome, 0);
    // Making the report opens nothing; the window waits for the player to activate it.
    EXPECT_FALSE(Result()->IsShown());
    ASSERT_TRUE(report->Activate());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Result()->IsShown(); }, 5, "the result window shown"));
    EXPECT_EQ(Name(2), Utf8(Result()->actorName->get_text()));
    EXPECT_EQ(Name(0), Utf8(Result()->targetName->get_text()));
    EXPECT_EQ("25%", Utf8(Result()->percentLabel->get_text()));
    EXPECT_TRUE(Result()->successMark->get_activeSelf());
    // A report without its outcome opens nothing.
    EXPECT_FALSE(Game::WarActionOutcomeNotification::New(nullptr, 0)->Activate());
}

TEST_F(WarOverviewTest, TheEffectListsShowTheirValuesAndHideWhatHasNone)
{
    StartWorld();
    WarAction* action = Action("strike", 5);
    action->firstEffects = scriptrt::List<Game::WarActionEffect*>::New();
    for (const char* key : {"a", "b", "c"})
        action->firstEffects->Add(Game::WarActionEffect::New(key, nullptr));
    auto* texts = scriptrt::List<scriptrt::String*>::New();
    texts->Add(scriptrt::StringNew("x"));
    Result()->Show(N(1), N(0), 7, action, true, texts, 0.25f);
    EXPECT_TRUE(Result()->successMark->get_activeSelf());
    EXPECT_EQ("The war action succeeded", Utf8(Result()->titleLabel->get_text()));
    EXPECT_TRUE(Result()->firstEffects->get_activeSelf());
    // The number 7 goes to the first of the three effects. The other two have no value, yet their
    // views stay visible with an empty text.
    EXPECT_EQ("7", Utf8((*Result()->firstEffectViews)[0]->valueLabel->get_text()));
    for (int32_t j : {1, 2})
    {
        EXPECT_TRUE((*Result()->firstEffectViews)[j]->get_gameObject()->get_activeSelf());
        EXPECT_EQ("", Utf8((*Result()->firstEffectViews)[j]->valueLabel->get_text()));
    }
    EXPECT_FALSE(Result()->secondEffects->get_activeSelf()) << "no second effects";
    EXPECT_EQ("25%", Utf8(Result()->percentLabel->get_text()));
    // Extra values fewer than the second effects: the views without one are hidden.
    action->secondEffects = action->firstEffects;
    Result()->Show(N(1), N(0), 7, action, true, texts, 0.5f);
    EXPECT_TRUE(Result()->secondEffects->get_activeSelf());
    EXPECT_EQ("x", Utf8((*Result()->secondEffectViews)[0]->valueLabel->get_text()));
    EXPECT_FALSE((*Result()->secondEffectViews)[1]->get_gameObject()->get_activeSelf());
    EXPECT_FALSE((*Result()->secondEffectViews)[2]->get_gameObject()->get_activeSelf());
}
} // namespace waroverviewtests

namespace waroverviewtests
{
using Game::WarBalanceBar;

// The balance bar's view of a war without a window: the rebel's owner first whichever record the rebel
// holds, half full without a front, full at +100 for the first record and empty at -100.
TEST_F(WarOverviewTest, TheBalanceViewPutsTheRebelsOwnerFirstAndFillsFromTheFirstRecordsBalance)
{
    StartWorld();
    War* unlinked = wars->StartWar(N(1), N(2), false, true);
    ASSERT_NE(nullptr, unlinked);
    ASSERT_EQ(nullptr, unlinked->GetLink());
    WarBalanceBar::View view = WarBalanceBar::ViewOf(*unlinked);
    // With no front there is no balance to read, so the bar stands at the middle and the sides
    // come in the order given to StartWar.
    EXPECT_EQ(0.5f, view.fill) << "no front";
    EXPECT_EQ(N(1), view.first);
    EXPECT_EQ(N(2), view.second);
    EXPECT_FALSE(view.fighting);

    War* war = FightingWar(0);
    WarFront* front = war->GetLink();
    // The controllers are taken from the front's own records, so the test does not assume which of
    // them is the player's.
    Game::Nation* firstController = front->GetFirstSide()->GetEffectiveController();
    Game::Nation* secondController = front->GetSecondSide()->GetEffectiveController();
    ASSERT_NE(firstController, secondController);
    const struct
    {
        // The balance from -100 to 100 is mapped onto 0 to 1 as (balance + 100) / 200. For 50 that
        // is 150 / 200 = 0.75, and an even 0 gives 0.5.
        int32_t balanceForFirst;
        float fill;
    } cases[] = {{100, 1.0f}, {-100, 0.0f}, {50, 0.75f}, {0, 0.5f}};
    for (const auto& c : cases)
    {
        front->SetBalance(c.balanceForFirst);
        // Makes sure that SetBalance counts for the first record. If it counted for the second, 50
        // would read as -50 and the fill as 0.25.
        ASSERT_EQ(c.balanceForFirst, front->GetBalanceFor(front->GetFirstSide()));
        view = WarBalanceBar::ViewOf(*war);
        EXPECT_FLOAT_EQ(c.fill, view.fill) << c.balanceForFirst;
        EXPECT_EQ(firstController, view.first);
        EXPECT_TRUE(view.fighting);
    }
    // Either record held by a rebel: the other's controller comes first, and the fill is seen from it.
    for (Game::Nation* rebel : {firstController, secondController})
    {
        rebel->SetIsRebel(true);
        view = WarBalanceBar::ViewOf(*war);
        // Whichever record the rebel holds, the other's controller must lead. When the rebel is
        // the first controller the view swaps the records, and the fill has to be taken from the
        // record that now comes first.
        Game::Nation* owner = rebel == firstController ? secondController : firstController;
        EXPECT_EQ(owner, view.first);
        EXPECT_EQ(rebel, view.second);
        EXPECT_EQ(owner, view.firstRecord->GetEffectiveController());
        EXPECT_FLOAT_EQ((front->GetBalanceFor(view.firstRecord) + 100.0f) / 200.0f, view.fill);
        // Cleared before the next pass, so that exactly one side is a rebel at a time and the
        // expected order is clear.
        rebel->SetIsRebel(false);
    }
}

// The card's bar through the built window: the flags in order, the fill and the forces while the front
// fights; a tap on it opens the war window on the front.
TEST_F(WarOverviewTest, TheCardsBalanceBarShowsTheWarAndATapOpensTheWarWindowOnItsFront)
{
    StartWorld();
    War* war = FightingWar(0);
    WarFront* front = war->GetLink();
    front->SetBalance(50);
    OpenOverview();
    Refresh();
    WarSideCard* card = Overview()->FindCard(war);
    ASSERT_NE(nullptr, card);
    WarBalanceBar* bar = card->balanceBar;
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(war, bar->war);
    // A balance of 50 for the first record fills (50 + 100) / 200 = 0.75 of the bar.
    EXPECT_FLOAT_EQ(0.75f, bar->fillBar->get_fillAmount());
    const auto flagOf = [](Game::Nation* nation) { return nation->GetDefinition()->flagSprite; };
    EXPECT_EQ(flagOf(front->GetFirstSide()->GetEffectiveController()),
              static_cast<VantoEngine::Object*>(bar->firstEmblem->get_sprite()));
    EXPECT_EQ(flagOf(front->GetSecondSide()->GetEffectiveController()),
              static_cast<VantoEngine::Object*>(bar->secondEmblem->get_sprite()));
    EXPECT_TRUE(bar->firstForces->get_gameObject()->get_activeSelf());
    EXPECT_EQ(std::to_string(front->GetFirstSide()->GetForces()->total), Utf8(bar->firstForces->get_text()));
    Game::GameWindowBase* warWindow = m_Hud.panels->GetWarWindow();
    // Hidden explicitly and asserted closed, so that the window found open afterwards was opened
    // by the tap on the bar.
    warWindow->Hide();
    m_Driver->Frames(2);
    ASSERT_FALSE(warWindow->IsShown());
    ASSERT_TRUE(Window()->IsShown());
    m_Driver->Tap(bar->get_gameObject());
    EXPECT_TRUE(warWindow->IsShown());
    EXPECT_EQ(front, dynamic_cast<Game::WarWindow*>(warWindow)->GetLink());
}

// The window's war weariness: the player's kind-5 module, rounded, followed every frame.
TEST_F(WarOverviewTest, TheWindowShowsThePlayersWarWearinessAndFollowsIt)
{
    StartWorld();
    OpenOverview();
    VantoEngine::Transform* row = Window()->get_transform()->Find(scriptrt::StringNew("Root/Panel/Weariness"));
    ASSERT_NE(nullptr, row);
    auto* weariness = row->GetComponent<Game::ModuleValueLabel>();
    ASSERT_NE(nullptr, weariness);
    EXPECT_EQ(Game::PeaceDecayModule::kKind, weariness->moduleKind);
    Game::PeaceDecayModule* module = Game::PeaceDecayModule::Of(N(1)->GetKind5Module());
    ASSERT_NE(nullptr, module);
    for (const auto& [value, shown] : {std::pair{12.6f, "13"}, std::pair{0.0f, "0"}})
    {
        module->SetValue(value);
        // The label is read after one frame and without a refresh of the window, since it looks at
        // the module frame by frame. 12.6 is rounded up to 13, and a 0 is written out, not left
        // blank.
        m_Driver->Frame();
        EXPECT_EQ(shown, Utf8(weariness->label->get_text())) << value;
    }
}
} // namespace waroverviewtests

namespace waroverviewtests
{
// The card's bar shows each side's forces as they change while the window stays open (the card's own
// events cover only the player's side and refresh only its rows); a bar destroyed with its card leaves
// the forces' events, so a later change reaches nothing destroyed.
TEST_F(WarOverviewTest, TheBalanceBarFollowsEitherSidesForcesAndLetsGoOfThemWithItsCard)
{
    StartWorld();
    War* war = FightingWar(0);
    WarFront* front = war->GetLink();
    OpenOverview();
    Refresh();
    WarSideCard* card = Overview()->FindCard(war);
    ASSERT_NE(nullptr, card);
    Game::WarBalanceBar* bar = card->balanceBar;
    ASSERT_NE(nullptr, bar);
    Game::SideForces* first = front->GetFirstSide()->GetForces();
    Game::SideForces* second = front->GetSecondSide()->GetForces();
    const struct
    {
        // The second case changes the first side alone and the third the second side alone, down
        // to 0, so either side's event is shown to reach its own text. The texts are read without
        // a refresh or a frame.
        int32_t first;
        int32_t second;
    } cases[] = {{77, 55}, {78, 55}, {78, 0}};
    for (const auto& c : cases)
    {
        first->SetTotal(c.first);
        second->SetTotal(c.second);
        EXPECT_EQ(std::to_string(c.first), Utf8(bar->firstForces->get_text())) << c.first;
        EXPECT_EQ(std::to_string(c.second), Utf8(bar->secondForces->get_text())) << c.second;
    }
    // Asserted before the destruction, as otherwise the missing listeners afterwards would prove
    // nothing.
    ASSERT_TRUE(second->TotalChanged.HasListeners());
    VantoEngine::Object::DestroyImmediate(card->get_gameObject());
    EXPECT_FALSE(first->TotalChanged.HasListeners()) << "the card and its bar left the player's forces";
    EXPECT_FALSE(second->TotalChanged.HasListeners()) << "the bar left the enemy's forces";
    first->SetTotal(1);
    second->SetTotal(2);
}
} // namespace waroverviewtests

namespace warlistentrytests
{
using Game::WarListEntry;
using screentestsupport::Utf8;
using VantoEngine::UI::Image;
using wartests::War;

// The screen hook is given a plain function, which can hold no state of its own, so what it
// received is kept in globals. SetUp clears them, because they outlive a single test.
Game::WarSideRecord* g_Talks = nullptr;
int g_TalksOpened = 0;

void CountTalks(Game::WarSideRecord* record)
{
    g_Talks = record;
    ++g_TalksOpened;
}

// A row of the war list on the HUD's canvas, every nation of the world with a flag of its own.
class WarListEntryTest : public waroverviewtests::WarOverviewTest
{
protected:
    // Unlike the base fixture, the world is started here, so tests of this class must not call
    // StartWorld again. The base SetUp has to run first.
    void SetUp() override
    {
        WarOverviewTest::SetUp();
        StartWorld();
        // Three different icons, so comparing sprites tells the nations apart. With a shared flag
        // the checks of who is drawn where would pass for the wrong nation.
        const Game::Authoring::Icon icons[] = {Game::Authoring::Icon::Star, Game::Authoring::Icon::Peace,
                                               Game::Authoring::Icon::War};
        for (int32_t i = 0; i < 3; ++i)
            N(i)->GetDefinition()->flagSprite = Game::Authoring::IconSprite(icons[i]);
        // A canvas of its own above the HUD's.
        VantoEngine::GameObject* list = m_ListCanvas = Game::Authoring::Canvas("WarListCanvas");
        // Sorted far above the HUD, so the driver's taps reach this row and not something drawn
        // over it.
        list->GetComponent<VantoEngine::Canvas>()->set_sortingOrder(30000);
        VantoEngine::Transform* canvas = list->get_transform();
        VantoEngine::UI::Button* button =
            Game::Authoring::PushButton("WarRow", canvas, {300.0f, 300.0f, 300.0f, 40.0f}, {1, 1, 1, 1});
        m_Entry = button->get_gameObject()->AddComponent<WarListEntry>();
        m_Entry->buttonObject = button->get_gameObject();
        // Holds the addresses of the entry's six image fields, so that one loop can create the
        // images and assign them.
        Image** images[] = {&m_Entry->attackerImage, &m_Entry->attackerMemberImageA, &m_Entry->attackerMemberImageB,
                            &m_Entry->defenderImage, &m_Entry->defenderMemberImageA, &m_Entry->defenderMemberImageB};
        // The flags take no raycasts, because they lie on the button and would otherwise catch the
        // taps meant for it.
        for (int32_t i = 0; i < 6; ++i)
        {
            *images[i] = Game::Authoring::Panel("Flag", button->get_transform(),
                                                {static_cast<float>(i) * 40.0f, 0.0f, 36.0f, 36.0f}, {1, 1, 1, 1});
            (*images[i])->set_raycastTarget(false);
        }
        m_Entry->label = Game::Authoring::ValueText("Line", button->get_transform(), {0.0f, 0.0f, 300.0f, 20.0f});
        // The button passes its own object to OnClick. The entry compares it with buttonObject,
        // set above to the same object, and ignores a different one.
        Game::Authoring::BindWithObject(button, m_Entry, "OnClick", button->get_gameObject());
        // The hook is static and shared by the whole program, so the earlier one is kept and
        // TearDown puts it back for the tests that follow.
        m_SavedTalks = Game::WarManager::Screens.showPeaceTalks;
        Game::WarManager::Screens.showPeaceTalks = &CountTalks;
        g_Talks = nullptr;
        g_TalksOpened = 0;
        m_Driver->Frame();
    }
    void TearDown() override
    {
        Game::WarManager::Screens.showPeaceTalks = m_SavedTalks;
        // The canvas holds the row, its button and the flags, so they go with it. This happens
        // before the base teardown, while the world the entry refers to still exists.
        if (VantoEngine::IsAlive(m_ListCanvas))
            VantoEngine::Object::DestroyImmediate(m_ListCanvas);
        WarOverviewTest::TearDown();
    }
    static VantoEngine::Object* Flag(Game::Nation* nation) { return nation->GetDefinition()->flagSprite; }
    static bool Shown(Image* image) { return image->get_gameObject()->get_activeSelf(); }

    WarListEntry* m_Entry = nullptr;
    VantoEngine::GameObject* m_ListCanvas = nullptr;
    decltype(Game::WarManager::Screens.showPeaceTalks) m_SavedTalks = nullptr;
};

TEST_F(WarListEntryTest, AnAttackerLeadingABlocOfTwoShowsOneMemberAndTheDefendersLeaderStandsForItsBloc)
{
    ASSERT_TRUE(blocs->CreateBloc(N(0), N(2), true));
    ASSERT_EQ(2u, N(0)->GetBlocMemberList().size());
    // The bloc's list counts its leader, at index 0, so a bloc of two has one further member at
    // index 1.
    Game::Nation* member = N(0)->GetBlocMemberList()[1];
    // The bloc attacks the nation outside it.
    War* war = wars->StartWar(N(0), N(1), false, true);
    ASSERT_NE(nullptr, war);
    m_Entry->SetWar(war);
    EXPECT_EQ(Flag(N(0)), m_Entry->attackerImage->get_sprite());
    EXPECT_TRUE(Shown(m_Entry->attackerMemberImageA));
    EXPECT_EQ(Flag(member), m_Entry->attackerMemberImageA->get_sprite());
    // With the leader on the main image, one member remains and the second small image has nothing
    // to show.
    EXPECT_FALSE(Shown(m_Entry->attackerMemberImageB));
    EXPECT_EQ(Flag(N(1)), m_Entry->defenderImage->get_sprite());
    EXPECT_FALSE(Shown(m_Entry->defenderMemberImageA)) << "a nation without a bloc is a group of one";
    EXPECT_FALSE(Shown(m_Entry->defenderMemberImageB));
    const std::string line =
        Utf8(N(0)->GetDefinition()->displayName) + " against " + Utf8(N(1)->GetDefinition()->displayName);
    EXPECT_EQ(line, Utf8(m_Entry->label->get_text()));

    // Attacked, the bloc's member is drawn under its leader's flag.
    war->SetAttacker(N(1));
    // The war is now against the member, yet the main image must show n0, the leader of its bloc.
    // The sides are changed directly in the model, so Show is called to draw the row again.
    war->SetDefender(member);
    m_Entry->Show();
    EXPECT_EQ(Flag(N(0)), m_Entry->defenderImage->get_sprite());
    EXPECT_TRUE(Shown(m_Entry->defenderMemberImageA));
    // This image was visible before the sides changed. Drawing again has to hide what the new
    // attacker, a nation without a bloc, does not need.
    EXPECT_FALSE(Shown(m_Entry->attackerMemberImageA));
}

TEST_F(WarListEntryTest, ATapOnTheRowOpensThePeaceTalksForTheAttackerAndAnotherObjectNothing)
{
    War* war = wars->StartWar(N(0), N(1), false, true);
    ASSERT_NE(nullptr, war);
    m_Entry->SetWar(war);
    m_Entry->OnClick(m_Entry->attackerImage->get_gameObject());
    m_Entry->OnClick(nullptr);
    EXPECT_EQ(0, g_TalksOpened);
    // Called directly first and then through a real tap, which also proves the button's binding.
    // That makes two openings in all.
    m_Entry->OnClick(m_Entry->buttonObject);
    EXPECT_EQ(1, g_TalksOpened);
    m_Driver->Tap(m_Entry->buttonObject);
    EXPECT_EQ(2, g_TalksOpened);
    // The record is the attacker's, n0's, even though the player's nation is the defender in this
    // war.
    EXPECT_EQ(war->GetAttackerSideRecord(), g_Talks);
    // A row without a war opens nothing.
    m_Entry->war = nullptr;
    m_Driver->Tap(m_Entry->buttonObject);
    EXPECT_EQ(2, g_TalksOpened);
}

// Needs neither a world nor a HUD, so it stands outside the fixture. The collections must exist
// from the start, so that code filling them need not create them first.
TEST(WarScreenListsTest, ANewRecordHoldsFourEmptyCollections)
{
    Game::WarScreenLists* lists = Game::WarScreenLists::New();
    ASSERT_NE(nullptr, lists->firstWars);
    ASSERT_NE(nullptr, lists->secondWars);
    ASSERT_NE(nullptr, lists->firstByNation);
    ASSERT_NE(nullptr, lists->secondByNation);
    EXPECT_EQ(0, lists->firstWars->Count());
    EXPECT_EQ(0, lists->secondWars->Count());
}
} // namespace warlistentrytests
