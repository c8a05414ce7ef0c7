// The operation requirements panel in the war window's order panel: the rows' value texts, the rows a
// definition fills, the committed counts, the breakdown's lines, and its tooltip's fade cycle, shown by
// by the pointer entering a row through the event system, and hidden past 100 canvas units of the pointer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/FrontOrderPanel.h"
#include "Game/UI/War/OperationRequirementsPanel.h"
#include "Game/UI/War/RequirementCountRow.h"
#include "Game/UI/War/WarWindow.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/CanvasScaler.h"

namespace operationrequirementspaneltests
{
using Game::OperationRequirement;
using Game::OperationRequirementsPanel;
using Game::WarOperationDefinition;
using screentestsupport::Utf8;
using wartests::FrontState;

// Shared setup for the tests that need a live war: a test builds an operation with Raid, hands it
// to StartPreparing, and then reads or drives the panel that the war window shows. The front and
// operation fields stay null until StartPreparing has run.
class OperationRequirementsPanelTest : public warhudtestsupport::WarHudTest
{
protected:
    // The player's war on the first nation, fighting, and an operation of the player's side preparing:
    // the war window shows it with its requirements.
    void StartPreparing(WarOperationDefinition* definition)
    {
        MakeWarWorld(3);
        StartHudOnWorld();
        wars->battleTypes->Add(StillBattle());
        wars->operations->Add(definition);
        Game::War* war = wars->StartWar(N(1), N(0), false, true);
        front = war->CreateLink(0);
        front->Start();
        // A front starts out mobilising, so days are played until it leaves that state, and only
        // then are units committed and the operation launched.
        while (front->GetState() == FrontState::Mobilising)
            NextDay();
        front->GetFirstSide()->GetForces()->FindEntry(infantry)->Commit(3);
        operation = front->GetFirstSide()->LaunchOperation(definition);
        // A failed ASSERT returns from this helper alone, which is why it has to be void; the
        // calling test would carry on with a null operation.
        ASSERT_NE(nullptr, operation);
        // The window is pointed at the front before its content is refreshed, and two frames then
        // run before any test reads a label or hovers a row.
        Window()->ShowLink(front);
        Window()->RefreshContent();
        m_Driver->Frames(2);
    }

    // The launcher's requirements all name infantry and differ only in amount, so a row can be
    // told by its text: Raid(4) asks for 4, 5, 6 and 7. The opponent has a single requirement of
    // 2, and every weight is 1 unless a test changes it.
    static WarOperationDefinition* Raid(int32_t launcherRows)
    {
        WarOperationDefinition* raid = WarOperationDefinition::New("raid", 12);
        raid->preparationDays = 5;
        for (int32_t i = 0; i < launcherRows; ++i)
            raid->launcherRequirements->Add(OperationRequirement::New("infantry", 4 + i, 1));
        raid->opponentRequirements->Add(OperationRequirement::New("infantry", 2, 1));
        return raid;
    }

    Game::WarWindow* Window() const { return dynamic_cast<Game::WarWindow*>(m_Hud.panels->GetWarWindow()); }
    OperationRequirementsPanel* Panel() const { return Window()->firstOrderPanel->requirementsPanel; }
    static std::string Text(VantoEngine::UI::Text* label) { return Utf8(label->get_text()); }

    // The texts of the side's shown rows.
    static std::vector<std::string> Rows(scriptrt::List<Game::RequirementCountRow*>* rows)
    {
        std::vector<std::string> shown;
        // Inactive rows are skipped, so the result's length is the number of rows in use, while
        // the list's own Count also includes the hidden ones.
        for (int32_t i = 0; i < rows->Count(); ++i)
            if ((*rows)[i]->get_gameObject()->get_activeSelf())
                shown.push_back(Text((*rows)[i]->valueLabel));
        return shown;
    }

    // Runs frames until the fade ends, and returns at once when none is playing. The limit of 20
    // frames keeps a fade that never ends from hanging the test; the state check that follows then
    // fails instead.
    void FinishTween()
    {
        for (int32_t i = 0; i < 20 && Panel()->tooltipTween->IsPlaying(); ++i)
            m_Driver->Frame();
    }

