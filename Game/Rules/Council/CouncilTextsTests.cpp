// The reason lines of a council vote's score: their keys come from the council's texts (its Texts field,
// else the CouncilTexts of its own object; a key left unset, or a council without texts, reads the
// default), and a term of 0 writes no line, also the item term of an item the voter has no entry for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Council/CouncilTexts.h"
#include "Game/Rules/Council/ResolutionManager.h"

namespace
{
using Game::CouncilTexts;
using Game::Nation;
using Game::Resolution;
using Game::VoteScoring;

class CouncilTextsTest : public gametestsupport::GameEngineTest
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

TEST_F(CouncilTextsTest, TheLinesTakeTheTextsObjectsKeysAndTheDefaultsForTheRest)
{
    EXPECT_EQ(8.0f, scoring->Explain(voter, *resolution));
    EXPECT_EQ((std::vector<std::string>{"council.reason.attitude: +3", "council.reason.target: +5"}), Reasons())
        << "without a texts object: the default keys; the six terms of 0 write nothing";

    auto* labels = static_cast<CouncilTexts*>(MakeBehaviour(CouncilTexts::StaticClass(), "Texts").GetInstance());
    labels->attitudeKey = scriptrt::StringNew("screen.attitude");
    labels->lobbyKey = scriptrt::StringNew("screen.lobby");
    manager->Texts = labels;
    scoring->AddLobbyBonus(voter);
    EXPECT_EQ(18.0f, scoring->Explain(voter, *resolution));
    EXPECT_EQ((std::vector<std::string>{"screen.attitude: +3", "council.reason.target: +5", "screen.lobby: +10"}),
              Reasons())
        << "the target key is left unset on the object";
    EXPECT_EQ("council.reason.item", scriptrt::StringToUTF8(labels->GetItemKey()));
}

// Without its Texts field set the council reads the CouncilTexts of its own object: the withdraw and
// repeal questions' title and the kit widgets' title come from there, every unset key from its default.
TEST_F(CouncilTextsTest, TheCouncilFindsTheTextsOnItsOwnObject)
{
    EXPECT_EQ(nullptr, manager->GetTexts());
    EXPECT_EQ("council.confirm", scriptrt::StringToUTF8(CouncilTexts::KeyOf(nullptr, CouncilTexts::kConfirm)));
    auto* texts = manager->get_gameObject()->AddComponent<CouncilTexts>();
    texts->confirmKey = scriptrt::StringNew("screen.sure");
    texts->infoPopupStyle = 3;
    ASSERT_EQ(texts, manager->GetTexts());
    EXPECT_EQ("screen.sure", scriptrt::StringToUTF8(manager->GetTexts()->GetConfirmKey()));
    EXPECT_EQ("council.repealTitle", scriptrt::StringToUTF8(manager->GetTexts()->GetWidgetTitleKey()));
    EXPECT_EQ(3, CouncilTexts::InfoPopupStyleOf(manager->GetTexts()));
    EXPECT_EQ(0, CouncilTexts::InfoPopupStyleOf(nullptr));
}

TEST_F(CouncilTextsTest, AnItemTheVoterHasNoEntryForScoresNoLine)
{
    scoring->usesItemFactor = true;
    scoring->itemKey = scriptrt::StringNew("charter");
    scoring->itemBonus = 4.0f;
    EXPECT_EQ(8.0f, scoring->Explain(voter, *resolution));
    EXPECT_EQ(2u, scoring->reasons.size()) << "the item term is 0: no line";
}
} // namespace
