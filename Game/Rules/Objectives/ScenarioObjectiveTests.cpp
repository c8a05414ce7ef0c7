// Scenario objectives: the connector fold with every condition evaluated, a throwing condition, the
// target draws and their bounds, the text parameters and their order, the load-time checks and the
// saved state's round trip.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Objectives/ObjectiveEntry.h"
#include "Game/Rules/Objectives/ObjectiveTextParameter.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace scenarioobjectivetests
{
using Game::GameList;
using Game::ObjectiveTextParameter;
using Game::ScenarioObjective;
using Game::TargetedModuleCondition;
using nationtestsupport::Text;
using nationtestsupport::Utf8;

// Also spelled out as "kind 22" in the log text that the throwing test searches for, so the two
// have to change together.
constexpr int32_t kThrowingKind = 22;

// A kind-22 module whose one query declares a 32-bit answer and gives a float: evaluating it throws.
class ThrowingModule : public Game::NationModule
{
    SCRIPTRT_MANAGED_CLASS(ThrowingModule)
public:
    // Construct ties the module to its kind and owner. The throwing test drops the returned
    // pointer and reaches the module through a condition of that kind.
    static ThrowingModule* New(Game::Nation* owner)
    {
        auto* module = static_cast<ThrowingModule*>(scriptrt::ObjectNew(StaticClass()));
        module->Construct(kThrowingKind, owner);
        return module;
    }
    const Game::ModuleMemberTable& GetMemberTable() const override;
};
// The number is irrelevant; what matters is that it is a Float while the table entry below
// declares kQueryResultInt32.
Game::MemberValue ThrowingModuleAnswer(Game::NationModule&, const Game::QueryArguments&)
{
    return Game::MemberValue::Float(1.0f);
}
// The name "boom" has to match the member name of the condition in the throwing test.
const Game::ModuleQuery kThrowingQueries[] = {
    {"boom", Game::QueryForm::First, Game::kQueryResultInt32, &ThrowingModuleAnswer},
};
// One query of its own, with the base module's table linked behind it.
const Game::ModuleMemberTable kThrowingTable{{}, &Game::NationModule::MemberTable(), kThrowingQueries};
const Game::ModuleMemberTable& ThrowingModule::GetMemberTable() const
{
    return kThrowingTable;
}
SCRIPTRT_CLASS(ThrowingModule, "GameTests.dll", "GameTests", "ThrowingModule", Game::NationModule) {}

// Copies the bytes into a vector so that EXPECT_EQ compares whole contents and prints them when
// they differ.
std::vector<uint8_t> BytesOf(const Game::BinaryWriter& writer)
{
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

// The nations a and b, the registry and the index are inherited from the base fixture. GoogleTest
// builds a new fixture object for each test, so changes to the objective do not carry over.
class ScenarioObjectiveTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    // The base set-up has to run first, because the loop below needs its registry.
    void SetUp() override
    {
        ModuleWorldTest::SetUp();
        // Several tests index GetProvinces()[0], so each nation's province list has to be built
        // before they run.
        for (Game::Nation* nation : registry->GetNations())
            nation->RebuildProvincesFromMap();
        objective = ScenarioObjective::New();
        objective->identifier = Text("goal");
    }

    // A test on the nation's points (kind 2) that holds or not; `connector` joins it to the next one.
    static TargetedModuleCondition* Holds(bool holds, int32_t connector = 0)
    {
        TargetedModuleCondition* condition = TargetedModuleCondition::New();
        condition->moduleKind = 2;
        condition->comparison = holds ? 3 : 4; // points >= -1 always, < -1 never
        condition->threshold = -1.0f;
        condition->connector = connector;
        return condition;
    }

    // A condition for the reference checks. argumentSource stays as New() leaves it, which
    // CheckList takes as the condition's own argument; a test of another source sets it
    // afterwards.
    static TargetedModuleCondition* OfMember(int32_t kind, const char* member, const char* argument)
    {
        TargetedModuleCondition* condition = TargetedModuleCondition::New();
        condition->moduleKind = kind;
        condition->memberName = Text(member);
        condition->argument = Text(argument);
        return condition;
    }

    static std::vector<std::string> Displays(const ScenarioObjective& objective)
    {
        std::vector<std::string> texts;
        for (const ObjectiveTextParameter* parameter : objective.textParameters)
            texts.push_back(Utf8(parameter->GetDisplay()));
        return texts;
    }

    ScenarioObjective* objective = nullptr;
};

// One row of the fold table. Entry i of both vectors describes condition i, so they must have
// equal length. Connector i joins condition i to the next: 1 is or, 0 is and, 2 ends the fold. The
// last connector has nothing to join.
struct ConnectorCase
{
    std::vector<bool> results;
    std::vector<int32_t> connectors;
    bool expected;
};

TEST_F(ScenarioObjectiveTest, ConnectorsFoldInListOrderWithEveryConditionEvaluated)
{
    // The fold runs strictly left to right, without precedence. In the second row true or false
    // gives true, and that and false gives false; binding "and" tighter would give true. In the
    // fifth row false or true gives true, and the 2 stops there.
    const ConnectorCase cases[] = {
        // (A or B) and C.
        {{false, true, true}, {1, 0, 0}, true},
        {{true, false, false}, {1, 0, 0}, false},
        {{false, false, true}, {1, 0, 0}, false},
        // A connector of 2 before the last condition: its result is ignored.
        {{true, true, false}, {0, 2, 0}, true},
        {{false, true, true}, {1, 2, 0}, true},
        {{true}, {0}, true},
        {{false}, {1}, false},
    };
    for (const ConnectorCase& test : cases)
    {
        // The cases share one objective, so the conditions of the previous case have to go first.
        objective->completionConditions->Clear();
        for (size_t i = 0; i < test.results.size(); ++i)
            objective->completionConditions->Add(Holds(test.results[i], test.connectors[i]));
        // Each call also rebuilds textParameters instead of adding to it, which is why the size
        // below depends on this case alone.
        EXPECT_EQ(test.expected, objective->IsComplete(a)) << ::testing::PrintToString(test.results);
        // Two target parameters, then one number per condition: all were evaluated.
        EXPECT_EQ(2 + test.results.size(), objective->textParameters.size());
    }
}

// An empty list counts as not fulfilled, so an objective without conditions does not start or
// complete by itself.
TEST_F(ScenarioObjectiveTest, EmptyListsNeitherStartNorComplete)
{
    EXPECT_FALSE(objective->CanStart(a));
    EXPECT_FALSE(objective->IsComplete(a));
    // The two target parameters are present even without a target: kind 6 for the nation, then
    // kind 5 for the province, both with an empty key. Condition parameters therefore begin at
    // index 2.
    ASSERT_EQ(2u, objective->textParameters.size());
    EXPECT_EQ(6, objective->textParameters[0]->GetKind());
    EXPECT_EQ("", Utf8(objective->textParameters[0]->GetKey()));
    EXPECT_EQ(5, objective->textParameters[1]->GetKind());
    EXPECT_EQ("", Utf8(objective->textParameters[1]->GetKey()));
}

TEST_F(ScenarioObjectiveTest, AThrowingConditionIsLoggedCountsAsFalseAndTheOthersStillRun)
{
    // Puts the module on the evaluating nation, where the condition of the same kind finds it.
    ThrowingModule::New(a);
    // Joined to the next condition by or: the failure counts as false, and false or true gives
    // true. The result thus depends on the second condition being run after the exception.
    objective->completionConditions->Add(OfMember(kThrowingKind, "boom", ""));
    (*objective->completionConditions)[0]->connector = 1;
    objective->completionConditions->Add(Holds(true));
    // Has to exist before IsComplete, since the message is logged during the evaluation.
    LogCapture log;
    EXPECT_TRUE(objective->IsComplete(a));
    // Two target parameters and one from the second condition; the condition that threw adds none.
    EXPECT_EQ(3u, objective->textParameters.size());
    ASSERT_EQ(1u, log.Count());
    // Only the start of the message is compared, because what follows "failed:" is the text of the
    // exception.
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("ScenarioObjective \"goal\": the condition on kind 22 "
                                                             "member \"boom\" failed:"));
}

