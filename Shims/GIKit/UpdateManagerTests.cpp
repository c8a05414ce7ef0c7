/*
 * Drives the update manager through real solves and compares the texels, coefficients and counters
 * it leaves behind with worked-out values. AtlasScene holds the shared setup: one image, a thread
 * group, a manager and the records its systems point at. Most checks follow one path: allocate and
 * add objects, post commands or set the constant, then call Solve and read the result. The read
 * has to come after FlushAndWait or Shutdown once the worker thread runs; before the first Update,
 * commands run on the calling thread and can be checked at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "Shims/GIKit/Commands.h"
#include "Shims/GIKit/Records.h"
#include "Shims/GIKit/Systems.h"
#include "Shims/GIKit/Testing/KitTestSupport.h"
#include "Shims/GIKit/UpdateManager.h"

namespace
{
using gikit_test::ImageTexture;
using gikit_test::PlainThreadGroup;

// Appends its number to a shared list and notes the thread it ran on.
class RecordingCommand final : public gikit::CommandBase<RecordingCommand>
{
public:
    // Keeps pointers, not lists, so the copies that Clone puts in the queue append to the same two
    // vectors as the original. Both vectors must outlive the last queued copy.
    RecordingCommand(int number, std::vector<int>* order, std::vector<std::thread::id>* threads)
        : m_Number(number), m_Order(order), m_Threads(threads)
    {
    }
    // Appends without a lock. The tests read the lists only after an inline run, a FlushAndWait or
    // a Shutdown, when no queued command is still appending.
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

// One atlas image of `atlasSize` square texels and the records of the systems placed in it; torn down in
// the order the kit needs (manager first, records after).
struct AtlasScene
{
    // Texels along one side. A row is 16 × 4 = 64 bytes, which is also the pitch handed to the
    // textures.
    static constexpr int32_t kAtlasSize = 16;

    // Zero threads gives a null group, which makes the manager solve inline. The group is handed
    // over through the properties, but the scene keeps its pointer to read the recorded phases
    // later.
    explicit AtlasScene(int32_t threads) : group(threads > 0 ? new PlainThreadGroup(threads, &groupReleases) : nullptr)
    {
        gikit::UpdateManagerProperties properties;
        properties.m_ThreadGroup = group;
        manager = new gikit::MultithreadCpuUpdateManager(properties);
        // 0xEE marks bytes no solve has written. The vector must keep its size from here on,
        // because the textures hold pointers into its storage.
        image.assign(kAtlasSize * kAtlasSize * 4, 0xEE);
    }
    // The manager's systems and spaces refer to the workspaces, cores and textures, so it goes
    // before them. A test may have deleted the manager already and set the pointer to null, in
    // which case the first delete does nothing.
    ~AtlasScene()
    {
        delete manager;
        delete group;
        for (gikit::InputWorkspace* workspace : workspaces)
            gikit::FreeInputWorkspace(workspace);
        for (gikit::RadSystemCore* core : cores)
            gikit::FreeRadSystemCore(core);
        for (ImageTexture* texture : textures)
            delete texture;
    }

    // A system of `width` × `height` output texels at (x, y) of the atlas; false when any kit step refused it.
    bool AddSystem(uint64_t guid, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t format = gikit::kTextureFormatRGBA8)
    {
        // The records go into the scene's lists before the manager sees them, so the destructor
        // frees them even when a later step returns false. The second half of the identifier is 0,
        // which is why the tests look systems up as {guid, 0}.
        workspaces.push_back(gikit_test::MakeWorkspace(guid, 0));
        cores.push_back(gikit_test::MakeCore(guid, 0, width, height));
        gikit::CpuSystem* system = manager->AllocateSystem(workspaces.back(), &visibility, 1);
        if (system == nullptr || !manager->AddSystem(system))
            return false;
        // The texture is a window into the atlas: it starts at the block's first texel and steps
        // by the full atlas row. For (8, 5) the start is (5 × 16 + 8) × 4 = byte 352, and the next
        // row of the block lies 64 bytes further.
        textures.push_back(new ImageTexture(&image[static_cast<size_t>((y * kAtlasSize + x) * 4)], kAtlasSize * 4,
                                            format, &textureReleases));
        // Only the first of the four outputs is bound; the other three stay null.
        gikit::IGpuTexture* outputs[4] = {textures.back(), nullptr, nullptr, nullptr};
        gikit::SolutionSpace* space = manager->AllocateSystemSolutionSpace(cores.back(), outputs, 6);
        if (space == nullptr)
            return false;
        // The system must have been added first, since the space is attached by identifier to an
        // added system. The manager owns the space from here on.
        manager->SetSystemSolutionSpace(system->GetGuid(), space);
        return true;
    }

    const uint8_t* Texel(int32_t x, int32_t y) const { return &image[static_cast<size_t>((y * kAtlasSize + x) * 4)]; }

    std::atomic<int> groupReleases{0};
    std::atomic<int> textureReleases{0};
    PlainThreadGroup* group;
    gikit::MultithreadCpuUpdateManager* manager;
    std::vector<uint8_t> image;
    std::vector<gikit::InputWorkspace*> workspaces;
    std::vector<gikit::RadSystemCore*> cores;
    std::vector<ImageTexture*> textures;
    uint8_t visibility[16] = {};
};

// Update only queues the solve, so the wait is what makes the image, coefficients and counters
// ready to read on return.
void Solve(gikit::MultithreadCpuUpdateManager& manager)
{
    manager.Update();
    manager.FlushAndWait();
}

TEST(GIKitUpdateManager, CommandsRunInSubmissionOrderOnTheWorkerThread)
{
    AtlasScene scene(2);
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    // Without this first solve there is no worker thread, and the commands below would run on the
    // test's own thread.
    Solve(*scene.manager); // starts the worker thread
    ASSERT_TRUE(scene.manager->IsCommandQueueing());
    for (int i = 0; i < 200; ++i)
    {
        // The command dies at the end of each pass while its queued copy may still be waiting, so
        // this also exercises Clone.
        RecordingCommand command(i, &order, &threads);
        scene.manager->Post(command);
        // Puts a solve into the queue after commands 0, 50, 100 and 150, to show that solves
        // between commands do not disturb their order.
        if (i % 50 == 0)
            scene.manager->Update();
    }
    scene.manager->FlushAndWait();
    ASSERT_EQ(200u, order.size());
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(i, order[static_cast<size_t>(i)]);
    for (const std::thread::id& thread : threads)
        EXPECT_NE(std::this_thread::get_id(), thread);
}

TEST(GIKitUpdateManager, ACommandPostedBeforeTheWorkerRunsHasTakenEffectOnReturn)
{
    AtlasScene scene(1);
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    EXPECT_FALSE(scene.manager->IsCommandQueueing());
    RecordingCommand command(7, &order, &threads);
    // No Update has run, so Post executes the command inline and the lists can be read without a
    // flush.
    scene.manager->Post(command);
    ASSERT_EQ(std::vector<int>{7}, order);
    EXPECT_EQ(std::this_thread::get_id(), threads[0]);
}

TEST(GIKitUpdateManager, SystemsNeedTheirRequiredBlocks)
{
    AtlasScene scene(1);
    gikit::InputWorkspace* workspace = gikit_test::MakeWorkspace(1, 2);
    gikit::InputWorkspace* blockless = gikit_test::MakeWorkspace(3, 4);
    // Leaves a workspace that exists but lacks its first block, a different refusal from the null
    // workspace below.
    gikit::FreeBlock(blockless->blocks[0]);
    uint8_t visibility[16] = {};

    EXPECT_EQ(nullptr, scene.manager->AllocateSystem(nullptr, visibility, 1));
    EXPECT_EQ(nullptr, scene.manager->AllocateSystem(blockless, visibility, 1));
    EXPECT_EQ(nullptr, scene.manager->AllocateSystem(workspace, nullptr, 1));
    EXPECT_EQ(nullptr, scene.manager->AllocateSystemSolutionSpace(nullptr, nullptr, 6));

    gikit::CpuSystem* system = scene.manager->AllocateSystem(workspace, visibility, 1);
    ASSERT_NE(nullptr, system);
    EXPECT_TRUE(scene.manager->AddSystem(system));
    // The same identifier a second time is refused, and the counter checked below stays at one.
    EXPECT_FALSE(scene.manager->AddSystem(system));
    EXPECT_TRUE(scene.manager->IsSystemRegistered(gikit::GeoGuid{1, 2}));
    EXPECT_EQ(1u, scene.manager->GetCounters().systemsAdded);

    // The worker thread has not been started, so the removal is complete on return and the counter
    // can be read straight away.
    scene.manager->RemoveSystem(gikit::GeoGuid{1, 2}, 0);
    EXPECT_FALSE(scene.manager->IsSystemRegistered(gikit::GeoGuid{1, 2}));
    EXPECT_EQ(1u, scene.manager->GetCounters().systemsRemoved);
    // These two workspaces are not in the scene's lists, so the test frees them itself, after the
    // system that used the first one is gone.
    gikit::FreeInputWorkspace(workspace);
    gikit::FreeInputWorkspace(blockless);
}

TEST(GIKitUpdateManager, OneUpdateFillsEverySystemBlockWithTheConstantAtItsOffset)
{
    AtlasScene scene(3);
    // The blocks differ in size and offset so that a wrong pitch or origin shows up. They cover 4
    // × 3 + 6 × 6 = 48 of the 256 texels.
    ASSERT_TRUE(scene.AddSystem(10, 0, 0, 4, 3));
    ASSERT_TRUE(scene.AddSystem(20, 8, 5, 6, 6));
    const float constant[4] = {0.25f, 0.5f, 1.0f, 1.0f};
    scene.manager->SetConstantIrradiance(constant);
    Solve(*scene.manager);

    uint8_t expected[4];
    // The expected bytes come from the kit's own encoder. Decoding them again and comparing with
    // the constant keeps a broken encoder from agreeing with itself.
    gikit::EncodeIrradianceTexel(constant, expected);
    float decoded[3];
    gikit::DecodeIrradianceTexel(expected, decoded);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(constant[channel], decoded[channel], 0.01f);

    // The far edges are exclusive: the block at (8, 5) with size 6 × 6 covers x 8 to 13 and y 5 to
    // 10.
    const auto inside = [](int32_t x, int32_t y, int32_t ox, int32_t oy, int32_t w, int32_t h)
    { return x >= ox && x < ox + w && y >= oy && y < oy + h; };
    for (int32_t y = 0; y < AtlasScene::kAtlasSize; ++y)
    {
        for (int32_t x = 0; x < AtlasScene::kAtlasSize; ++x)
        {
            const bool written = inside(x, y, 0, 0, 4, 3) || inside(x, y, 8, 5, 6, 6);
            const uint8_t untouched[4] = {0xEE, 0xEE, 0xEE, 0xEE};
            // Checks texels outside the blocks as well, so a write past a block's edge fails just
            // like a missing one.
            EXPECT_EQ(0, std::memcmp(written ? expected : untouched, scene.Texel(x, y), 4)) << x << ", " << y;
        }
    }
    const gikit::UpdateManagerCounters counters = scene.manager->GetCounters();
    EXPECT_EQ(2u, counters.systemSolves);

    // Nothing changed: the next update solves nothing.
    Solve(*scene.manager);
    EXPECT_EQ(2u, scene.manager->GetCounters().systemSolves);
}

TEST(GIKitUpdateManager, EveryPhaseWaitsForEveryWorkerEvenWithoutWork)
{
    AtlasScene scene(4);
    ASSERT_TRUE(scene.AddSystem(1, 0, 0, 2, 2));
    Solve(*scene.manager);
    // Ends the worker thread and stops the group, so the phase list is final and the stop count
    // below can be checked.
    scene.manager->Shutdown();
    std::lock_guard<std::mutex> lock(scene.group->mutex);
    // One update with one system gives three phases, in the order the solve needs them.
    ASSERT_EQ(3u, scene.group->phases.size());
    EXPECT_EQ("Enlighten Input Lighting", scene.group->phases[0].name);
    EXPECT_EQ("Enlighten Solvers", scene.group->phases[1].name);
    // No probe set: the phase still hands every worker its task.
    EXPECT_EQ("Enlighten Dynamic Object Interpolation", scene.group->phases[2].name);
    // The parentheses matter: this is four workers with one run each, while braces would make the
    // two-element list 4, 1.
    for (const PlainThreadGroup::Phase& phase : scene.group->phases)
        EXPECT_EQ(std::vector<int>(4, 1), phase.workersRun) << phase.name;
    EXPECT_EQ(1, scene.group->starts.load());
    EXPECT_EQ(1, scene.group->stops.load());
}

TEST(GIKitUpdateManager, OutputsAreTheSameWithOneAndFourWorkers)
{
    std::vector<std::vector<uint8_t>> images;
    for (int32_t threads : {1, 4})
    {
        AtlasScene scene(threads);
        // Twelve blocks of 3 × 4 texels in a grid of four columns, with one empty column after
        // each block. System index 6 lands at column 6 % 4 = 2 and row 6 / 4 = 1, which is (8, 4).
        for (uint64_t system = 0; system < 12; ++system)
            ASSERT_TRUE(scene.AddSystem(system + 1, static_cast<int32_t>(system % 4) * 4,
                                        static_cast<int32_t>(system / 4) * 4, 3, 4));
        const float constant[4] = {2.0f, 0.125f, 0.75f, 1.0f};
        scene.manager->SetConstantIrradiance(constant);
        Solve(*scene.manager);
        // Copies the image out before the scene is destroyed. The whole atlas is compared, so
        // stray writes count as differences too.
        images.push_back(scene.image);
    }
    EXPECT_EQ(images[0], images[1]);
}

TEST(GIKitUpdateManager, AnOutputOfAnotherFormatStaysUnboundAndIsReported)
{
    gikit_test::KitLogCapture log;
    AtlasScene scene(1);
    // Adding still succeeds with format 4, because the space is allocated and only the texture is
    // turned down. The solve then has nothing to write to, and the texel keeps its 0xEE.
    ASSERT_TRUE(scene.AddSystem(5, 0, 0, 2, 2, 4));
    Solve(*scene.manager);
    EXPECT_EQ(std::vector<std::string>{"SetGpuTexture: incompatible texture format"}, log.Messages());
    EXPECT_EQ(0xEE, scene.Texel(0, 0)[0]);
}

TEST(GIKitUpdateManager, ReleasingASolutionSpaceReleasesItsTexturesAndTheManagerItsGroup)
{
    std::atomic<int> groupReleases{0};
    {
        AtlasScene scene(2);
        ASSERT_TRUE(scene.AddSystem(5, 0, 0, 2, 2));
        ASSERT_TRUE(scene.AddSystem(6, 4, 0, 2, 2));
        Solve(*scene.manager);
        // The worker thread is running by now, so the removal is queued and the release count is
        // reliable only after the flush.
        scene.manager->RemoveSystem(gikit::GeoGuid{5, 0}, 0);
        scene.manager->FlushAndWait();
        EXPECT_EQ(1, scene.textureReleases.load());
        // Destroying the manager early lets the counts be read while the scene still exists. The
        // pointer is then cleared so the scene's destructor does not delete it again.
        delete scene.manager;
        scene.manager = nullptr;
        EXPECT_EQ(2, scene.textureReleases.load());
        EXPECT_EQ(1, scene.groupReleases.load());
        groupReleases = scene.groupReleases.load();
    }
    EXPECT_EQ(1, groupReleases.load());
}

TEST(GIKitUpdateManager, ProbeSetsGetTheConstantInTheirFirstCoefficients)
{
    AtlasScene scene(2);
    gikit::RadProbeSetCore* core = gikit::New<gikit::RadProbeSetCore>("test");
    std::memset(core->leading, 0, sizeof(core->leading));
    // The leading words carry the identifier, so this probe set is found later as {9, 0}. The
    // 16-byte block is there because allocation refuses a core without its first block.
    core->leading[0] = 9;
    core->blocks[0].data = gikit::Allocate(16, 16, "test");
    core->blocks[0].length = 16;
    // Two probes of three channels with nine coefficients each. Starting from -1 means the
    // expected zeros have to be written by the solve.
    std::vector<float> coefficients(2 * 27, -1.0f);
    EXPECT_EQ(nullptr, scene.manager->AllocateProbeSet(nullptr, 0, nullptr, 2, 9, coefficients.data()));
    gikit::ProbeSet* probeSet = scene.manager->AllocateProbeSet(core, 0, nullptr, 2, 9, coefficients.data());
    ASSERT_NE(nullptr, probeSet);
    ASSERT_TRUE(scene.manager->AddProbeSet(probeSet));
    const float constant[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    scene.manager->SetConstantIrradiance(constant);
    Solve(*scene.manager);

    for (size_t probe = 0; probe < 2; ++probe)
    {
        for (size_t i = 0; i < 27; ++i)
        {
            // Only the first of each channel's nine coefficients carries the constant: indices 0,
            // 9 and 18 hold 0.5, 0.25 and 0.125, the rest are zero. These powers of two are exact
            // in a float, so plain equality works.
            const float expected = i % 9 == 0 ? constant[i / 9] : 0.0f;
            EXPECT_EQ(expected, coefficients[probe * 27 + i]) << probe << " " << i;
        }
    }
    const gikit::GeoGuid guid{9, 0};
    EXPECT_TRUE(scene.manager->HasProbeSetOutputChanged(guid));
    // The first ask clears the change mark, so a second one without a solve in between reports
    // nothing.
    EXPECT_FALSE(scene.manager->HasProbeSetOutputChanged(guid));
    scene.manager->RemoveProbeSet(guid, 0);
    scene.manager->FlushAndWait();
    EXPECT_EQ(1u, scene.manager->GetCounters().probeSetsRemoved);
    // The manager must end before the core is freed, and also before the coefficient vector, which
    // is declared after the scene and would otherwise be destroyed first.
    delete scene.manager;
    scene.manager = nullptr;
    gikit::FreeRadProbeSetCore(core);
}

TEST(GIKitUpdateManager, AnEnvironmentUpdatePublishesTheMeanOfItsTexels)
{
    AtlasScene scene(1);
    ASSERT_TRUE(scene.AddSystem(1, 0, 0, 1, 1));
    // Six faces of 2 × 2 texels with four floats each: 24 texels, 96 floats.
    std::vector<float> texels(6 * 2 * 2 * 4, 0.0f);
    for (size_t i = 0; i < texels.size() / 4; ++i)
    {
        // Red alternates between 1 and 0, so 12 of 24 texels give a mean of 0.5. Green is 0.5
        // throughout and blue stays 0.
        texels[i * 4] = i % 2 == 0 ? 1.0f : 0.0f;
        texels[i * 4 + 1] = 0.5f;
    }
    scene.manager->UpdateEnvironment(gikit::GeoGuid{0, 8}, 2, texels.data());
    Solve(*scene.manager);
    const float mean[3] = {0.5f, 0.5f, 0.0f};
    uint8_t expected[4];
    gikit::EncodeIrradianceTexel(mean, expected);
    EXPECT_EQ(0, std::memcmp(expected, scene.Texel(0, 0), 4));
}

TEST(GIKitUpdateManager, ShutdownRunsWhatIsQueuedAndASecondShutdownDoesNothing)
{
    AtlasScene scene(2);
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    // Starts the worker thread, so the ten commands are queued instead of running inline.
    scene.manager->Update();
    for (int i = 0; i < 10; ++i)
    {
        RecordingCommand command(i, &order, &threads);
        scene.manager->Post(command);
    }
    scene.manager->Shutdown();
    // Shutdown has ended the worker thread, so the list is read without a flush.
    EXPECT_EQ(10u, order.size());
    scene.manager->Shutdown();
    EXPECT_FALSE(scene.manager->IsBusy());
}
// Runs a table of steps against two solved systems and counts how many are solved again after
// each. The steps build on each other and cannot be reordered freely: the first links system 1 to
// the environment that a later step marks, and the light has to exist before it is replaced or
// removed.
TEST(GIKitCommands, ParametersAndLightsChangeOnlyWhatTheyName)
{
    AtlasScene scene(2);
    ASSERT_TRUE(scene.AddSystem(1, 0, 0, 2, 2));
    ASSERT_TRUE(scene.AddSystem(2, 4, 0, 2, 2));
    Solve(*scene.manager);
    ASSERT_EQ(2u, scene.manager->GetCounters().systemSolves);
    const auto solves = [&] { return scene.manager->GetCounters().systemSolves; };

    struct Step
    {
        const char* name;
        std::function<void()> post;
        // How many systems the next update solves again, and below it the number of lights held
        // afterwards.
        uint64_t solvedAgain;
        size_t lights;
    };
    using EnvironmentCommand = gikit::SetParameterCommand<gikit::CpuSystem, gikit::GeoGuid>;
    using AlbedoCommand = gikit::SetParameterCommand<gikit::CpuSystem, gikit::SystemAlbedoData>;
    const gikit::GeoGuid environment{0, 8};
    const gikit::GeoGuid light{77, 1};
    const Step steps[] = {
        {"a new environment for system 1",
         [&]
         {
             EnvironmentCommand command({1, 0}, &gikit::CpuSystem::SetEnvironmentGuid, environment);
             scene.manager->Post(command);
         },
         1, 0},
        {"the same environment again",
         [&]
         {
             // Setting the value the system already has is no change, so nothing is solved.
             EnvironmentCommand command({1, 0}, &gikit::CpuSystem::SetEnvironmentGuid, environment);
             scene.manager->Post(command);
         },
         0, 0},
        {"a system nobody added",
         [&]
         {
             EnvironmentCommand command({9, 9}, &gikit::CpuSystem::SetEnvironmentGuid, environment);
             scene.manager->Post(command);
         },
         0, 0},
        {"system 2's albedo",
         [&]
         {
             // Names only system 2, so system 1 must not be solved along with it.
             AlbedoCommand command({2, 0}, &gikit::CpuSystem::SetAlbedoData, gikit::SystemAlbedoData());
             scene.manager->Post(command);
         },
         1, 0},
        {"the environment's systems changed", [&] { scene.manager->MarkEnvironmentChanged(environment); }, 1, 0},
        {"a light",
         [&]
         {
             gikit::UpdateLightCommandGeneric<gikit::PointLight> command(gikit::PointLight(), light, 0, 1, 0, 1);
             scene.manager->Post(command);
         },
         2, 1},
        {"the light replaced",
         [&]
         {
             // A light of another type under the same identifier replaces the first one: the count
             // stays at one, yet both systems are solved again.
             gikit::UpdateLightCommandGeneric<gikit::Spotlight> command(gikit::Spotlight(), light, 0, 1, 0, 1);
             scene.manager->Post(command);
         },
         2, 1},
        {"an unknown light removed",
         [&] {
             scene.manager->RemoveLight({1, 1});
         },
         0, 1},
        {"the light removed", [&] { scene.manager->RemoveLight(light); }, 2, 0},
    };
    for (const Step& step : steps)
    {
        // The counter only grows, so each step is judged by the difference across its own solve.
        const uint64_t before = solves();
        step.post();
        Solve(*scene.manager);
        EXPECT_EQ(step.solvedAgain, solves() - before) << step.name;
        EXPECT_EQ(step.lights, scene.manager->GetLightCount()) << step.name;
    }
}
} // namespace
