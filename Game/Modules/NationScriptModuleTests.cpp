// The nation script module reached by name as scenario data reaches it: its values, conditions and
// actions through the member table, the date condition, and the random choices' draws.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/World/ProvinceTransfer.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/DateCondition.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace nationscriptmoduletests
{
namespace Names = Game::Keys::ScriptMember;
using Game::Nation;
using nationtestsupport::Text;
using nationtestsupport::Utf8;

// a (p1 p2 p3; the player's), b (p4 capital, p5, p6) and c (p7 capital, p8). b's three provinces face
// a's p3; c's capital p7 is the only one facing b (p6).
class NationScriptTest : public diplomacytestsupport::DiplomacyWorldTest
{
protected:
    // The steps depend on each other: the map and its links come first, then the nations placed on
    // it, then what is derived from both, and last the world that the module code looks things up
    // in.
    void SetUp() override
    {
        DiplomacyWorldTest::SetUp();
        BuildMap({{"p1", 0.0f},
                  {"p2", 1.0f},
                  {"p3", 2.0f},
                  {"p4", 3.0f},
                  {"p5", 4.0f},
                  {"p6", 5.0f},
                  {"p7", 6.0f},
                  {"p8", 7.0f}});
        Link("p1", "p2");
        Link("p2", "p3");
        Link("p3", "p4");
        Link("p3", "p5");
        Link("p3", "p6");
        // The only link between b and c. It makes p7 the single way into c, which the border
        // province test needs, and gives b two foreign neighbours, p3 and p7, to choose from in
        // the random claim test.
        Link("p6", "p7");
        Link("p7", "p8");
        MakeNations({{"a", {"p1", "p2", "p3"}, ""}, {"b", {"p4", "p5", "p6"}, "p4"}, {"c", {"p7", "p8"}, "p7"}});
        for (Nation* nation : registry->GetNations())
            nation->RebuildProvincesFromMap();
        // A second loop on purpose: when the first nation's neighbours are rebuilt, all nations
        // have had their provinces rebuilt. In one merged loop a would be done before b and c had
        // theirs.
        for (Nation* nation : registry->GetNations())
            nation->RebuildNeighbours();
        clock = MakeClock();
        relations = MakeRelations();
        relations->BuildAllPairs();
        a = NationOf("a");
        b = NationOf("b");
        c = NationOf("c");
        a->SetIsPlayer(true);
        // No session runs in these tests, so the module code is given its world here: the
        // registry, a as the player's nation and the relations, with the other entries null. The
        // setting outlives the fixture object, which is why TearDown has to clear it.
        Game::SetSessionlessModuleWorld({nullptr, nullptr, registry, a, nullptr, relations});
        script = Game::NationScriptModule::Of(a->GetKind22Module());
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use script without checking it again.
        ASSERT_NE(nullptr, script);
    }

    void TearDown() override
    {
        // Cleared before the base class takes the world down, so that the module world does not go
        // on pointing at the registry, nation and relations of a finished test.
        Game::SetSessionlessModuleWorld({});
        DiplomacyWorldTest::TearDown();
    }

    // An action definition's write of the member: the key text and, for the text forms, the second text.
    static void Act(Game::NationScriptModule* module, const char* name, const char* key, const char* second = nullptr,
                    float amount = 0.0f)
    {
        // A key or second text that is not given stays null and is not turned into an empty text,
        // so a test can tell "no text" from "an empty one".
        module->ApplyModifier(2, Text(name), key != nullptr ? Text(key) : nullptr,
                              second != nullptr ? Text(second) : nullptr, amount);
    }

    // A record written with its ignore flag as given.
    static void ActWithFlag(Game::NationScriptModule* module, const char* name, Game::ActionParameter::Form form,
                            const char* key, float amount, bool flag)
    {
        // Act has no way to pass the flag, so the record is built by hand and written straight to
        // the member. The form should be the one the member's getter answers, such as Float for
        // the economy scale.
        Game::ActionParameter* parameter = Game::ActionParameter::New(form, Text(key), amount, nullptr);
        parameter->ignore = flag;
        module->SetFieldValue(Game::MemberValue::Object(parameter), Text(name));
    }

    // A scenario condition on the kind-22 member with the text and expected answer.
    bool Ask(Nation* nation, const char* name, const char* text, bool expected = true) const
    {
        // The question goes through a ModuleCondition, as a scenario's own conditions do, so the
        // lookup by module kind and member name is tested together with the answer. A fresh
        // condition is made for each question.
        Game::ModuleCondition* condition = Game::ModuleCondition::New();
        condition->moduleKind = Game::NationScriptModule::kKind;
        condition->memberName = Text(name);
        condition->argument = text != nullptr ? Text(text) : nullptr;
        condition->booleanValue = expected;
        return condition->Evaluate(nation);
    }

    // Returns the whole MemberValue; the caller picks the field that fits the member's type, such
    // as intValue for a count or text for a name.
    static Game::MemberValue Value(Game::NationScriptModule* module, const char* name)
    {
        return module->GetFieldValue(Text(name));
    }

    // Looks the province up afresh at each call, so the owner read from it is the one after the
    // last action.
    Game::Province* P(const char* key) const { return registry->FindProvinceAmongNations(Text(key)); }

    // A draw moves the generator's state, so two equal copies show that nothing was drawn in
    // between. This lets a test prove the absence of a draw, which the outcome of an action alone
    // could not show.
    static std::vector<int32_t> GeneratorState()
    {
        const VantoEngine::Random::State state = VantoEngine::Random::get_state();
        return {state.s0, state.s1, state.s2, state.s3};
    }

    Nation* a = nullptr;
    Nation* b = nullptr;
    Nation* c = nullptr;
    // The module of a, the player's nation. Tests that act for b or c fetch that nation's module
    // themselves.
    Game::NationScriptModule* script = nullptr;
};

TEST_F(NationScriptTest, EveryNameResolvesAndAnUnknownNameDoesNothing)
{
    const Game::ModuleMemberTable& table = script->GetMemberTable();
    // The names are written out and not read from the table, so a row that drops out of the table
    // makes the test fail, with the name in the message.
    for (const char* name : {Names::kIsPlayer,
                             Names::kDefinitionName,
                             Names::kBlocMemberCount,
                             Names::kInRuleList,
                             Names::kTierCategory,
                             Names::kAtWar,
                             Names::kInActiveWar,
                             Names::kSetupFlag,
                             Names::kHasRebelNation,
                             Names::kHasBloc,
                             Names::kFavouredInWar,
                             Names::kLeadsBloc,
                             Names::kTierGlobalValue,
                             Names::kHasWeightedProvince,
                             Names::kProvinceWeightTotal,
                             Names::kHasOpenGoals,
                             Names::kHasOriginNation,
                             Names::kDissolveOwnBloc,
                             Names::kLeaveBloc,
                             Names::kAcceptCulture,
                             Names::kClaim,
                             Names::kDropClaim,
                             Names::kDropClaimOf,
                             Names::kClaimOwn,
                             Names::kTakeProvince,
                             Names::kRecordPact,
                             Names::kAnnexWhole,
                             Names::kRaiseBlocScore,
                             Names::kTakeProvinceWithCamera,
                             Names::kTakeProvinceByKey,
                             Names::kAnnex,
                             Names::kTakeNamedProvince,
                             Names::kRuleListStep,
                             Names::kRuleListStepWithPlayer,
                             Names::kTakeBorderProvince,
                             Names::kAssimilate,
                             Names::kBreakAway,
                             Names::kSelectMapAnchor,
                             Names::kSetProvinceCulture,
                             Names::kRandomEventOfTwo,
                             Names::kClaimBorderProvince,
                             Names::kStartEventAfter,
                             Names::kTriggerEventFor,
                             Names::kSwitchSetup,
                             Names::kSetColour,
                             Names::kRename,
                             Names::kReinforceRebels,
                             Names::kFocusedClaimsFromPlayer,
                             Names::kAdoptCulture,
                             Names::kQueueDatedMessage,
                             Names::kQueueDatedMessageWindow,
                             Names::kReapplySetup,
                             Names::kAddToCounter,
                             Names::kScaleProvinceEconomy,
                             Names::kAddToWarSideA,
                             Names::kAddToWarSideB,
                             Names::kPostNotification,
                             Names::kDismissNotification,
                             Names::kMarkGoalsReached})
        EXPECT_NE(nullptr, table.Find(Text(name))) << name;
    // Conditions and hooks sit in the table's second list and are found with FindQuery; Find is
    // for the members checked above.
    for (const char* name :
         {Names::kHasProvinceWithoutBuilding, Names::kNationExists, Names::kIsItemCompleted, Names::kIsEventFlagged,
          Names::kClaimsProvince, Names::kIsGoalReached, Names::kHasOpenGoal, Names::kLacksAnyProvince,
          Names::kNoneIsPlayer, Names::kWarSideHoldsProvinces, Names::kOwnsProvince, Names::kDateCondition,
          Names::kHookAddClaim, Names::kHookAddRandomClaim, Names::kHookScaleProvinceEconomy,
          Names::kHookConvertProvinceCulture, Names::kHookFindProvince})
        EXPECT_NE(nullptr, table.FindQuery(Text(name))) << name;

    // Reading a value answers it; the values take no writes.
    EXPECT_TRUE(Value(script, Names::kIsPlayer).boolValue);
    EXPECT_EQ("a", Utf8(Value(script, Names::kDefinitionName).text));
    // The member has no setter, so this write with an amount of 0 must leave the value true.
    Act(script, Names::kIsPlayer, nullptr, nullptr, 0.0f);
    EXPECT_TRUE(Value(script, Names::kIsPlayer).boolValue);

    // Copied before the unknown names are used, so that the last line can show that neither the
    // failed action nor the failed conditions drew a random number.
    const std::vector<int32_t> before = GeneratorState();
    Act(script, "NoSuchAction", "b");
    EXPECT_EQ(3u, a->GetProvinces().size());
    // An unknown condition answers false for both expectations. That differs from a known
    // condition whose key is missing, which answers the opposite of what is expected.
    EXPECT_FALSE(Ask(a, "NoSuchCondition", "b", true));
    EXPECT_FALSE(Ask(a, "NoSuchCondition", "b", false));
    EXPECT_EQ(before, GeneratorState());
}

TEST_F(NationScriptTest, FallbacksWithoutBlocsRecordsOrKeys)
{
    // Without a bloc the count is 0; the nation is not counted as a bloc of one.
    EXPECT_EQ(0, Value(script, Names::kBlocMemberCount).intValue);
    EXPECT_FALSE(Value(script, Names::kLeadsBloc).boolValue);
    EXPECT_FALSE(Value(script, Names::kHasBloc).boolValue);
    // C5: an unregistered key answers the opposite of the expected value; C10: so does a missing record.
    EXPECT_FALSE(Ask(a, Names::kClaimsProvince, "p99", true));
    // "Does not claim p99" holds for a province nobody registered, so the answer is true when
    // false is expected.
    EXPECT_TRUE(Ask(a, Names::kClaimsProvince, "p99", false));
    EXPECT_FALSE(Ask(a, Names::kWarSideHoldsProvinces, "side", true));
    EXPECT_TRUE(Ask(a, Names::kWarSideHoldsProvinces, "side", false));
    // C5 with a registered key compares the claim with the expected value.
    EXPECT_TRUE(Ask(a, Names::kClaimsProvince, "p4", false));
    // p4 belongs to b, so a claim does not depend on owning the province. The same key answered
    // "not claimed" one line earlier, so the changed answer comes from this action.
    Act(script, Names::kClaimOwn, "p4");
    EXPECT_TRUE(Ask(a, Names::kClaimsProvince, "p4", true));

    // The bloc is made only here because the checks above need a world without one.
    Game::Bloc* bloc = Game::Bloc::New(MakeBlocManager());
    bloc->AssignLeader(a);
    bloc->AddMember(b, true);
    // The leader counts as a member: a as leader and b as the added member make 2.
    EXPECT_EQ(2, Value(script, Names::kBlocMemberCount).intValue);
    EXPECT_TRUE(Value(script, Names::kLeadsBloc).boolValue);
    // Being in the bloc is not enough: b is a member, but only a leads.
    EXPECT_FALSE(Value(Game::NationScriptModule::Of(b->GetKind22Module()), Names::kLeadsBloc).boolValue);
}

TEST_F(NationScriptTest, ConditionsOnNationsProvincesAndLists)
{
    // The blanks around the name are trimmed before the lookup.
    EXPECT_TRUE(Ask(a, Names::kNationExists, " b ", true));
    EXPECT_FALSE(Ask(a, Names::kNationExists, "zz", true));
    EXPECT_TRUE(Ask(a, Names::kOwnsProvince, "p2", true));
    EXPECT_TRUE(Ask(a, Names::kOwnsProvince, "p4", false));
    EXPECT_TRUE(Ask(a, Names::kHasProvinceWithoutBuilding, "fort"));
    // C8: one key a does not own; all owned; only separators.
    EXPECT_TRUE(Ask(a, Names::kLacksAnyProvince, "p1,p4"));
    // The empty part between the two commas is skipped. What remains is p1 and p3, both owned by
    // a, so no province is lacking.
    EXPECT_FALSE(Ask(a, Names::kLacksAnyProvince, "p1,,p3"));
    // A list without a single key lacks nothing, so the answer is false.
    EXPECT_FALSE(Ask(a, Names::kLacksAnyProvince, ",,"));
    // C9: true unless one of the names is the player's nation.
    EXPECT_TRUE(Ask(a, Names::kNoneIsPlayer, "b;c"));
    // These names are split at semicolons, where the province keys above are split at commas. The
    // blank before the a is trimmed, otherwise the player's nation would go unnoticed and the
    // answer would be true.
    EXPECT_FALSE(Ask(a, Names::kNoneIsPlayer, "b; a"));
}

TEST_F(NationScriptTest, DateConditionsCompareWithTheClocksDate)
{
    // The date is set through a save record taken from the clock itself, so the fields not changed
    // here keep the clock's own values.
    Game::ClockSaveRecord record = clock->CreateSaveRecord();
    record.year = 2000;
    record.month = 3;
    record.dayOfMonth = 15;
    clock->ApplySaveRecord(&record);
    struct Case
    {
        const char* text;
        // The answer on 15 March 2000. It serves both calls below, since Ask expects true unless
        // told otherwise.
        bool answer;
        // Whether the text is well formed, which is separate from its answer: "equal-2000-3-16" is
        // a valid text that is simply not met on the 15th.
        bool valid;
    };
    // Each comparison word is tried on both sides of its boundary: "after" is met by the 14th but
    // not by the 15th itself, while "from" is met by the 15th. Leading zeros are accepted. The
    // last four texts are malformed, by an unknown word, a missing part, a part too many or a
    // month that is no number, and all of them answer false.
    const Case cases[] = {
        {"equal-2000-3-15", true, true},     {"equal-2000-3-16", false, true},   {"after-2000-3-14", true, true},
        {"after-2000-3-15", false, true},    {"from-2000-3-15", true, true},     {"from-2000-3-16", false, true},
        {"notEqual-2000-3-15", false, true}, {"notEqual-1999-3-15", true, true}, {"before-2000-3-16", true, true},
        {"before-2000-3-15", false, true},   {"until-2000-3-15", true, true},    {"until-2000-3-14", false, true},
        {"equal-02000-003-015", true, true}, {"later-2000-3-15", false, false},  {"equal-2000-3", false, false},
        {"equal-2000-3-15-1", false, false}, {"equal-2000-x-15", false, false},
    };
    LogCapture log;
    // Inside the loop c is the case and hides the fixture's nation of the same name.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.answer, Game::DateCondition::Evaluate(Text(c.text))) << c.text;
        EXPECT_EQ(c.answer, Ask(a, Names::kDateCondition, c.text)) << c.text;
        EXPECT_EQ(c.valid, Game::DateCondition::IsValid(Text(c.text))) << c.text;
    }
    // An impossible date answers false and is logged once however often it is evaluated (each run of the
    // test writes it with one more leading zero: the process logs a text once).
    static int32_t runs = 0;
    // The first run writes "equal-2000-2-030" and the second "equal-2000-2-0030": the same
    // impossible day in a text not yet logged. Without the extra zero a repeated run in one
    // process would find no log line and fail.
    const std::string impossible = "equal-2000-2-" + std::string(static_cast<size_t>(++runs), '0') + "30";
    // IsValid looks at the form only, so 30 February passes here; that there is no such day shows
    // only when the condition is evaluated.
    EXPECT_TRUE(Game::DateCondition::IsValid(Text(impossible.c_str())));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(Ask(a, Names::kDateCondition, impossible.c_str()));
    EXPECT_EQ(1u, nationtestsupport::CountFirstLines(log, std::string(Game::Keys::kDateInvalidError) + "\"" +
                                                              impossible + "\""));
}

