// The content pack's events: the conditions' AND/OR chain, the program an event requires, program
// targets chosen through the event manager's own target call, a refresh that registers once, and the
// pack's event parameters, whose hooks run when their event takes effect.

#include <gtest/gtest.h>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Events/EventHook.h"
#include "Game/Diplomacy/Events/ScenarioEventDriver.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Content/ContentEvent.h"
#include "Game/Rules/Content/ContentEventParameter.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace contenteventtests
{
using Game::ContentEvent;
using Game::NationalProgram;
using nationtestsupport::Text;

// A kind-2 condition on the nation that holds or not, joined to the next one by OR or AND.
Game::ModuleCondition* Holding(bool holds, bool orNext = false)
{
    // Both variants compare the same value with the same threshold; only the comparison code
    // differs, 3 for a condition that holds and 4 for one that fails. The connector belongs to the
    // link with the next condition, so on the last one of a list it joins nothing.
    Game::ModuleCondition* condition = Game::ModuleCondition::New();
    condition->moduleKind = 2;
    condition->comparison = holds ? 3 : 4;
    condition->threshold = -1.0f;
    condition->connector = orNext ? 1 : 0;
    return condition;
}

// A kind-28 condition on a program: running.
Game::ModuleCondition* Running()
{
    // The module kind and the member name together select the program's state. The state constant
    // is an integer and is cast because thresholds are floats; the comparison stays at the default
    // that New gives.
    Game::ModuleCondition* condition = Game::ModuleCondition::New();
    condition->moduleKind = Game::kProgramStateModuleKind;
    condition->memberName = Text(Game::Keys::kProgramStateMember);
    condition->threshold = static_cast<float>(Game::ProgramStateModule::kRunning);
    return condition;
}

// Builds an event manager with its driver, an empty content pack and a program registry on top of
// the module world. Programs added to the pack are unknown to the manager and the registry until a
// test calls Refresh.
class ContentEventTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    void SetUp() override
    {
        ModuleWorldTest::SetUp();
        // Deleted before and after each test, so that programs switched off by one test or an
        // earlier run do not affect another.
        VantoEngine::PlayerPrefs::DeleteKey(Text(Game::Keys::kProgramsSwitchedOffPreference));
        auto* driver = static_cast<Game::ScenarioEventDriver*>(
            MakeBehaviour(Game::ScenarioEventDriver::StaticClass(), "Driver").GetInstance());
        events = static_cast<Game::ScenarioEventManager*>(
            MakeBehaviour(Game::ScenarioEventManager::StaticClass(), "Events").GetInstance());
        // The manager receives its driver, the registry and nation a before Initialize runs.
        events->scenarioDriver = driver;
        events->BindWorld(registry, a);
        events->Initialize();
        pack = static_cast<Game::ContentPack*>(MakeBehaviour(Game::ContentPack::StaticClass(), "Pack").GetInstance());
        programs = Game::ProgramRegistry::New();
        // Makes this registry the current one; TearDown passes null so that no later test finds
        // it.
        Game::ProgramRegistry::BeginScenario(programs);
    }

    void TearDown() override
    {
        Game::ProgramRegistry::BeginScenario(nullptr);
        Game::DebugOptions::SetMask(0);
        VantoEngine::PlayerPrefs::DeleteKey(Text(Game::Keys::kProgramsSwitchedOffPreference));
        ModuleWorldTest::TearDown();
    }

    // Puts a program into the pack with an event of its own, whose key comes from the program's:
    // "reform" gives "reform.event". The event's programId stays null here, because the refresh
    // fills it. randomList decides whether the refresh registers the event in the random or the
    // direct chain.
    NationalProgram* AddProgram(const char* key, bool randomList)
    {
        NationalProgram* program = NationalProgram::New();
        program->name = Text(key);
        program->key = Text(key);
        program->contentEvent = ContentEvent::New();
        program->contentEvent->eventKey = Text((std::string(key) + ".event").c_str());
        program->eventInRandomList = randomList;
        pack->programs->Add(program);
        return program;
    }

    Game::ScenarioEventManager* events = nullptr;
    Game::ContentPack* pack = nullptr;
    Game::ProgramRegistry* programs = nullptr;
};