TEST_F(ScenarioObjectiveTest, RandomNationOfTwoIsAlwaysTheOther)
{
    objective->targetMode = ScenarioObjective::kTargetRandomNation;
    // One round could avoid the evaluator by luck. Fifty rounds make it all but certain that a
    // draw of a nation equal to the evaluator is rejected and repeated.
    for (int32_t i = 0; i < 50; ++i)
    {
        objective->ResolveTarget(a, nullptr);
        EXPECT_EQ(b, objective->targetNation);
        EXPECT_EQ(nullptr, objective->targetProvince); // province mode 0
    }
}

TEST_F(ScenarioObjectiveTest, OnlyTheEvaluatorGivesNothingAfterTheBoundOfDraws)
{
    // Three entries make the list long enough to draw from, yet each draw hits the evaluator, so
    // the search can end only at its bound.
    GameList<Game::Nation*> only{a, a, a};
    // Kept so that the generator can be wound back and the same stretch replayed by hand.
    const VantoEngine::Random::State before = VantoEngine::Random::get_state();
    EXPECT_EQ(nullptr, ScenarioObjective::PickRandomNation(only, a));
    // Exactly the bound of draws was made: the generator moved as far as that many draws move it.
    const VantoEngine::Random::State after = VantoEngine::Random::get_state();
    // Replay from the same start: kMaxNationDraws calls with the list's size of 3 as the upper
    // limit. One draw more or fewer in PickRandomNation would leave the generator in a different
    // state.
    VantoEngine::Random::set_state(before);
    for (int32_t i = 0; i < ScenarioObjective::kMaxNationDraws; ++i)
        VantoEngine::Random::Range(0, 3);
    const VantoEngine::Random::State expected = VantoEngine::Random::get_state();
    EXPECT_EQ(0, std::memcmp(&expected, &after, sizeof(after)));

    // The single nation is b, not the evaluator, and the answer is still null: a list of one is
    // turned down before the generator is touched.
    GameList<Game::Nation*> one{b};
    VantoEngine::Random::set_state(before);
    EXPECT_EQ(nullptr, ScenarioObjective::PickRandomNation(one, a)); // one nation: no draw at all
    const VantoEngine::Random::State untouched = VantoEngine::Random::get_state();
    EXPECT_EQ(0, std::memcmp(&before, &untouched, sizeof(before)));
}

