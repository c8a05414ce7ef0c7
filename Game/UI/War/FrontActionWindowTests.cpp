// The front action window, its rows and the order panel through the built HUD over the war tests'
// world: the player's side of a fighting front opens its actions from the war window, picks and orders
// one through the screen driver; the order panel shows the operation and cancels it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/ChanceBandTable.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Console/DeveloperKeys.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/PopupIconLibrary.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/ActionRequirementRow.h"
#include "Game/UI/War/FrontActionRow.h"
#include "Game/UI/War/FrontActionWindow.h"
#include "Game/UI/War/FrontOrderPanel.h"
#include "Game/UI/War/OperationPictureImage.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "Game/UI/War/WarWindow.h"
#include "ScriptingAPI/Core/Object.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace frontactionwindowtests
{
using Game::ActionRequirementRow;
using Game::FrontActionRow;
using Game::FrontActionWindow;
using Game::FrontOrderPanel;
using Game::FrontSide;
using Game::OperationRequirement;
using Game::WarOperation;
using Game::WarOperationDefinition;
using Game::WarWindow;
using screentestsupport::Utf8;
using wartests::FrontState;
using wartests::War;
using wartests::WarFront;

// The trailing slash lets TapWar and TapAction append a part's path: kWarPanel with "Close"
// becomes MainCanvas(Clone)/WarWindow/Root/Panel/Close.
constexpr const char* kWarPanel = "MainCanvas(Clone)/WarWindow/Root/Panel/";
constexpr const char* kActionPanel = "MainCanvas(Clone)/FrontActionWindow/Panel/";

// war and front are null until StartFront has run, so the helpers that read them, and those that
// expect a shown war window, come after it. Operations made by a test are appended to the shared
// list, which is why a test with a single raid finds it at index 0.
class FrontActionWindowTest : public warhudtestsupport::WarHudTest
{
protected:
    // Three nations, the second the player's; the player's war on the first is fighting with the war
    // window shown over its front.
    void StartFront()
    {
        // The HUD is started on an existing world, so the world comes first. The battle type is
        // added before the war that will fight with it is started.
        MakeWarWorld(3);
        StartHudOnWorld();
        wars->battleTypes->Add(StillBattle());
        war = wars->StartWar(N(1), N(0), false, true);
        front = war->CreateLink(0);
        front->Start();
        // Mobilising lasts a number of days that is not fixed here, so days pass until the state
        // changes. The assertion after the loop catches a front that went to some state other than
        // fighting.
        while (front->GetState() == FrontState::Mobilising)
            NextDay();
        ASSERT_EQ(FrontState::Fighting, front->GetState());
        // Equal commitments give both sides even odds, which the chance and verdict tests expect
        // as 0.5. Six also covers the default need of four in Operation.
        for (FrontSide* side : {front->GetFirstSide(), front->GetSecondSide()})
            side->GetForces()->FindEntry(infantry)->Commit(6);
        Window()->ShowLink(front);
        // The window was shown just now; the frames let the screen settle before a test taps on
        // it.
        m_Driver->Frames(2);
    }

    // An operation the sides can always take on, needing `needed` infantry of the launcher and the
    // opponent each, with `bonus` as the units' weight.
    WarOperationDefinition* Operation(const char* key, int32_t needed = 4, int32_t bonus = 1)
    {
        WarOperationDefinition* made = WarOperationDefinition::New(key, 10);
        made->displayName = scriptrt::StringNew(key);
        made->alwaysAvailable = true;
        made->launcherRequirements->Add(OperationRequirement::New("infantry", needed, bonus));
        made->opponentRequirements->Add(OperationRequirement::New("infantry", needed, bonus));
        wars->operations->Add(made);
        return made;
    }

    // The panel manager hands out a more general type; the cast gives null if the panel is not a
    // WarWindow.
    WarWindow* Window() const { return dynamic_cast<WarWindow*>(m_Hud.panels->GetWarWindow()); }
    FrontActionWindow* Actions() const { return Window()->actionWindow; }
    // The war window's panel of the side's orders, brought up to date with the shown front.
    FrontOrderPanel* ShownPanelOf(const FrontSide* side) const
    {
        Window()->RefreshContent();
        // Compared with the first side of the shown link, not of the fixture's front: one test
        // shows a front between two other nations.
        return side == Window()->GetLink()->GetFirstSide() ? Window()->firstOrderPanel : Window()->secondOrderPanel;
    }
    FrontSide* PlayerSide() const { return front->GetSideOf(N(1)); }
    Game::PopupWindow* Popup() const { return m_Hud.panels->GetPopupWindow(); }
    int32_t BackdropCount() const { return m_Hud.panels->GetModalBackdrop()->GetOpenCount(); }

    void TapWar(const char* part) { m_Driver->Tap((std::string(kWarPanel) + part).c_str()); }
    void TapAction(const char* part) { m_Driver->Tap((std::string(kActionPanel) + part).c_str()); }

    std::vector<FrontActionRow*> ActiveRows() const
    {
        // Hidden rows remain in the window's list as spares, so the list's count alone does not
        // tell how many actions are on show.
        std::vector<FrontActionRow*> shown;
        for (int32_t i = 0; i < Actions()->rows->Count(); ++i)
            if ((*Actions()->rows)[i]->get_gameObject()->get_activeSelf())
                shown.push_back((*Actions()->rows)[i]);
        return shown;
    }

    // A requirement row cloned from the built template and woken.
    ActionRequirementRow* RequirementRow()
    {
        ActionRequirementRow* row =
            VantoEngine::Object::Instantiate<ActionRequirementRow>(Actions()->rowPrefab->requirementRowTemplate);
        row->get_gameObject()->SetActive(true);
        return row;
    }

    // Started at once (the operations here prepare for no days), without a day passing.
    static bool Started(WarOperation* order)
    {
        order->DailyStep();
        // An operation that already ended within the same step does not count as started, since
        // the tests still want to set its progress or cancel it.
        return order->IsStarted() && !order->IsFinished();
    }

    // Taken before and after an order, the hash tells whether the wars' state changed at all,
    // without naming each value that could have moved.
    uint64_t WarsHash() const
    {
        Game::StateHash hash;
        wars->AddToStateHash(hash);
        return hash.Value();
    }

    War* war = nullptr;
    WarFront* front = nullptr;
};

// Exact comparison without a tolerance. It suits the colours used here, which are either copied
// from a field or made of values such as 0, 0.5 and 1 that a float holds exactly.
bool SameColour(VantoEngine::Color a, VantoEngine::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Drives a single requirement row directly, without opening the window, so that need, stock and
// bonus can be chosen freely for each case.
TEST_F(FrontActionWindowTest, RequirementRowsShowTheStockAgainstTheNeedInTheirColoursAndTheBonusAsSignedText)
{
    StartFront();
    ActionRequirementRow* row = RequirementRow();
    enum Colour
    {
        Enough,
        Partial,
        Missing
    };
    struct Case
    {
        int32_t needed;
        int32_t inStock;
        int32_t bonus;
        bool bonusOnly;
        const char* amount;
        Colour colour;
        const char* bonusText;
    };
    // The stock shown is capped at the need: 5 of 3 reads 3/3 and 4 of 0 reads 0/0. Stock of 1 for
    // a need of 3 is partial and none at all is missing, yet a need of 0 counts as met with
    // nothing in stock. A bonus of 0 leaves its label empty, while a positive one gets a plus
    // sign.
    for (const Case& c : {Case{3, 5, 0, false, "3/3", Enough, ""}, Case{3, 0, -2, false, "0/3", Missing, "-2"},
                          Case{3, 1, 3, false, "1/3", Partial, "+3"}, Case{0, 0, 0, false, "0/0", Enough, ""},
                          Case{0, 4, 1, false, "0/0", Enough, "+1"}, Case{2, 9, 0, true, "", Enough, ""}})
    {
        WarOperationDefinition* action = WarOperationDefinition::New("shown", 1);
        // An action that holds stacks shows no amount: the last case has 9 for a need of 2 and
        // still expects an empty label, in the colour for enough.
        action->holdsStacks = c.bonusOnly;
        row->Set(nullptr, OperationRequirement::New("infantry", c.needed, c.bonus), action, c.inStock);
        const std::string what = std::to_string(c.inStock) + " of " + std::to_string(c.needed);
        EXPECT_EQ(c.amount, Utf8(row->amountLabel->get_text())) << what;
        const VantoEngine::Color expected = c.colour == Enough    ? row->enoughColour
                                            : c.colour == Partial ? row->partialColour
                                                                  : row->missingColour;
        EXPECT_TRUE(SameColour(expected, row->amountLabel->get_color())) << what;
        EXPECT_EQ(c.bonusText, Utf8(row->bonusLabel->get_text())) << "bonus " << c.bonus;
    }
    // No requirement or no action: the row keeps what it shows.
    row->Set(nullptr, nullptr, WarOperationDefinition::New("other", 1), 7);
    // The empty text is what the last case left behind, so it shows that the call without a
    // requirement did not write over it.
    EXPECT_EQ("", Utf8(row->amountLabel->get_text()));
}

TEST_F(FrontActionWindowTest, TheChanceIsTruncatedByTheFactorAndOneThatIsNotANumberShowsZero)
{
    struct Case
    {
        float chance;
        int32_t figure;
    };
    // 0.456 times 100 is 45.6 and gives 45, and 0.999 gives 99, where rounding would give 46 and
    // 100. A chance of almost certain is thus never shown as 100. Not-a-number and infinity have
    // no usable integer value and must come out as 0.
    for (const Case& c :
         {Case{0.456f, 45}, Case{1.0f, 100}, Case{0.0f, 0}, Case{0.999f, 99},
          Case{std::numeric_limits<float>::quiet_NaN(), 0}, Case{std::numeric_limits<float>::infinity(), 0}})
        EXPECT_EQ(c.figure, FrontActionRow::ChanceFigure(c.chance, 100.0f)) << c.chance;

    // Through a shown row: 6 committed units on each side give even odds.
    StartFront();
    Operation("raid");
    Actions()->Open(PlayerSide());
    // front() on an empty vector is undefined, so a missing row has to end the test here instead
    // of being noted and passed over.
    ASSERT_FALSE(ActiveRows().empty());
    FrontActionRow* row = ActiveRows().front();
    row->ShowChance(PlayerSide());
    EXPECT_EQ("50%", Utf8(row->chanceLabel->get_text()));
    EXPECT_FLOAT_EQ(0.5f, row->chanceBar->get_value());
    Actions()->Close();
}

// The name's line of a shown row holds the name, the points, the days, the chance bar and the chance side by side
// within the row: none covers the next.
TEST_F(FrontActionWindowTest, TheNamesLineOfARowHoldsItsFiguresAndTheChanceSideBySide)
{
    StartFront();
    Operation("raid");
    Actions()->Open(PlayerSide());
    ASSERT_FALSE(ActiveRows().empty());
    FrontActionRow* row = ActiveRows().front();
    // Screen rectangles put all parts into one space, so they can be compared although they may
    // sit under different parents with positions of their own.
    const auto area = [](VantoEngine::Component* part)
    { return Game::Testing::ScreenDriver::ScreenRect(part->get_gameObject()); };
    const VantoEngine::Rect whole = area(row);
    struct Part
    {
        const char* name;
        VantoEngine::Component* part;
    };
    // Listed from left to right as they should stand on screen; the loop compares each entry with
    // the one after it, so the order here is part of the expectation.
    const Part line[] = {{"name", row->nameLabel},
                         {"points", row->firstFigureLabel},
                         {"days", row->secondFigureLabel},
                         {"chance bar", row->chanceBar},
                         {"chance", row->chanceLabel}};
    for (size_t i = 0; i < std::size(line); ++i)
    {
        const VantoEngine::Rect here = area(line[i].part);
        EXPECT_GE(here.get_xMin(), whole.get_xMin()) << line[i].name;
        EXPECT_LE(here.get_xMax(), whole.get_xMax()) << line[i].name;
        // The last part has no right-hand neighbour. For the others equal edges are accepted:
        // parts may touch, but one may not reach into the next.
        if (i + 1 < std::size(line))
        {
            EXPECT_LE(here.get_xMax(), area(line[i + 1].part).get_xMin())
                << line[i].name << " and " << line[i + 1].name;
        }
    }
    Actions()->Close();
}

// The tint is checked first as a plain function over chosen dangers, then on a real row together
// with the verdict, whose words and colour come from the chance band table.
TEST_F(FrontActionWindowTest, TheVerdictIsTheChancesBandInItsColourAndTheTintFollowsTheDanger)
{
    const VantoEngine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
    const VantoEngine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    struct Case
    {
        float danger;
        VantoEngine::Color tint;
    };
    // Danger is limited to 0 to 1 and blends from green to red: 0.5 gives half of each, -1 counts
    // as 0 and 3 as 1. A danger that is not a number falls back to green.
    for (const Case& c : {Case{0.0f, green}, Case{1.0f, red}, Case{0.5f, {0.5f, 0.5f, 0.0f, 1.0f}}, Case{-1.0f, green},
                          Case{3.0f, red}, Case{std::numeric_limits<float>::quiet_NaN(), green}})
        EXPECT_TRUE(SameColour(c.tint, FrontActionRow::DangerTint(c.danger))) << c.danger;

    // Through a shown row: 6 committed units on each side give even odds, the even band's words in its
    // colour; the row's strip takes the action's danger.
    StartFront();
    Operation("raid")->danger = 1.0f;
    Actions()->Open(PlayerSide());
    ASSERT_FALSE(ActiveRows().empty());
    FrontActionRow* row = ActiveRows().front();
    // The strip's colour is already there once the window has opened, before ShowChance is called;
    // only the verdict depends on that call.
    EXPECT_TRUE(SameColour(red, row->tintGraphic->get_color()));
    row->ShowChance(PlayerSide());
    // The expected band is looked up with the same 0.5 the row should arrive at, so the words and
    // colours in the table can change without touching the test.
    const Game::ChanceBand* even = wars->chanceBands->Find(0.5f);
    ASSERT_NE(nullptr, even);
    EXPECT_EQ(Utf8(Game::TextTable::LookUp(even->textKey)), Utf8(row->chanceBandLabel->get_text()));
    EXPECT_TRUE(SameColour(even->colour, row->chanceBandLabel->get_color()));
    // Keeps the colour check above meaningful: if the band for no chance had the same colour, a
    // row showing the wrong band could still match.
    EXPECT_FALSE(SameColour(wars->chanceBands->Find(0.0f)->colour, even->colour));
    EXPECT_TRUE(row->chanceBandLabel->get_gameObject()->get_activeSelf());
    row->ShowChance(nullptr);
    EXPECT_FALSE(row->chanceBandLabel->get_gameObject()->get_activeSelf()) << "no outcome to preview, no verdict";
    Actions()->Close();
}

// The order goes through the real apply control, so the whole path is covered: the row's confirm
// refuses, the action window closes, and the popup replaces the war window.
TEST_F(FrontActionWindowTest, OrderingAnActionWithEveryRequirementMissingShowsTheFailurePopupPausedAndOrdersNothing)
{
    StartFront();
    VantoEngine::Sprite* icon = Game::Authoring::HudBuilder::FlatSprite();
    Game::PopupIconLibrary* library = Game::PopupIconLibrary::GetInstance();
    ASSERT_NE(nullptr, library);
    library->iconNumbers = scriptrt::List<int32_t>::New();
    library->sprites = scriptrt::List<VantoEngine::Sprite*>::New();
    // One number and one sprite are entered, so the failure icon's number leads to this very
    // sprite, which the popup's picture is later compared with by pointer.
    library->iconNumbers->Add(FrontActionRow::kFailureIcon);
    library->sprites->Add(icon);
    Operation("assault", 5);
    // StartFront committed six infantry on each side. Releasing the player's leaves nothing to set
    // against the need of five, so the requirement is missing and not merely partial.
    PlayerSide()->GetForces()->ReleaseAll();
    // Taken after the release, so the later comparison covers the refused order alone and not the
    // test's own change to the forces.
    const uint64_t before = WarsHash();

    TapWar("PlayerActions/Actions");
    ASSERT_TRUE(Actions()->IsOpen());
    TapAction("Apply/Order");
    EXPECT_FALSE(Actions()->IsOpen());
    // The popup is not expected within the tap itself, so the driver runs until it is shown or its
    // limit is reached.
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 5, "the failure popup shown"));
    Game::PopupMessage* shown = Popup()->GetShownMessage();
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ("assault", Utf8(shown->GetTitle()));
    EXPECT_EQ(Utf8(Game::TextTable::LookUp(Game::Keys::kActionFailedKey)), Utf8(shown->GetText()));
    EXPECT_EQ(icon, shown->GetPicture());
    EXPECT_TRUE(warClock->IsPaused());
    EXPECT_FALSE(Window()->IsShown()) << "the war window gives way to the popup";
    EXPECT_EQ(nullptr, PlayerSide()->GetActiveOperation());
    EXPECT_EQ(before, WarsHash());
    // The texture is fetched while the sprite still exists, since it can no longer be asked for
    // afterwards. The test made the sprite for itself and clears away both objects.
    VantoEngine::Texture2D* texture = icon->get_texture();
    VantoEngine::Object::DestroyImmediate(icon);
    VantoEngine::Object::DestroyImmediate(texture);
}

