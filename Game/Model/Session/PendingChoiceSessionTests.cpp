// A nation's pending choice in a played game: it waits through a save and a load, taking a kind keeps
// that kind's component and moves the other two (under stages of the first advance kind) and ends the
// wait, and without a wait taking a kind changes nothing.

#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/DriftComponent.h"

namespace gamesessiontests
{
namespace
{
// Each component one step below its target, so that an advance moves it.
void SetComponents(Game::Nation& nation)
{
    for (int32_t kind : {2, 3, 4})
    {
        Game::DriftComponent* component = nation.GetChoiceModule(kind);
        component->SetValue(5);
        component->SetTarget(9);
    }
}

std::vector<int32_t> Values(const Game::Nation& nation)
{
    std::vector<int32_t> values;
    for (int32_t kind : {2, 3, 4})
        values.push_back(nation.GetChoiceModule(kind)->GetCurrent());
    return values;
}
} // namespace

TEST_F(SaveGameSessionTest, APendingChoiceSurvivesALoadAndTakingAKindMovesOnlyTheOtherTwoComponents)
{
    m_WithStages = true;
    GameSession* session = PlayNewGame(2);
    Game::Nation* nation = session->GetWorldRegistry()->GetNationByIndex(2);
    ASSERT_NE(nullptr, nation);
    for (int32_t kind : {0, 1, 5})
        EXPECT_EQ(nullptr, nation->GetChoiceModule(kind)) << kind;
    ASSERT_NE(nullptr, nation->GetChoiceModule(3));
    EXPECT_EQ(nation->GetKind14Module(), nation->GetChoiceModule(3));

    nation->SetTierPeriodStarted(true);
    ASSERT_TRUE(nation->HasPendingChoice());
    const std::vector<uint8_t> bytes = SessionTestSave(*session);
    nation->SetTierPeriodStarted(false);
    SessionTestExpectReloadSavesTheSameBytes(*session, bytes);
    nation = session->GetWorldRegistry()->GetNationByIndex(2);
    EXPECT_TRUE(nation->HasPendingChoice()) << "the save keeps the wait";

    SetComponents(*nation);
    const uint64_t before = HashOf(*session);
    nation->ApplyPendingChoice(3);
    EXPECT_FALSE(nation->HasPendingChoice());
    EXPECT_EQ((std::vector<int32_t>{6, 5, 6}), Values(*nation)) << "kind 3 keeps its component";
    EXPECT_NE(before, HashOf(*session));

    const uint64_t settled = HashOf(*session);
    nation->ApplyPendingChoice(2);
    EXPECT_EQ((std::vector<int32_t>{6, 5, 6}), Values(*nation)) << "no wait, no change";
    EXPECT_EQ(settled, HashOf(*session));
}
} // namespace gamesessiontests