// Scenario texts come and go over a long process (generated worlds, edited scenarios): the texts kept so
// as to log each malformed one once stay bounded, and the newest still logs once however often it is met.
TEST_F(NationScriptTest, TheMalformedDateTextsKeptForLoggingStayBounded)
{
    LogCapture log;
    const size_t kept = Game::DateCondition::kLoggedTextsKept;
    // Texts of their own on each run of the test: the process logs a text once.
    static size_t runs = 0;
    // The runs use separate ranges of years. With K texts kept, the first run covers 3000 + 10K up
    // to 3000 + 14K - 1, and the second starts at 3000 + 20K, so no text comes back.
    const size_t first = 3000 + 10 * kept * ++runs;
    std::string last;
    // Four times as many texts as are kept, so the oldest ones have to make room.
    for (size_t i = 0; i < 4 * kept; ++i)
    {
        // No year has a 31 February, so each of these texts is impossible whatever year is put in.
        last = "equal-" + std::to_string(first + i) + "-2-31";
        // The second evaluation follows at once, while the text is still remembered, and so must
        // not log again.
        for (int32_t day = 0; day < 2; ++day)
            EXPECT_FALSE(Game::DateCondition::Evaluate(Text(last.c_str())));
    }
    EXPECT_LE(Game::DateCondition::RememberedInvalidTextCount(), kept);
    // Only the newest text is checked for a single line, because it is sure to be among the texts
    // still kept.
    EXPECT_EQ(1u,
              nationtestsupport::CountFirstLines(log, std::string(Game::Keys::kDateInvalidError) + "\"" + last + "\""));
}

