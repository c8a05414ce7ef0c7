// The director over graphs built in code: where a played tree is listed, its clock, the topology hook,
// deferred registration from a callback, script callbacks by name, and prepare walks on 1 and N workers.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Animation/DirectorGraph.h"
#include "Runtime/Animation/DirectorPlayer.h"
#include "Runtime/Animation/DirectorScheduler.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/DirectorLoopSlots.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Shims/ScriptRuntime/Metadata.h"
#include "Testing/LogCapture.h"

namespace directorschedulertests
{
// Shared by both script classes, which append in call order, so a test can compare a whole
// sequence at once. SetUp empties it, since it outlives each fixture.
std::vector<std::string> s_ScriptCalls;

// A script playable's managed side: two of the five callbacks.
class TimedScript : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TimedScript)
public:
    // std::to_string prints six decimals, so a time of 0.5 is logged as "OnSetTime:0.500000".
    void OnSetTime(float time) { s_ScriptCalls.push_back("OnSetTime:" + std::to_string(time)); }
    void OnDestroy() { s_ScriptCalls.push_back("OnDestroy"); }
};
class PlainScript : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PlainScript)
};

// The names given here are what the callback lookup matches. PrepareFrame, ProcessFrame and
// OnSetPlayState are left out on purpose, so this class gets a table entry with null methods in
// it.
SCRIPTRT_CLASS(TimedScript, "VantoEngine.dll", "DirectorTests", "TimedScript", scriptrt::ManagedObject)
{
    using Self = TimedScript;
    c.AddMethod<&Self::OnSetTime>("OnSetTime");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
// The empty body registers a class without methods, the case where the lookup answers -1 instead
// of adding a table entry.
SCRIPTRT_CLASS(PlainScript, "VantoEngine.dll", "DirectorTests", "PlainScript", scriptrt::ManagedObject) {}

// Counts its prepares; job-safe.
class CountingPlayable final : public Playable
{
public:
    CountingPlayable() : Playable(kKindGeneric) {}
    void PrepareFrame(const DirectorFrameData& frameData) override
    {
        // Walks may run on job workers, hence the atomic. Relaxed order is enough because the
        // count publishes no other data.
        prepares.fetch_add(1, std::memory_order_relaxed);
        lastFrame = frameData.frameCounter;
        // The base still runs, so counting adds to the normal prepare instead of replacing it.
        Playable::PrepareFrame(frameData);
    }
    std::atomic<int> prepares{0};
    int32_t lastFrame = -1;
};

// A player whose clock, slot and callbacks a test picks.
class TestPlayer final : public DirectorPlayer
{
public:
    explicit TestPlayer(MemLabelIdentifier label) : DirectorPlayer(label) {}
    uint32_t GetTimeMode() const override { return timeMode; }
    void ApplyUpdateSlot() override
    {
        // There is no graph until Play has made one, so a call before that does nothing.
        if (m_Graph != nullptr)
            m_Graph->SetUpdateSlot(slot);
    }
    void GetFrameCallbacks(dynamic_array<FrameCallbackSlot>& callbacks) override
    {
        // Uses the same slot as the tree, so the callback runs right after the prepare walks of
        // the evaluation that walked this player's tree. With no function set, the player joins no
        // callback group.
        if (frameCallback != nullptr)
            callbacks.push_back(FrameCallbackSlot{frameCallback, slot});
    }
    void OnGraphTopologyChanged(DirectorFrameData& frameData, Playable*, uint32_t) override
    {
        ++topologyChanges;
        // Sampled inside the hook, to prove the flag is already up when the player is told and not
        // only afterwards.
        sawChangeFlag = (frameData.changeFlags & DirectorFrameData::kTopologyChanged) != 0;
    }

    // The first three fields are inputs, which the tests set before Play so that they are in place
    // when the graph is set up. The last two are results written by the topology hook.
    uint32_t timeMode = 1;
    uint32_t slot = DirectorGraph::kDefaultUpdateSlot;
    FrameCallback frameCallback = nullptr;
    int topologyChanges = 0;
    bool sawChangeFlag = false;
};

// A FrameCallback is a plain function pointer that receives only the items, so what
// PlayFromCallback has to play is passed through these statics.
TestPlayer* s_Deferred = nullptr;
Playable* s_DeferredRoot = nullptr;
void PlayFromCallback(GraphEvaluationItems&)
{
    // Once Play has given the player a graph, the second condition fails, so later evaluations
    // don't play it again. The null check covers evaluations before the test has set the statics.
    if (s_Deferred != nullptr && s_Deferred->GetGraph() == nullptr)
        s_Deferred->Play(s_DeferredRoot->GetHandle().node, 0, nullptr);
}

class DirectorSchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override { s_ScriptCalls.clear(); }
    void TearDown() override
    {
        // The order matters: destroying players can leave graphs queued for removal, and those are
        // processed while the playables they refer to still exist. Only then are the playables
        // deleted.
        for (TestPlayer* player : m_Players)
            DestroyAndFreeObject(player);
        DirectorScheduler& director = GetDirectorScheduler();
        director.ProcessPendingRemovals();
        for (Playable* playable : m_Playables)
            VantoDelete(playable, kMemDirector);
        director.ProcessPendingDeletes();
        // The statics outlive the fixture and would otherwise point at the player and playable
        // freed above.
        s_Deferred = nullptr;
        s_DeferredRoot = nullptr;
    }
    TestPlayer* NewPlayer()
    {
        auto* player = VANTO_NEW(TestPlayer, kMemTest)(kMemTest);
        Object::AssignNewInstanceID(player);
        m_Players.push_back(player);
        return player;
    }
    // The fixture keeps ownership of the result, so tests must not delete it. Allocation uses
    // kMemDirector, the same label that TearDown passes to VantoDelete.
    template <typename T, typename... Args> T* Make(Args... args)
    {
        T* playable = VANTO_NEW(T, kMemDirector)(args...);
        m_Playables.push_back(playable);
        return playable;
    }
    // Compares addresses and never dereferences the graph, so a test may ask about one that has
    // already been released.
    static bool Lists(const GraphEvaluationItems& items, const DirectorGraph* graph)
    {
        for (const GraphEvaluationItem& item : items)
            if (item.graph == graph)
                return true;
        return false;
    }
    static bool Lists(const dynamic_array<DirectorGraph*>& graphs, const DirectorGraph* graph)
    {
        for (const DirectorGraph* listed : graphs)
            if (listed == graph)
                return true;
        return false;
    }

    std::vector<TestPlayer*> m_Players;
    std::vector<Playable*> m_Playables;
};