TEST_F(FrontActionWindowTest, TheWindowPausesHoldsTheBackdropOnceLocksTheWarWindowAndGivesAllBackOnClose)
{
    StartFront();
    Operation("raid");
    // Both starting states are needed: with a running clock alone, a Close that simply resumed
    // would look the same as one that restores what was there before.
    for (bool pausedBefore : {false, true})
    {
        if (pausedBefore)
            warClock->Pause();
        else
            warClock->Resume();
        // Counts are compared with the value before opening, so the check does not depend on
        // whether something else holds the backdrop.
        const int32_t backdrop = BackdropCount();
        TapWar("PlayerActions/Actions");
        ASSERT_TRUE(Actions()->IsOpen()) << pausedBefore;
        EXPECT_TRUE(warClock->IsPaused());
        EXPECT_EQ(backdrop + 1, BackdropCount());
        EXPECT_TRUE(Window()->IsLocked());
        // The lock reaches the panels inside the war window: units cannot be moved there while
        // actions are being chosen, and the panel must be editable again after the close.
        EXPECT_TRUE(Window()->firstDeploymentPanel->IsReadOnly());
        TapAction("Close");
        EXPECT_FALSE(Actions()->IsOpen());
        EXPECT_EQ(pausedBefore, warClock->IsPaused());
        EXPECT_EQ(backdrop, BackdropCount());
        EXPECT_FALSE(Window()->IsLocked());
        EXPECT_FALSE(Window()->firstDeploymentPanel->IsReadOnly());
    }
}

