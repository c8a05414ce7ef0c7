// A nation's pending stage change answered without a screen: which of the five answers are on offer
// under each advance kind, what each does to the three components, that an answer not on offer or
// without a wait changes nothing, and the stage the components qualify for.

#include <vector>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Rules/Stages/NationStageTable.h"

namespace gamesessiontests
{
namespace
{
using Game::NationStateSet;

// The kinds 2, 3 and 4 are also the numbers of the three keep answers, so position i of the result
// belongs to answer i + 2. The nation must have all three components.
std::vector<int32_t> Values(const Game::Nation& nation)
{
    std::vector<int32_t> values;
    for (int32_t kind : {2, 3, 4})
        values.push_back(nation.GetChoiceModule(kind)->GetCurrent());
    return values;
}

// Drives the pending change of one computer nation in a new game. Pend puts the nation into a
// known waiting state, and a test then asks or answers through the state set.
class PendingLevelChangeTest : public SaveGameSessionTest
{
protected:
    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        // Set before the game is started, because Pend and the tests work on the nation's stage
        // record.
        m_WithStages = true;
        m_Game = PlayNewGame(2);
        m_Nation = m_Game->GetWorldRegistry()->GetNationByIndex(2);
        ASSERT_NE(nullptr, m_Nation);
        ASSERT_FALSE(m_Nation->IsPlayer());
        m_Set = m_Nation->GetStateSet();
    }

    // The components at the given current values, each a step below a target of 20, and the nation's
    // stage of the advance kind; the period waits.
    void Pend(int32_t advanceKind, std::vector<int32_t> values = {5, 5, 5})
    {
        for (int32_t i = 0; i < 3; ++i)
        {
            // With a value of 5 and a target of 20, a component that is reset moves one step to 6
            // while a kept one stays at 5, so the two outcomes can be told apart.
            Game::DriftComponent* component = m_Nation->GetChoiceModule(2 + i);
            component->SetValue(values[static_cast<size_t>(i)]);
            component->SetTarget(20);
        }
        // Written into the stage record itself, so the kind stays in force until the next Pend
        // replaces it.
        m_Nation->GetIndexedRecord()->advanceKind = advanceKind;
        // This flag is what makes the living nation's change count as pending; a successful answer
        // takes it down again.
        m_Nation->SetTierPeriodStarted(true);
    }

    std::vector<int32_t> Offered() const
    {
        std::vector<int32_t> offered;
        // Runs one past the last answer, kKeepThird (4), so an unknown answer wrongly on offer
        // would appear in the list. Ascending order lets the tests compare whole lists.
        for (int32_t answer = 0; answer < 6; ++answer)
            if (m_Set->OffersLevelAnswer(answer))
                offered.push_back(answer);
        return offered;
    }