TEST_F(DirectorSchedulerTest, AManualGraphIsPreparedOnceAtPlayAndNeverAdvanced)
{
    TestPlayer* player = NewPlayer();
    // Set before Play so that the graph is manual from the start and doesn't enter the frame-rate
    // list.
    player->timeMode = DirectorGraph::kTimeModeManual;
    auto* root = Make<CountingPlayable>();
    player->Play(root->GetHandle().node, 0, nullptr);
    DirectorGraph* graph = player->GetGraph();
    ASSERT_NE(nullptr, graph);
    EXPECT_EQ(1, root->prepares.load()) << "binding walks the tree once";
    EXPECT_TRUE(graph->IsStarted());

    DirectorScheduler& director = GetDirectorScheduler();
    for (int frame = 0; frame < 3; ++frame)
    {
        director.BeginFrame();
        director.EvaluateSlot(2);
    }
    EXPECT_EQ(1, root->prepares.load());
    // The walk at Play counts as a prepare but not as a clock step: prepares is 1 while
    // frameCounter is still 0.
    EXPECT_EQ(0, graph->GetFrameData().frameCounter);
    EXPECT_FALSE(Lists(director.GetFrameRateGraphs(), graph));
    EXPECT_FALSE(Lists(director.GetJobItems(2), graph));
}

TEST_F(DirectorSchedulerTest, AScriptNodeSendsTheTreeToTheMainThreadAndANativeTreeToJobs)
{
    DirectorScheduler& director = GetDirectorScheduler();
    auto* native = Make<CountingPlayable>();
    auto* scripted = Make<Playable>(TimedScript::StaticClass(), static_cast<int32_t>(Playable::kKindGeneric));
    auto* mixed = Make<CountingPlayable>();
    // The root `mixed` is native itself and only its input has a script, so the test shows that
    // the whole tree is examined, not just the root.
    ASSERT_TRUE(ConnectPlayables(scripted, mixed, 0, -1));
    EXPECT_FALSE(scripted->CanRunInJob());

    TestPlayer* first = NewPlayer();
    TestPlayer* second = NewPlayer();
    first->Play(native->GetHandle().node, 0, nullptr);
    second->Play(mixed->GetHandle().node, 0, nullptr);
    EXPECT_TRUE(Lists(director.GetJobItems(2), first->GetGraph()));
    EXPECT_FALSE(Lists(director.GetMainThreadItems(2), first->GetGraph()));
    EXPECT_TRUE(Lists(director.GetMainThreadItems(2), second->GetGraph()));
    EXPECT_FALSE(Lists(director.GetJobItems(2), second->GetGraph())) << "one script node anywhere decides";
}

