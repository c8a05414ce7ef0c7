// The council window on the widget kit over the shared council of eight seats: the members' rows built
// once per membership, a repeal's row only while its resolution is in force, a timed resolution's days,
// the propose button with and without a kind on offer, and the information popup that closes the window
// until it closes itself.

#include <gtest/gtest.h>

#include <string>

#include "Game/Rules/Council/CouncilTexts.h"
#include "Game/UI/Council/CouncilScreenText.h"
#include "Game/UI/Council/CouncilSection.h"
#include "Game/UI/Council/CouncilTestSupport.h"
#include "Game/UI/Council/CouncilWidgetBase.h"
#include "Game/UI/Council/CouncilWindowKit.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/Transform.h"

namespace councilkittests
{
using Game::Nation;
using Game::Resolution;
using screentestsupport::Utf8;

constexpr const char* kKitWindow = "MainCanvas(Clone)/CouncilWindowKit";
constexpr const char* kProposeFirst = "MainCanvas(Clone)/CouncilWindowKit/Root/Panel/ProposeFirst";

class CouncilKitTest : public counciltestsupport::CouncilScreensTest
{
protected:
    Game::CouncilWindowKit* Kit() const
    {
        VantoEngine::GameObject* object = Game::Testing::ScreenDriver::Find(kKitWindow);
        return object != nullptr ? object->GetComponent<Game::CouncilWindowKit>() : nullptr;
    }
    template <class Section> Section* Find() const
    {
        for (int32_t i = 0; i < Kit()->sections->Count(); ++i)
            if (auto* section = dynamic_cast<Section*>((*Kit()->sections)[i]))
                return section;
        return nullptr;
    }
    // The rows under a section's grid, in order.
    static std::vector<VantoEngine::GameObject*> Rows(Game::CouncilSection* section)
    {
        std::vector<VantoEngine::GameObject*> rows;
        VantoEngine::Transform* grid = section->grid->get_transform();
        for (int32_t i = 0; i < grid->get_childCount(); ++i)
            rows.push_back(grid->GetChild(i)->get_gameObject());
        return rows;
    }
    void OpenKit()
    {
        ASSERT_NE(nullptr, Kit());
        Kit()->Open();
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Kit()->IsShown(); }, 3, "the kit council window"));
        m_Driver->Frames(1);
    }
};

// One row per member, named; opened again after an election that kept the members, the same row objects
// stay; after one that changed them, the rows show the new members.
TEST_F(CouncilKitTest, TheMembersRowsAreBuiltAgainOnlyWhenAnElectionChangesThem)
{
    for (int32_t i = 0; i < 8; ++i)
        N(i)->GetDefinition()->displayName = scriptrt::StringNew(("Nation " + std::to_string(i)).c_str());
    OpenKit();
    auto* members = Find<Game::CouncilMemberList>();
    ASSERT_NE(nullptr, members);
    const std::vector<VantoEngine::GameObject*> first = Rows(members);
    ASSERT_EQ(8u, first.size());
    EXPECT_EQ("Nation 3", Utf8(first[3]->GetComponent<Game::CouncilMemberRow>()->nameLabel->get_text()));
    Kit()->Hide();

    const Game::GameList<Nation*> seated = council->Members;
    council->Members.clear(); // an election seating the same nations: the list object is refilled
    council->Members = seated;
    OpenKit();
    EXPECT_EQ(first, Rows(members)) << "the first rows kept";
    Kit()->Hide();

    council->Members.erase(council->Members.begin(), council->Members.begin() + 5);
    OpenKit();
    m_Driver->Frames(1);
    const std::vector<VantoEngine::GameObject*> now = Rows(members);
    ASSERT_EQ(3u, now.size());
    EXPECT_EQ("Nation 5", Utf8(now[0]->GetComponent<Game::CouncilMemberRow>()->nameLabel->get_text()));
}