TEST_F(FrontActionWindowTest, TheWarAlertOfAFightingFrontOpensTheWarWindowOnItAndItsActions)
{
    StartFront();
    Operation("raid");
    // StartFront had already shown the window on this front. Hiding it first means that being
    // shown again, with the right link, can only come from the alert.
    Window()->Hide();
    m_Driver->Frames(2);
    ASSERT_FALSE(Window()->IsShown());
    EXPECT_TRUE(Game::WarNotificationAction::New(war)->Open());
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_EQ(front, Window()->GetLink());
    m_Driver->Frames(2);
    TapWar("PlayerActions/Actions");
    EXPECT_TRUE(Actions()->IsOpen());
    TapAction("Close");
}

// Covers two guards: Open's check for a window that is already open, and Close's for one that is
// already closed.
TEST_F(FrontActionWindowTest, AClosedWindowClosedAgainOrAnOpenOneOpenedAgainHoldsAndGivesBackOnce)
{
    StartFront();
    Operation("raid");
    warClock->Resume();
    const int32_t backdrop = BackdropCount();
    TapWar("PlayerActions/Actions");
    ASSERT_TRUE(Actions()->IsOpen());
    // Called directly, since the button that opens the actions lies in the war window, which is
    // locked by now.
    Actions()->Open(PlayerSide());
    EXPECT_EQ(backdrop + 1, BackdropCount()) << "opened again while open";
    TapAction("Close");
    // A single close has to undo both openings. Had the second one taken a hold of its own, the
    // clock would still stand here.
    EXPECT_FALSE(warClock->IsPaused()) << "the clock ran before the first opening";
    EXPECT_EQ(backdrop, BackdropCount());

    // Closed again after the player paused and something else locked the war window.
    warClock->Pause();
    // Pause and lock now belong to someone else. The close that follows must leave both alone,
    // though they look just like the state the action window itself would have left.
    Window()->SetLocked(true);
    Actions()->Close();
    EXPECT_TRUE(warClock->IsPaused());
    EXPECT_EQ(backdrop, BackdropCount());
    EXPECT_TRUE(Window()->IsLocked());
    // The lock was set by hand, so no window would release it; it is taken off again by hand.
    Window()->SetLocked(false);
}

