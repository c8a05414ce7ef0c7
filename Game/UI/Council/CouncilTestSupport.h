/*
 * Builds a war world with a running HUD and a council whose members, votes and resolutions tests
 * set by hand. SetUp makes the world, starts the HUD on it and shows the window once;
 * BeforeHudBuilt fills the council that the helpers then change. OpenVote, InForce and SetCooldown
 * write straight into the council's lists, so no proposal, cost or vote has to be played through
 * first. OpenCouncil, ProposeByTaps and TapRow go the player's way instead, through taps and
 * frames of the driver. The accessors look the window and its lists up anew at each call.
 */
#pragma once

// The council screens' fixture: the HUD built over a war world of eight nations, all holding the
// council's eight seats, its window woken once, and the helpers that open votes, put resolutions in
// force and tap through the window.

#include <gtest/gtest.h>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/CouncilWindow.h"
#include "Game/UI/Council/InForceResolutionList.h"
#include "Game/UI/Council/InForceResolutionPanel.h"
#include "Game/UI/Council/ProposableResolutionList.h"
#include "Game/UI/Council/ProposalPanel.h"
#include "Game/UI/Council/ResolutionConfirmWindow.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace counciltestsupport
{
using Game::Nation;
using Game::Resolution;
using Game::ResolutionDefinition;
using screentestsupport::Utf8;

// Object paths handed to the driver's Tap. They have to match the names in the built screens, so
// renaming an object there breaks the taps here.
constexpr const char* kCouncilButton = "HudCanvas/CouncilButton";
constexpr const char* kConfirm = "MainCanvas(Clone)/ResolutionConfirmWindow/Root/Panel/Confirm";
constexpr const char* kCancel = "MainCanvas(Clone)/ResolutionConfirmWindow/Root/Panel/Cancel";
constexpr const char* kPopupFirst = "MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First";

// Eight nations, all holding the council's eight seats for 50 more days; the player (n1) with 10 action
// points and 50 money; three kinds on offer, the second timed, each costing 5 action points and 200
// money. The days stand still.
class CouncilScreensTest : public warhudtestsupport::WarHudTest
{
protected:
    // The order matters: the HUD starts on a world that already exists, and the session is used
    // without a null check, so it has to be there once the HUD has started.
    void SetUp() override
    {
        WarHudTest::SetUp();
        MakeWarWorld(8);
        StartHudOnWorld();
        Game::GameSession::GetCurrent()->SetWorldRegistry(registry);
        warClock->SetSpeed(0);
        // A fatal assertion leaves SetUp at once, so the lines below never call through a null
        // window, and the test body does not run.
        ASSERT_NE(nullptr, Window());
        // Woken once, then given the fixed formats as the text table would (the tests run without one).
        Window()->Show();
        m_Driver->Frames(2);
        Window()->Hide();
        m_Driver->Frames(1);
        Proposable()->cooldownText = scriptrt::StringNew("We may propose again in {0} days.");
        Proposable()->electionText = scriptrt::StringNew("The council elects anew in {0} days.");
        Proposal()->daysText = scriptrt::StringNew("days");
    }

    // Reads the registry and N(1), so the world's nations must exist when this runs.
    void BeforeHudBuilt() override
    {
        council = static_cast<Game::ResolutionManager*>(
            MakeBehaviour(Game::ResolutionManager::StaticClass(), "Council").GetInstance());
        council->SeatCount = 8;
        council->TermDaysLeft = 50;
        council->Definitions = scriptrt::List<ResolutionDefinition*>::New();
        for (const char* key : {"open.seas", "grain.tariff", "border.watch"})
        {
            // The kinds differ in key and name alone until the second, index 1, gets its 30 days
            // below. The player's 50 money is less than the 200 a kind costs, while 10 points are
            // enough for its 5.
            ResolutionDefinition* kind = ResolutionDefinition::New(key);
            kind->Name = scriptrt::StringNew(key);
            kind->OverridesPrimaryCost = kind->OverridesTreasuryCost = true;
            kind->PrimaryCost = 5;
            kind->TreasuryCost = 200;
            // Five of eight equal seats make 62.5 percent.
            kind->RequiredSupport = 62.5f;
            kind->Manager = council;
            council->Definitions->Add(kind);
        }
        (*council->Definitions)[1]->HasDuration = true;
        (*council->Definitions)[1]->Duration = 30;
        for (Nation* nation : registry->GetNations())
        {
            // Members and cooldowns grow together, one entry per nation, which is what lets
            // SetCooldown find a member's entry later.
            council->Members.push_back(nation);
            council->Cooldowns.push_back({nation, 0});
        }
        SetMoney(N(1), 50, 10);
    }

    // The treasury comes first and the action points second, so SetMoney(N(1), 200, 5) gives
    // exactly the price of one kind.
    static void SetMoney(Nation* nation, int32_t treasury, int32_t points)
    {
        Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury())->SetValue(treasury);
        Game::IntValueModule::Of(nation->GetPrimaryModule())->SetValue(points);
    }

    // Changes an existing entry and adds none: a nation without one is passed over silently.
    void SetCooldown(Nation* nation, int32_t days)
    {
        for (Game::ProposalCooldown& cooldown : council->Cooldowns)
            if (cooldown.member == nation)
                cooldown.daysLeft = days;
    }

    // The kind is an index into Definitions, 0 to 2, and is not checked. The sponsor is stored
    // twice, as the resolution's proposer and beside it in the list of votes.
    Resolution* OpenVote(Nation* sponsor, int32_t kind, int32_t daysLeft)
    {
        Resolution* resolution = (*council->Definitions)[kind]->CreateResolution();
        resolution->Proposer = sponsor;
        resolution->VoteDaysLeft = daysLeft;
        council->OpenVotes.push_back({sponsor, resolution});
        return resolution;
    }

    // Puts the resolution in force without a vote; the days left stay as CreateResolution set
    // them.
    Resolution* InForce(int32_t kind, Nation* proposer)
    {
        Resolution* resolution = (*council->Definitions)[kind]->CreateResolution();
        resolution->Proposer = proposer;
        council->InForce.push_back(resolution);
        return resolution;
    }

    Game::PanelManager* Panels() const { return m_Hud.panels; }
    Game::PopupWindow* Popup() const { return m_Hud.panels->GetPopupWindow(); }
    Game::CouncilWindow* Window() const { return Game::CouncilWindow::GetCurrent(); }
    Game::ProposableResolutionList* Proposable() const { return Window()->proposableList; }
    Game::ProposalPanel* Proposal() const { return Proposable()->detailPanel; }
    Game::InForceResolutionPanel* InForcePanel() const { return Window()->inForceList->detailPanel; }
    Game::ProposableResolutionRow* Row(size_t i) const
    {
        return static_cast<Game::ProposableResolutionRow*>(Proposable()->rows[i]);
    }
    // The index counts hidden rows too, unlike the window's GetRow, which counts the shown ones.
    Game::InForceResolutionRow* InForceRow(size_t i) const
    {
        return static_cast<Game::InForceResolutionRow*>(Window()->inForceList->rows[i]);
    }

    // A failed assertion in a helper ends the helper and not the test calling it, which goes on
    // unless it checks for a fatal failure.
    void OpenCouncil()
    {
        m_Driver->Tap(kCouncilButton);
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Window()->IsShown(); }, 3, "the council window"));
        m_Driver->Frames(2);
    }

    // Needs the council window open. The row is tapped first because the propose button belongs to
    // the detail panel of the selected row.
    void ProposeByTaps(size_t row)
    {
        TapRow(Row(row));
        m_Driver->Tap(Proposal()->proposeButton->get_gameObject());
        auto* confirm = static_cast<Game::ResolutionConfirmWindow*>(Panels()->GetResolutionConfirmWindow());
        ASSERT_TRUE(m_Driver->RunUntil([&] { return confirm->IsShown(); }, 3, "the confirmation"));
        m_Driver->Frames(1);
        m_Driver->Tap(kConfirm);
        m_Driver->Frames(2);
    }

    void TapRow(Game::ResolutionRowBase* row)
    {
        m_Driver->Tap(row->background->get_gameObject());
        m_Driver->Frames(1);
    }

    // Reads the label even while its notice is hidden, so a test of what the player sees checks
    // StateShown as well.
    std::string State() const { return Utf8(Proposable()->stateLabel->get_text()); }
    bool StateShown() const { return Proposable()->stateNotice->get_activeSelf(); }

    // Null until BeforeHudBuilt has run; the helpers use it unchecked.
    Game::ResolutionManager* council = nullptr;
};
} // namespace counciltestsupport