TEST_F(ScenarioObjectiveTest, ACapitalDrawnWhenCapitalsAreExcludedLeavesNoProvinceAndNoStart)
{
    // b's only province is its capital.
    objective->targetMode = ScenarioObjective::kTargetRandomNation;
    objective->provinceMode = ScenarioObjective::kProvinceOfTarget;
    objective->excludeCapital = true;
    // This condition holds, so the refusal to start below can come only from the missing province.
    objective->startConditions->Add(Holds(true));
    objective->ResolveTarget(a, nullptr);
    EXPECT_EQ(b, objective->targetNation);
    EXPECT_EQ(nullptr, objective->targetProvince);
    EXPECT_FALSE(objective->CanStart(a));

    // Same set-up with the one flag changed. Now the capital may be taken, and the objective can
    // start.
    objective->excludeCapital = false;
    objective->ResolveTarget(a, nullptr);
    ASSERT_NE(nullptr, objective->targetProvince);
    EXPECT_EQ("p3", Utf8(ScenarioObjective::ProvinceKeyOf(objective->targetProvince)));
    EXPECT_TRUE(objective->CanStart(a));
}

// Covers the named target mode, where the second argument of ResolveTarget is the nation's name.
TEST_F(ScenarioObjectiveTest, NamedTargetKeepsTheProvinceAndAnUnknownNameClearsBoth)
{
    objective->targetMode = ScenarioObjective::kTargetNamedNation;
    // The province belongs to a while the target becomes b, so finding it again shows that it was
    // left alone and not picked anew from the target's provinces.
    Game::Province* kept = a->GetProvinces()[0];
    objective->SetTarget(nullptr, kept);
    objective->ResolveTarget(a, Text("b"));
    EXPECT_EQ(b, objective->targetNation);
    EXPECT_EQ(kept, objective->targetProvince);
    // An unknown name must not leave the earlier target standing: the nation found a moment ago
    // and the kept province are both dropped.
    objective->ResolveTarget(a, Text("nobody"));
    EXPECT_EQ(nullptr, objective->targetNation);
    EXPECT_EQ(nullptr, objective->targetProvince);
}