TEST_F(NationScriptTest, DateTextsAreCheckedWhenTheSessionStarts)
{
    auto* events = static_cast<Game::ScenarioEventManager*>(
        MakeBehaviour(Game::ScenarioEventManager::StaticClass(), "Events").GetInstance());
    Game::ScenarioEventDefinition* definition = Game::ScenarioEventDefinition::New();
    definition->eventKey = Text("spring");
    // One good text, one with a month in letters, one with an unknown comparison word and one
    // naming 30 February. The check goes by form, so only the second and the third are to be
    // reported.
    for (const char* text : {"from-2000-3-1", "from-2000-march-1", "sometime-2000-3-1", "from-2000-2-30"})
    {
        Game::ModuleCondition* condition = Game::ModuleCondition::New();
        condition->moduleKind = Game::NationScriptModule::kKind;
        condition->memberName = Text(Names::kDateCondition);
        condition->argument = Text(text);
        definition->conditions->Add(condition);
    }
    // A condition on another member is not a date.
    Game::ModuleCondition* other = Game::ModuleCondition::New();
    // Same module kind but another member, with a text that would fail as a date. It shows that
    // the check picks conditions by member name and does not read each argument as a date.
    other->moduleKind = Game::NationScriptModule::kKind;
    other->memberName = Text(Names::kOwnsProvince);
    other->argument = Text("not-a-date");
    definition->conditions->Add(other);
    events->ownEvents->Add(definition);
    std::vector<std::string> problems;
    events->CheckDateConditions(problems);
    const std::string prefix = std::string("event \"spring\": condition ");
    // The whole list is compared, which also proves that nothing else was reported. The numbers
    // count the conditions from 0: the good text is 0, 30 February is 3 and the ownership
    // condition is 4.
    EXPECT_EQ((std::vector<std::string>{prefix + "1: " + Game::Keys::kDateCheckProblem + "\"from-2000-march-1\"",
                                        prefix + "2: " + Game::Keys::kDateCheckProblem + "\"sometime-2000-3-1\""}),
              problems);
}