    GameSession* m_Game = nullptr;
    Game::Nation* m_Nation = nullptr;
    NationStateSet* m_Set = nullptr;
};

TEST_F(PendingLevelChangeTest, EachAdvanceKindOffersItsOwnAnswersAndDeclineAlone)
{
    EXPECT_FALSE(m_Set->HasPendingLevelChange());
    EXPECT_EQ((std::vector<int32_t>{0}), Offered()) << "without a wait only decline";
    Pend(Game::NationStage::kAdvanceFirstEvent);
    EXPECT_TRUE(m_Set->HasPendingLevelChange());
    // The outer parentheses are needed: without them the macro would take the commas inside the
    // braces as separators of its own arguments.
    EXPECT_EQ((std::vector<int32_t>{0, 2, 3, 4}), Offered());
    // The wait from the first Pend is still on, so only the advance kind differs between the two
    // lists.
    Pend(Game::NationStage::kAdvanceSecondEvent);
    EXPECT_EQ((std::vector<int32_t>{0, 1}), Offered());
}

TEST_F(PendingLevelChangeTest, AnAnswerKeepsItsComponentOnlyAndEndsTheWait)
{
    // Each row starts from 5, 5, 5. A keep answer leaves its own component at 5 and moves the
    // other two to 6, decline moves all three, and accept moves none.
    const struct
    {
        int32_t advanceKind;
        int32_t answer;
        std::vector<int32_t> after;
    } cases[] = {
        {Game::NationStage::kAdvanceFirstEvent, NationStateSet::kKeepFirst, {5, 6, 6}},
        {Game::NationStage::kAdvanceFirstEvent, NationStateSet::kKeepSecond, {6, 5, 6}},
        {Game::NationStage::kAdvanceFirstEvent, NationStateSet::kKeepThird, {6, 6, 5}},
        {Game::NationStage::kAdvanceFirstEvent, NationStateSet::kDeclineChange, {6, 6, 6}},
        {Game::NationStage::kAdvanceSecondEvent, NationStateSet::kAcceptChange, {5, 5, 5}},
        {Game::NationStage::kAdvanceSecondEvent, NationStateSet::kDeclineChange, {6, 6, 6}},
    };
    for (const auto& c : cases)
    {
        // Needed in every row, since the answer before it ended the wait and changed the
        // components.
        Pend(c.advanceKind);
        EXPECT_TRUE(m_Set->AnswerLevelChange(c.answer)) << c.advanceKind << "/" << c.answer;
        EXPECT_FALSE(m_Set->HasPendingLevelChange()) << c.advanceKind << "/" << c.answer;
        EXPECT_EQ(c.after, Values(*m_Nation)) << c.advanceKind << "/" << c.answer;
    }
}

TEST_F(PendingLevelChangeTest, AnAnswerNotOnOfferOrWithoutAWaitChangesNothing)
{
    // The first three rows wait for an answer but give one that is not on offer, 7 being none of
    // the five. The last two have no wait: decline is on offer even then, yet AnswerLevelChange
    // still returns false because it asks for a pending change first.
    const struct
    {
        int32_t advanceKind;
        bool pending;
        int32_t answer;
    } cases[] = {
        {Game::NationStage::kAdvanceFirstEvent, true, NationStateSet::kAcceptChange},
        {Game::NationStage::kAdvanceSecondEvent, true, NationStateSet::kKeepSecond},
        {Game::NationStage::kAdvanceFirstEvent, true, 7},
        {Game::NationStage::kAdvanceFirstEvent, false, NationStateSet::kDeclineChange},
        {Game::NationStage::kAdvanceFirstEvent, false, NationStateSet::kKeepFirst},
    };
    for (const auto& c : cases)
    {
        Pend(c.advanceKind);
        // Must follow Pend, which always starts the wait, or the rows without one would be tested
        // as pending.
        m_Nation->SetTierPeriodStarted(c.pending);
        // Taken after the row is set up, so a difference can come only from the answer. Hashing
        // the game also catches changes outside the three components.
        const uint64_t before = HashOf(*m_Game);
        EXPECT_FALSE(m_Set->AnswerLevelChange(c.answer)) << c.advanceKind << "/" << c.answer;
        EXPECT_EQ(c.pending, m_Set->HasPendingLevelChange()) << c.advanceKind << "/" << c.answer;
        EXPECT_EQ(before, HashOf(*m_Game)) << c.advanceKind << "/" << c.answer;
    }
}

TEST_F(PendingLevelChangeTest, TheComponentsTotalQualifiesForTheStageWhoseThresholdItReaches)
{
    // The table's stages 1 and 2 begin at totals of 20 and 40.
    const struct
    {
        std::vector<int32_t> values;
        int32_t stage;
    } cases[] = {{{0, 0, 0}, 0},    {{6, 6, 7}, 0},   {{6, 7, 7}, 1},
                 {{13, 13, 13}, 1}, {{20, 20, 0}, 2}, {{25, 25, 25}, 2}};
    for (const auto& c : cases)
    {
        // Only the sum counts, not its spread: 6 + 6 + 7 = 19 stays at stage 0 and 6 + 7 + 7 = 20
        // reaches 1, while 39 is still 1 and 40 is 2. A total of 75 stays at 2, the highest stage.
        Pend(Game::NationStage::kAdvanceFirstEvent, c.values);
        EXPECT_EQ(c.stage, m_Set->GetQualifiedStage()) << c.values[0] << "," << c.values[1] << "," << c.values[2];
    }
}
} // namespace
} // namespace gamesessiontests
