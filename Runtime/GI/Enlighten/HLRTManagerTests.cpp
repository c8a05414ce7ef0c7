/*
 * Tests the worker-count arithmetic, the thread group on its own, and the update manager driven
 * from end to end. CountingWork and Tasks feed the thread group directly, RecordingCommand shows
 * where and in what order commands run, and EngineAtlas owns a manager with small systems that
 * write into one shared image. Tests read results only after Execute, FlushAndWait or the
 * manager's shutdown has returned, because until then other threads may still be writing them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/GITestSupport.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include "Runtime/GI/Enlighten/VantoGPUTextureUpdater.h"
#include "Shims/GIKit/Records.h"

namespace
{
TEST(GIWorkerThreadCount, FromProcessorsAndUsage)
{
    struct Case
    {
        int32_t processors;
        int32_t usage;
        int32_t workers;
    };
    // The six-processor rows pin the truncation: 33 percent is 1.98 and gives 1, 34 percent is
    // 2.04 and gives 2. Usages of 0 and -20 land on the minimum of one worker, and 150 on eight
    // processors stops at 8.
    const Case cases[] = {
        {1, 25, 1}, {1, 100, 1}, {8, 0, 1},  {8, -20, 1}, {4, 25, 1},    {8, 25, 2},
        {8, 50, 4}, {8, 150, 8}, {6, 33, 1}, {6, 34, 2},  {16, 100, 16},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.workers, GetWorkerThreadCount(test.processors, test.usage))
            << test.processors << " at " << test.usage;
}

// Each task counts its worker's steps; `work` items are shared by an atomic index.
struct CountingWork
{
    std::atomic<int> next{0};
    int items = 0;
    std::atomic<int> done{0};
    std::vector<std::atomic<int>> perWorker;
    // Written on every step, including one that finds no item left, so it shows that a worker ran
    // even when it had nothing to do.
    std::vector<std::atomic<bool>> otherThread;
    std::thread::id caller = std::this_thread::get_id();

    explicit CountingWork(int workers, int work) : items(work), perWorker(workers), otherThread(workers) {}

    // The atomic increment hands out each index once, however many workers compete for it.
    // Returning false ends the worker's loop; with two items, the calls that draw 0 and 1 do work
    // and a call that draws 2 or more stops its worker.
    static bool Step(void* object, int32_t worker)
    {
        auto& work = *static_cast<CountingWork*>(object);
        work.otherThread[static_cast<size_t>(worker)] = std::this_thread::get_id() != work.caller;
        if (work.next.fetch_add(1) >= work.items)
            return false;
        work.perWorker[static_cast<size_t>(worker)].fetch_add(1);
        work.done.fetch_add(1);
        return true;
    }
};

// Each task holds the address of the work object, which therefore has to stay alive until Execute
// returns.
std::vector<gikit::ThreadGroupTask> Tasks(CountingWork& work, int workers)
{
    std::vector<gikit::ThreadGroupTask> tasks(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i)
        tasks[static_cast<size_t>(i)] = {&CountingWork::Step, &work, nullptr, nullptr, i};
    return tasks;
}

// With no threads created, Stop has nothing to walk over. The configured count stays 3 because it
// comes from the constructor and not from the threads that exist.
TEST(HLRTThreadGroup, StoppingAGroupThatNeverStartedDoesNothing)
{
    HLRTThreadGroup group(3);
    group.Stop();
    EXPECT_EQ(0, group.GetRunningThreadCount());
    EXPECT_EQ(3, group.GetNumThreads());
}

// The same threads serve twenty rounds, so a start or done signal left over from one round would
// show up in the next as a wrong count or an early return.
TEST(HLRTThreadGroup, APhaseWaitsForEveryWorkerEvenOneWithoutWork)
{
    for (int workers : {1, 4})
    {
        HLRTThreadGroup group(workers);
        group.Start();
        EXPECT_EQ(workers, group.GetRunningThreadCount());
        for (int round = 0; round < 20; ++round)
        {
            // Fewer items than workers: some find nothing, and the phase still returns only when all are done.
            CountingWork work(workers, round % 3);
            std::vector<gikit::ThreadGroupTask> tasks = Tasks(work, workers);
            group.Execute(tasks.data(), "Enlighten Solvers");
            EXPECT_EQ(round % 3, work.done.load());
            for (int i = 0; i < workers; ++i)
                EXPECT_TRUE(work.otherThread[static_cast<size_t>(i)].load()) << "worker " << i << " ran its task";
        }
        group.Stop();
        EXPECT_EQ(0, group.GetRunningThreadCount());
        // Restartable, as the kit starts the group anew with each of its worker threads.
        group.Start();
        CountingWork work(workers, 100);
        std::vector<gikit::ThreadGroupTask> tasks = Tasks(work, workers);
        group.Execute(tasks.data(), "Enlighten Input Lighting");
        EXPECT_EQ(100, work.done.load());
    }
}

// Appends its number to a list and notes the thread it ran on.
class RecordingCommand final : public gikit::CommandBase<RecordingCommand>
{
public:
    RecordingCommand(int number, std::vector<int>* order, std::vector<std::thread::id>* threads)
        : m_Number(number), m_Order(order), m_Threads(threads)
    {
    }
    // The lists need no lock: a command runs either on the posting thread before the worker exists
    // or on the kit's single worker thread, and the test reads them only after waiting.
    void Execute(gikit::UpdateWorker&) override
    {
        m_Order->push_back(m_Number);
        m_Threads->push_back(std::this_thread::get_id());
    }

private:
    int m_Number;
    std::vector<int>* m_Order;
    std::vector<std::thread::id>* m_Threads;
};

// Checks both ways a command can travel. Before the first Update it runs inside the post call on
// the calling thread; afterwards it is queued and runs on another thread in posting order.
TEST(HLRTManager, CommandsRunInOrderOnTheWorkerAndAtOnceBeforeIt)
{
    gi_test::KitHooks hooks;
    HLRTManager* manager = CreateHLRTManager(2);
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    RecordingCommand first(-1, &order, &threads);
    PostUpdateManagerCommand(first, *manager);
    ASSERT_EQ(1u, order.size()); // no worker thread yet: done on return
    EXPECT_EQ(std::this_thread::get_id(), threads[0]);

    // This first Update brings up the worker thread, so the posts that follow are queued instead
    // of run in place.
    manager->Update();
    for (int i = 0; i < 500; ++i)
    {
        // The command dies at the end of each iteration while its work may still be pending, which
        // is possible because a queued command is copied.
        RecordingCommand command(i, &order, &threads);
        PostUpdateManagerCommand(command, *manager);
    }
    manager->FlushAndWait();
    // One immediate command plus 500 queued ones. The immediate one holds index 0, so queued
    // command i is found at i + 1.
    ASSERT_EQ(501u, order.size());
    for (int i = 0; i < 500; ++i)
    {
        EXPECT_EQ(i, order[static_cast<size_t>(i) + 1]);
        EXPECT_NE(std::this_thread::get_id(), threads[static_cast<size_t>(i) + 1]);
    }
    manager->Shutdown();
    manager->Release();
}

// Systems of one atlas solved through the engine's updaters and worker threads.
struct EngineAtlas
{
    // In texels, at four bytes each: a row is 128 bytes and the whole image 4096.
    static constexpr int32_t kAtlasSize = 32;

    // The image gets its full size here and must never be resized, because the texture
    // descriptions point into its storage.
    explicit EngineAtlas(int32_t workers) : manager(CreateHLRTManager(workers)), image(kAtlasSize * kAtlasSize * 4, 0)
    {
    }
    // The manager goes first: until Shutdown has ended its threads, a solve may still be using the
    // workspaces and cores freed below.
    ~EngineAtlas()
    {
        manager->Shutdown();
        manager->Release();
        for (gikit::InputWorkspace* workspace : workspaces)
            gikit::FreeInputWorkspace(workspace);
        for (gikit::RadSystemCore* core : cores)
            gikit::FreeRadSystemCore(core);
    }

    // Builds the smallest records the kit accepts for one system, adds the system, and gives it a
    // solution space that writes at texel (x, y) of the shared image. The records are kept in the
    // lists, since they have to live until the manager is gone.
    VantoGPUTextureUpdater::Desc Add(uint64_t guid, int32_t x, int32_t y, int32_t width, int32_t height)
    {
        auto* workspace = gikit::New<gikit::InputWorkspace>("test");
        std::memcpy(workspace->id, &guid, 8);
        std::memset(workspace->id + 8, 0, 8);
        workspace->blocks[0].data = gikit::Allocate(16, 16, "test");
        workspace->blocks[0].length = 16;
        auto* core = gikit::New<gikit::RadSystemCore>("test");
        std::memset(core->leading, 0, sizeof(core->leading));
        // The core repeats the workspace's 16-byte id, followed by the output width at byte 16 and
        // the height at byte 20.
        std::memcpy(core->leading, workspace->id, 16);
        std::memcpy(core->leading + 16, &width, 4);
        std::memcpy(core->leading + 20, &height, 4);
        workspaces.push_back(workspace);
        cores.push_back(core);

        gikit::CpuSystem* system = manager->AllocateSystem(workspace, visibility, 1);
        // The null test comes first, so a failed allocation is reported without being added.
        // EXPECT is used because the ASSERT macros cannot appear in a function that returns a
        // value.
        EXPECT_TRUE(system != nullptr && manager->AddSystem(system));
        systems.push_back(system);
        VantoGPUTextureUpdater::Desc desc;
        desc.rowPitch = kAtlasSize * 4;
        desc.width = width;
        desc.height = height;
        // The first byte of the system's rectangle: position (8, 8) gives (8 * 32 + 8) * 4 = 1056.
        // Rows follow at the pitch of the whole atlas, not at the system's own width.
        desc.destination = &image[static_cast<size_t>((y * kAtlasSize + x) * 4)];
        gikit::IGpuTexture* textures[4] = {CreateVantoGPUTexture(desc), nullptr, nullptr, nullptr};
        gikit::SolutionSpace* space = manager->AllocateSystemSolutionSpace(core, textures, 6);
        EXPECT_NE(nullptr, space);
        manager->SetSystemSolutionSpace(system->GetGuid(), space);
        return desc;
    }

    HLRTManager* manager;
    std::vector<uint8_t> image;
    std::vector<gikit::InputWorkspace*> workspaces;
    std::vector<gikit::RadSystemCore*> cores;
    std::vector<gikit::CpuSystem*> systems;
    uint8_t visibility[16] = {};
};

// Solves the same sixteen systems with one worker and with four and compares the images byte by
// byte, so any result that depended on how the work is split would fail.
TEST(HLRTManager, OutputsAreTheSameWithOneAndFourEnlightenWorkers)
{
    gi_test::KitHooks hooks;
    std::vector<std::vector<uint8_t>> images;
    for (int32_t workers : {1, 4})
    {
        EngineAtlas atlas(workers);
        // Each system takes a cell of 8 × 8 texels but fills only 7 × 5, which leaves a gap
        // between neighbours. System 5 goes to column 1 and row 1, texel (8, 8).
        for (uint64_t system = 0; system < 16; ++system)
            atlas.Add(system + 1, static_cast<int32_t>(system % 4) * 8, static_cast<int32_t>(system / 4) * 8, 7, 5);
        const float constant[4] = {0.25f, 0.5f, 1.0f, 1.0f};
        atlas.manager->SetConstantIrradiance(constant);
        atlas.manager->Update();
        atlas.manager->FlushAndWait();
        EXPECT_EQ(16u, atlas.manager->GetCounters().systemSolves);
        // Copied here because the image goes away with the atlas at the end of the iteration, and
        // only after the wait because workers write into it until then.
        images.push_back(atlas.image);
    }
    EXPECT_EQ(images[0], images[1]);
}

// Follows the dirty marks of a texture set through three solves: one with first output, one
// without any change, and one forced by resetting the counters.
TEST(HLRTManager, ItsSystemsAreAtlasedAndFlagTheirOutputTexturesAfterASolveWithNewOutput)
{
    gi_test::KitHooks hooks;
    AtlasTextureSet set;
    // On the heap so that it can be destroyed before the last check, while the texture set is
    // still alive.
    auto* atlas = new EngineAtlas(2);
    atlas->Add(1, 0, 0, 4, 4);
    atlas->Add(2, 8, 0, 4, 4);
    for (gikit::CpuSystem* system : atlas->systems)
    {
        auto* atlased = dynamic_cast<AtlasedSystem*>(system);
        ASSERT_NE(nullptr, atlased);
        EXPECT_EQ(nullptr, atlased->GetAtlasTextureSet());
        atlased->SetAtlasTextureSet(&set);
    }
    set.users = 4; // two bindings per system, the first counted at creation

    atlas->manager->Update();
    atlas->manager->FlushAndWait();
    EXPECT_EQ(1, set.dirty[0]);
    EXPECT_EQ(1, set.dirty[1]);
    EXPECT_EQ(0, set.dirty[2]); // the directionality texture is filled once, when a system is added

    // Nothing changed: the next solve has no new output to flag.
    set.dirty[0] = set.dirty[1] = 0;
    atlas->manager->Update();
    atlas->manager->FlushAndWait();
    EXPECT_EQ(0, set.dirty[0]);
    EXPECT_EQ(0, set.dirty[1]);

    // The input is still unchanged, but after the reset the systems produce output again, so the
    // mark returns.
    atlas->manager->ResetUpdateCounters(-1);
    atlas->manager->Update();
    atlas->manager->FlushAndWait();
    EXPECT_EQ(1, set.dirty[0]);

    delete atlas; // the kit destroys both systems: the set has no users left
    EXPECT_EQ(0, set.users.load());
}

// Ends a manager that still has work pending, with one worker and with three. A hang, a crash or a
// lost command would show that the end does not wait for the queue.
TEST(HLRTManager, ReleasedWithSolvesAndCommandsInFlight)
{
    gi_test::KitHooks hooks;
    for (int32_t workers : {1, 3})
    {
        EngineAtlas* atlas = new EngineAtlas(workers);
        for (uint64_t system = 0; system < 8; ++system)
            atlas->Add(system + 1, static_cast<int32_t>(system) * 4, 0, 3, 3);
        // The queued commands hold the addresses of both lists and may still run while the atlas
        // is being deleted, so the lists have to outlive it.
        std::vector<int> order;
        std::vector<std::thread::id> threads;
        for (int i = 0; i < 50; ++i)
        {
            atlas->manager->Update();
            RecordingCommand command(i, &order, &threads);
            PostUpdateManagerCommand(command, *atlas->manager);
            // Gives the Update of the next round something to solve; without it later rounds would
            // have no new output and the solves would not overlap the end.
            atlas->manager->ResetUpdateCounters(-1);
        }
        // No flush: the end runs what is queued, stops the workers and frees every system.
        delete atlas;
        // Read without a lock, which is allowed because the thread that ran the commands has ended
        // by now.
        EXPECT_EQ(50u, order.size());
    }
}
} // namespace