TEST_F(ContentEventTest, ConditionsChainLeftToRightAsAOrBAndC)
{
    // The eight values cover every combination of the three conditions. With bits = 1 only x
    // holds: joining from the left gives (true OR false) AND false, which is false, whereas
    // binding AND first would give true.
    for (int bits = 0; bits < 8; ++bits)
    {
        const bool x = (bits & 1) != 0;
        const bool y = (bits & 2) != 0;
        const bool z = (bits & 4) != 0;
        ContentEvent* event = ContentEvent::New();
        // The OR on x joins it to y, and the AND on y joins that result to z.
        event->conditions->Add(Holding(x, true));
        event->conditions->Add(Holding(y, false));
        event->conditions->Add(Holding(z));
        EXPECT_EQ((x || y) && z, event->IsAvailable(a)) << x << y << z;
        // The manager's own test reaches the same answer.
        EXPECT_EQ((x || y) && z, event->CheckConditions(a)) << x << y << z;
    }
    EXPECT_TRUE(ContentEvent::New()->IsAvailable(a)); // no conditions
}

TEST_F(ContentEventTest, AnEventRequiringAProgramNeedsItToExistAndToHaveEnded)
{
    NationalProgram* program = AddProgram("reform", false);
    ContentEvent* event = ContentEvent::New();
    event->requiresProgram = true;
    // An id that matches no program must make the event unavailable, not drop the requirement.
    event->programId = Text("unknown");
    EXPECT_FALSE(event->IsAvailable(a));
    event->programId = Text("reform");
    EXPECT_FALSE(event->IsAvailable(a)); // not started
    program->Start();
    // Running is not enough; only the ended state satisfies the requirement.
    EXPECT_FALSE(event->IsAvailable(a));
    program->End();
    EXPECT_TRUE(event->IsAvailable(a));
}

TEST_F(ContentEventTest, ProgramTargetsAreTheMatchingProgramsInThePacksOrder)
{
    ContentEvent* event = ContentEvent::New();
    event->programTargets = true;
    event->programConditions->Add(Running());
    // FindTargets reaches ResolveTargets through the target function that New installed, so this
    // also tests that link.
    event->FindTargets(a);
    EXPECT_EQ(0, event->targets->Count()); // no programs

    // The program that never starts comes first in the pack, so merely taking the leading entries
    // would give the wrong targets.
    NationalProgram* idle = AddProgram("idle", false);
    NationalProgram* first = AddProgram("first", false);
    NationalProgram* second = AddProgram("second", true);
    first->Start();
    second->Start();
    // The second call on the same event rebuilds the list from the programs as they are now.
    event->FindTargets(a);
    ASSERT_EQ(2, event->targets->Count());
    EXPECT_EQ(first, static_cast<Game::ProgramTarget*>((*event->targets)[0])->program);
    EXPECT_EQ(second, static_cast<Game::ProgramTarget*>((*event->targets)[1])->program);
    EXPECT_EQ(Game::ProgramTarget::kKind, (*event->targets)[0]->value);
    EXPECT_FALSE(event->ProgramMatches(idle));

    // A clone keeps aiming at programs.
    ContentEvent* copy = event->Clone();
    // Two targets again, with the idle program still left out, shows that the program condition
    // was copied along with the flag.
    copy->FindTargets(a);
    EXPECT_EQ(2, copy->targets->Count());
    EXPECT_EQ(nullptr, copy->programId);
}

TEST_F(ContentEventTest, ARefreshRegistersEachProgramsEventOnceInItsList)
{
    NationalProgram* direct = AddProgram("direct", false);
    NationalProgram* random = AddProgram("random", true);
    // Refreshing twice would leave two entries in each chain if the second call registered the
    // events again.
    pack->Refresh();
    pack->Refresh();
    ASSERT_EQ(1u, events->GetDirectChainEvents().size());
    ASSERT_EQ(1u, events->GetRandomChainEvents().size());
    EXPECT_EQ(direct->contentEvent, events->GetDirectChainEvents()[0]);
    EXPECT_EQ(random->contentEvent, events->GetRandomChainEvents()[0]);
    // The refresh wrote the program's key into its event; AddProgram had left the id null.
    EXPECT_TRUE(scriptrt::StringEquals(Text("random"), random->contentEvent->programId));
    EXPECT_EQ(random->contentEvent, events->FindDefinition(Text("random.event")));
    // The pack's programs answer the registry's hooks.
    EXPECT_EQ(direct, programs->FindByKey(Text("direct")));
    EXPECT_EQ(2, programs->programs->Count());
}