// The same button is tapped twice, once under the open action window and once after that has
// closed, so the second tap shows that the first was held off by the open window and not by a
// wrong path.
TEST_F(FrontActionWindowTest, TheWarWindowsCloseStaysWhileTheActionWindowIsOpenAndClosesAfter)
{
    StartFront();
    Operation("raid");
    TapWar("PlayerActions/Actions");
    ASSERT_TRUE(Actions()->IsOpen());
    TapWar("Close");
    EXPECT_TRUE(Window()->IsShown()) << "the action window is open over it";
    EXPECT_TRUE(Actions()->IsOpen());
    TapAction("Close");
    // Frames pass between the two closes, so the second tap meets a war window that has had time
    // to take input again.
    m_Driver->Frames(2);
    TapWar("Close");
    EXPECT_FALSE(Window()->IsShown());
}

// Rows are pooled: the list keeps its length of seven after the number of actions falls to five,
// and only the active flags change.
TEST_F(FrontActionWindowTest, FiveActionsAfterSevenReuseTheRowsAndHideTwo)
{
    StartFront();
    std::vector<WarOperationDefinition*> made;
    for (int32_t i = 0; i < 7; ++i)
        made.push_back(Operation(("action" + std::to_string(i)).c_str()));
    TapWar("PlayerActions/Actions");
    ASSERT_EQ(7, Actions()->rows->Count());
    EXPECT_EQ(7u, ActiveRows().size());
    // The pointer is kept to show later that the first row is the same object, not a new one in
    // the same place.
    const FrontActionRow* first = (*Actions()->rows)[0];
    TapAction("Close");
    // The higher index goes first. Removing 5 first would move the last action down to 5, and
    // index 6 would no longer exist.
    wars->operations->RemoveAt(6);
    wars->operations->RemoveAt(5);
    TapWar("PlayerActions/Actions");
    EXPECT_EQ(7, Actions()->rows->Count()) << "rows are kept, never made again";
    EXPECT_EQ(first, (*Actions()->rows)[0]);
    ASSERT_EQ(5u, ActiveRows().size());
    // The shown rows follow the order of the operations list, so row i has to hold the action made
    // as number i.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(made[i], ActiveRows()[i]->action);
    TapAction("Close");
}

