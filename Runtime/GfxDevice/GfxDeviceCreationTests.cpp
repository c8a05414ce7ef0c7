/*
 * Tests device creation, slot ownership, teardown and the reload lists against factories that make
 * logging devices and note each request. The fixture swaps these factories in, captures console
 * output, and restores the process-wide state afterwards. Table-driven tests feed command lines,
 * API numbers and flags through the creation functions and compare which factory was asked, with
 * what, and what became current. Because the slots hold raw pointers, tests that install a device
 * on the stack must have it out of the current slot before DestroyGfxDevice runs, which deletes
 * what it finds there. The reload test at the end uses no fixture and cleans up by itself.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/ProcessorCount.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Testing/LogCapture.h"
#include "Testing/ScopedCommandLine.h"

namespace
{
std::string s_GfxCreationPrinted;
bool GfxCreationPrintCapture(int, const char* format, va_list args)
{
    // Longer text would be cut at 255 characters; the creation line that the tests compare has 46,
    // newline included.
    char text[256];
    std::vsnprintf(text, sizeof(text), format, args);
    s_GfxCreationPrinted += text;
    return false;
}

// What the factories were asked, and the devices they made.
struct GfxCreationRequests
{
    // One entry for each factory call, in order, such as "metal 16" or "client 16 flags 1".
    std::vector<std::string> asked;
    // Makes the client factory answer null, as it does when the real device can't be made.
    bool clientFails = false;
};
// Global because the factories are plain function pointers and can carry no state of their own.
GfxCreationRequests s_GfxCreationRequests;

GfxDevice* MakeGfxCreationDevice(GfxDeviceRenderer kind)
{
    // Allocated under the label that DestroyGfxDevice and DestroyRealGfxDevice use for deletion,
    // so either may take the device over.
    LoggingGfxDevice* device = VANTO_NEW(LoggingGfxDevice, kMemGfxDevice)();
    device->SetRenderer(kind);
    return device;
}

GfxDevice* GfxCreationGLESFactory(GfxDeviceRenderer kind)
{
    s_GfxCreationRequests.asked.push_back("gles " + std::to_string(kind));
    return MakeGfxCreationDevice(kind);
}

GfxDevice* GfxCreationMetalFactory(GfxDeviceRenderer kind)
{
    s_GfxCreationRequests.asked.push_back("metal " + std::to_string(kind));
    return MakeGfxCreationDevice(kind);
}

GfxDevice* GfxCreationClientFactory(GfxDeviceRenderer kind, unsigned flags)
{
    // The request is noted before the outcome is chosen, so a failing client still shows up in the
    // list.
    s_GfxCreationRequests.asked.push_back("client " + std::to_string(kind) + " flags " + std::to_string(flags));
    return s_GfxCreationRequests.clientFails ? nullptr : MakeGfxCreationDevice(kind);
}

// Each test starts with no current device, an empty request list and logging factories in all
// three places.
class GfxDeviceCreationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A device left over from elsewhere would make each primary creation answer null.
        ASSERT_FALSE(IsGfxDeviceCreated());
        m_SavedGLES = SetGLESDeviceFactory(&GfxCreationGLESFactory);
        m_SavedMetal = SetMetalDeviceFactory(&GfxCreationMetalFactory);
        m_SavedClient = SetGfxDeviceClientFactory(&GfxCreationClientFactory);
        m_SavedPrint = SetConsolePrintOverride(&GfxCreationPrintCapture);
        s_GfxCreationRequests = GfxCreationRequests();
        s_GfxCreationPrinted.clear();
    }
    void TearDown() override
    {
        // Does nothing when the test left no current device. A test may therefore call TearDown
        // itself, as the null device test does.
        DestroyGfxDevice();
        SetGLESDeviceFactory(m_SavedGLES);
        SetMetalDeviceFactory(m_SavedMetal);
        SetGfxDeviceClientFactory(m_SavedClient);
        SetConsolePrintOverride(m_SavedPrint);
        // The modes and the API number are process-wide and would otherwise leak into the next
        // test.
        SetRequestedGfxThreadingMode(kGfxThreadingModeAutomatic);
        SetGfxThreadingMode(kGfxThreadingModeDirect);
        SetRenderingApiAlias(0);
    }

private:
    RealGfxDeviceFactory m_SavedGLES = nullptr;
    RealGfxDeviceFactory m_SavedMetal = nullptr;
    GfxDeviceClientFactory m_SavedClient = nullptr;
    ConsolePrintOverride m_SavedPrint = nullptr;
};

TEST_F(GfxDeviceCreationTest, OptionsAndApiDecideKindThreadingAndFlags)
{
    // This machine's processor count decides the automatic choice of an interactive run.
    const bool manyCores = GetProcessorCountAlias() > 1;
    const std::string autoFlags = manyCores ? "1" : "0";
    const GfxThreadingMode autoMode = manyCores ? kGfxThreadingModeThreaded : kGfxThreadingModeNonThreaded;
    const std::string autoLine = "GfxDevice: creating device client; threaded=" + autoFlags + "\n";
    // One command line and API number, with the factory call, mode in effect, console text and
    // device kind they must lead to. The kind is compared when a device was made.
    struct Case
    {
        std::vector<const char*> words;
        int api;
        bool clientFails;
        std::string asked; // "" when nothing is made
        GfxThreadingMode mode;
        std::string printed;
        GfxDeviceRenderer kind;
    };
    // The rows cover the automatic choice, runs that aren't interactive, each forced mode, OpenGL
    // ES kinds that go direct even with threading forced, API numbers without a device, and a
    // failing client. In the last row the line is printed and the client is asked, yet the mode
    // ends as direct because the factory answered null.
    const Case cases[] = {
        {{}, 4, false, "client 16 flags " + autoFlags, autoMode, autoLine, kGfxRendererMetal},
        {{"-batchmode"},
         4,
         false,
         "client 16 flags 0",
         kGfxThreadingModeNonThreaded,
         "GfxDevice: creating device client; threaded=0\n",
         kGfxRendererMetal},
        {{"-automated"},
         4,
         false,
         "client 16 flags 0",
         kGfxThreadingModeNonThreaded,
         "GfxDevice: creating device client; threaded=0\n",
         kGfxRendererMetal},
        {{"-FORCE-GFX-MT", "-batchmode"},
         4,
         false,
         "client 16 flags 1",
         kGfxThreadingModeThreaded,
         "GfxDevice: creating device client; threaded=1\n",
         kGfxRendererMetal},
        {{"-force-gfx-st"},
         4,
         false,
         "client 16 flags 0",
         kGfxThreadingModeNonThreaded,
         "GfxDevice: creating device client; threaded=0\n",
         kGfxRendererMetal},
        {{"-force-gfx-mt", "-Force-Gfx-Direct"}, 4, false, "metal 16", kGfxThreadingModeDirect, "", kGfxRendererMetal},
        {{}, 2, false, "gles 8", kGfxThreadingModeDirect, "", kGfxRendererOpenGLES20},
        {{"-force-gfx-mt"}, 3, false, "gles 11", kGfxThreadingModeDirect, "", kGfxRendererOpenGLES3x},
        {{}, 0, false, "", kGfxThreadingModeDirect, "", kGfxRendererNull},
        {{}, 5, false, "", kGfxThreadingModeDirect, "", kGfxRendererNull},
        {{"-force-gfx-mt"},
         4,
         true,
         "client 16 flags 1",
         kGfxThreadingModeDirect,
         "GfxDevice: creating device client; threaded=1\n",
         kGfxRendererMetal},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.words) + " api " + std::to_string(c.api));
        s_GfxCreationRequests = GfxCreationRequests();
        s_GfxCreationRequests.clientFails = c.clientFails;
        s_GfxCreationPrinted.clear();
        // Parsing leaves the mode alone when no option is present, so a row without options would
        // inherit the previous row's mode.
        SetRequestedGfxThreadingMode(kGfxThreadingModeAutomatic);
        SetRenderingApiAlias(c.api);
        GfxDevice* device = nullptr;
        {
            // The command line must stay in place for creation as well as parsing, since
            // "-batchmode" and "-automated" take effect when creation asks whether the run is
            // interactive.
            ScopedCommandLine commandLine(c.words);
            ParseGfxThreadingOptions();
            device = CreateGfxDevice(0);
        }
        // Nothing is made when no factory was asked or when the client failed.
        const bool made = !c.asked.empty() && !c.clientFails;
        EXPECT_EQ(made, device != nullptr);
        EXPECT_EQ(made, IsGfxDeviceCreated());
        // An empty text expects no factory call at all: API 0 or 5 gives the null kind, which
        // CreateRealGfxDevice turns down without asking a factory.
        EXPECT_EQ(c.asked.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.asked},
                  s_GfxCreationRequests.asked);
        EXPECT_EQ(c.mode, GetGfxThreadingMode());
        EXPECT_EQ(c.printed, s_GfxCreationPrinted);
        if (device != nullptr)
        {
            EXPECT_EQ(c.kind, device->GetRenderer());
            EXPECT_EQ(device, &GetGfxDevice());
            EXPECT_TRUE(TextureIdMap::IsCreated());
            EXPECT_NE(nullptr, GetGfxDevicePlayerLoopStep());
        }
        // Also runs for rows that made nothing; there it returns at once, and the map and the loop
        // step were not set up in the first place.
        DestroyGfxDevice();
        EXPECT_FALSE(TextureIdMap::IsCreated());
        EXPECT_EQ(nullptr, GetGfxDevicePlayerLoopStep());
        // A direct creation doesn't write the mode in effect, so the value of a client row has to
        // be cleared for the rows after it.
        SetGfxThreadingMode(kGfxThreadingModeDirect);
    }
}

TEST_F(GfxDeviceCreationTest, FlagsFromProcessorsRunAndRequest)
{
    // Passing the processor count and the kind of run as plain values makes these rows independent
    // of the machine.
    struct Case
    {
        int kind;
        GfxThreadingMode requested;
        int processors;
        bool interactive;
        unsigned callerFlags;
        unsigned flags;
    };
    // In the sixth row eight processors and an interactive run set the threaded bit although
    // direct was requested, so the result is 0x1 | 0x4 = 0x5. With one processor the same request
    // gives 0x4 alone.
    const Case cases[] = {
        {16, kGfxThreadingModeAutomatic, 1, true, 0, 0},                  // one core: no worker
        {16, kGfxThreadingModeAutomatic, 8, true, 0, kGfxCreateThreaded}, // many cores, interactive
        {16, kGfxThreadingModeAutomatic, 8, false, 0, 0},                 // batch or automated run
        {16, kGfxThreadingModeThreaded, 1, false, 0, kGfxCreateThreaded}, // forced worker wins
        {16, kGfxThreadingModeNonThreaded, 8, true, 0, 0},                // client without worker
        {16, kGfxThreadingModeDirect, 8, true, 0, kGfxCreateThreaded | kGfxCreateDirect},
        {16, kGfxThreadingModeDirect, 1, true, 0, kGfxCreateDirect},
        {8, kGfxThreadingModeAutomatic, 1, true, 0, kGfxCreateDirect}, // OpenGL ES: always direct
        {11, kGfxThreadingModeThreaded, 8, true, 0, kGfxCreateThreaded | kGfxCreateDirect},
        {16, kGfxThreadingModeAutomatic, 1, true, kGfxCreateSecondary, kGfxCreateSecondary},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.flags, GetGfxCreateFlags(c.kind, c.requested, c.processors, c.interactive, c.callerFlags))
            << c.kind << " " << c.requested << " " << c.processors << " " << c.interactive;

    // Goes past 21, the highest kind in the mask, so that bits which must be clear are tested as
    // well as those that must be set.
    for (int kind = 1; kind <= 24; ++kind)
    {
        const bool threadable =
            kind == 1 || kind == 2 || kind == 12 || kind == 13 || kind == 14 || kind == 16 || kind == 20 || kind == 21;
        EXPECT_EQ(threadable, CanGfxDeviceKindRunThreaded(kind)) << kind;
    }
}

TEST_F(GfxDeviceCreationTest, FirstThreadingOptionPresentWins)
{
    struct Case
    {
        std::vector<const char*> words;
        GfxThreadingMode requested;
    };
    // The third row puts mt first on the line and still expects direct: what counts is the order
    // in which the parser asks, not the order of the words.
    const Case cases[] = {
        {{}, kGfxThreadingModeAutomatic},
        {{"-force-gfx-st", "-force-gfx-mt"}, kGfxThreadingModeNonThreaded},
        {{"-force-gfx-mt", "-force-gfx-direct"}, kGfxThreadingModeDirect},
        {{"-FORCE-GFX-ST"}, kGfxThreadingModeNonThreaded},
        {{"force-gfx-mt"}, kGfxThreadingModeAutomatic}, // an option needs its dash
    };
    for (const Case& c : cases)
    {
        SetRequestedGfxThreadingMode(kGfxThreadingModeAutomatic);
        ScopedCommandLine commandLine(c.words);
        ParseGfxThreadingOptions();
        EXPECT_EQ(c.requested, GetRequestedGfxThreadingMode()) << ::testing::PrintToString(c.words);
    }
}

TEST_F(GfxDeviceCreationTest, DirectDeviceIsItsOwnRealDeviceOnEveryThread)
{
    // API 2 gives an OpenGL ES kind, which is created direct and so leaves the real slot empty.
    SetRenderingApiAlias(2);
    GfxDevice* device = CreateGfxDevice(0);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(device, &GetRealGfxDevice());
    bool ownerOnOtherThread = false;
    // The thread never took the device, yet it must get true because no separate real device
    // exists. The join before the check makes the flag's value visible here.
    std::thread other([&] { ownerOnOtherThread = IsRealGfxDeviceOwnerThread(); });
    other.join();
    EXPECT_TRUE(ownerOnOtherThread);
    EXPECT_TRUE(IsRealGfxDeviceOwnerThread());
}

TEST_F(GfxDeviceCreationTest, RealDeviceBelongsToTheThreadThatTookIt)
{
    // The real device comes from the heap because DestroyRealGfxDevice deletes it. The client is
    // on the stack and must not be deleted through its slot.
    LoggingGfxDevice* real = static_cast<LoggingGfxDevice*>(MakeGfxCreationDevice(kGfxRendererMetal));
    LoggingGfxDevice client;
    SetGfxDevice(&client);
    // This makes the main thread the owner, which is why the worker's first question is answered
    // with false.
    SetRealGfxDevice(real);
    EXPECT_EQ(real, &GetRealGfxDevice());
    EXPECT_EQ(&client, &GetGfxDevice());

    bool ownerBefore = true;
    bool ownerAfter = false;
    std::thread worker(
        [&]
        {
            ownerBefore = IsRealGfxDeviceOwnerThread();
            // Taking over changes the owner and not the slot; the main thread loses ownership by
            // the same store.
            SetRealGfxDeviceOwnerThread();
            ownerAfter = IsRealGfxDeviceOwnerThread();
        });
    worker.join();
    EXPECT_FALSE(ownerBefore);
    EXPECT_TRUE(ownerAfter);
    EXPECT_FALSE(IsRealGfxDeviceOwnerThread());

    DestroyRealGfxDevice();
    // With the real slot empty again, the accessor falls back to the client.
    EXPECT_EQ(&client, &GetRealGfxDevice());
    // The client is taken out by hand, or the fixture's DestroyGfxDevice could try to delete an
    // object on the stack.
    SetGfxDevice(nullptr);
}

// Whoever deletes a device that a slot still names (a test's device installed as the real one, a client's real
// device), the slot is emptied with it rather than left naming freed memory.
TEST_F(GfxDeviceCreationTest, ADeviceDestroyedWhileASlotNamesItEmptiesTheSlot)
{
    LoggingGfxDevice current;
    SetGfxDevice(&current);
    GfxDevice* real = MakeGfxCreationDevice(kGfxRendererMetal);
    SetRealGfxDevice(real);
    ASSERT_EQ(real, GetUncheckedRealGfxDevice());
    // Deleted directly and not through DestroyRealGfxDevice, so nothing but the device's own
    // destruction can empty the slot.
    VantoDelete(real, kMemGfxDevice);
    EXPECT_EQ(&current, GetUncheckedRealGfxDevice()) << "the real slot names the freed device";

    // One device in both slots: a single deletion has to empty the two of them.
    GfxDevice* alone = MakeGfxCreationDevice(kGfxRendererMetal);
    SetGfxDevice(alone);
    SetRealGfxDevice(alone);
    VantoDelete(alone, kMemGfxDevice);
    EXPECT_FALSE(IsGfxDeviceCreated());
    EXPECT_EQ(nullptr, GetUncheckedRealGfxDevice());
}

// Counts calls in a global because the callback is a plain function.
int s_GfxCreationCapsFinished = 0;
void GfxCreationCapsFinished()
{
    ++s_GfxCreationCapsFinished;
}

// Every back end's device, not only the stand-in's, must leave creation with a final record.
TEST_F(GfxDeviceCreationTest, EveryKindOfCreationFinalisesTheCapabilities)
{
    struct Case
    {
        int api;
        unsigned callerFlags;
        GfxThreadingMode requested;
    };
    // These rows take each way through creation: direct for both back ends, through a client, and
    // the early return for a secondary device.
    const Case cases[] = {
        {2, 0, kGfxThreadingModeAutomatic},                  // OpenGL ES, direct
        {4, 0, kGfxThreadingModeNonThreaded},                // Metal behind a client
        {4, 0, kGfxThreadingModeDirect},                     // Metal, direct
        {3, kGfxCreateSecondary, kGfxThreadingModeAutomatic} // secondary device
    };
    GetGraphicsCapsFinishedCallbacks().Register(&GfxCreationCapsFinished);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "api " << c.api << " flags " << c.callerFlags);
        s_GfxCreationCapsFinished = 0;
        SetRenderingApiAlias(c.api);
        SetRequestedGfxThreadingMode(c.requested);
        // Gives the finishing step input to work from; renderingPath2Supported, checked below,
        // shows that it ran on this record.
        GetGraphicsCaps().shaderCaps = 30;
        GetGraphicsCaps().canUseRenderingPath2 = true;
        GfxDevice* device = CreateGfxDevice(c.callerFlags);
        ASSERT_NE(nullptr, device);
        // Exactly one call: the secondary branch and the primary one each finish the record, and
        // no creation goes through both.
        EXPECT_EQ(1, s_GfxCreationCapsFinished);
        EXPECT_TRUE(GetGraphicsCaps().renderingPath2Supported);
        // A secondary device is in no slot, so DestroyGfxDevice would not find it and the caller
        // has to delete it.
        if ((c.callerFlags & kGfxCreateSecondary) != 0)
            VantoDelete(device, kMemGfxDevice);
        else
            DestroyGfxDevice();
        SetGfxThreadingMode(kGfxThreadingModeDirect);
    }
    // The list outlives this test, so the callback is taken out again.
    GetGraphicsCapsFinishedCallbacks().Unregister(&GfxCreationCapsFinished);
    // Deleting the secondary device in the last row doesn't reset the record, so the seeded values
    // are cleared here.
    GetGraphicsCaps() = GraphicsCaps();
}

TEST_F(GfxDeviceCreationTest, SecondCreationKeepsTheCurrentDevice)
{
    SetRenderingApiAlias(2);
    GfxDevice* first = CreateGfxDevice(0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(nullptr, CreateGfxDevice(0));
    EXPECT_EQ(first, &GetGfxDevice());
    // A single entry shows that the second call returned before any factory was asked, so no
    // second device was made and lost.
    EXPECT_EQ((std::vector<std::string>{"gles 8"}), s_GfxCreationRequests.asked);
}

TEST_F(GfxDeviceCreationTest, SecondaryDeviceIsNotMadeCurrent)
{
    // API 3 goes to the OpenGL ES factory, so no client is involved.
    SetRenderingApiAlias(3);
    GfxDevice* device = CreateGfxDevice(kGfxCreateSecondary);
    ASSERT_NE(nullptr, device);
    EXPECT_FALSE(IsGfxDeviceCreated());
    EXPECT_FALSE(TextureIdMap::IsCreated());
    // The caller owns a secondary device; the fixture's teardown wouldn't find it.
    VantoDelete(device, kMemGfxDevice);
}

TEST_F(GfxDeviceCreationTest, DestroyWithoutDeviceTouchesNothing)
{
    // Marks the map and the record so that any clean-up done without a device would show.
    TextureIdMap::Create();
    GetGraphicsCaps().maxTextureSize = 4096;
    DestroyGfxDevice();
    EXPECT_TRUE(TextureIdMap::IsCreated());
    EXPECT_EQ(4096, GetGraphicsCaps().maxTextureSize);
    // DestroyGfxDevice returns early here, so the test has to undo its own marks.
    TextureIdMap::Destroy();
    GetGraphicsCaps() = GraphicsCaps();
}

TEST_F(GfxDeviceCreationTest, NullDeviceStandsInForOpenGLESWithItsCapabilities)
{
    // An empty factory makes CreateRealGfxDevice answer null, which differs from the process's
    // default of a null device.
    SetGLESDeviceFactory(nullptr);
    SetRenderingApiAlias(2);
    EXPECT_EQ(nullptr, CreateGfxDevice(0)); // no OpenGL ES factory: creation fails

    TearDown(); // the process's own factories
    ASSERT_NE(nullptr, CreateGfxDeviceForTests());
    EXPECT_EQ(kGfxRendererNull, GetGfxDevice().GetRenderer());
    EXPECT_EQ(30, GetGraphicsCaps().shaderCaps);
    // Must come before SetUp below, which requires that no device is current.
    DestroyGfxDevice();
    EXPECT_EQ(20, GetGraphicsCaps().shaderCaps) << "destroying the device resets the record";
    // Swaps the test factories in again, to pair with the TearDown that the framework runs after
    // the body.
    SetUp();
}
} // namespace

// A test's device swap puts back what the real slot held, not the current device it answers when empty:
// else the slot names a device the test destroys, and the next program creation reads freed memory.
TEST_F(GfxDeviceCreationTest, ATestSwapLeavesTheRealSlotAsItFoundIt)
{
    // Declared outside the loop so that it outlives the inner devices and the slot can still name
    // it after they are gone.
    LoggingGfxDevice kept;
    // Starts once with an empty real slot and once with a filled one; in the empty case the
    // accessor's fallback could be mistaken for the slot's content.
    for (GfxDevice* real : {static_cast<GfxDevice*>(nullptr), static_cast<GfxDevice*>(&kept)})
    {
        SetRealGfxDevice(real);
        {
            LoggingGfxDevice current;
            SetGfxDevice(&current);
            LoggingGfxDevice mine;
            GfxDeviceTestSwap swap;
            swap.Install(mine);
            EXPECT_EQ(&mine, GetUncheckedRealGfxDevice());
            swap.Restore();
            EXPECT_EQ(&current, GetUncheckedGfxDevice());
            // With the current slot empty, the check after this scope sees the real slot itself
            // and not the fallback.
            SetGfxDevice(nullptr);
        }
        EXPECT_EQ(real, GetUncheckedRealGfxDevice());
    }
    // Empties the slot before the device on the stack goes away.
    SetRealGfxDevice(nullptr);
}

namespace
{
// One letter for each list run, so that the text shows the order as well as the number of runs.
std::vector<char> s_GfxReloadOrder;
void CountGfxTexturesReload()
{
    s_GfxReloadOrder.push_back('t');
}
void CountGfxRenderTargetsReload()
{
    s_GfxReloadOrder.push_back('r');
}
} // namespace

// The current device runs the reload lists at once, textures before render targets, only those asked for; a
// real device behind a client leaves them to the main thread, its requests adding up until they run once.
TEST(GfxDeviceReload, RunsTheListsOfTheKindsAskedForAndReportsShaders)
{
    // Without the fixture, this test has to undo its registrations and slots itself.
    GetGfxDeviceTexturesReloadCallbacks().Register(&CountGfxTexturesReload);
    GetGfxDeviceRenderTargetsReloadCallbacks().Register(&CountGfxRenderTargetsReload);
    LoggingGfxDevice current;
    LoggingGfxDevice real;
    SetGfxDevice(&current);
    struct Case
    {
        unsigned flags;
        const char* order;
        bool shaderMessage;
    };
    // Shaders have no list, so asking for them alone runs nothing and shows up as the logged
    // message; asking for all gives both lists and the message.
    for (const Case& c : {Case{kGfxReloadAll, "tr", true}, Case{kGfxReloadRenderTargets, "r", false},
                          Case{kGfxReloadTextures, "t", false}, Case{kGfxReloadShaders, "", true}})
    {
        SCOPED_TRACE(c.flags);
        s_GfxReloadOrder.clear();
        LogCapture log;
        current.ReloadGraphicsResources(c.flags);
        EXPECT_EQ(std::string(s_GfxReloadOrder.begin(), s_GfxReloadOrder.end()), c.order);
        EXPECT_EQ(log.CountOf("Cannot reload shaders on this platform"), c.shaderMessage ? 1u : 0u);
    }

    // The real device now differs from the current one, so its reloads become requests and run no
    // list at once.
    SetRealGfxDevice(&real);
    s_GfxReloadOrder.clear();
    {
        LogCapture log;
        // Asked for in the reverse order on purpose: the bits are merged, and the run below still
        // puts textures first, giving "tr".
        real.ReloadGraphicsResources(kGfxReloadRenderTargets);
        real.ReloadGraphicsResources(kGfxReloadTextures);
    }
    EXPECT_TRUE(s_GfxReloadOrder.empty());
    EXPECT_TRUE(RunRequestedGfxDeviceResourceReload());
    EXPECT_EQ(std::string(s_GfxReloadOrder.begin(), s_GfxReloadOrder.end()), "tr");
    // The first run cleared the owed bits, so a second one finds nothing.
    EXPECT_FALSE(RunRequestedGfxDeviceResourceReload());
    // A device that is neither asks for nothing.
    LoggingGfxDevice other;
    {
        LogCapture log;
        other.ReloadGraphicsResources(kGfxReloadAll);
    }
    EXPECT_FALSE(RunRequestedGfxDeviceResourceReload());
    SetRealGfxDevice(nullptr);
    SetGfxDevice(nullptr);
    // A reload still owed when the device goes is dropped with it.
    s_GfxReloadOrder.clear();
    // DestroyGfxDevice deletes the current device, so this one comes from the heap, unlike the
    // devices above.
    SetGfxDevice(VANTO_NEW(LoggingGfxDevice, kMemGfxDevice)());
    RequestGfxDeviceResourceReload(kGfxReloadAll);
    DestroyGfxDevice();
    // Destruction cleared the owed bits, so neither list runs for a device that is gone.
    EXPECT_FALSE(RunRequestedGfxDeviceResourceReload());
    EXPECT_TRUE(s_GfxReloadOrder.empty());
    GetGfxDeviceRenderTargetsReloadCallbacks().Unregister(&CountGfxRenderTargetsReload);
    GetGfxDeviceTexturesReloadCallbacks().Unregister(&CountGfxTexturesReload);
}