TEST_F(DirectorSchedulerTest, ReconnectingAnInputChangesTheHashAndRunsTheHookOnce)
{
    DirectorScheduler& director = GetDirectorScheduler();
    auto* root = Make<CountingPlayable>();
    auto* a = Make<CountingPlayable>();
    auto* b = Make<CountingPlayable>();
    // No input index is chosen here (-1). The connection lands at input 0, which the disconnect
    // further down relies on.
    ASSERT_TRUE(ConnectPlayables(a, root, 0, -1));
    TestPlayer* player = NewPlayer();
    player->Play(root->GetHandle().node, 0, nullptr);
    DirectorGraph* graph = player->GetGraph();

    director.BeginFrame();
    director.EvaluateSlot(2);
    // Binding already recorded the tree's hash, so the first evaluation finds nothing new.
    EXPECT_EQ(0, player->topologyChanges);

    root->DisconnectInput(0);
    // Puts b into the input that a has just left. The tree keeps its shape and size, and only the
    // identity of one node differs, which must be enough to change the hash.
    ASSERT_TRUE(ConnectPlayables(b, root, 0, 0));
    director.BeginFrame();
    director.EvaluateSlot(2);
    EXPECT_EQ(1, player->topologyChanges);
    EXPECT_TRUE(player->sawChangeFlag);
    // The bit stays up after the evaluation, so code running later in the frame can still see it.
    EXPECT_NE(0u, graph->GetFrameData().changeFlags & DirectorFrameData::kTopologyChanged);

    director.BeginFrame();
    EXPECT_EQ(0u, graph->GetFrameData().changeFlags) << "the next advance clears the bit";
    director.EvaluateSlot(2);
    EXPECT_EQ(1, player->topologyChanges) << "the new hash was kept";
}

TEST_F(DirectorSchedulerTest, PlayingFromACallbackGroupWaitsForTheNextEvaluation)
{
    DirectorScheduler& director = GetDirectorScheduler();
    TestPlayer* caller = NewPlayer();
    caller->frameCallback = &PlayFromCallback;
    // The statics are still null here, so the callback has nothing to play until both are set
    // below.
    caller->Play(Make<CountingPlayable>()->GetHandle().node, 0, nullptr);
    s_Deferred = NewPlayer();
    s_DeferredRoot = Make<CountingPlayable>();

    // Slot 2 walks the caller's tree, then runs PlayFromCallback with the evaluation still in
    // progress. The new graph is therefore created and started, but its registration is queued.
    director.EvaluateSlot(2);
    DirectorGraph* deferred = s_Deferred->GetGraph();
    ASSERT_NE(nullptr, deferred);
    EXPECT_TRUE(deferred->IsStarted());
    EXPECT_FALSE(Lists(director.GetFrameRateGraphs(), deferred)) << "no list changes during an evaluation";
    director.EvaluateSlot(5);
    EXPECT_TRUE(Lists(director.GetFrameRateGraphs(), deferred)) << "the next evaluation of any slot registers it";
    // Slot 5 only triggered the registration; the graph is listed under its own slot, 2.
    EXPECT_TRUE(Lists(director.GetJobItems(2), deferred));
}

TEST_F(DirectorSchedulerTest, TimeAdvancesOncePerFrameOrOncePerFixedStep)
{
    DirectorScheduler& director = GetDirectorScheduler();
    TestPlayer* frameRate = NewPlayer();
    TestPlayer* fixedRate = NewPlayer();
    // Slot 0 is what makes this graph fixed-rate, so FixedStepTime moves its clock and BeginFrame
    // does not.
    fixedRate->slot = 0;
    auto* frameRoot = Make<CountingPlayable>();
    auto* fixedRoot = Make<CountingPlayable>();
    frameRate->Play(frameRoot->GetHandle().node, 0, nullptr);
    fixedRate->Play(fixedRoot->GetHandle().node, 0, nullptr);
    EXPECT_TRUE(Lists(director.GetFixedRateGraphs(), fixedRate->GetGraph()));

    // One frame with three fixed steps.
    director.BeginFrame();
    for (int step = 0; step < 3; ++step)
    {
        // The clock moves before the walk, so the three walks see frames 1, 2 and 3.
        director.FixedStepTime();
        director.EvaluateSlot(0);
    }
    director.EvaluateSlot(2);
    EXPECT_EQ(1, frameRate->GetGraph()->GetFrameData().frameCounter);
    // A result of 3 rather than 4 shows that BeginFrame left this clock alone, just as 1 above
    // shows that the fixed steps left the other alone.
    EXPECT_EQ(3, fixedRate->GetGraph()->GetFrameData().frameCounter);
    EXPECT_EQ(3, fixedRoot->lastFrame) << "each fixed step's walk sees its own frame";
    EXPECT_EQ(1, frameRoot->lastFrame);
}