TEST_F(FrontActionWindowTest, TappingTheSelectedRowChangesNothingAndAnotherRowMovesTheHighlight)
{
    StartFront();
    Operation("raid");
    Operation("siege");
    TapWar("PlayerActions/Actions");
    ASSERT_EQ(2u, ActiveRows().size());
    FrontActionRow* first = ActiveRows()[0];
    FrontActionRow* second = ActiveRows()[1];
    const VantoEngine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
    const VantoEngine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    ASSERT_EQ(first, Actions()->GetSelectedRow()) << "the first shown row is selected on opening";
    EXPECT_EQ("raid", Utf8(Actions()->titleLabel->get_text()));

    // A marker no action is called by: if tapping the selected row ran the whole selection again,
    // the title would be written back to "raid" and the marker would be gone.
    Actions()->titleLabel->set_text(scriptrt::StringNew("unchanged"));
    // The row's name: its requirement rows take their own taps for their tooltips.
    m_Driver->Tap(first->nameLabel->get_gameObject());
    EXPECT_EQ(first, Actions()->GetSelectedRow());
    EXPECT_EQ("unchanged", Utf8(Actions()->titleLabel->get_text())) << "selecting the selected row does nothing";

    m_Driver->Tap(second->nameLabel->get_gameObject());
    EXPECT_EQ(second, Actions()->GetSelectedRow());
    EXPECT_EQ("siege", Utf8(Actions()->titleLabel->get_text()));
    // Green marks the selected row and white the others. Checking both rows shows that the
    // highlight moved and was not merely added to a second row.
    EXPECT_TRUE(SameColour(green, second->highlightGraphic->get_color()));
    EXPECT_TRUE(SameColour(white, first->highlightGraphic->get_color()));
    TapAction("Close");
}

// The first row object is the same in both openings but holds raid first and siege later, so a
// selection remembered by row alone would keep the old title.
TEST_F(FrontActionWindowTest, OpeningAgainSelectsWhatTheFirstRowHoldsNow)
{
    StartFront();
    Operation("raid");
    WarOperationDefinition* siege = Operation("siege");
    TapWar("PlayerActions/Actions");
    ASSERT_EQ("raid", Utf8(Actions()->titleLabel->get_text()));
    TapAction("Close");
    // With raid gone, siege moves to index 0 and is put into the row that was selected last time.
    wars->operations->RemoveAt(0);
    m_Driver->Frames(2);
    TapWar("PlayerActions/Actions");
    ASSERT_EQ(1u, ActiveRows().size());
    EXPECT_EQ(siege, Actions()->GetSelectedRow()->action);
    EXPECT_EQ("siege", Utf8(Actions()->titleLabel->get_text()));
    TapAction("Apply/Order");
    ASSERT_NE(nullptr, PlayerSide()->GetActiveOperation());
    // The order must follow what the row holds now. Title and order are checked separately, since
    // a correct title would not show which action is launched.
    EXPECT_EQ(siege, PlayerSide()->GetActiveOperation()->GetDefinition());
}

TEST_F(FrontActionWindowTest, ANegativeBalanceHidesTheApplyControlOnAFightingFront)
{
    StartFront();
    Operation("raid");
    struct Case
    {
        int32_t balance; // seen from the player's side
        bool shown;
    };
    for (const Case& c : {Case{-10, false}, Case{0, true}, Case{20, true}})
    {
        // The balance is stored from the first side's view, so it is negated when the player is
        // the second side: a wanted -10 is then set as 10. The assertion below confirms the sign
        // from the player's view.
        front->SetBalance(front->GetFirstSide() == PlayerSide() ? c.balance : -c.balance);
        ASSERT_EQ(c.balance, front->GetBalanceFor(PlayerSide()));
        // The apply control is set while the rows are filled, so the window is opened afresh for
        // each balance. The front is fighting and the player has no operation, which leaves the
        // balance to decide.
        Actions()->Open(PlayerSide());
        EXPECT_EQ(c.shown, Actions()->applyObject->get_activeSelf()) << c.balance;
        Actions()->Close();
    }
}