TEST_F(NationScriptTest, AnnexingProvinceByProvinceMovesTheCapitalLast)
{
    // Neither the player's nation nor the acting one is annexed.
    Game::NationScriptModule* fromC = Game::NationScriptModule::Of(c->GetKind22Module());
    // c tries to annex a, which is the player's nation, and then itself. Both writes must leave
    // the province counts as they were.
    Act(fromC, Names::kAnnex, "a");
    Act(fromC, Names::kAnnex, "c");
    EXPECT_EQ(3u, a->GetProvinces().size());
    EXPECT_EQ(2u, c->GetProvinces().size());

    // Only the growth of the log matters, so its length before the annexation is kept. The
    // annexation must add three entries, one for each province of b.
    const size_t logged = registry->GetTransfers().size();
    Act(script, Names::kAnnex, "b");
    ASSERT_EQ(logged + 3, registry->GetTransfers().size());
    // p4 stands first in b's list of provinces and still has to be the last one handed over,
    // because it is the capital.
    EXPECT_EQ("p4", Utf8(registry->GetTransfers().back()->provinceKey));
    EXPECT_EQ(6u, a->GetProvinces().size());
    EXPECT_TRUE(b->IsRemoved());
    EXPECT_TRUE(relations->AreBlocContactsDirty()) << "the relations are marked for recomputation";
}

