// Event target selection: candidates, conditions folded over each candidate, the evaluated nation
// left out, and one target drawn through the engine's generator.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Game/Diplomacy/Events/EventTargetSelector.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace eventtargettests
{
using Game::EventTargetSelector;
using Game::ModuleCondition;
using nationtestsupport::Text;

// Four nations with one province each and no blocs or links. Their kind-6 values are 5, 5, 5 and
// 1, so a threshold of 5 separates d from the rest.
class EventTargetSelectorTest : public nationtestsupport::NationWorldTest
{
protected:
    void SetUp() override
    {
        NationWorldTest::SetUp();
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}, {"p4", 3.0f}});
        MakeNations({{"a", {"p1"}, ""}, {"b", {"p2"}, ""}, {"c", {"p3"}, ""}, {"d", {"p4"}, ""}});
        a = NationOf("a");
        for (const char* key : {"a", "b", "c", "d"})
            SetIntValue(NationOf(key)->GetModuleOfKind(6), 5);
        // Comes after the loop, which gave d a 5 like the others.
        SetIntValue(NationOf("d")->GetModuleOfKind(6), 1);
    }

    // Holds for nations whose kind-6 value is at least 5: a, b and c.
    static ModuleCondition* AtLeastFive()
    {
        ModuleCondition* condition = ModuleCondition::New();
        condition->moduleKind = 6;
        // Comparison 3 includes equality, which the tests rely on: the nations a, b and c sit
        // exactly on the threshold.
        condition->comparison = 3;
        condition->threshold = 5.0f;
        return condition;
    }

    // Joins the selected nations' keys with spaces in list order, such as "b c", so one comparison
    // checks both the members and their order.
    static std::string Targets(const EventTargetSelector& selector)
    {
        std::string keys;
        for (int32_t i = 0; i < selector.targets->Count(); ++i)
            keys += (keys.empty() ? "" : " ") +
                    nationtestsupport::Utf8((*selector.targets)[i]->nation->GetDefinition()->key);
        return keys;
    }

    Game::Nation* a = nullptr;
};

// One selector is evaluated again and again with changed flags, so the test also shows that
// earlier targets do not linger.
TEST_F(EventTargetSelectorTest, ConditionsSelectTheCandidatesAndTheEvaluatedNationOnlyWithIncludeSelf)
{
    EventTargetSelector* selector = EventTargetSelector::New();
    selector->Evaluate(a);
    EXPECT_EQ("", Targets(*selector)) << "no conditions select no nation";
    // The four candidates are there although nothing was selected, because they are resolved
    // before the empty condition list ends the evaluation.
    EXPECT_EQ(4u, selector->GetCandidates().size());

    selector->conditions->Add(AtLeastFive());
    selector->Evaluate(a);
    // a meets the condition but is the evaluated nation; d has 1 and fails.
    EXPECT_EQ("b c", Targets(*selector));
    EXPECT_EQ(0, (*selector->targets)[0]->value);
    selector->includeSelf = true;
    selector->Evaluate(a);
    EXPECT_EQ("a b c", Targets(*selector));

    EventTargetSelector* copy = EventTargetSelector::New();
    selector->CopySettingsTo(*copy);
    EXPECT_TRUE(copy->includeSelf);
    EXPECT_EQ("a b c", Targets(*copy));
    // The copy takes the flags and targets but keeps its own empty condition list.
    EXPECT_EQ(0, copy->conditions->Count());

    selector->withinBloc = true;
    selector->Evaluate(a);
    EXPECT_EQ("", Targets(*selector)) << "a nation without a bloc has no candidates";
    // Evaluating with withinBloc replaces the four candidates of the earlier calls with the
    // selector's empty list.
    EXPECT_TRUE(selector->GetCandidates().empty());
    // The bloc flag is cleared first, so the empty result that follows comes from the link test
    // and not from missing candidates.
    selector->withinBloc = false;
    selector->linkedOnly = true;
    selector->Evaluate(a);
    EXPECT_EQ("", Targets(*selector)) << "no nation is linked to a yet";
}