TEST_F(ScenarioObjectiveTest, ParameterDisplaysByKind)
{
    // Kind 2 turns 2.1 into 3; rounding to the nearest number would give 2 and fail here.
    EXPECT_EQ("3", Utf8(ObjectiveTextParameter::New(2, nullptr, 2.1f)->GetDisplay()));
    // Kind 0 shows a fraction as a percentage: 0.25 times 100 is 25, without a percent sign.
    EXPECT_EQ("25", Utf8(ObjectiveTextParameter::New(0, nullptr, 0.25f)->GetDisplay()));
    // Kind 8 shows its key as it stands and needs no registry.
    EXPECT_EQ("key", Utf8(ObjectiveTextParameter::New(8, Text("key"), 0.0f)->GetDisplay()));
    // A nation name no nation has falls back to the text of the key.
    EXPECT_EQ("gone", Utf8(ObjectiveTextParameter::New(6, Text("gone"), 0.0f, registry)->GetDisplay()));
    // For a name the registry knows, the display name from the nation's definition is shown
    // instead of the key.
    ObjectiveTextParameter* named = ObjectiveTextParameter::New(6, Text("b"), 0.0f, registry);
    EXPECT_TRUE(scriptrt::StringEquals(b->GetDefinition()->displayName, named->GetDisplay()));
    // A kind without a text of its own shows an empty text, never none: a script reads it as any other.
    for (int32_t unknown : {-1, 10, 12})
    {
        const scriptrt::String* display = ObjectiveTextParameter::New(unknown, Text("x"), 1.0f)->GetDisplay();
        // Stops the test before the null would be passed on to Utf8; the streamed kind tells which
        // round failed.
        ASSERT_NE(nullptr, display) << "kind " << unknown;
        EXPECT_EQ("", Utf8(display)) << "kind " << unknown;
    }
    // The capture starts only here, so the count below concerns the kind 9 parameter alone.
    LogCapture log;
    // Kind 9 shows a text built from its value and key, with 4.0 written as 4, and logs that same
    // text once.
    EXPECT_EQ("objective parameter 4 of \"x\"", Utf8(ObjectiveTextParameter::New(9, Text("x"), 4.0f)->GetDisplay()));
    EXPECT_EQ(1u, log.CountOf("objective parameter 4 of \"x\""));
}

TEST_F(ScenarioObjectiveTest, ParametersStartWithTheTargetsThenFollowTheConditions)
{
    // With a target set, the first two parameters carry the keys "b" and "p3" instead of empty
    // texts.
    objective->SetTarget(b, b->GetProvinces()[0]);
    TargetedModuleCondition* points = Holds(true);
    // A threshold unlike the -1 used by Holds, so that the displayed 7 can be traced to this
    // condition.
    points->threshold = 7.0f;
    points->comparison = 5; // <= 7
    // An argument that names a nation yields a parameter of kind 6 with that name as key, the same
    // kind as the target nation's.
    TargetedModuleCondition* nation = OfMember(22, Game::Keys::kObjectiveSecondNationMember, "b");
    nation->booleanValue = true;
    objective->completionConditions->Add(points);
    objective->completionConditions->Add(nation);
    // Called for its side effect of filling textParameters; whether the objective is complete does
    // not matter here.
    objective->IsComplete(a);
    ASSERT_EQ(4u, objective->textParameters.size());
    EXPECT_EQ("b", Utf8(objective->textParameters[0]->GetKey()));
    EXPECT_EQ("p3", Utf8(objective->textParameters[1]->GetKey()));
    EXPECT_EQ(3, objective->textParameters[2]->GetKind());
    EXPECT_EQ("7", Utf8(objective->textParameters[2]->GetDisplay()));
    EXPECT_EQ(6, objective->textParameters[3]->GetKind());
    EXPECT_EQ("b", Utf8(objective->textParameters[3]->GetKey()));
}

