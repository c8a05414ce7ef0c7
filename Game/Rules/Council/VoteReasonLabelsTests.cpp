// The reason lines of a council vote's score: their keys come from the council screens' labels object
// in the manager's ReasonLabels field (a key it leaves unset, or a manager without one, reads the
// default), and a term of 0 writes no line, also the item term of an item the voter has no entry for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Council/VoteReasonLabels.h"

namespace
{
using Game::Nation;
using Game::Resolution;
using Game::VoteReasonLabels;
using Game::VoteScoring;

class VoteReasonLabelsTest : public gametestsupport::GameEngineTest
{
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        manager = static_cast<Game::ResolutionManager*>(
            MakeBehaviour(Game::ResolutionManager::StaticClass(), "Council").GetInstance());
        sponsor = MakeNation("Sponsor");
        voter = MakeNation("Voter");
        resolution = Game::ResolutionDefinition::New("kind")->CreateResolution();
        resolution->Proposer = sponsor;
        scoring = resolution->GetScoring();
        // Attitude 3 and the target bonus 5; every other term is 0.
        VoteScoring::SetWeight(scoring->proposalAttitude, 0, 2.3f);
        resolution->ChosenTargets = true;
        resolution->Candidates.push_back(voter);
    }

    std::vector<std::string> Reasons() const
    {
        std::vector<std::string> lines;
        for (const scriptrt::String* line : scoring->reasons)
            lines.push_back(scriptrt::StringToUTF8(line));
        return lines;
    }

    Game::ResolutionManager* manager = nullptr;
    Nation* sponsor = nullptr;
    Nation* voter = nullptr;
    Resolution* resolution = nullptr;
    VoteScoring* scoring = nullptr;
};

TEST_F(VoteReasonLabelsTest, TheLinesTakeTheLabelsObjectsKeysAndTheDefaultsForTheRest)
{
    EXPECT_EQ(8.0f, scoring->Explain(voter, *resolution));
    EXPECT_EQ((std::vector<std::string>{"council.reason.attitude: +3", "council.reason.target: +5"}), Reasons())
        << "without a labels object: the default keys; the six terms of 0 write nothing";

    auto* labels =
        static_cast<VoteReasonLabels*>(MakeBehaviour(VoteReasonLabels::StaticClass(), "Labels").GetInstance());
    labels->attitudeKey = scriptrt::StringNew("screen.attitude");
    labels->lobbyKey = scriptrt::StringNew("screen.lobby");
    manager->ReasonLabels = labels;
    scoring->AddLobbyBonus(voter);
    EXPECT_EQ(18.0f, scoring->Explain(voter, *resolution));
    EXPECT_EQ((std::vector<std::string>{"screen.attitude: +3", "council.reason.target: +5", "screen.lobby: +10"}),
              Reasons())
        << "the target key is left unset on the object";
    EXPECT_EQ("council.reason.item", scriptrt::StringToUTF8(labels->GetItemKey()));
}

TEST_F(VoteReasonLabelsTest, AnItemTheVoterHasNoEntryForScoresNoLine)
{
    scoring->usesItemFactor = true;
    scoring->itemKey = scriptrt::StringNew("charter");
    scoring->itemBonus = 4.0f;
    EXPECT_EQ(8.0f, scoring->Explain(voter, *resolution));
    EXPECT_EQ(2u, scoring->reasons.size()) << "the item term is 0: no line";
}
} // namespace
