// War-action condition lists: the bracket walk over tables of token strings, the leaves that read the
// nation and the war, the result-changed event (once per change, and every subscription kept when
// many threads subscribe at once), the texts and the load-time bracket check.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Game/Diplomacy/Wars/Actions/ConditionList.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/ArmySettings.h"
#include "Game/Modules/FloatValueModule.h"

namespace conditionlisttests
{
using Game::ConditionList;
using Game::ConditionToken;
using Game::War;
using Game::WarFront;
using nationtestsupport::Utf8;

// "(" and ")" are brackets, T and F leaves that are true and false whatever the nation; a "|" before a
// token makes it join its left neighbour by or (and otherwise). A leaf is the kind-5 module value
// compared with a bound no value reaches.
ConditionList* Parse(const std::string& text)
{
    ConditionList* list = ConditionList::New(0);
    int32_t connector = ConditionToken::kAnd;
    for (char c : text)
    {
        ConditionToken* token = nullptr;
        if (c == '|')
            connector = ConditionToken::kOr;
        else if (c == '(')
            token = ConditionToken::New(ConditionToken::kOpen, 0, 0.0f, false, connector);
        else if (c == ')')
            token = ConditionToken::New(ConditionToken::kClose, 0, 0.0f, false, connector);
        else if (c == 'T')
            token = ConditionToken::New(ConditionToken::kKind5Value, 3, -1.0e9f, false, connector);
        else if (c == 'F')
            token = ConditionToken::New(ConditionToken::kKind5Value, 4, -1.0e9f, false, connector);
        else if (c == '7')
            token = ConditionToken::New(ConditionToken::kKind5Value, 7, 0.0f, false, connector);
        if (token != nullptr)
        {
            list->tokens->Add(token);
            connector = ConditionToken::kAnd;
        }
    }
    return list;
}

class ConditionListTest : public wartests::WarTest
{
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(3);
    }
};

TEST_F(ConditionListTest, TheBracketWalkJoinsEachChildWithItsLeftNeighbour)
{
    const struct
    {
        const char* tokens;
        bool expected;
    } cases[] = {
        {"", true},                            // an empty list holds
        {"(TF)", false},                       // A and B
        {"(T|F)", true},                       // A or B
        {"((T F)|T)", true},                   // (A and B) or C
        {"(FTT)", true},                       // C joins B only, not the running total
        {"T(F)", true},                        // a list starting with a leaf is not evaluated
        {"(T(F))", false},                     // the inner bracket is a child joined by its own connector
        {"(T|(F))", true},   {"((F))", false}, // a bracket whose only child is false
        {"()", true},                          // a bracket without children
        {"(F)))(T)", true},                    // stray close brackets are skipped; the last closed bracket decides
        {"(F)T", false},                       // a leaf outside every bracket is skipped
        {"(T", false},                         // no bracket ever closed
        {"(7)", false},                        // operator 7 is false
        {"(T|7)", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Parse(c.tokens)->Evaluate(N(0), nullptr)) << c.tokens;
}

TEST_F(ConditionListTest, TheLeavesReadTheBlocTheLastActionTheKind5ValueAndTheBalance)
{
    War* war = nullptr;
    WarFront* front = FightingFront(war);
    const auto leaf = [](int32_t kind, int32_t op, float value, bool expected = true)
    { return ConditionToken::New(kind, op, value, expected, ConditionToken::kAnd); };
    // The defender (n2) is in its own group; the attacker is not.
    EXPECT_TRUE(leaf(ConditionToken::kInDefenderBloc, 0, 0.0f)->Evaluate(N(2), war));
    EXPECT_FALSE(leaf(ConditionToken::kInDefenderBloc, 0, 0.0f)->Evaluate(N(0), war));
    EXPECT_TRUE(leaf(ConditionToken::kInDefenderBloc, 1, 0.0f)->Evaluate(N(0), war));
    EXPECT_FALSE(leaf(ConditionToken::kInDefenderBloc, 2, 0.0f)->Evaluate(N(2), war)) << "only = and !=";
    EXPECT_FALSE(leaf(ConditionToken::kInDefenderBloc, 0, 0.0f)->Evaluate(N(2), nullptr));
    // Never acted: false whatever the operator.
    auto* army = Game::ArmyModule::Of(N(0)->GetKind24Module());
    ASSERT_NE(nullptr, army);
    army->lastAttackedDay = -1;
    for (int32_t op = 0; op < 6; ++op)
        EXPECT_FALSE(leaf(ConditionToken::kDaysSinceLastAction, op, 0.0f)->Evaluate(N(0), war)) << op;
    ASSERT_NE(nullptr, Game::TimeGroup::GetClock());
    army->lastAttackedDay = Game::TimeGroup::GetClock()->GetDay(); // acted today
    EXPECT_TRUE(leaf(ConditionToken::kDaysSinceLastAction, 0, 0.0f)->Evaluate(N(0), war));
    EXPECT_TRUE(leaf(ConditionToken::kDaysSinceLastAction, 4, 1.0f)->Evaluate(N(0), war));
    auto* peace = Game::FloatValueModule::Of(N(0)->GetKind5Module());
    ASSERT_NE(nullptr, peace);
    peace->SetValue(3.0f);
    EXPECT_TRUE(leaf(ConditionToken::kKind5Value, 2, 2.5f)->Evaluate(N(0), war));
    EXPECT_FALSE(leaf(ConditionToken::kKind5Value, 5, 2.5f)->Evaluate(N(0), war));
    front->SetBalance(30);
    const int32_t balance = front->GetBalanceFor(front->GetSideOf(N(0)));
    EXPECT_TRUE(leaf(ConditionToken::kWarBalance, 0, static_cast<float>(balance))->Evaluate(N(0), war));
    EXPECT_FALSE(leaf(ConditionToken::kWarBalance, 1, static_cast<float>(balance))->Evaluate(N(0), war));
    EXPECT_FALSE(leaf(ConditionToken::kWarBalance, 0, static_cast<float>(balance))->Evaluate(N(1), war))
        << "no side in the war";
    EXPECT_FALSE(leaf(6, 0, 0.0f)->Evaluate(N(0), war)) << "kinds above 5";
}

int g_Raised = 0;
bool g_LastRaised = false;

TEST_F(ConditionListTest, ResultChangedIsRaisedOncePerChange)
{
    ConditionList* list = Parse("(T)");
    ConditionToken* leafToken = (*list->tokens)[1];
    g_Raised = 0;
    const auto count = [](scriptrt::ManagedObject*, bool value)
    {
        ++g_Raised;
        g_LastRaised = value;
    };
    leafToken->GetState()->AddResultChanged(nullptr, count);
    EXPECT_TRUE(list->Evaluate(N(0), nullptr));
    EXPECT_TRUE(list->Evaluate(N(0), nullptr));
    EXPECT_EQ(1, g_Raised) << "the second evaluation changed nothing";
    EXPECT_TRUE(g_LastRaised);
    leafToken->op = 4; // now false
    EXPECT_FALSE(list->Evaluate(N(0), nullptr));
    EXPECT_EQ(2, g_Raised);
    EXPECT_FALSE(g_LastRaised);
    EXPECT_TRUE(leafToken->GetState()->RemoveResultChanged(nullptr, count));
    leafToken->op = 3;
    EXPECT_TRUE(list->Evaluate(N(0), nullptr));
    EXPECT_EQ(2, g_Raised);
    EXPECT_EQ(1u, (*list->tokens)[0]->GetState()->GetChildren().size());
}

std::atomic<int> g_ThreadRaised{0};

TEST_F(ConditionListTest, SubscriptionsFromManyThreadsAreAllKept)
{
    Game::ConditionTokenState* state = Game::ConditionTokenState::New();
    constexpr int kThreads = 8;
    constexpr int kEach = 200;
    g_ThreadRaised = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [state]
            {
                scriptrt::Thread* attached = scriptrt::ThreadAttach(scriptrt::DomainGet());
                for (int i = 0; i < kEach; ++i)
                    state->AddResultChanged(nullptr, [](scriptrt::ManagedObject*, bool) { ++g_ThreadRaised; });
                scriptrt::ThreadDetach(attached);
            });
    for (std::thread& thread : threads)
        thread.join();
    state->SetResult(true);
    EXPECT_EQ(kThreads * kEach, g_ThreadRaised.load());
}