// Follows one order over its whole life: launched from the window, shown on the order panel,
// started on the next day, decided on the day after and paid out in balance.
TEST_F(FrontActionWindowTest, OrderingAnActionLaunchesItOnTheFrontAndItsOutcomeMovesTheBalance)
{
    StartFront();
    soundtestsupport::SoundRig sounds;
    Game::GameSession::GetCurrent()->SetFloatSettings(sounds.Wake());
    WarOperationDefinition* raid = Operation("raid");
    // Set running first, so that finding it running after the order shows that the hold was given
    // back; a clock already paused would prove nothing.
    warClock->Resume();
    const uint64_t before = WarsHash();
    const int32_t balance = front->GetBalanceFor(PlayerSide());

    TapWar("PlayerActions/Actions");
    TapAction("Apply/Order");
    EXPECT_FALSE(Actions()->IsOpen());
    EXPECT_FALSE(warClock->IsPaused()) << "the clock ran before the window opened";
    WarOperation* launched = PlayerSide()->GetActiveOperation();
    ASSERT_NE(nullptr, launched);
    EXPECT_EQ(raid, launched->GetDefinition());
    // The counterpart to the refused order, where the hash has to stay the same: a launched
    // operation must be part of the hashed state.
    EXPECT_NE(before, WarsHash());

    // The war window's order panel of the player's side follows it.
    FrontOrderPanel* panel =
        front->GetFirstSide() == PlayerSide() ? Window()->firstOrderPanel : Window()->secondOrderPanel;
    ASSERT_TRUE(m_Driver->RunUntil([&] { return panel->GetOrder() == launched; }, 5, "the order panel shows it"));
    EXPECT_TRUE(panel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(raid, panel->actionBadge->GetDefinition()) << "the badge shows the ordered operation";

    // Started on the next day, then the contest decides for the player.
    EXPECT_EQ(0, sounds.Plays(soundtestsupport::kFrontStart)) << "not while it prepares";
    NextDay();
    ASSERT_TRUE(launched->IsStarted());
    // Refreshed by hand on top of whatever the day itself refreshed; the start sound must still
    // have played exactly once.
    panel->Refresh();
    EXPECT_EQ(1, sounds.Plays(soundtestsupport::kFrontStart)) << "the contest's start sounds once";
    // The contest is pushed far to the player's side by hand, so the next day ends it with a known
    // winner and nothing is left to the dice.
    launched->GetContest()->total = 100.0f;
    NextDay();
    EXPECT_TRUE(launched->IsFinished());
    // A won operation moves the balance by its own points, read from the definition so that the
    // test does not repeat the number.
    EXPECT_EQ(balance + raid->points, front->GetBalanceFor(PlayerSide()));
    EXPECT_FALSE(panel->get_gameObject()->get_activeSelf()) << "an ended operation leaves its panel";
    // The settings came from the local sound rig, which goes out of scope here, so the session
    // must not keep pointing at them.
    Game::GameSession::GetCurrent()->SetFloatSettings(nullptr);
}

// ---- The order panel ----

TEST_F(FrontActionWindowTest, TheProgressBarIsSeenFromTheActingSide)
{
    // Progress has one sign for the whole front, but each panel shows it from the side that acts,
    // so the same figure fills the two panels differently.
    StartFront();
    Operation("raid");
    struct Case
    {
        bool firstActs;
        float progress;
        float fill;
    };
    // Progress runs from -100 to 100, where 100 is the first side's full success. At 40 the first
    // side's bar is (40 + 100) / 200 = 0.7 and the second side's the remaining 0.3; at -100 the
    // second side's bar is full.
    for (const Case& c : {Case{false, 40.0f, 0.3f}, Case{true, 40.0f, 0.7f}, Case{false, -100.0f, 1.0f}})
    {
        FrontSide* acting = c.firstActs ? front->GetFirstSide() : front->GetSecondSide();
        // The computer's side may have launched one of its own over the days before.
        if (acting->GetActiveOperation() != nullptr)
            acting->GetActiveOperation()->Withdraw();
        WarOperation* order = acting->LaunchOperation((*wars->operations)[0]);
        ASSERT_NE(nullptr, order);
        ASSERT_TRUE(Started(order));
        order->SetProgress(c.progress);
        FrontOrderPanel* panel = ShownPanelOf(acting);
        EXPECT_FLOAT_EQ(c.fill, panel->progressBar->get_value())
            << c.firstActs << " " << c.progress << " first " << order->IsLauncherFirst() << " shown "
            << (panel->GetOrder() == order) << " active " << panel->get_gameObject()->get_activeSelf();
        // The plain function is checked with the same numbers, which tells a wrong formula from a
        // panel that shows the wrong order.
        EXPECT_FLOAT_EQ(c.fill, FrontOrderPanel::BarFill(c.progress, c.firstActs));
        // Withdrawn so that the same side is free again when a later case launches from it.
        order->Withdraw();
    }
}

TEST_F(FrontActionWindowTest, ABreakdownOfZerosHidesItsIconAndValuesAreWrittenSigned)
{
    StartFront();
    // The weight of -2 is there for the committed units' tooltip, which has to write the minus
    // sign; the attack bonus of 3 covers the plus sign.
    WarOperationDefinition* raid = Operation("raid", 4, -2);
    WarOperation* order = PlayerSide()->LaunchOperation(raid);
    ASSERT_TRUE(Started(order));
    // The province bonuses belong to the region of the operation's target, so the target must be
    // known before the lists can be filled.
    Game::Province* province = order->GetTargetProvince();
    ASSERT_NE(nullptr, province);
    ASSERT_NE(nullptr, province->GetRegion());
    auto* attack = static_cast<Game::UnitBonusEntry*>(scriptrt::ObjectNew(Game::UnitBonusEntry::StaticClass()));
    attack->unitTypeKey = scriptrt::StringNew("infantry");
    attack->value = 3;
    // Its value stays 0, so the defence list has an entry and yet must give no line. An empty list
    // would not tell whether zeros are left out.
    auto* none = static_cast<Game::UnitBonusEntry*>(scriptrt::ObjectNew(Game::UnitBonusEntry::StaticClass()));
    none->unitTypeKey = scriptrt::StringNew("infantry");
    province->GetRegion()->attackBonuses = scriptrt::List<Game::UnitBonusEntry*>::New();
    province->GetRegion()->attackBonuses->Add(attack);
    province->GetRegion()->defenceBonuses = scriptrt::List<Game::UnitBonusEntry*>::New();
    province->GetRegion()->defenceBonuses->Add(none);

    // The panel is refreshed only after the bonus lists are in place. Tooltip A is expected to
    // hold the attack bonuses and tooltip B the defence bonuses.
    FrontOrderPanel* panel = ShownPanelOf(PlayerSide());
    EXPECT_TRUE(panel->firstProvinceTooltipA->get_gameObject()->get_activeSelf());
    EXPECT_EQ(1, panel->firstProvinceTooltipA->GetLineCount());
    EXPECT_EQ("infantry: +3", Utf8((*panel->firstProvinceTooltipA->lines)[0]));
    EXPECT_FALSE(panel->firstProvinceTooltipB->get_gameObject()->get_activeSelf()) << "every value is 0";
    EXPECT_EQ(0, panel->firstProvinceTooltipB->GetLineCount());
    ASSERT_EQ(1, panel->firstCommittedTooltip->GetLineCount());
    EXPECT_EQ("infantry: -2", Utf8((*panel->firstCommittedTooltip->lines)[0]));
    EXPECT_EQ(Utf8(Game::TextTable::LookUp(Game::Keys::kUnitBonusAttackKey)),
              Utf8(panel->firstProvinceTooltipA->header));
    // The lines were checked on the tooltip's own list above; filling it shows that the same text
    // also reaches the shared tooltip panel.
    ASSERT_TRUE(panel->firstProvinceTooltipA->FillTooltip());
    EXPECT_EQ(std::vector<std::string>{"infantry: +3"},
              screentestsupport::ShownTooltipLines(Game::TooltipPanel::GetInstance()));
    order->Withdraw();
}

// The definitions are launched directly and never added to the wars' list, so the number of
// requirements can differ from that of the other tests' operations.
TEST_F(FrontActionWindowTest, FourRequirementsShowThreeRowsAndTwoLeaveTheThirdHidden)
{
    StartFront();
    for (int32_t count : {4, 2})
    {
        WarOperationDefinition* action = WarOperationDefinition::New("many", 1);
        action->alwaysAvailable = true;
        // The needs run 1, 2, 3 and so on, so each requirement can be told apart if a row shows
        // the wrong one.
        for (int32_t i = 0; i < count; ++i)
            action->launcherRequirements->Add(OperationRequirement::New("infantry", 1 + i, 0));
        action->opponentRequirements->Add(OperationRequirement::New("infantry", 1, 0));
        WarOperation* order = PlayerSide()->LaunchOperation(action);
        ASSERT_NE(nullptr, order);
        ASSERT_TRUE(Started(order));
        FrontOrderPanel* panel = ShownPanelOf(PlayerSide());
        ASSERT_EQ(FrontOrderPanel::kRowsPerSide, panel->ownRequirementRows->Count());
        int32_t shown = 0;
        for (int32_t i = 0; i < panel->ownRequirementRows->Count(); ++i)
            shown += (*panel->ownRequirementRows)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
        EXPECT_EQ(std::min(count, 3), shown) << count << " requirements";
        // The last visible row must hold the requirement of the same index: with four requirements
        // that is index 2 and the fourth is left out, with two it is index 1.
        EXPECT_EQ((*action->launcherRequirements)[std::min(count, 3) - 1],
                  (*panel->ownRequirementRows)[std::min(count, 3) - 1]->requirement);
        order->Withdraw();
    }
}

// Neither nation is the player's, so nobody has to be asked: the cancel takes effect within the
// call.
TEST_F(FrontActionWindowTest, CancellingAnOrderOfTwoComputerSidesEndsItAtOnceWithoutAPopup)
{
    StartFront();
    Operation("raid");
    // Nations 0 and 2 fight here, while the player's nation 1 stays out. The fixture's own front
    // goes on beside it.
    War* other = wars->StartWar(N(0), N(2), false, true);
    WarFront* computers = other->CreateLink(0);
    computers->Start();
    while (computers->GetState() == FrontState::Mobilising)
        NextDay();
    for (FrontSide* side : {computers->GetFirstSide(), computers->GetSecondSide()})
        side->GetForces()->FindEntry(infantry)->Commit(4);
    FrontSide* launcher = computers->GetFirstSide();
    // The days spent mobilising may have let this side launch something by itself; that is
    // withdrawn so the test's own order can take its place.
    if (launcher->GetActiveOperation() != nullptr)
        launcher->GetActiveOperation()->Withdraw();
    WarOperation* order = launcher->LaunchOperation((*wars->operations)[0]);
    ASSERT_NE(nullptr, order);
    ASSERT_TRUE(Started(order));
    Window()->ShowLink(computers);
    FrontOrderPanel* panel = ShownPanelOf(launcher);
    ASSERT_EQ(order, panel->GetOrder());
    EXPECT_FALSE(panel->cancelControl->get_activeSelf()) << "no side of the player";
    // Counted before the cancel, so that a question merely put in the queue would be noticed as
    // well as one already on screen.
    const int32_t waiting = m_Hud.panels->GetWindowQueue()->WaitingMessageCount();

    // Called directly because the cancel control is hidden for a front without the player's side
    // and could not be tapped.
    panel->OnCancel();
    EXPECT_TRUE(order->IsFinished());
    EXPECT_EQ(computers->GetSecondSide(), order->GetWinner()) << "the side that gave up loses it";
    EXPECT_EQ(nullptr, launcher->GetActiveOperation());
    EXPECT_EQ(waiting, m_Hud.panels->GetWindowQueue()->WaitingMessageCount());
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_FALSE(Window()->IsLocked());
}

// The player's own order is ended only after a question. The window is locked from the tap until
// the answer, and that lock is what turns away a second request.
TEST_F(FrontActionWindowTest, ThePlayersCancelAsksOnceAndTheSecondRequestWhileItAsksDoesNothing)
{
    StartFront();
    WarOperation* order = PlayerSide()->LaunchOperation(Operation("raid"));
    ASSERT_NE(nullptr, order);
    FrontOrderPanel* panel = ShownPanelOf(PlayerSide());
    ASSERT_TRUE(panel->cancelControl->get_activeSelf());

    ASSERT_TRUE(Window()->IsShown());
    ASSERT_TRUE(panel->get_gameObject()->get_activeInHierarchy());
    m_Driver->Frames(2); // the panel shown since the last frame takes taps from the next
    m_Driver->Tap(panel->cancelControl);
    // Checked before the popup is waited for: the lock must be there from the tap on, or a second
    // tap in between could ask twice.
    EXPECT_TRUE(Window()->IsLocked());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 5, "the cancel question shown"));
    EXPECT_TRUE(Popup()->IsChoiceShown());
    const int32_t waiting = m_Hud.panels->GetWindowQueue()->WaitingMessageCount();
    // Called directly, past the popup that covers the control, so that only the panel's own guard
    // can stop it. Neither the queue nor the order may change.
    panel->OnCancel();
    EXPECT_EQ(waiting, m_Hud.panels->GetWindowQueue()->WaitingMessageCount()) << "the window is locked";
    EXPECT_EQ(order, PlayerSide()->GetActiveOperation());

    m_Driver->Frames(2);
    // The first option confirms. Answering has to end the order and also take off the lock that
    // the question put on.
    m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    EXPECT_EQ(nullptr, PlayerSide()->GetActiveOperation());
    EXPECT_FALSE(Window()->IsLocked());
}

