// The war declaration's preview in the war tests' world with the HUD built over it: the sides' member
// slots, the warmonger points with their breakdown (a cause or claim instead of the curve, each treaty's
// surcharge on a line of its own) totalling what the declaration charges, and its two answers tapped
// through the screen driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Game/Diplomacy/Wars/DeclarationPenalty.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/WarDeclarationPreview.h"
#include "Game/UI/War/WarDeclarationWindow.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "UILibrary/Controls/Selectable.h"

namespace wardeclarationpreviewtests
{
using Game::DeclarationSideSlot;

// Gives each test a running world with the HUD, and the helpers to read the preview's slots, total
// and breakdown as plain values.
class WarDeclarationPreviewTest : public warhudtestsupport::WarHudTest
{
protected:
    void SetUp() override
    {
        WarHudTest::SetUp();
        StartWorldWithHud();
        // The preview and the window find the war manager through the current session, so the
        // fixture's own has to be installed there. This comes after the world is started, and it
        // is what lets the figures set below reach the dialog.
        Game::GameSession::GetCurrent()->SetWarManager(wars);
        // Distinct figures, so that each line and the total tell which one they took.
        wars->warmongerPointsWithCause = 7;
        wars->breakTruceWarmonger = 3;
        wars->breakPactWarmonger = 5;
    }