// Linked-only passes exactly the evaluated nation's linked nations that meet the conditions; a link is
// one way.
TEST_F(EventTargetSelectorTest, LinkedOnlyPassesExactlyTheLinkedNations)
{
    EventTargetSelector* selector = EventTargetSelector::New();
    selector->conditions->Add(AtLeastFive());
    selector->linkedOnly = true;
    // Links are set up to separate the rules: c is linked and passes, d is linked but has 1, and b
    // has 5 but is linked only in the other direction.
    a->GetLinkedNations().push_back(NationOf("c"));
    a->GetLinkedNations().push_back(NationOf("d"));
    NationOf("b")->GetLinkedNations().push_back(a);
    selector->Evaluate(a);
    EXPECT_EQ("c", Targets(*selector)) << "d fails the condition; b links to a, not a to b";
    EXPECT_TRUE(a->IsLinkedTo(NationOf("c")));
    EXPECT_FALSE(a->IsLinkedTo(NationOf("b")));
    EXPECT_FALSE(a->IsLinkedTo(nullptr));
    // includeSelf merely stops a from being skipped; a must still pass the link test, and it has
    // no link to itself.
    selector->includeSelf = true;
    selector->Evaluate(a);
    EXPECT_EQ("c", Targets(*selector)) << "a nation is not linked to itself";
}

TEST_F(EventTargetSelectorTest, EveryConditionRunsForEveryCandidate)
{
    // A (or) B (and) C: d fails A and B, so C alone would not select it; each of them still runs.
    EventTargetSelector* selector = EventTargetSelector::New();
    ModuleCondition* first = AtLeastFive();
    // Connector 1 joins this condition to the next by "or". For a the fold is true or false, and
    // true, which holds; for d it is false or false, and true, which does not.
    first->connector = 1;
    ModuleCondition* never = AtLeastFive();
    // Comparison 6 against 5 holds for neither of the values used here, 5 and 1.
    never->comparison = 6;
    ModuleCondition* last = AtLeastFive();
    last->comparison = 5; // at most 5: everyone
    for (ModuleCondition* condition : {first, never, last})
        selector->conditions->Add(condition);
    selector->includeSelf = true;
    selector->Evaluate(a);
    EXPECT_EQ("a b c", Targets(*selector));
    // The value type is filled in by evaluating the condition, so it serves as proof that the
    // middle condition ran.
    EXPECT_EQ(ModuleCondition::kValueTypeNumber, never->valueType) << "evaluated although A already held";
}

// Draws with eight fixed seeds. Each pass must leave one target out of a, b and c, and together
// the passes must yield more than one nation.
TEST_F(EventTargetSelectorTest, PickingOneDrawsThroughTheEngineGenerator)
{
    EventTargetSelector* selector = EventTargetSelector::New();
    selector->conditions->Add(AtLeastFive());
    selector->includeSelf = true;
    selector->pickOneAtRandom = true;
    std::set<std::string> drawn;
    std::string firstRun;
    for (int32_t seed : {1, 2, 3, 4, 5, 6, 7, 8})
    {
        // Seeding right before each evaluation makes the draw depend on the seed alone and not on
        // earlier draws.
        gametestsupport::SeedEngineRandom(seed);
        selector->Evaluate(a);
        ASSERT_EQ(1, selector->targets->Count());
        drawn.insert(Targets(*selector));
        if (seed == 1)
            firstRun = Targets(*selector);
    }
    // Repeats the first pass; equal seeds must give equal draws for the selection to be
    // repeatable.
    gametestsupport::SeedEngineRandom(1);
    selector->Evaluate(a);
    EXPECT_EQ(firstRun, Targets(*selector)) << "the same seed draws the same target";
    for (const std::string& key : drawn)
        EXPECT_TRUE(key == "a" || key == "b" || key == "c") << key;
    EXPECT_GT(drawn.size(), 1u) << "eight seeds do not all draw the same of three";

    // Nothing matches: nothing is drawn and the generator is left as it was.
    selector->conditions = scriptrt::List<ModuleCondition*>::New();
    // A condition no nation meets leaves the target list empty although pickOneAtRandom is still
    // set.
    ModuleCondition* none = AtLeastFive();
    none->comparison = 6;
    selector->conditions->Add(none);
    gametestsupport::SeedEngineRandom(1);
    selector->Evaluate(a);
    EXPECT_EQ(0, selector->targets->Count());
    // The first number after the evaluation is compared with the first after a fresh seeding. They
    // agree only if the evaluation drew nothing; the wide range makes a chance match unlikely.
    const int32_t next = VantoEngine::Random::Range(0, 1000000);
    gametestsupport::SeedEngineRandom(1);
    EXPECT_EQ(VantoEngine::Random::Range(0, 1000000), next);
}
} // namespace eventtargettests