// The other answer to the same question: the lock comes off in both cases, but here the order has
// to survive.
TEST_F(FrontActionWindowTest, DecliningTheCancelQuestionKeepsTheOrderAndUnlocksTheWindow)
{
    StartFront();
    WarOperation* order = PlayerSide()->LaunchOperation(Operation("raid"));
    FrontOrderPanel* panel = ShownPanelOf(PlayerSide());
    m_Driver->Frames(2);
    m_Driver->Tap(panel->cancelControl);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 5, "the cancel question shown"));
    m_Driver->Frames(2);
    m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/Second");
    EXPECT_EQ(order, PlayerSide()->GetActiveOperation());
    EXPECT_FALSE(Window()->IsLocked());
}

// The war ends while its actions are open (a peace the other side made, the war finished): the clock is
// stopped, so no day's refresh would notice; the war window goes at once and its actions with it,
// giving back the clock, the backdrop and the lock, and nothing can be ordered on the ended front.
TEST_F(FrontActionWindowTest, TheActionsOpenWhenTheirWarEndsCloseWithTheWarWindowAndGiveAllBack)
{
    StartFront();
    Operation("raid");
    // The clock must be running before the actions open, or the check at the end could not tell a
    // returned hold from a clock that stood all along.
    warClock->Resume();
    const int32_t backdrop = BackdropCount();
    TapWar("PlayerActions/Actions");
    ASSERT_TRUE(Actions()->IsOpen());
    ASSERT_TRUE(warClock->IsPaused());

    // The war is ended from outside, without a tap or a passing day, so closing cannot come from
    // either window's own buttons.
    war->Finish(false, false);
    wars->EndWar(war);
    m_Driver->Frames(2);
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(Actions()->IsOpen());
    EXPECT_EQ(backdrop, BackdropCount());
    EXPECT_FALSE(warClock->IsPaused()) << "the clock ran before the actions opened";
    EXPECT_FALSE(Window()->IsLocked());
    EXPECT_EQ(nullptr, PlayerSide()->GetActiveOperation());
    // The key works only if input is free again. The clock was just seen running, so finding it
    // paused afterwards is the key's doing.
    m_Driver->Key('1');
    m_Driver->Frames(1);
    EXPECT_TRUE(warClock->IsPaused()) << "the time bar and its keys are given back";
}