TEST_F(NationScriptTest, ABorderProvinceIsTakenAwayFromTheCapitalUnlessItIsTheOnlyEntry)
{
    // Two or more entries: b's capital p4 is never the one taken (each taken province goes back).
    for (int32_t seed = 1; seed <= 12; ++seed)
    {
        // A fixed seed makes each round repeatable, and twelve different ones give the random
        // choice many chances to fall on the capital if it were a candidate.
        VantoEngine::Random::InitState(seed);
        Act(script, Names::kTakeBorderProvince, "b");
        // Fatal on purpose: had nothing been taken, the next lines would pick p6 as the taken
        // province and hand over one that a does not hold.
        ASSERT_EQ(4u, a->GetProvinces().size()) << seed;
        EXPECT_EQ(b, P("p4")->GetOwner()) << seed;
        // With p4 ruled out just above, the fourth province of a can only be p5 or p6, so if p5 is
        // not a's it must be p6.
        Game::Province* taken = P("p5")->GetOwner() == a ? P("p5") : P("p6");
        // Gives the province back so that the next seed starts again from three provinces each.
        a->TakeProvince(b, taken, true, false, false, false);
    }
    // One entry: c's capital p7, the only province facing b, is taken though c holds two.
    Act(Game::NationScriptModule::Of(b->GetKind22Module()), Names::kTakeBorderProvince, "c");
    // Sparing the capital gives way here: p8 has no link to b, so leaving p7 out would leave
    // nothing to take.
    EXPECT_EQ(b, P("p7")->GetOwner());
    EXPECT_EQ(c, P("p8")->GetOwner());
}