    Game::WarFront* front = nullptr;
    Game::WarOperation* operation = nullptr;
};

TEST(OperationRequirementsValueTest, AHoldingOperationShowsTheSignedWeightOthersTheAmountThenTheKeysFirstFour)
{
    struct Case
    {
        const char* key;
        int32_t amount;
        int32_t weight;
        bool holdsStacks;
        const char* shown;
    };
    // A holding operation puts a plus sign only before a weight above 0, so 2 gives "+2" but 0
    // gives a bare "0". Without holding, the weight of 2 is ignored and the amount of 4 shows. The
    // key "ab" is shorter than four characters and is shown whole.
    for (const Case& c : {Case{"infantry", 4, 2, true, "+2-infa"}, Case{"infantry", 4, -1, true, "-1-infa"},
                          Case{"infantry", 4, 0, true, "0-infa"}, Case{"infantry", 4, 2, false, "4-infa"},
                          Case{"ab", 3, 0, false, "3-ab"}})
    {
        const OperationRequirement* requirement = OperationRequirement::New(c.key, c.amount, c.weight);
        EXPECT_EQ(c.shown, Utf8(OperationRequirementsPanel::FormatValue(requirement, c.holdsStacks))) << c.shown;
    }
}

TEST_F(OperationRequirementsPanelTest, APreparingOperationFillsItsFirstRowsWithTheCountsCommittedSoFar)
{
    StartPreparing(Raid(4));
    OperationRequirementsPanel* panel = Panel();
    ASSERT_TRUE(panel->get_gameObject()->get_activeInHierarchy()) << "shown while the operation prepares";
    EXPECT_EQ("5", Text(panel->preparationLabel));
    EXPECT_EQ("12%", Text(panel->balanceLabel));
    ASSERT_EQ(3, panel->launcherRows->Count());
    EXPECT_EQ((std::vector<std::string>{"4-infa", "5-infa", "6-infa"}), Rows(panel->launcherRows))
        << "four requirements, three rows: the first three";
    EXPECT_EQ((std::vector<std::string>{"2-infa"}), Rows(panel->opponentRows));

    // All three rows get the same item so that SetCount has three matches to choose from; only the
    // first may change, from "4-infa" to "3/4".
    for (int32_t i = 0; i < 3; ++i)
        (*panel->launcherRows)[i]->item = infantry;
    panel->SetCount(true, infantry, 3, 4);
    EXPECT_EQ((std::vector<std::string>{"3/4", "5-infa", "6-infa"}), Rows(panel->launcherRows))
        << "the first row of the item only";
}

TEST_F(OperationRequirementsPanelTest, TheBreakdownHasTheTotalAndOnlyItsPartsThatAreNotZero)
{
    WarOperationDefinition* raid = Raid(1);
    (*raid->launcherRequirements)[0]->weight = 0;
    StartPreparing(raid);
    OperationRequirementsPanel* panel = Panel();
    // Builds an expected line from the text table, so the test checks which keys appear, their
    // order and their figures but not the wording. Each line ends in a newline, the last one
    // included.
    const auto line = [](const char* key, int32_t value)
    {
        return Utf8(Game::ScreenText::Fill(Game::ScreenText::Chars(Game::TextTable::LookUp(key)),
                                           Game::ScreenText::Chars(Game::ScreenText::Number(value)))) +
               "\n";
    };
    // The total is printed even at 0, whereas a part of 0 gets no line.
    EXPECT_EQ(line(Game::Keys::kBreakdownTotalKey, 0), Utf8(panel->BuildBreakdown(infantry, true)))
        << "no weight, no target: the total alone";
    EXPECT_EQ(line(Game::Keys::kBreakdownTotalKey, 1) + line(Game::Keys::kBreakdownWeightKey, 1),
              Utf8(panel->BuildBreakdown(infantry, false)))
        << "the opponent's weight of 1";
}

// The operation aims at a province whose drawn terrain (hills) adds 3 to the launcher's infantry and whose
// own terrain takes 1 away: hovering the launcher's row shows the total and the weight, terrain and base
// terrain lines in that order; with the breakdown's parts suppressed the weight and the total alone.
TEST_F(OperationRequirementsPanelTest, HoveringARowShowsTheTerrainPartsAfterTheWeightUnlessThePartsAreSuppressed)
{
    WarOperationDefinition* raid = Raid(1);
    (*raid->launcherRequirements)[0]->weight = 2;
    StartPreparing(raid);
    Game::Province* target = operation->GetTargetProvince();
    ASSERT_NE(nullptr, target);
    // Makes a bonus list with one entry, for infantry, the type the hovered row asks about.
    const auto modifiers = [](int32_t value)
    {
        auto* list = scriptrt::List<Game::UnitBonusEntry*>::New();
        auto* entry = static_cast<Game::UnitBonusEntry*>(scriptrt::ObjectNew(Game::UnitBonusEntry::StaticClass()));
        entry->unitTypeKey = scriptrt::StringNew("infantry");
        entry->value = value;
        list->Add(entry);
        return list;
    };
    target->GetBaseTerrain()->attackBonuses = modifiers(-1);
    auto* hills = static_cast<Game::ProvinceAttributeA*>(scriptrt::ObjectNew(Game::ProvinceAttributeA::StaticClass()));
    hills->key = scriptrt::StringNew("hills");
    hills->attackBonuses = modifiers(3);
    // The defence bonus of 8 is there to be ignored: the launcher's breakdown takes the attack
    // bonus, so the total is 2 + 3 - 1 = 4. Reading the defence list instead would give 2 + 8 - 1
    // = 9.
    hills->defenceBonuses = modifiers(8);
    // The terrain changes after the window was filled, yet the hover has to show it, so the
    // breakdown is worked out when the tooltip is raised.
    target->SetCurrentTerrain(hills);
    OperationRequirementsPanel* panel = Panel();
    ASSERT_EQ(target, panel->targetProvince) << "the order panel hands the panel the operation's target";
    const auto line = [](const char* key, int32_t value)
    {
        return Utf8(Game::ScreenText::Fill(Game::ScreenText::Chars(Game::TextTable::LookUp(key)),
                                           Game::ScreenText::Chars(Game::ScreenText::Number(value)))) +
               "\n";
    };
    Game::RequirementCountRow* row = (*panel->launcherRows)[0];
    row->item = infantry;
    const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(row->get_gameObject());
    // Pressing at the row's centre also brings the pointer onto it, and the frame after lets the
    // event system deliver the enter. The label is then compared while the tooltip is still fading
    // in, since its text is set at the start of the fade.
    m_Driver->PressAt(centre);
    m_Driver->Frame();
    EXPECT_EQ(line(Game::Keys::kBreakdownTotalKey, 4) + line(Game::Keys::kBreakdownWeightKey, 2) +
                  line(Game::Keys::kBreakdownTerrainKey, 3) + line(Game::Keys::kBreakdownBaseTerrainKey, -1),
              Text(panel->tooltipLabel));
    m_Driver->ReleaseAt(centre);
    m_Driver->Frame();

    // The nations and the target stay the same and only the suppress flag changes, so the drop
    // from 4 to 2 comes from leaving out the terrain parts. BuildBreakdown is called directly,
    // which keeps the tooltip's fade state out of this check.
    panel->SetContext(panel->firstNation, panel->secondNation, target, true);
    EXPECT_EQ(line(Game::Keys::kBreakdownTotalKey, 2) + line(Game::Keys::kBreakdownWeightKey, 2),
              Utf8(panel->BuildBreakdown(infantry, true)));
}

// Terrain modifiers come from the world data as any int: parts at the int's limits give a total at the limit,
// never one that wrapped round to the other sign.
TEST_F(OperationRequirementsPanelTest, TheTotalOfPartsAtTheIntLimitsStopsAtTheLimit)
{
    WarOperationDefinition* raid = Raid(1);
    StartPreparing(raid);
    Game::Province* target = operation->GetTargetProvince();
    ASSERT_NE(nullptr, target);
    // Makes a terrain whose attack list holds one infantry entry of the given value. The current
    // terrain is replaced by such an object whole, while the base terrain object stays and takes
    // over only its list.
    const auto terrainOf = [](int32_t value)
    {
        auto* entry = static_cast<Game::UnitBonusEntry*>(scriptrt::ObjectNew(Game::UnitBonusEntry::StaticClass()));
        entry->unitTypeKey = scriptrt::StringNew("infantry");
        entry->value = value;
        auto* terrain =
            static_cast<Game::ProvinceAttributeA*>(scriptrt::ObjectNew(Game::ProvinceAttributeA::StaticClass()));
        terrain->key = scriptrt::StringNew("probe");
        terrain->attackBonuses = scriptrt::List<Game::UnitBonusEntry*>::New();
        terrain->attackBonuses->Add(entry);
        return terrain;
    };
    OperationRequirementsPanel* panel = Panel();
    ASSERT_EQ(target, panel->targetProvince);
    struct Case
    {
        int32_t weight, terrain, baseTerrain, expectedTotal;
        bool addsOwnPart; // a total short of the limits also holds the nation's own part
    };
    // In 32 bits the first sum, 2 + 2147483647 + 2147483647, would wrap to 0, and the second would
    // wrap to -2. The third, 1 + 2147483647 - 2147483648, is exactly 0 and shows that the limit
    // applies to the finished sum: holding it after each addition would stop at 2147483647 and end
    // at -1.
    for (const Case& c : {Case{2, INT32_MAX, INT32_MAX, INT32_MAX, false},
                          Case{-2, INT32_MIN, INT32_MIN, INT32_MIN, false}, Case{1, INT32_MAX, INT32_MIN, 0, true}})
    {
        (*raid->launcherRequirements)[0]->weight = c.weight;
        target->GetBaseTerrain()->attackBonuses = terrainOf(c.baseTerrain)->attackBonuses;
        target->SetCurrentTerrain(terrainOf(c.terrain));
        const OperationRequirementsPanel::BreakdownParts parts = panel->GetBreakdownParts(infantry, true);
        // The single parts are reported as they are; only the total is held at a limit.
        EXPECT_EQ(c.terrain, parts.terrain);
        EXPECT_EQ(c.baseTerrain, parts.baseTerrain);
        EXPECT_EQ(c.expectedTotal, parts.total)
            << "weight " << c.weight << ", terrain " << c.terrain << ", base " << c.baseTerrain;
    }
}

TEST_F(OperationRequirementsPanelTest, HoveringARowFadesTheTooltipInAndAShowWhileShownHidesIt)
{
    StartPreparing(Raid(1));
    OperationRequirementsPanel* panel = Panel();
    Game::RequirementCountRow* row = (*panel->launcherRows)[0];
    // The pointer comes down on the row: it enters it.
    const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(row->get_gameObject());
    m_Driver->PressAt(centre);
    m_Driver->Frame();
    // One frame is less than the whole fade, so the state is still showing here, and the next
    // request arrives in the middle of the fade.
    EXPECT_EQ(OperationRequirementsPanel::kShowing, panel->tooltipState);
    EXPECT_TRUE(panel->tooltipTween->get_gameObject()->get_activeSelf());
    const std::string shown = Text(panel->tooltipLabel);
    panel->ShowTooltip(scriptrt::StringNew("dropped"));
    EXPECT_EQ(shown, Text(panel->tooltipLabel)) << "a request while it fades in is dropped";
    FinishTween();
    ASSERT_EQ(OperationRequirementsPanel::kShown, panel->tooltipState);
    // Its background, sized to the text with its padding, starts right of the pointer.
    auto* corners = scriptrt::NewArray<VantoEngine::Vector3>(4);
    // Corner 0 is the bottom left and corner 2 the top right, so their differences give the width
    // and height. The fade is finished before measuring.
    VantoEngine::TryCast<VantoEngine::RectTransform>(panel->tooltipBackground->get_transform())
        ->GetWorldCorners(corners);
    const float left = (*corners)[0].x;
    const float width = (*corners)[2].x - left;
    // The 16 is the padding of both sides together, and the half unit leaves room for rounding.
    EXPECT_GE(width, panel->tooltipLabel->get_preferredWidth() + 16.0f - 0.5f);
    EXPECT_GT((*corners)[2].y - (*corners)[0].y, 0.0f);
    EXPECT_GE(left, centre.x);

    // While the tooltip is shown, a show request works as a toggle: it starts the fade out and its
    // text is discarded, so the label keeps the old breakdown until the end.
    panel->ShowTooltip(scriptrt::StringNew("other"));
    EXPECT_EQ(OperationRequirementsPanel::kHiding, panel->tooltipState) << "shown: a show request hides it";
    EXPECT_EQ(shown, Text(panel->tooltipLabel));
    FinishTween();
    EXPECT_EQ(OperationRequirementsPanel::kHidden, panel->tooltipState);
    // The tooltip's object is switched off only when the fade out has ended, not when it begins.
    EXPECT_FALSE(panel->tooltipTween->get_gameObject()->get_activeSelf());
    m_Driver->ReleaseAt(centre);
    m_Driver->Frame();
}

TEST_F(OperationRequirementsPanelTest, TheShownTooltipStaysAtAPointerExactlyOneHundredCanvasUnitsAwayAndHidesBeyond)
{
    StartPreparing(Raid(1));
    OperationRequirementsPanel* panel = Panel();
    VantoEngine::Canvas* canvas = panel->GetComponentInParent<VantoEngine::Canvas>();
    ASSERT_FLOAT_EQ(1.0f, canvas->get_scaleFactor())
        << "the test screen is the reference size: pixels are canvas units";
    // The screen's centre is at 512, 384, so the pointer rests 88 pixels to its right at the same
    // height, and only the horizontal distance matters below.
    m_Driver->MoveTo({600.0f, 384.0f});
    m_Driver->Frame();
    const VantoEngine::Vector3 pointer = VantoEngine::Input::get_mousePosition();
    // On a screen twice the reference size a canvas unit is two pixels: 100 units are 200 pixels.
    for (const float scale : {1.0f, 2.0f})
    {
        if (scale != 1.0f)
        {
            // An enabled scaler sets the canvas's factor itself and could undo the 2, so it is
            // switched off before the factor is written.
            canvas->GetComponent<VantoEngine::UI::CanvasScaler>()->set_enabled(false);
            canvas->set_scaleFactor(scale);
        }
        // The tooltip's centre, counted from the screen's centre, 100 and 100.5 units left of the pointer.
        for (const float away : {100.0f, 100.5f})
        {
            // The tooltip is raised again only when it is not up. After 100 units it is still
            // shown and is simply moved; after 100.5 it is fading out, and that fade must end
            // first because a request during it would be dropped.
            if (panel->tooltipState != OperationRequirementsPanel::kShown)
            {
                FinishTween();
                panel->ShowTooltip(scriptrt::StringNew("breakdown"));
                FinishTween();
            }
            ASSERT_EQ(OperationRequirementsPanel::kShown, panel->tooltipState) << scale;
            // Pixels are divided by the scale to get canvas units. At scale 1 and 100 units, x is
            // 600 - 512 - 100 = -12, which is pixel 500. At scale 2 it is 300 - 256 - 100 = -56,
            // which is pixel 400, 200 pixels from the pointer.
            panel->tooltipTween->get_transform()->set_localPosition(
                {pointer.x / scale - 512.0f / scale - away, pointer.y / scale - 384.0f / scale, pointer.z});
            m_Driver->Frame();
            // The limit itself still counts as near: exactly 100 keeps the tooltip, and only a
            // larger distance starts the fade out.
            EXPECT_EQ(away > 100.0f ? OperationRequirementsPanel::kHiding : OperationRequirementsPanel::kShown,
                      panel->tooltipState)
                << scale << " " << away;
        }
    }
}

TEST_F(OperationRequirementsPanelTest, ARowWithoutItsPanelIgnoresThePointerEitherWay)
{
    StartPreparing(Raid(1));
    OperationRequirementsPanel* panel = Panel();
    Game::RequirementCountRow* row = (*panel->launcherRows)[0];
    EXPECT_TRUE(row->forLauncher) << "every row explains the launching side";
    // With its panel link removed, the row has to take both the enter and the leave without using
    // the null pointer.
    row->panel = nullptr;
    const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(row->get_gameObject());
    m_Driver->PressAt(centre);
    m_Driver->Frame();
    EXPECT_EQ(OperationRequirementsPanel::kHidden, panel->tooltipState) << "entered: nothing shown";
    m_Driver->ReleaseAt(centre);
    // Moving to the screen's corner takes the pointer off the row, which raises the leave event
    // after the enter tested above.
    m_Driver->HoverAt({1.0f, 1.0f});
    m_Driver->Frame();
    EXPECT_EQ(OperationRequirementsPanel::kHidden, panel->tooltipState) << "left: nothing hidden or raised";
}
} // namespace operationrequirementspaneltests