// The developer keys of a development start on the shown war window: nothing while they are off; on,
// 3 and 4 move the front's balance by 10 either way and 1 ends the first order panel's order, lost by
// the front's first side.
TEST_F(FrontActionWindowTest, TheDeveloperKeysMoveTheBalanceAndEndTheShownOrder)
{
    StartFront();
    // Launched by the first side, so that the order appears on the first order panel, the one the
    // developer key acts on.
    WarOperation* order = front->GetFirstSide()->LaunchOperation(Operation("raid"));
    ASSERT_NE(nullptr, order);
    ASSERT_TRUE(Started(order));
    Window()->RefreshContent();
    ASSERT_EQ(order, Window()->firstOrderPanel->GetOrder());
    auto* keys =
        static_cast<Game::DeveloperKeys*>(MakeBehaviour(Game::DeveloperKeys::StaticClass(), "Keys").GetInstance());
    // The session is given the keys while they are still switched off, so the first presses show
    // that being present is not enough.
    Game::GameSession::GetCurrent()->developerKeys = keys;
    const auto press = [&](char key) { m_Driver->Key(key); };
    const int32_t balance = front->GetBalance();

    // Resumed so that the pause seen below can be put down to the press of 1, which keeps its
    // everyday meaning while the developer keys are off.
    warClock->Resume();
    press('3');
    press('1');
    EXPECT_EQ(balance, front->GetBalance()) << "the keys are off";
    EXPECT_FALSE(order->IsFinished());
    EXPECT_TRUE(warClock->IsPaused()) << "1 is the pause key";

    keys->enabled = true;
    press('3');
    EXPECT_EQ(balance + 10, front->GetBalance());
    // Pressed twice: the balance stands 10 above the start after the 3, so one press returns to
    // the start and the second goes 10 below it.
    press('4');
    press('4');
    EXPECT_EQ(balance - 10, front->GetBalance());
    press('1');
    EXPECT_TRUE(order->IsFinished());
    // The order was the first side's own, so ending it as lost by that side makes the second side
    // the winner.
    EXPECT_EQ(front->GetSecondSide(), order->GetWinner());
    // Detached again, so the session does not go on referring to the keys made for this test.
    Game::GameSession::GetCurrent()->developerKeys = nullptr;
}
} // namespace frontactionwindowtests