TEST_F(NationScriptTest, ARandomBorderClaimDrawsNothingWhenEveryBorderProvinceIsClaimed)
{
    for (const char* key : {"p4", "p5", "p6"})
        Act(script, Names::kClaimOwn, key);
    // Copied after the three claims, so that the comparison below covers the border claim alone.
    const std::vector<int32_t> before = GeneratorState();
    // The text "any" is not read. It is there because the action runs only when it is given a
    // record.
    Act(script, Names::kClaimBorderProvince, "any");
    EXPECT_EQ(before, GeneratorState());
    // Still the three claims made above: no fourth province and no key entered twice.
    EXPECT_EQ(3, a->GetDefinition()->claimKeys->Count());

    // With a candidate left it draws once and claims it.
    Game::NationScriptModule* fromB = Game::NationScriptModule::Of(b->GetKind22Module());
    // b borders p3 of a and p7 of c and has claimed neither, so there is something to choose from.
    Act(fromB, Names::kClaimBorderProvince, "any");
    EXPECT_NE(before, GeneratorState());
    // Either province is a right answer, since the choice is random and no seed is set here.
    EXPECT_TRUE(b->GetDefinition()->Contains(Text("p3")) || b->GetDefinition()->Contains(Text("p7")));
    // A set ignore flag stops it.
    ActWithFlag(script, Names::kAcceptCulture, Game::ActionParameter::Form::Basic, "c2", 0.0f, true);
    EXPECT_FALSE(a->GetDefinition()->HasTraitKey(Text("c2")));
}