// A repeal under vote has its row among the votes while its resolution is in force; once the
// resolution has left force the row goes. A timed resolution in force shows its days; an untimed one
// hides the line.
TEST_F(CouncilKitTest, ARepealsRowStandsWhileItsResolutionIsInForceAndTimedRowsShowTheirDays)
{
    Resolution* timed = InForce(1, N(4));
    timed->DaysLeft = 12;
    Resolution* repealed = InForce(0, N(5));
    repealed->IsRepealVote = true;
    repealed->RepealSponsor = N(3);
    repealed->VoteDaysLeft = 4;
    council->OpenVotes.push_back({N(3), repealed});
    OpenKit();
    auto* votes = Find<Game::ActiveResolutionSection>();
    auto* inForce = Find<Game::InForceResolutionSection>();
    ASSERT_NE(nullptr, votes->FindRow(repealed));
    ASSERT_EQ(2u, Rows(inForce).size());
    Game::CouncilResolutionRow* timedRow = inForce->FindRow(timed);
    ASSERT_NE(nullptr, timedRow);
    EXPECT_TRUE(timedRow->durationLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ("12 " + Utf8(Game::CouncilScreenText::Display(Game::CouncilScreenText::kDaysKey)),
              Utf8(timedRow->durationLabel->get_text()));
    EXPECT_FALSE(inForce->FindRow(repealed)->durationLabel->get_gameObject()->get_activeSelf());

    council->InForce.erase(council->InForce.begin() + 1);
    Kit()->RefreshContent();
    EXPECT_EQ(nullptr, votes->FindRow(repealed)) << "nothing left in force to repeal";
    EXPECT_EQ(nullptr, inForce->FindRow(repealed));
    m_Driver->Frames(1);
    EXPECT_EQ(0u, Rows(votes).size());
    EXPECT_EQ(1u, Rows(inForce).size());
}

// The propose button proposes the first kind on offer for the player, whose row then shows among the
// votes; with nothing on offer, nothing is proposed.
TEST_F(CouncilKitTest, TheProposeButtonProposesTheFirstKindOnOffer)
{
    OpenKit();
    m_Driver->Tap(kProposeFirst);
    m_Driver->Frames(2);
    ASSERT_TRUE(council->HasOpenVote(N(1)));
    Resolution* vote = council->GetOpenVote(N(1));
    EXPECT_TRUE(scriptrt::StringEquals(vote->Key, (*council->Definitions)[0]->Key));
    EXPECT_FALSE(vote->IsRepealVote);
    EXPECT_NE(nullptr, Find<Game::ActiveResolutionSection>()->FindRow(vote));
}

// A kind already under vote or in force is not on offer: the button proposes the first kind that is,
// never a second resolution of a kind the council is voting on or has in force.
TEST_F(CouncilKitTest, TheProposeButtonPassesOverAKindUnderVoteOrInForce)
{
    for (const bool inForce : {false, true})
    {
        SCOPED_TRACE(inForce ? "in force" : "under vote");
        council->OpenVotes.clear();
        council->InForce.clear();
        SetCooldown(N(1), 0);
        SetMoney(N(1), 500, 10);
        if (inForce)
            InForce(0, N(2));
        else
            OpenVote(N(3), 0, 5);
        OpenKit();
        m_Driver->Tap(kProposeFirst);
        m_Driver->Frames(2);
        ASSERT_TRUE(council->HasOpenVote(N(1)));
        EXPECT_TRUE(scriptrt::StringEquals(council->GetOpenVote(N(1))->Key, (*council->Definitions)[1]->Key));
        Kit()->Hide();
        m_Driver->Frames(1);
    }
}

class EmptyCouncilKitTest : public CouncilKitTest
{
protected:
    void BeforeHudBuilt() override
    {
        CouncilKitTest::BeforeHudBuilt();
        council->Definitions->Clear();
    }
};

TEST_F(EmptyCouncilKitTest, WithNothingOnOfferTheProposeButtonProposesNothingAndStillRefreshes)
{
    Resolution* theirs = Game::ResolutionDefinition::New("open.seas")->CreateResolution();
    theirs->Proposer = N(3);
    theirs->VoteDaysLeft = 5;
    council->OpenVotes.push_back({N(3), theirs});
    OpenKit();
    auto* votes = Find<Game::ActiveResolutionSection>();
    ASSERT_NE(nullptr, votes->FindRow(theirs));
    theirs->VoteDaysLeft = 0; // its days ran out
    m_Driver->Tap(kProposeFirst);
    m_Driver->Frames(1);
    EXPECT_FALSE(council->HasOpenVote(N(1)));
    EXPECT_EQ(nullptr, votes->FindRow(theirs)) << "the refresh ran";
}

// A row's information closes the window and shows the resolution's description under its name; the
// popup's close opens the window again.
TEST_F(CouncilKitTest, ARowsInformationClosesTheWindowUntilThePopupCloses)
{
    Resolution* kept = InForce(2, N(4));
    kept->Description = scriptrt::StringNew("Patrols along every border.");
    OpenKit();
    Game::CouncilResolutionRow* row = Find<Game::InForceResolutionSection>()->FindRow(kept);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(Utf8(Game::CouncilScreenText::Display(Game::CouncilScreenText::kRepealTitleKey)), Utf8(row->titleText))
        << "the council texts' widget title";
    m_Driver->Tap(row->get_transform()->Find(scriptrt::StringNew("Info"))->get_gameObject());
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 5, "the information popup"));
    EXPECT_FALSE(Kit()->IsShown());
    EXPECT_EQ("border.watch", Utf8(Popup()->titleLabel->get_text()));
    m_Driver->Frames(1);
    m_Driver->Tap(counciltestsupport::kPopupFirst);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return Kit()->IsShown(); }, 5, "the window again"));
}
} // namespace councilkittests