TEST_F(ScenarioObjectiveTest, LoadTimeChecksWarnOncePerBadReferenceCompletionListFirst)
{
    // Added first but expected last in the log, because CheckConditionKinds goes through the
    // completion list before the start list.
    objective->startConditions->Add(OfMember(19, Game::Keys::kObjectiveRelationMembers[2], "ghost"));
    objective->completionConditions->Add(OfMember(22, Game::Keys::kObjectiveSecondNationMember, "nobody"));
    // The same unknown nation as above, but with another argument source. It must stay silent, so
    // "nobody" is expected only once.
    TargetedModuleCondition* fromTarget = OfMember(22, Game::Keys::kObjectiveSecondNationMember, "nobody");
    fromTarget->argumentSource = TargetedModuleCondition::kSourceOtherMember;
    objective->completionConditions->Add(fromTarget);
    // A member name that the kind 22 check does not know is no error either.
    objective->completionConditions->Add(OfMember(22, "SomethingElse", "nobody"));
    // The next conditions come in failing and passing forms: a date without its day against a full
    // one, the unknown province "p9" against "p1". The relation to b passes too, which leaves four
    // warnings from nine conditions.
    objective->completionConditions->Add(OfMember(22, Game::Keys::kObjectiveDateMember, "after-1900-1"));
    objective->completionConditions->Add(OfMember(22, Game::Keys::kObjectiveDateMember, "after-1900-1-2"));
    objective->completionConditions->Add(OfMember(22, Game::Keys::kObjectiveFirstProvinceMember, "p9"));
    objective->completionConditions->Add(OfMember(22, Game::Keys::kObjectiveSecondProvinceMember, "p1"));
    objective->completionConditions->Add(OfMember(19, Game::Keys::kObjectiveRelationMembers[1], "b"));
    LogCapture log;
    // Only registry and index are filled in, as no condition here refers to an item, a ranking or
    // a listed entry.
    Game::ObjectiveCheckContext context{registry, index};
    objective->CheckConditionKinds(context);
    const std::vector<std::string> expected = {
        "ScenarioObjective \"goal\": no nation is named \"nobody\"",
        "ScenarioObjective \"goal\": not a date condition: \"after-1900-1\"",
        "ScenarioObjective \"goal\": no province has the key \"p9\"",
        "ScenarioObjective \"goal\": no nation is named \"ghost\"",
    };
    const std::vector<LogCapture::Message> messages = log.Messages();
    // An assertion rather than an expectation, since the loop below indexes messages up to the
    // expected size.
    ASSERT_EQ(expected.size(), messages.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], messages[i].text);
}

TEST_F(ScenarioObjectiveTest, ListLookupsWarnForNamesTheirListsLack)
{
    // Each list holds one name, and two conditions ask for it: one with the name in the list, one
    // with a name it lacks.
    GameList<scriptrt::String*> ranking{Text("top")};
    GameList<scriptrt::String*> listed{Text("first")};
    objective->completionConditions->Add(OfMember(13, Game::Keys::kObjectiveRankingMember, "top"));
    objective->completionConditions->Add(OfMember(13, Game::Keys::kObjectiveRankingMember, "bottom"));
    objective->completionConditions->Add(OfMember(22, Game::Keys::kObjectiveListedEntryMember, "first"));
    objective->completionConditions->Add(OfMember(22, Game::Keys::kObjectiveListedEntryMember, "second"));
    // Accepted by the callback below, so it adds no third warning. Without a callback it would be
    // reported.
    objective->completionConditions->Add(OfMember(22, Game::Keys::kObjectiveItemMember, "sword"));
    Game::ObjectiveCheckContext context{registry, index};
    // The context only points at these local lists, so they must outlive the call to
    // CheckConditionKinds.
    context.rankingNames = &ranking;
    context.listedNames = &listed;
    context.itemExists = [](const scriptrt::String* key) { return Utf8(key) == "sword"; };
    LogCapture log;
    objective->CheckConditionKinds(context);
    const std::vector<LogCapture::Message> messages = log.Messages();
    ASSERT_EQ(2u, messages.size());
    // The warnings follow the order of the conditions, so the ranking entry comes before the
    // listed one.
    EXPECT_EQ("ScenarioObjective \"goal\": the ranking list has no entry \"bottom\"", messages[0].text);
    EXPECT_EQ("ScenarioObjective \"goal\": the objectives list has no entry \"second\"", messages[1].text);
}