TEST_F(NationScriptTest, ScalingAProvincesEconomyMultipliesOrWithTheFlagDivides)
{
    P("p4")->SetEconomicValue(8.0f);
    // 8 times 2 gives 16.
    ActWithFlag(script, Names::kScaleProvinceEconomy, Game::ActionParameter::Form::Float, "p4", 2.0f, false);
    EXPECT_FLOAT_EQ(16.0f, P("p4")->GetEconomicValue());
    // With the flag the value is divided by the amount with its sign turned round: 16 divided by 4
    // gives 4. That is why a division is written with a negative amount.
    ActWithFlag(script, Names::kScaleProvinceEconomy, Game::ActionParameter::Form::Float, "p4", -4.0f, true);
    EXPECT_FLOAT_EQ(4.0f, P("p4")->GetEconomicValue());
    // The flag with a positive amount gives a negative value: the clamp raises it to the economic minimum.
    ActWithFlag(script, Names::kScaleProvinceEconomy, Game::ActionParameter::Form::Float, "p4", 2.0f, true);
    // 4 divided by -2 would be -2, which is below the minimum, so 0 is stored.
    EXPECT_FLOAT_EQ(0.0f, P("p4")->GetEconomicValue());
    // A divisor of 0 changes nothing.
    P("p4")->SetEconomicValue(5.0f);
    // The value is set to 5 first, because after the clamp to 0 an unchanged value could not be
    // told from a result of 0.
    ActWithFlag(script, Names::kScaleProvinceEconomy, Game::ActionParameter::Form::Float, "p4", 0.0f, true);
    EXPECT_FLOAT_EQ(5.0f, P("p4")->GetEconomicValue());
}

TEST_F(NationScriptTest, AScaleThatIsNotAFiniteNumberLeavesTheEconomyAndIsLogged)
{
    for (const float amount : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()})
        for (const bool flag : {false, true})
        {
            // Set again for each combination, so that a value changed by one amount cannot hide in
            // the next round.
            P("p4")->SetEconomicValue(8.0f);
            // A new capture for each of the six combinations. The error is expected once in each
            // of them, so unlike the dated message warning it is logged at every write, also for
            // the same province.
            LogCapture log;
            ActWithFlag(script, Names::kScaleProvinceEconomy, Game::ActionParameter::Form::Float, "p4", amount, flag);
            EXPECT_FLOAT_EQ(8.0f, P("p4")->GetEconomicValue()) << amount << (flag ? " divided" : " multiplied");
            EXPECT_EQ(1u, log.CountOf(std::string(Game::Keys::kScriptScaleNotANumberError) + "\"p4\"")) << amount;
        }
}

// The dated-message actions queue nothing in this game and say so once for each key and form, however
// often a nation's scenario data writes them; another nation's data is told of once more.
TEST_F(NationScriptTest, QueueingADatedMessageLogsItsFallbackOncePerKey)
{
    const std::string fallback = Game::Keys::kScriptDatedMessageFallback;
    LogCapture log;
    for (int32_t month = 0; month < 3; ++month)
    {
        // Written with blanks around the key. The warning is expected to name the trimmed key.
        Act(script, Names::kQueueDatedMessage, " message.fallback.test ");
        Act(script, Names::kQueueDatedMessageWindow, "message.fallback.test");
        Act(script, Names::kQueueDatedMessage, "message.fallback.other");
    }
    EXPECT_EQ(1u, log.CountOf(fallback + "\"message.fallback.test\"")) << "without the window, trimmed";
    EXPECT_EQ(1u, log.CountOf(fallback + "\"message.fallback.test\"" + Game::Keys::kScriptDatedMessageWindowMark));
    EXPECT_EQ(1u, log.CountOf(fallback + "\"message.fallback.other\""));
    // Nine writes leave three messages: the first key without its window, the same key with it,
    // and the other key.
    EXPECT_EQ(3u, log.Messages().size());
    // The list of messages already reported belongs to the module, so b's module warns of a key
    // that a's has already reported, and the count rises to 2.
    Act(Game::NationScriptModule::Of(b->GetKind22Module()), Names::kQueueDatedMessage, "message.fallback.other");
    EXPECT_EQ(2u, log.CountOf(fallback + "\"message.fallback.other\""));
}

