/*
 * Checks the effect registry and the kit adapters with small definitions served by three test
 * libraries. A test registers a library, looks its effect up through a refreshed list, makes a
 * unit and runs blocks through the adapter at a clock it chooses. RecordingProcess stands at the
 * far end and reports back through two globals, which SetUp resets. The library registry outlives
 * a single test, so TearDown has to empty it of the test libraries.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Audio/TestData/AudioManagerTestSupport.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Audio/mixer/NativeEffect.h"
#include "Shims/AudioKit/DSP.h"

namespace
{
int g_ProcessResult = 0;
std::vector<float> g_SideChainSeen;

// Copies input to output and takes a snapshot of the side chain. The snapshot is needed because
// the adapter may clear the buffer as soon as this returns, so a test could not see afterwards
// what the effect saw.
int RecordingProcess(NativeEffectState* state, float* in, float* out, unsigned length, int inChannels, int)
{
    std::memcpy(out, in, size_t(length) * size_t(inChannels) * sizeof(float));
    if (state->sideChainBuffer != nullptr)
        g_SideChainSeen.assign(state->sideChainBuffer, state->sideChainBuffer + size_t(length) * size_t(inChannels));
    return g_ProcessResult;
}

// The description is the very pointer passed as the name, which lets a test tell a copied text
// from a shared one. Copying one character less than the field into a zeroed record keeps the
// closing zero.
NativeEffectParameter Parameter(const char* name, const char* unit)
{
    NativeEffectParameter parameter = {};
    std::strncpy(parameter.name, name, sizeof(parameter.name) - 1);
    std::strncpy(parameter.unit, unit, sizeof(parameter.unit) - 1);
    parameter.description = name;
    parameter.min = -1.0f;
    parameter.max = 1.0f;
    return parameter;
}

NativeEffectParameter g_Parameters[3] = {Parameter("Drive", "dB"), Parameter("Tone", "Hz"), Parameter("Mix", "%")};

// Leaves the create, release and parameter callbacks null, so units made from it also exercise the
// adapters' handling of missing callbacks.
NativeEffectDefinition TestDefinition(const char* name, uint64_t flags)
{
    NativeEffectDefinition definition = {};
    definition.structSize = sizeof(definition);
    definition.parameterStructSize = sizeof(NativeEffectParameter);
    std::strncpy(definition.name, name, sizeof(definition.name) - 1);
    definition.flags = flags;
    definition.parameterCount = 3;
    definition.parameters = g_Parameters;
    definition.process = &RecordingProcess;
    return definition;
}

// The first two share a name and differ in their flags, which shows whose definition the registry
// kept.
NativeEffectDefinition g_First = TestDefinition("Test Crusher", kNativeEffectSideChainTarget);
NativeEffectDefinition g_Second = TestDefinition("Test Crusher", 0);
NativeEffectDefinition g_Third = TestDefinition("Test Widener", 0);

// A name filling the whole field, without a closing zero.
NativeEffectDefinition FullNameDefinition()
{
    NativeEffectDefinition definition = TestDefinition("", 0);
    // Copies exactly 32 bytes, leaving out the literal's closing zero.
    std::memcpy(definition.name, "Reverb Of Thirty Two Characters!", sizeof(definition.name));
    return definition;
}
NativeEffectDefinition g_FullName = FullNameDefinition();

int FullNameLibrary(NativeEffectDefinition*** definitions)
{
    // Static because the registry reads the array after this function has returned.
    static NativeEffectDefinition* list[] = {&g_FullName};
    *definitions = list;
    return 1;
}

int FirstLibrary(NativeEffectDefinition*** definitions)
{
    static NativeEffectDefinition* list[] = {&g_First};
    *definitions = list;
    return 1;
}

int SecondLibrary(NativeEffectDefinition*** definitions)
{
    static NativeEffectDefinition* list[] = {&g_Second, &g_Third};
    *definitions = list;
    return 2;
}

class NativeEffectTest : public audiotests::AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        Load(AudioManagerRecord{});
        g_ProcessResult = 0;
        g_SideChainSeen.clear();
    }
    void TearDown() override
    {
        // All three are removed whichever the test used; removing a library that was not
        // registered does nothing.
        UnregisterNativeEffectLibrary(&FirstLibrary);
        UnregisterNativeEffectLibrary(&SecondLibrary);
        UnregisterNativeEffectLibrary(&FullNameLibrary);
        AudioManagerTest::TearDown();
    }

    // Each call refreshes the list, so it also applies registrations made since the last one. A
    // handle found earlier is deleted by this if its library no longer provides it. The strcmp
    // needs names shorter than the whole field.
    NativeEffectHandle* Find(const char* name)
    {
        size_t count = 0;
        NativeEffectHandle** handles = GetNativeEffectDefinitions(&count);
        for (size_t i = 0; i < count; ++i)
            if (std::strcmp(handles[i]->GetDefinition()->name, name) == 0)
                return handles[i];
        return nullptr;
    }

    size_t CountNamed(const char* name)
    {
        size_t count = 0, named = 0;
        NativeEffectHandle** handles = GetNativeEffectDefinitions(&count);
        for (size_t i = 0; i < count; ++i)
            named += std::strcmp(handles[i]->GetDefinition()->name, name) == 0 ? 1 : 0;
        return named;
    }

    // Runs the unit's adapter on one block as the kit's mixer would, at the given clock.
    audiokit::Result ProcessAt(audiokit::DSP* unit, uint64_t tick, std::vector<float>& block, unsigned frames)
    {
        // The adapter copies the clock from the host state before each block, so the tick is set
        // there; a value written to the unit's state would be overwritten.
        GetAudioHostState().dspClock = tick;
        void* userData = nullptr;
        unit->getUserData(&userData);
        auto* state = static_cast<NativeEffectState*>(userData);
        audiokit::DSPState dspState = {unit, state};
        std::vector<float> out(block.size());
        // Calls the adapter through the entry's description with one channel in and out, so
        // `block` must hold at least `frames` samples. The output is dropped; only the result and
        // the side effects matter.
        return state->entry->description.read(&dspState, block.data(), out.data(), frames, 1, 1);
    }
};

TEST_F(NativeEffectTest, ADefinitionsParametersBecomeKitDescriptionsLabelledByTheirUnits)
{
    RegisterNativeEffectLibrary(&FirstLibrary);
    NativeEffectHandle* handle = Find("Test Crusher");
    ASSERT_NE(nullptr, handle);
    audiokit::DSP* unit = handle->CreateDSP(System(), nullptr, nullptr);
    ASSERT_NE(nullptr, unit);
    int count = 0;
    ASSERT_EQ(audiokit::kOk, unit->getNumParameters(&count));
    ASSERT_EQ(3, count);
    const char* labels[3] = {"dB", "Hz", "%"};
    for (int i = 0; i < 3; ++i)
    {
        const audiokit::DSPParameterDescription* description = nullptr;
        ASSERT_EQ(audiokit::kOk, unit->getParameterInfo(i, &description));
        EXPECT_STREQ(labels[i], description->label);
        EXPECT_STREQ(g_Parameters[i].name, description->name);
        // The entry keeps its own copy of the text.
        EXPECT_STREQ(g_Parameters[i].description, description->description);
        // Equal text at a different address proves the copy.
        EXPECT_NE(g_Parameters[i].description, description->description);
    }
    char name[32] = {};
    unit->getInfo(name, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ("Test Crusher", name);
    EXPECT_EQ(audiokit::kOk, unit->release());
}

TEST_F(NativeEffectTest, TwoLibrariesProvidingOneNameKeepOneEntry)
{
    RegisterNativeEffectLibrary(&FirstLibrary);
    RegisterNativeEffectLibrary(&SecondLibrary);
    EXPECT_EQ(1u, CountNamed("Test Crusher"));
    // The first provider's definition is the one kept.
    EXPECT_EQ(uint64_t(kNativeEffectSideChainTarget), Find("Test Crusher")->GetDefinition()->flags);
    EXPECT_NE(nullptr, Find("Test Widener"));
    // Neither test library has this effect: it comes from the mixer's own library, which is
    // visited without being registered.
    EXPECT_NE(nullptr, Find("Duck Volume"));
}

// A name of all 32 characters is one entry across refreshes and is found by the stored name.
TEST_F(NativeEffectTest, ANameFillingItsWholeFieldStaysOneEntryAndIsFound)
{
    RegisterNativeEffectLibrary(&FullNameLibrary);
    const char* stored = "Reverb Of Thirty Two Characters!";
    NativeEffectHandle* found = AudioMixerRuntime::FindEffectDefinition(stored);
    ASSERT_NE(nullptr, found);
    // The second lookup must give the same handle, not a new one made because the full name failed
    // to match itself.
    EXPECT_EQ(found, AudioMixerRuntime::FindEffectDefinition(stored));
    // One character more and one less, 33 and 31, must both miss: a comparison that stops early or
    // accepts a prefix would find them.
    EXPECT_EQ(nullptr, AudioMixerRuntime::FindEffectDefinition("Reverb Of Thirty Two Characters!!"));
    EXPECT_EQ(nullptr, AudioMixerRuntime::FindEffectDefinition("Reverb Of Thirty Two Characters"));
    EXPECT_EQ(0, std::memcmp(g_FullName.name, found->GetDefinition()->name, sizeof(g_FullName.name)));
    size_t count = 0, named = 0;
    NativeEffectHandle** handles = GetNativeEffectDefinitions(&count);
    // memcmp over the whole field, as this name has no closing zero for strcmp to stop at. Shorter
    // names are padded with zeros in the entry.
    for (size_t i = 0; i < count; ++i)
        named += std::memcmp(handles[i]->GetDefinition()->name, g_FullName.name, sizeof(g_FullName.name)) == 0;
    EXPECT_EQ(1u, named);
}

TEST_F(NativeEffectTest, ADefinitionNoLongerProvidedLeavesTheListButItsUnitsWorkOn)
{
    RegisterNativeEffectLibrary(&SecondLibrary);
    NativeEffectHandle* handle = Find("Test Widener");
    ASSERT_NE(nullptr, handle);
    audiokit::DSP* unit = handle->CreateDSP(System(), nullptr, nullptr);
    ASSERT_NE(nullptr, unit);
    UnregisterNativeEffectLibrary(&SecondLibrary);
    // This lookup deletes the handle, so `handle` must not be used below. The entry's count falls
    // from 2 to 1, and the unit's state holds the remaining reference.
    EXPECT_EQ(nullptr, Find("Test Widener"));
    std::vector<float> block(64, 0.25f);
    EXPECT_EQ(audiokit::kOk, ProcessAt(unit, 64, block, 64));
    EXPECT_EQ(audiokit::kOk, unit->release());
}

TEST_F(NativeEffectTest, ASideChainIsKeptForTheNextBlockAndClearedAfterAGap)
{
    RegisterNativeEffectLibrary(&FirstLibrary);
    std::vector<float> sideChain(32, 0.0f);
    audiokit::DSP* unit = Find("Test Crusher")->CreateDSP(System(), nullptr, sideChain.data());
    ASSERT_NE(nullptr, unit);
    std::vector<float> block(32, 0.1f);
    GetAudioHostState().dspClock = 0;
    // Sets the previous tick to 0. The clock has not moved from the state's initial 0, so this
    // block counts as a gap.
    ASSERT_EQ(audiokit::kOk, ProcessAt(unit, 0, block, 32));
    // The clock moved by exactly one block: the senders' data is seen, then cleared.
    std::fill(sideChain.begin(), sideChain.end(), 0.75f);
    // 32 - 0 equals the block length: the effect sees 0.75, and the buffer is zero afterwards.
    ASSERT_EQ(audiokit::kOk, ProcessAt(unit, 32, block, 32));
    EXPECT_EQ(0.75f, g_SideChainSeen[5]);
    EXPECT_EQ(0.0f, sideChain[5]);
    // After a gap the stale data is cleared first.
    std::fill(sideChain.begin(), sideChain.end(), 0.75f);
    // The tick is 128 and the previous one 32. The difference of 96 is not 32, so the effect
    // itself already sees zeros.
    ASSERT_EQ(audiokit::kOk, ProcessAt(unit, 32 + 32 * 3, block, 32));
    EXPECT_EQ(0.0f, g_SideChainSeen[5]);
    EXPECT_EQ(audiokit::kOk, unit->release());
    // The clock belongs to the shared host state, so it is put back for the tests that follow.
    GetAudioHostState().dspClock = 0;
}

TEST_F(NativeEffectTest, AFailingProcessIsSeenByTheKitAsUnsupported)
{
    RegisterNativeEffectLibrary(&SecondLibrary);
    audiokit::DSP* unit = Find("Test Widener")->CreateDSP(System(), nullptr, nullptr);
    ASSERT_NE(nullptr, unit);
    std::vector<float> block(16, 0.1f);
    g_ProcessResult = 1;
    EXPECT_EQ(audiokit::kErrUnsupported, ProcessAt(unit, 16, block, 16));
    g_ProcessResult = 0;
    // The same unit succeeds again: a failed block leaves no lasting error in its state.
    EXPECT_EQ(audiokit::kOk, ProcessAt(unit, 32, block, 16));
    // A unit whose state is gone answers an invalid handle.
    audiokit::DSPDescription description = {};
    audiokit::DSP* bare = nullptr;
    // The empty description carries no user data, so the adapter finds no state on this unit.
    ASSERT_EQ(audiokit::kOk, System().createDSP(&description, &bare));
    audiokit::DSPState state = {bare, nullptr};
    void* userData = nullptr;
    unit->getUserData(&userData);
    // The adapter is borrowed from the living unit's entry but given the bare unit. It returns
    // before touching the buffers, so input and output may be the same here.
    EXPECT_EQ(audiokit::kErrInvalidHandle, static_cast<NativeEffectState*>(userData)->entry->description.read(
                                               &state, block.data(), block.data(), 16, 1, 1));
    EXPECT_EQ(audiokit::kOk, bare->release());
    EXPECT_EQ(audiokit::kOk, unit->release());
}

// Uses no fixture, so no manager is loaded. The count starts at 7 to show that the call writes the
// 0 itself even when it returns early.
TEST(NativeEffectRegistry, WithAudioDisabledTheListIsEmpty)
{
    size_t count = 7;
    // No manager at all reads as disabled.
    EXPECT_EQ(nullptr, GetNativeEffectDefinitions(&count));
    EXPECT_EQ(0u, count);
}
} // namespace