TEST_F(ScenarioObjectiveTest, WithoutATargetTheStateHoldsMinusOneAndAnEmptyKey)
{
    Game::BinaryWriter writer;
    objective->WriteState(writer);
    // The layout is written out by hand, not taken from WriteState, so a changed order, width or
    // default shows up as differing bytes.
    Game::BinaryWriter expected;
    expected.WriteText(Text("goal"));
    expected.WriteInt32(-1);
    expected.WriteText(Text(""));
    expected.WriteBool(false);
    expected.WriteInt32(0);
    expected.WriteBool(false);
    // Three counts of zero end the state: text parameters, start conditions, completion
    // conditions. No parameters exist because neither IsComplete nor CanStart was called.
    expected.WriteInt32(0);
    expected.WriteInt32(0);
    expected.WriteInt32(0);
    EXPECT_EQ(BytesOf(expected), BytesOf(writer));

    Game::BinaryReader reader(writer.Bytes());
    ScenarioObjective* loaded = ScenarioObjective::ReadState(reader, registry);
    ASSERT_NE(nullptr, loaded);
    ScenarioObjective* live = ScenarioObjective::New();
    // Given a target on purpose: applying a state without one has to clear it, not merely leave an
    // empty field empty.
    live->SetTarget(b, b->GetProvinces()[0]);
    live->ApplySavedState(*loaded, registry);
    EXPECT_EQ(nullptr, live->targetNation);
    EXPECT_EQ(nullptr, live->targetProvince);
}

TEST_F(ScenarioObjectiveTest, SaveReadApplyReproducesTheRunTimeState)
{
    objective->targetMode = ScenarioObjective::kTargetNamedNation;
    objective->SetTarget(b, b->GetProvinces()[0]);
    // The run-time fields get values unlike those of a new objective, so a field lost on the way
    // through the save is noticed.
    objective->completed = true;
    objective->started = true;
    objective->earliestStartDay = 130;
    objective->startConditions->Add(Holds(true));
    objective->completionConditions->Add(Holds(true));
    objective->completionConditions->Add(Holds(false));
    (*objective->startConditions)[0]->progressValue = 4.5f;
    (*objective->completionConditions)[0]->progressValue = 1.5f;
    (*objective->completionConditions)[1]->progressValue = -2.0f;
    // Evaluated before writing so that the save contains text parameters: two for the targets and
    // one for each completion condition, four in all.
    objective->IsComplete(a);
    Game::BinaryWriter writer;
    objective->WriteState(writer);

    // The live objective needs the same conditions in the same order, because saved progress
    // values are assigned by position. ReadState alone does not restore the design.
    ScenarioObjective* live = ScenarioObjective::CopyDesign(*objective);
    Game::BinaryReader reader(writer.Bytes());
    ScenarioObjective* loaded = ScenarioObjective::ReadState(reader, registry);
    ASSERT_NE(nullptr, loaded);
    // Nothing may be left over: the reader has to consume exactly what WriteState produced.
    EXPECT_EQ(0u, reader.Remaining());
    live->ApplySavedState(*loaded, registry);
    EXPECT_EQ(b, live->targetNation);
    EXPECT_EQ(b->GetProvinces()[0], live->targetProvince);
    EXPECT_TRUE(live->completed);
    EXPECT_TRUE(live->started);
    EXPECT_EQ(130, live->earliestStartDay);
    // The sizes must agree before the loop reads both lists at the same index.
    ASSERT_EQ(objective->textParameters.size(), live->textParameters.size());
    for (size_t i = 0; i < live->textParameters.size(); ++i)
    {
        EXPECT_EQ(objective->textParameters[i]->GetKind(), live->textParameters[i]->GetKind());
        EXPECT_EQ(Utf8(objective->textParameters[i]->GetKey()), Utf8(live->textParameters[i]->GetKey()));
        EXPECT_EQ(objective->textParameters[i]->GetValue(), live->textParameters[i]->GetValue());
    }
    // 4.5, 1.5 and -2.0 have exact binary forms, so an exact comparison of the floats is sound.
    // Three different values also reveal mixed-up lists or positions.
    EXPECT_EQ(4.5f, (*live->startConditions)[0]->progressValue);
    EXPECT_EQ(1.5f, (*live->completionConditions)[0]->progressValue);
    EXPECT_EQ(-2.0f, (*live->completionConditions)[1]->progressValue);
    // Writing the restored objective gives the same bytes.
    Game::BinaryWriter again;
    // A second save catches differences in written fields that the comparisons above do not look
    // at.
    live->WriteState(again);
    EXPECT_EQ(BytesOf(writer), BytesOf(again));
}