TEST_F(DirectorSchedulerTest, StoppingFreesTheGraphAtTheNextEvaluationAndTwiceIsNothing)
{
    DirectorScheduler& director = GetDirectorScheduler();
    TestPlayer* player = NewPlayer();
    auto* root = Make<CountingPlayable>();
    player->Play(root->GetHandle().node, 0, nullptr);
    // Kept because Stop clears the player's own pointer. After the removal it serves only as an
    // address to search for.
    DirectorGraph* graph = player->GetGraph();
    player->Stop();
    // The player has no graph by now, so the second call must not queue the same graph again.
    player->Stop();
    EXPECT_EQ(nullptr, player->GetGraph());
    EXPECT_EQ(0.0, player->GetTime());
    EXPECT_TRUE(Lists(director.GetFrameRateGraphs(), graph)) << "removal waits for the next evaluation";
    // Slot 3 has no tree of this test. Queued removals are handled at the start of an evaluation
    // whatever its slot.
    director.EvaluateSlot(3);
    EXPECT_FALSE(Lists(director.GetFrameRateGraphs(), graph));
    EXPECT_FALSE(Lists(director.GetJobItems(2), graph));
}

TEST_F(DirectorSchedulerTest, BindingNothingIsReportedAndTheGraphEvaluatesNothing)
{
    TestPlayer* player = NewPlayer();
    LogCapture log;
    player->Play(nullptr, 0, nullptr);
    EXPECT_TRUE(log.Contains("The playable you are trying to bind is null."));
    ASSERT_NE(nullptr, player->GetGraph());
    EXPECT_EQ(0u, player->GetGraph()->GetBindingCount());
    EXPECT_TRUE(player->GetGraph()->IsStarted());
    // Nothing is compared afterwards: the check is that evaluating a started graph with no
    // bindings completes.
    GetDirectorScheduler().EvaluateSlot(2);
}

TEST_F(DirectorSchedulerTest, ScriptCallbacksAreFoundByNameAndStopTheWalkWhenMissing)
{
    auto* scripted = Make<Playable>(TimedScript::StaticClass(), static_cast<int32_t>(Playable::kKindGeneric));
    auto* plain = Make<Playable>(PlainScript::StaticClass(), static_cast<int32_t>(Playable::kKindGeneric));
    // Indices are 1-based, so a found class is above 0 and can't be confused with the first array
    // position.
    EXPECT_GT(scripted->GetScriptCallbacksIndex(), 0);
    EXPECT_EQ(-1, plain->GetScriptCallbacksIndex()) << "a class with none of the five names";
    auto* again = Make<Playable>(TimedScript::StaticClass(), static_cast<int32_t>(Playable::kKindGeneric));
    EXPECT_EQ(scripted->GetScriptCallbacksIndex(), again->GetScriptCallbacksIndex()) << "one entry per class";

    // The script hears the time, then its inputs do.
    auto* below = Make<Playable>(TimedScript::StaticClass(), static_cast<int32_t>(Playable::kKindGeneric));
    ASSERT_TRUE(ConnectPlayables(below, scripted, 0, -1));
    scripted->SetTime(0.5);
    // One entry comes from `scripted` and one from `below`. Their texts are equal, so this proves
    // that both were told, not which came first.
    EXPECT_EQ((std::vector<std::string>{"OnSetTime:0.500000", "OnSetTime:0.500000"}), s_ScriptCalls);

    // A class with callbacks but no OnSetPlayState stops the play state at itself.
    scripted->SetPlayState(0);
    EXPECT_EQ(0, scripted->GetPlayState());
    EXPECT_EQ(Playable::kPlayStatePlaying, below->GetPlayState());

    s_ScriptCalls.clear();
    // Called directly on one node, not through DestroyPlayableTree, so a single entry is expected
    // although `below` has the same script.
    scripted->OnDestroy();
    EXPECT_EQ((std::vector<std::string>{"OnDestroy"}), s_ScriptCalls);
}