// The pack's event parameters: the hooks of "reform"'s event start and advance "works" when that event
// takes effect, once, also after two refreshes; not while it is only shown, not for another event of the
// pack, not when a load restores it. A hook the game lacks is reported by the refresh, once.
TEST_F(ContentEventTest, AnEventParametersHooksRunOnceWhenItsEventTakesEffect)
{
    NationalProgram* reform = AddProgram("reform", false);
    NationalProgram* works = AddProgram("works", true);
    // ApplyOption and RunStage below address stage 0, so both events need one.
    for (const NationalProgram* program : {reform, works})
        program->contentEvent->AddStage(Game::EventStage::New()); // one option, of the action kind
    Game::ContentEventParameter* parameter = Game::ContentEventParameter::New(reform->contentEvent);
    // A hook's text is an operation and a target key joined by a colon; the number beside it is
    // the operation's amount, here 4 for the advance.
    parameter->hooks->Add(Game::EventHook::New("StartProgram:works", 0.0f));
    parameter->hooks->Add(Game::EventHook::New("AdvanceProgram:works", 4.0f));
    // No program has this key, so this is the hook the refresh has to report.
    parameter->hooks->Add(Game::EventHook::New("StopProgram:nowhere", 0.0f));
    pack->eventParameters = scriptrt::List<Game::ContentEventParameter*>::New();
    pack->eventParameters->Add(parameter);
    // A parameter without hooks must pass through the refresh without a message.
    pack->eventParameters->Add(Game::ContentEventParameter::New(works->contentEvent)); // no hooks
    {
        // The block limits the capture to the first refresh, so the counts below cover that call
        // alone.
        LogCapture log;
        pack->Refresh();
        const std::string report =
            std::string(Game::Keys::kEventHookProblem) + "reform.event\", hook \"StopProgram:nowhere\"";
        size_t reported = 0;
        for (const LogCapture::Message& message : log.Messages())
            reported += message.text.find(report) != std::string::npos ? 1 : 0;
        EXPECT_EQ(1u, reported);
        // A total of one means that the two hooks aimed at "works" raised no message, although
        // that program comes from the pack being refreshed.
        EXPECT_EQ(1u, log.Messages().size()) << "the pack's own programs are known to the hooks";
    }
    {
        LogCapture quiet;
        pack->Refresh();
    }
    // Registering the hooks must not run them.
    ASSERT_EQ(Game::ProgramStateModule::kNotStarted, works->GetState());

    // The last argument, true here, marks a stage that is only shown; showing it repeatedly must
    // start nothing.
    for (int32_t shown = 0; shown < 3; ++shown)
        reform->contentEvent->RunStage(0, a, nullptr, false, 0, true);
    works->contentEvent->ApplyOption(0, a, nullptr, false, 0, false);
    // Differs from the call that takes effect below only in its fourth argument, which marks an
    // option restored by a load.
    reform->contentEvent->ApplyOption(0, a, nullptr, true, 0, false);
    EXPECT_EQ(Game::ProgramStateModule::kNotStarted, works->GetState()) << "shown, another event, restored";

    reform->contentEvent->ApplyOption(0, a, nullptr, false, 0, false);
    EXPECT_EQ(Game::ProgramStateModule::kRunning, works->GetState());
    // Hooks registered twice would have advanced the program by 4 two times, to 8.
    EXPECT_FLOAT_EQ(4.0f, works->GetProgress()) << "registered once over two refreshes";
    // The hooks act on the program they name, not on the one whose event ran them.
    EXPECT_EQ(Game::ProgramStateModule::kNotStarted, reform->GetState());
}
} // namespace contenteventtests