// Calls the static copy directly on two bare lists, without an objective or a save around them.
TEST_F(ScenarioObjectiveTest, FewerSavedProgressValuesRestoreTheLeadingConditionsOnly)
{
    auto* live = scriptrt::List<TargetedModuleCondition*>::New();
    auto* loaded = scriptrt::List<TargetedModuleCondition*>::New();
    // Live progress starts as 1, 2, 3 and the saved list holds only 9. The loop ends with the
    // shorter list, giving 9, 2, 3.
    for (float value : {1.0f, 2.0f, 3.0f})
    {
        live->Add(Holds(true));
        (*live)[live->Count() - 1]->progressValue = value;
    }
    loaded->Add(Holds(true));
    (*loaded)[0]->progressValue = 9.0f;
    ScenarioObjective::CopyConditionProgress(live, loaded);
    EXPECT_EQ(9.0f, (*live)[0]->progressValue);
    EXPECT_EQ(2.0f, (*live)[1]->progressValue);
    EXPECT_EQ(3.0f, (*live)[2]->progressValue);
}

TEST_F(ScenarioObjectiveTest, ATruncatedStateIsRefused)
{
    objective->completionConditions->Add(Holds(true));
    // Adds three text parameters, so that the cuts below also fall inside the parameter section.
    objective->IsComplete(a);
    Game::BinaryWriter writer;
    objective->WriteState(writer);
    // Tries each length from 0 up to one byte short of the whole. The full length is left out
    // because it would load.
    for (size_t cut = 0; cut < writer.Bytes().size(); ++cut)
    {
        // The reader sees only the first `cut` bytes. Even the longest piece lacks the last byte
        // of the final progress value, so each one must fail.
        Game::BinaryReader reader(std::span<const uint8_t>(writer.Bytes().data(), cut));
        EXPECT_EQ(nullptr, ScenarioObjective::ReadState(reader, registry)) << cut;
    }
}

// Checks ObjectiveEntry::Copy field by field, with each source field set to something
// recognisable.
TEST_F(ScenarioObjectiveTest, AnEntryCopyLeavesTheLinkedEntryBehind)
{
    Game::ObjectiveEntry* entry = Game::ObjectiveEntry::New();
    entry->number = 4;
    entry->textKey = Text("line");
    entry->linked = true;
    entry->registryKey = Text("sword");
    // Filled in so that the null expected in the copy can come only from Copy leaving this field
    // out.
    entry->linkedEntry = Text("found");
    Game::ObjectiveEntry* copy = Game::ObjectiveEntry::Copy(*entry);
    EXPECT_EQ(4, copy->number);
    EXPECT_EQ("line", Utf8(copy->textKey));
    EXPECT_TRUE(copy->linked);
    EXPECT_EQ("sword", Utf8(copy->registryKey));
    // The field is null in the copy, not an empty text, although `linked` and the registry key are
    // carried over.
    EXPECT_EQ(nullptr, copy->linkedEntry);
}
} // namespace scenarioobjectivetests