TEST_F(DirectorSchedulerTest, ManyJobSafeGraphsArePreparedOnceEachOnOneAndManyWorkers)
{
    // True when this test has to create the job system itself, and so must also destroy it. If a
    // queue already exists, both passes run on it.
    const bool ownJobSystem = !HasJobQueue();
    DirectorScheduler& director = GetDirectorScheduler();
    constexpr int kGraphs = 64;
    std::vector<CountingPlayable*> roots;
    for (int i = 0; i < kGraphs; ++i)
    {
        auto* root = Make<CountingPlayable>();
        // Each root has a leaf of its own: a walk touches only its own tree.
        ASSERT_TRUE(ConnectPlayables(Make<CountingPlayable>(), root, 0, -1));
        NewPlayer()->Play(root->GetHandle().node, 0, nullptr);
        roots.push_back(root);
    }
    // The pass without workers must come first, because the job system created for the second pass
    // stays up until the end.
    for (const bool withWorkers : {false, true})
    {
        if (withWorkers && ownJobSystem)
            CreateJobSystem();
        for (CountingPlayable* root : roots)
            root->prepares = 0;
        // Ten frames with one walk each give exactly 10 per root. A lost item would give less, an
        // item walked twice more.
        for (int frame = 0; frame < 10; ++frame)
        {
            director.BeginFrame();
            director.EvaluateSlot(2);
        }
        for (CountingPlayable* root : roots)
            ASSERT_EQ(10, root->prepares.load()) << (withWorkers ? "workers" : "inline");
    }
    if (ownJobSystem)
        DestroyJobSystem();
}
} // namespace directorschedulertests

namespace directorschedulertests
{
// Through the frame loop itself, with only the director's hooks in their slots.
TEST_F(DirectorSchedulerTest, TheFrameLoopAdvancesAndPreparesAGraphOncePerFrame)
{
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    // A copy, since `slots` refers to the global table that the next line empties. Other hooks
    // would otherwise run inside PlayerLoop, and later tests need them back.
    const PlayerLoopSlots saved = slots;
    slots = PlayerLoopSlots{};
    InstallDirectorLoopSlots();
    TestPlayer* player = NewPlayer();
    auto* root = Make<CountingPlayable>();
    player->Play(root->GetHandle().node, 0, nullptr);
    for (int frame = 0; frame < 3; ++frame)
        PlayerLoop();
    slots = saved;
    // Play adds no clock step, so three loops give 3 here but 4 prepares below.
    EXPECT_EQ(3, player->GetGraph()->GetFrameData().frameCounter);
    EXPECT_EQ(1 + 3, root->prepares.load()) << "the bind, then one prepare walk a frame in slot 2";
}
} // namespace directorschedulertests

namespace directorschedulertests
{
TEST_F(DirectorSchedulerTest, ADestroyedPlayerLeavesTheFrameRateListAtOnceAndTheFixedListLater)
{
    DirectorScheduler& director = GetDirectorScheduler();
    TestPlayer* frameRate = NewPlayer();
    TestPlayer* fixedRate = NewPlayer();
    fixedRate->slot = 0;
    frameRate->Play(Make<CountingPlayable>()->GetHandle().node, 0, nullptr);
    fixedRate->Play(Make<CountingPlayable>()->GetHandle().node, 0, nullptr);
    // Taken before the players are destroyed, as these addresses are all that is left to search
    // the lists with.
    const DirectorGraph* frameGraph = frameRate->GetGraph();
    const DirectorGraph* fixedGraph = fixedRate->GetGraph();
    // The test destroys both players itself, so the fixture must forget them or TearDown would
    // destroy them a second time.
    m_Players.clear();
    DestroyAndFreeObject(frameRate);
    DestroyAndFreeObject(fixedRate);
    // Checked with no evaluation in between: the frame-rate graph has to be gone as soon as its
    // player is.
    EXPECT_FALSE(Lists(director.GetFrameRateGraphs(), frameGraph));
    EXPECT_FALSE(Lists(director.GetJobItems(2), frameGraph));
    EXPECT_TRUE(Lists(director.GetFixedRateGraphs(), fixedGraph)) << "queued for the next evaluation";
    // Slot 4 holds neither graph; it only gives the queued removal its chance to run.
    director.EvaluateSlot(4);
    EXPECT_FALSE(Lists(director.GetFixedRateGraphs(), fixedGraph));
    EXPECT_FALSE(Lists(director.GetJobItems(0), fixedGraph));
}
} // namespace directorschedulertests