TEST_F(NationScriptTest, AColourTakesThreeNumbersAndAFormatErrorChangesNothing)
{
    // A copy and not a reference, since the colour in the definition is what the writes below
    // would change.
    const VantoEngine::Color before = a->GetDefinition()->colour;
    LogCapture log;
    // Too few parts, a part that is no number, and a part too many. The last fails because the
    // split stops at three parts and leaves "1,0" as the third, which is not a number.
    for (const char* text : {"0.5,0.25", "0.5,x,1", "0.5,0.25,1,0"})
        Act(script, Names::kSetColour, text);
    EXPECT_EQ(before.r, a->GetDefinition()->colour.r);
    EXPECT_EQ(before.g, a->GetDefinition()->colour.g);
    EXPECT_EQ(
        2u, nationtestsupport::CountFirstLines(log, std::string(Game::Keys::kScriptColourFormatError) + "\"0.5,x,1\"") +
                nationtestsupport::CountFirstLines(log, std::string(Game::Keys::kScriptColourFormatError) +
                                                            "\"0.5,0.25,1,0\""))
        << "the third part holds the rest of the text";
    // Blanks before, between and after the numbers are accepted.
    Act(script, Names::kSetColour, " 0.5, 0.25 ,1");
    EXPECT_FLOAT_EQ(0.5f, a->GetDefinition()->colour.r);
    EXPECT_FLOAT_EQ(0.25f, a->GetDefinition()->colour.g);
    EXPECT_FLOAT_EQ(1.0f, a->GetDefinition()->colour.b);
    // The text gives only red, green and blue; the alpha is expected to be 1.
    EXPECT_FLOAT_EQ(1.0f, a->GetDefinition()->colour.a);
}

TEST_F(NationScriptTest, ClaimsTakeOversAndRenames)
{
    // A4 addressed to another nation with a second text; A6 likewise drops it again.
    Act(script, Names::kClaim, "c", "p5");
    // The write went to a's module, but the first text names c, so the claim on p5 is c's.
    EXPECT_TRUE(c->GetDefinition()->Contains(Text("p5")));
    Act(script, Names::kDropClaimOf, "c", "p5");
    EXPECT_FALSE(c->GetDefinition()->Contains(Text("p5")));
    // A8: the owner hands the province over and keeps a claim on it.
    Act(script, Names::kTakeProvince, " p5 ");
    // Without a second text the first one is the province key, and the province goes to the
    // module's own nation.
    EXPECT_EQ(a, P("p5")->GetOwner());
    EXPECT_TRUE(b->GetDefinition()->Contains(Text("p5")));
    // A15 refuses a capital while its nation holds more.
    Act(script, Names::kTakeNamedProvince, "b", "p4");
    // b has already lost p5 and still holds p4 and p6, so its capital cannot be taken yet.
    EXPECT_EQ(b, P("p4")->GetOwner());
    // A36.
    Act(script, Names::kAddToCounter, "wins", nullptr, 2.0f);
    Act(script, Names::kAddToCounter, "wins", nullptr, 3.0f);
    // Both writes use the same key and so add to one counter, 2 + 3 = 5. The check is fatal
    // because the next line reads the first counter.
    ASSERT_EQ(1u, a->GetCounters().size());
    EXPECT_EQ(5, a->GetCounters()[0]->value);
    // A29: re-keyed in the registry; a taken name is refused.
    Act(script, Names::kRename, "c");
    // The name c is in use by another nation, so a must still be found under its old name.
    EXPECT_EQ(a, registry->FindNationByName(Text("a")));
    Act(script, Names::kRename, "aster");
    EXPECT_EQ(a, registry->FindNationByName(Text("aster")));
    // The old name must be gone from the registry too, or the definition could be reached under
    // two names.
    EXPECT_EQ(nullptr, registry->FindDefinition(Text("a")));
    EXPECT_EQ("aster", Utf8(Value(script, Names::kDefinitionName).text));
}

TEST_F(NationScriptTest, CulturesAreAcceptedAdoptedAndAssimilated)
{
    EXPECT_FALSE(a->GetDefinition()->HasTraitKey(Text("c2")));
    Act(script, Names::kAcceptCulture, "c2");
    EXPECT_TRUE(a->GetDefinition()->HasTraitKey(Text("c2")));
    Act(script, Names::kAcceptCulture, "c2");
    // Accepting a culture a second time adds no second entry.
    EXPECT_EQ(1u, a->GetDefinition()->GetSharedTraitList().size());
    LogCapture log;
    // An unknown culture is logged under its trimmed name.
    Act(script, Names::kAdoptCulture, " nowhere ");
    EXPECT_EQ(1u, nationtestsupport::CountFirstLines(log, "NationScriptModule: no culture has the name \"nowhere\""));
    Act(script, Names::kAdoptCulture, "c1");
    // Adopting a culture concerns the provinces as well as the nation, so each province that a
    // owns is checked.
    for (const Game::Province* province : a->GetProvinces())
        EXPECT_EQ("c1", Utf8(province->GetInfo()->cultureKey));
}
} // namespace nationscriptmoduletests