    Game::WarDeclarationWindow* Window() const
    {
        return static_cast<Game::WarDeclarationWindow*>(m_Hud.panels->GetWarDeclarationWindow());
    }
    Game::WarDeclarationPreview* Preview() const { return Window()->preview; }
    static std::string Utf8(scriptrt::String* text) { return text != nullptr ? scriptrt::StringToUTF8(text) : ""; }
    // Counts the slots whose name is active. On the way it expects flag and name to be switched
    // together, since a slot showing only one of them would be half hidden.
    static int ShownSlots(scriptrt::List<DeclarationSideSlot*>* slots)
    {
        int shown = 0;
        for (int32_t i = 0; i < slots->Count(); ++i)
        {
            DeclarationSideSlot* slot = (*slots)[i];
            EXPECT_EQ(slot->flag->get_gameObject()->get_activeSelf(), slot->name->get_gameObject()->get_activeSelf());
            shown += slot->name->get_gameObject()->get_activeSelf() ? 1 : 0;
        }
        return shown;
    }
    std::u16string Body() const { return Preview()->breakdownTip->GetBody(); }
    static size_t Lines(const std::u16string& body)
    {
        // Lines are separated, not ended, by newlines: a body with two newlines has three lines,
        // and an empty one has none.
        return body.empty() ? 0 : 1 + static_cast<size_t>(std::count(body.begin(), body.end(), u'\n'));
    }
};

TEST_F(WarDeclarationPreviewTest, NationsWithoutABlocShowOneSlotEachAndTheSurplusIsHidden)
{
    ASSERT_NE(nullptr, Preview()) << "built beside the declaration window";
    // N(1) attacks N(0) throughout these tests, so the attacker's slot must read n1 and the
    // defender's n0. Swapped sides would fail here.
    Preview()->Show(N(1), N(0));
    EXPECT_EQ(1, ShownSlots(Preview()->attackerSlots));
    EXPECT_EQ(1, ShownSlots(Preview()->defenderSlots));
    EXPECT_EQ("n1", Utf8((*Preview()->attackerSlots)[0]->name->get_text()));
    EXPECT_EQ("n0", Utf8((*Preview()->defenderSlots)[0]->name->get_text()));
    EXPECT_GT(Preview()->attackerSlots->Count(), 1) << "surplus slots exist to be hidden";
}

TEST_F(WarDeclarationPreviewTest, TheBaseComesFromTheClaimOrTheCurveAndTheTotalIsWhatTheDeclarationCharges)
{
    // The base without a claim, read from the manager so that the test need not know the formula.
    // If it were 7, the cases with and without a claim could not be told apart, so the test stops
    // there.
    const int32_t curve = wars->GetWarmongerPenalty(N(0));
    ASSERT_NE(7, curve) << "the fixture's figures must differ";
    struct Case
    {
        const char* what;
        bool claim;
        bool truce;
        bool pact;
        size_t lines;
        int32_t total;
    };
    // Each row gives the conditions, the number of breakdown lines and the total. A claim replaces
    // the curve, while a treaty adds to whichever base applies: the claim with both treaties gives
    // 7 + 3 + 5 = 15 on three lines, and the truce alone gives the curve plus 3 on two.
    const Case cases[] = {
        {"no claim, no treaty", false, false, false, 1, curve},
        {"a claim", true, false, false, 1, 7},
        {"a claim and both treaties", true, true, true, 3, 7 + 3 + 5},
        {"the truce alone", false, true, false, 2, curve + 3},
        {"the pact alone", false, false, true, 2, curve + 5},
    };
    for (const Case& c : cases)
    {
        // The cases share one world, so each begins by removing the claims and both agreements.
        // Otherwise the treaties of the third case would still count in the fourth.
        Game::NationDefinition* definition = N(1)->GetDefinition();
        definition->claimKeys->Clear();
        // The attacker gets a claim by listing the key of the defender's first province.
        if (c.claim)
            definition->claimKeys->Add(Game::ProvinceKeyEntry::New(N(0)->GetProvinces()[0]->GetInfo()->key));
        wars->GetAgreements()->Remove(N(1), N(0), 0);
        wars->GetAgreements()->Remove(N(1), N(0), 1);
        if (c.truce)
            wars->GetAgreements()->MakeOrRenew(N(1), N(0), 0, 30);
        // Made with the nations the other way round from the truce. The surcharge must be found
        // whichever of the two is named first, and the removal above must work for both orders
        // too.
        if (c.pact)
            wars->GetAgreements()->MakeOrRenew(N(0), N(1), 1, 30);

        // The same total is then checked in three places: the penalty itself, the preview's label
        // and the cost the war manager reports.
        const Game::DeclarationPenalty penalty = Game::DeclarationPenalty::Of(*wars, N(1), N(0));
        EXPECT_EQ(c.claim, penalty.withClaim) << c.what;
        Preview()->Show(N(1), N(0));
        EXPECT_EQ(c.lines, Lines(Body())) << c.what;
        EXPECT_EQ(std::to_string(c.total), Utf8(Preview()->totalLabel->get_text())) << c.what;
        EXPECT_EQ(c.total, penalty.total) << c.what;
        EXPECT_EQ(c.pact ? 5 : 0, penalty.pactSurcharge) << c.what;
        EXPECT_EQ(wars->GetDeclarationCost(N(1), N(0)), c.total) << c.what << ": never less than is charged";
    }
}

TEST_F(WarDeclarationPreviewTest, ConfirmAsksThePreviewWhoseBackAnswerDeclaresNothing)
{
    // The window needs a prepared war for its costs. Both sides are resolved from the nations and
    // the front updated, but the war is not started, so the manager's list stays empty unless an
    // answer declares it.
    Game::War* prepared = Game::War::New(wars);
    prepared->SetAttacker(prepared->ResolveSide(N(1)));
    prepared->SetDefender(prepared->ResolveSide(N(0)));
    prepared->UpdateFront();
    Window()->Show(N(1), N(0), prepared);
    ASSERT_TRUE(Window()->IsShown());
    Window()->OnConfirm();
    // OnConfirm only puts the preview in the HUD's queue, so the test has to run on until the
    // dialog opens, up to a limit of 60.
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Preview()->IsShown(); }, 60, "the preview"));
    EXPECT_EQ(Preview(), Game::GameHud::GetInstance()->currentUrgent) << "through the HUD's queue";
    EXPECT_TRUE(warClock->IsPaused()) << "the clock waits for the answer";
    EXPECT_EQ(std::to_string(Game::DeclarationPenalty::Of(*wars, N(1), N(0)).total),
              Utf8(Preview()->totalLabel->get_text()));
    // The second button is the one given no action on Confirm. The frames after the tap give the
    // dialog time to close and the clock time to resume before the checks.
    m_Driver->Tap(Preview()->secondButton);
    m_Driver->Frames(30);
    EXPECT_TRUE(wars->GetWars().empty()) << "back declares nothing";
    EXPECT_TRUE(Window()->IsShown()) << "the declaration stays open";
    EXPECT_FALSE(warClock->IsPaused()) << "the clock it stopped runs again";
}
} // namespace wardeclarationpreviewtests
