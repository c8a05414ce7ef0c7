// The nation ring's step buttons over the war tests' world with the HUD built over it, the player the
// second nation and the map focused on the first: the base's click sound before the settings exist,
// the bloc button's chance and next-step date while the player waits and its three reasons with their
// numbers, the war button's reasons by the player's stage rules and its click that only opens the
// declaration, and the peace button by the player's side record (its day, its busy flag, its date).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/ActionRing/BlocProposalAction.h"
#include "Game/UI/ActionRing/DeclareWarAction.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/ActionRing/PeaceAction.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/WarDeclarationWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace nationringsteptests
{
class NationRingStepTest : public warhudtestsupport::NationRingHudTest
{
protected:
    void SetPoints(int32_t value)
    {
        if (Game::IntValueModule* points = Game::IntValueModule::Of(N(1)->GetPrimaryModule()))
            points->SetValue(value);
    }
    void SetRelation(float value) { relations->AddAccumulated(N(1), N(0), value - relations->GetRelation(N(1), N(0))); }
    static std::vector<std::string> TooltipOf(Game::MapActionButton* button)
    {
        EXPECT_TRUE(button->FillTooltip());
        std::vector<std::string> lines;
        Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
        for (int32_t i = 0; i < panel->GetLineCount(); ++i)
            lines.push_back(scriptrt::StringToUTF8((*panel->lines)[i]->GetLabel()->get_text()));
        return lines;
    }
    scriptrt::String* DateIn(int32_t days) const
    {
        return Game::GameClock::FormatCalendarDate(warClock->GetDate().AddDays(days));
    }
    static std::string Text(const char* key) { return scriptrt::StringToUTF8(Game::TextTable::LookUp(key)); }
    static std::string Of(scriptrt::String* text) { return text != nullptr ? scriptrt::StringToUTF8(text) : ""; }
    // The record's busy flag as a loaded game carries it: the flag is the byte before the last five ints
    // of the record's saved negotiation.
    static void MakeBusy(Game::WarSideRecord* side)
    {
        Game::BinaryWriter writer;
        side->WriteNegotiation(writer);
        std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
        bytes[bytes.size() - 5 * sizeof(int32_t) - 1] = 1;
        Game::BinaryReader reader(bytes);
        side->TakeNegotiation(*Game::WarSideRecord::ReadNegotiation(reader, nullptr));
        ASSERT_TRUE(side->IsLocked());
    }
};

TEST_F(NationRingStepTest, AClickSoundBeforeTheSettingsExistPlaysAndCachesNothingAndFindsThemOnceMade)
{
    StartWithFocus();
    auto* peace = Find<Game::PeaceAction>();
    ASSERT_NE(nullptr, peace);
    session->SetFloatSettings(nullptr);
    peace->PlayClickSound();
    EXPECT_EQ(nullptr, peace->settings);
    soundtestsupport::SoundRig sounds;
    session->SetFloatSettings(sounds.Wake());
    peace->PlayClickSound();
    EXPECT_NE(nullptr, peace->settings) << "taken from the session once it has them";
    EXPECT_EQ(soundtestsupport::kConfirm, sounds.LastPlayed());
    peace->SetLocked(true);
    EXPECT_FALSE(peace->IsUsable()) << "locked, though enabled";
    EXPECT_TRUE(peace->IsEnabled());
    session->SetFloatSettings(nullptr);
}

// While the player's next bloc step lies ahead the button stays shown and grey, hides its chance, and
// its tooltip dates that step; on the day itself the chance shows and a usable button explains nothing.
TEST_F(NationRingStepTest, ABlocButtonWaitingForItsDayIsGreyWithoutAChanceAndItsTooltipGivesTheDate)
{
    StartWithFocus();
    auto* bloc = Find<Game::BlocProposalAction>();
    ASSERT_NE(nullptr, bloc);
    blocs->proposalPrimaryCost = 5;
    blocs->defaultRequiredRelation = -100.0f;
    SetPoints(50);
    const int32_t today = warClock->GetDay();
    N(1)->SetBlocReadyDay(today + 5);
    Reopen();
    ASSERT_TRUE(bloc->IsVisible()) << "an unaligned pair";
    EXPECT_FALSE(bloc->IsUsable());
    EXPECT_FALSE(bloc->scoreLabel->get_gameObject()->get_activeSelf()) << "no chance for a step not possible now";
    EXPECT_TRUE(bloc->waitLabel->get_gameObject()->get_activeSelf());
    const std::string date = Of(DateIn(5));
    EXPECT_EQ(date, Of(bloc->GetReadyDate()));
    const std::vector<std::string> waiting = TooltipOf(bloc);
    ASSERT_FALSE(waiting.empty());
    EXPECT_EQ(Of(Game::ScreenText::Fill(Game::ScreenText::Chars(Game::TextTable::LookUp(Game::Keys::kRingBlocReadyKey)),
                                        Game::ScreenText::Chars(DateIn(5)))),
              waiting.back());

    N(1)->SetBlocReadyDay(today);
    Reopen();
    ASSERT_TRUE(blocs->IsProposalAcceptable(N(1), N(0)));
    EXPECT_TRUE(bloc->IsUsable()) << "on its day";
    EXPECT_TRUE(bloc->scoreLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(nullptr, bloc->GetReadyDate());
    EXPECT_EQ(2u, TooltipOf(bloc).size()) << "title and description only: nothing to explain";
}

TEST_F(NationRingStepTest, ABlocButtonThatMayNotActListsTheRelationThePointsAndTheStrengthWithTheirNumbers)
{
    StartWithFocus();
    auto* bloc = Find<Game::BlocProposalAction>();
    ASSERT_NE(nullptr, bloc);
    blocs->proposalPrimaryCost = 8;
    blocs->defaultRequiredRelation = 20.0f;
    blocs->ownStrengthWeight = 10.0f;
    // The focused nation's strength, which the need weighs.
    Game::MainStateModule* strength = N(0)->GetModuleHost()->GetMainState();
    strength->capacityFactor = 1.0f;
    strength->baseCount = 40;
    SetPoints(3);
    SetRelation(12.7f);
    Reopen();
    ASSERT_TRUE(bloc->IsVisible());
    ASSERT_FALSE(bloc->IsUsable());
    const int32_t have = Game::NationStock::MainState(N(1));
    const int32_t need = blocs->GetRequiredStrength(N(0), N(1));
    const auto line = [](const char* key, const std::string& a, const std::string& b)
    { return Text(key) + ": " + a + " / " + b; };
    ASSERT_LT(have, need) << "the strength weight raises the need past the player's strength";
    const std::vector<std::string> expected{
        line(Game::Keys::kRingBlocRelationKey, "12", "20"), line(Game::Keys::kRingBlocPointsKey, "3", "8"),
        line(Game::Keys::kRingBlocInfluenceKey, std::to_string(have), std::to_string(need))};
    const std::vector<std::string> lines = TooltipOf(bloc);
    ASSERT_EQ(2u + expected.size(), lines.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], lines[2 + i]);

    SetPoints(-4);
    Reopen();
    EXPECT_EQ(line(Game::Keys::kRingBlocPointsKey, "0", "8"), TooltipOf(bloc)[3]) << "points below 0 read as 0";
}

// The reasons follow the rules that refuse the declaration: the relation line when the relation is too
// good; with the claim rule and cause-or-claim on, the claim and cause lines unless a cause or a claim
// holds; none for a declaration the rules allow.
TEST_F(NationRingStepTest, AGreyWarButtonListsTheReasonsItsRulesGiveAndItsClickOnlyOpensTheDeclaration)
{
    StartWithFocus();
    Game::DeclareWarAction* war = Find<Game::DeclareWarAction>();
    ASSERT_NE(nullptr, war);
    auto* stages =
        static_cast<Game::NationStageTable*>(MakePrefab(Game::NationStageTable::StaticClass(), "Stages").GetInstance());
    for (int32_t i = 0; i < 3; ++i)
        stages->stages->Add(Game::NationStage::New(Game::NationStage::kAdvanceFirstEvent));
    session->SetStageTable(stages);
    Game::NationStage* rules = N(1)->GetIndexedRecord();
    ASSERT_NE(nullptr, rules);
    const std::string relationLine = Text(Game::Keys::kRingWarRelationKey) + ": 60 / 10";
    const std::string claimLine = "- " + Text(Game::Keys::kRingWarReasonAKey);
    const std::string causeLine = "- " + Text(Game::Keys::kRingWarReasonBKey);
    struct Case
    {
        const char* what;
        bool relationLimit;
        bool claimRule;
        bool causeOrClaim;
        std::vector<std::string> reasons; // empty: the action is usable
    };
    SetRelation(60.0f);
    for (const Case& c : {
             Case{"no rules", false, false, false, {}},
             Case{"a relation too good", true, false, false, {relationLine}},
             Case{"no claim and no cause", false, true, true, {claimLine, causeLine}},
             Case{"all three", true, true, true, {claimLine, causeLine, relationLine}},
         })
    {
        SCOPED_TRACE(c.what);
        rules->relationLimitEnabled = c.relationLimit;
        rules->relationLimit = 10.0f;
        rules->claimRule = c.claimRule;
        rules->causeOrClaim = c.causeOrClaim;
        Reopen();
        ASSERT_TRUE(war->IsVisible());
        EXPECT_EQ(c.reasons.empty(), war->IsUsable());
        const std::vector<std::string> lines = TooltipOf(war);
        ASSERT_EQ(1u + c.reasons.size(), lines.size());
        for (size_t i = 0; i < c.reasons.size(); ++i)
            EXPECT_EQ(c.reasons[i], lines[1 + i]);
    }

    // The grey button's click hands the pair to the declaration window; no war begins.
    m_Driver->Tap(war->get_gameObject());
    EXPECT_TRUE(static_cast<Game::WarDeclarationWindow*>(m_Hud.panels->GetWarDeclarationWindow())->IsShown());
    EXPECT_TRUE(wars->GetWars().empty());
    EXPECT_FALSE(NationRing()->IsOpen());
    session->SetStageTable(nullptr);
}

TEST_F(NationRingStepTest, ThePeaceButtonFollowsThePlayersSideRecordItsDayAndItsBusyFlag)
{
    StartWithFocus();
    auto* peace = Find<Game::PeaceAction>();
    ASSERT_NE(nullptr, peace);
    Reopen();
    EXPECT_FALSE(peace->IsVisible()) << "no war between the two";

    Game::War* war = wars->StartWar(N(1), N(0), false, true);
    ASSERT_NE(nullptr, war);
    Game::WarSideRecord* side = war->GetAttackerSideRecord();
    ASSERT_NE(nullptr, side);
    const int32_t today = warClock->GetDay();
    struct Case
    {
        const char* what;
        int32_t day;
        bool usable;
    };
    for (const Case& c :
         {Case{"a day ahead", today + 1, false}, Case{"today", today, true}, Case{"a day past", today - 1, true}})
    {
        SCOPED_TRACE(c.what);
        side->SetNextAvailableDay(c.day);
        Reopen();
        ASSERT_TRUE(peace->IsVisible());
        EXPECT_EQ(c.usable, peace->IsUsable());
    }

    // Waiting, the tooltip gives the days left and the date talks open.
    side->SetNextAvailableDay(today + 3);
    Reopen();
    const std::vector<std::string> lines = TooltipOf(peace);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(
        Of(Game::ScreenText::Fill(Game::ScreenText::Chars(Game::TextTable::LookUp(Game::Keys::kRingPeaceReadyKey)),
                                  Game::ScreenText::Chars(DateIn(3)))),
        lines[2]);

    // A busy side may not talk even past its day.
    side->SetNextAvailableDay(today - 1);
    MakeBusy(side);
    Reopen();
    EXPECT_TRUE(peace->IsVisible());
    EXPECT_FALSE(peace->IsUsable());
}
// Played: the ring's peace button opens the talks, the player proposes through the peace window and the
// side is busy until the enemy answers; past its next day the button stays disabled and its tap opens
// nothing. The answer frees the side.
TEST_F(NationRingStepTest, AProposalOutKeepsThePeaceButtonDisabledPastItsDayUntilTheAnswer)
{
    StartWithFocus();
    wars->playerProposalDelay = 2;
    Game::War* war = wars->StartWar(N(1), N(0), false, true);
    ASSERT_NE(nullptr, war);
    Game::WarSideRecord* side = war->GetAttackerSideRecord();
    side->SetNextAvailableDay(warClock->GetDay());
    auto* peace = Find<Game::PeaceAction>();
    Game::GameWindowBase* talks = m_Hud.panels->GetPeaceWindow();
    Reopen();
    ASSERT_TRUE(peace->IsUsable());
    m_Driver->Tap(peace->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return talks->IsShown(); }, 30, "the talks"));
    m_Driver->Tap("MainCanvas(Clone)/PeaceWindow/Root/Panel/Confirm");
    ASSERT_EQ(Game::WarSideRecord::kProposed, side->GetProposalState());
    EXPECT_TRUE(side->IsLocked());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return !talks->IsShown(); }, 30, "the talks closed"));

    for (int32_t day = 0; day < 3; ++day)
        warClock->AdvanceDay();
    ASSERT_GT(warClock->GetDay(), side->GetNextAvailableDay()) << "past its day";
    Reopen();
    EXPECT_TRUE(peace->IsVisible());
    EXPECT_FALSE(peace->IsUsable()) << "busy";
    m_Driver->Tap(peace->get_gameObject());
    m_Driver->Frames(3);
    EXPECT_FALSE(talks->IsShown()) << "a disabled button opens no talks";

    side->Reject(); // the enemy's answer
    EXPECT_FALSE(side->IsLocked());
    Reopen();
    EXPECT_TRUE(peace->IsUsable());
}
} // namespace nationringsteptests