TEST_F(ConditionListTest, CopiesGetFreshStatesAndTheirDisplayTexts)
{
    ConditionList* definition = ConditionList::New(2);
    definition->tokens->Add(ConditionToken::New(ConditionToken::kOpen, 0, 0.0f, false, 0));
    definition->tokens->Add(ConditionToken::New(ConditionToken::kDaysSinceLastAction, 2, 5.0f, false, 0));
    definition->tokens->Add(ConditionToken::New(ConditionToken::kInDefenderBloc, 1, 0.0f, true, 1));
    definition->tokens->Add(ConditionToken::New(ConditionToken::kClose, 0, 0.0f, false, 0));
    Game::ConditionTexts* texts = Game::ConditionTexts::New();
    ConditionList* copy = ConditionList::Copy(*definition, texts);
    ASSERT_EQ(4, copy->tokens->Count());
    EXPECT_EQ(2, copy->category);
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_NE((*definition->tokens)[i], (*copy->tokens)[i]);
        EXPECT_NE((*definition->tokens)[i]->GetState(), (*copy->tokens)[i]->GetState());
        EXPECT_EQ((*definition->tokens)[i]->GetKind(), (*copy->tokens)[i]->GetKind());
    }
    // Without a text table the keys stand for their texts.
    EXPECT_EQ("warCondition.subject.daysSinceAction warCondition.op.greater 5",
              Utf8((*copy->tokens)[1]->GetState()->GetDisplayText()));
    EXPECT_EQ("warCondition.word.isNot warCondition.subject.defenderBloc",
              Utf8((*copy->tokens)[2]->GetState()->GetDisplayText()));
    EXPECT_EQ("warCondition.word.or", Utf8(texts->ConnectorText(*(*copy->tokens)[2])));
    EXPECT_EQ("", Utf8(texts->ValueText(*(*copy->tokens)[0])));
    EXPECT_EQ("", Utf8(texts->OperatorText(*ConditionToken::New(ConditionToken::kKind5Value, 9, 0.0f, false, 0))));
}

TEST_F(ConditionListTest, UnpairedBracketsAreReportedWhenTheScenarioLoads)
{
    Game::ArmySettings* settings = Game::ArmySettings::New();
    settings->conditionLists->Add(Parse("(T)"));
    ConditionList* open = Parse("((T)");
    open->category = 1;
    settings->conditionLists->Add(open);
    settings->conditionLists->Add(Parse("(T))"));
    std::vector<std::string> problems;
    settings->Validate("scenario \"s\": ", problems);
    ASSERT_EQ(2u, problems.size());
    EXPECT_EQ("scenario \"s\": armySettings: conditionLists[1] (category 1): the brackets do not pair: 1 bracket(s) "
              "left open",
              problems[0]);
    EXPECT_EQ("scenario \"s\": armySettings: conditionLists[2] (category 0): the brackets do not pair: token 3 "
              "closes a bracket that was never opened",
              problems[1]);
}
} // namespace conditionlisttests
