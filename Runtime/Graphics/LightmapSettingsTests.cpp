/*
 * Exercises LightmapSettings through appending and removing a scene's lightmaps, decode values,
 * serialization, reference remapping and the texture-id table shared with render jobs. Small
 * helpers build entries, AppendLightmaps files them under a scene number, and the tests check that
 * the lightmap list, the per-scene ranges and the shared m_Baked table stay in step. Serialization
 * goes out through the tool or the object itself and comes back through plain, swapped and
 * type-tree readers. The last two tests hold a snapshot on a real thread, so their order of flags,
 * reference-count checks and join matters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/LightmapSettingsWriter.h"

namespace
{
// The texture gets an instance identifier because PPtr references store that identifier, not the
// pointer. Nothing owns the result: the test that makes it must end with DestroyAndFreeObject.
Texture2D* MakeTexture()
{
    return static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
}

// Either pointer may be null; that half of the entry then refers to nothing and shows up as the
// black texture in the shared table.
LightmapData Lightmap(const Texture2D* colour, const Texture2D* indirect)
{
    LightmapData data;
    data.m_Lightmap = PPtr<Texture2D>(colour);
    data.m_IndirectLightmap = PPtr<Texture2D>(indirect);
    return data;
}

// Default entries refer to no texture, so range and limit tests can use thousands of them without
// creating a single Texture2D.
std::vector<LightmapData> Empties(size_t count)
{
    return std::vector<LightmapData>(count);
}

// Instance identifiers plus 1000.
struct ShiftIDs final : GenerateIDFunctor
{
    // Identifier 0 is the null reference and must stay 0, otherwise remapping would turn an empty
    // reference into a reference to object 1000. Any other value moves, so 7 becomes 1007.
    int32_t GenerateInstanceID(int32_t id, uint32_t) override { return id == 0 ? 0 : id + 1000; }
};
} // namespace

TEST(LightmapSettingsTest, NewSettingsHoldNothingAndDecodeWithTheDefaults)
{
    EnsureAllTypesInitialized();
    LightmapSettings settings(kMemTest);
    EXPECT_EQ(kLightmapsModeDirectional, settings.GetLightmapsMode());
    EXPECT_EQ(25, settings.GetRuntimeCPUUsage());
    // Rebuilding with no lightmaps must leave an empty table rather than one filler entry.
    settings.RebuildLightmapTextureIds();
    EXPECT_TRUE(settings.GetSharedData().m_Baked.empty());
    const Vector4f decode = settings.GetLightmapDecodeValues();
    EXPECT_EQ(Vector4f(1, 1, 0, 0), decode);
    EXPECT_FALSE(settings.HasLightProbePositions());
    EXPECT_STREQ("Directional Specular", GetLightmapsModeName(2));
}

TEST(LightmapSettingsTest, RealtimeDecodeFollowsTheColourSpace)
{
    EnsureAllTypesInitialized();
    LightmapSettings settings(kMemTest);
    {
        // The gamma override sits in its own block so that it ends before the linear override
        // below begins.
        ScopedLightColorSpace gamma(0);
        // The first component is 5 in both colour spaces; only the exponent in the second differs,
        // 1/2.2 (about 0.4545) for gamma and 1 for linear.
        EXPECT_EQ(Vector4f(5.0f, 1.0f / 2.2f, 0, 0), settings.GetRealtimeLightmapDecodeValues());
    }
    ScopedLightColorSpace linear(1);
    EXPECT_EQ(Vector4f(5.0f, 1.0f, 0, 0), settings.GetRealtimeLightmapDecodeValues());
}

TEST(LightmapSettingsTest, TextureTableBindsBlackForMissingTextures)
{
    EnsureAllTypesInitialized();
    Texture2D* colour = MakeTexture();
    LightmapSettings settings(kMemTest);
    // The two entries mirror each other, each lacking the half the other has. A table that swapped
    // the two halves or put black into both would fail on one of them.
    const LightmapData entries[] = {Lightmap(colour, nullptr), Lightmap(nullptr, colour)};
    ASSERT_TRUE(settings.AppendLightmaps(1, entries, 2));
    const auto& table = settings.GetSharedData().m_Baked;
    // The size is asserted, not just expected, because the checks below index the table and must
    // not run on a shorter one.
    ASSERT_EQ(2u, table.size());
    const TextureID black = GetBuiltinTextures().GetBlackTextureID();
    EXPECT_EQ(colour->GetTextureID(), table[0].lightmap);
    EXPECT_EQ(black, table[0].indirect);
    EXPECT_EQ(black, table[1].lightmap);
    EXPECT_EQ(colour->GetTextureID(), table[1].indirect);
    DestroyAndFreeObject(colour);
}

TEST(LightmapSettingsTest, AppendingPastTheLimitIsRefused)
{
    EnsureAllTypesInitialized();
    LightmapSettings settings(kMemTest);
    // One below the limit of 65533: two more would make 65534 and must be refused, while one more
    // lands exactly on 65533 and must be accepted.
    const std::vector<LightmapData> many = Empties(65532);
    ASSERT_TRUE(settings.AppendLightmaps(1, many.data(), many.size()));
    // Capturing starts after the accepted append, so the message found below comes from the
    // refused one.
    LogCapture log;
    const std::vector<LightmapData> two = Empties(2);
    EXPECT_FALSE(settings.AppendLightmaps(2, two.data(), two.size()));
    EXPECT_TRUE(log.Contains("Can't append 2 lightmaps, since that would exceed the 65533 lightmaps limit. "));
    // A refused append is all or nothing. The one entry that would still have fitted is not taken,
    // and scene 2 gets no range.
    EXPECT_EQ(65532u, settings.GetLightmaps().size());
    EXPECT_EQ(1u, settings.GetLightmapRanges().size());
    EXPECT_TRUE(settings.AppendLightmaps(3, two.data(), 1));
    EXPECT_EQ(65533u, settings.GetLightmaps().size());
    EXPECT_EQ(65533u, settings.GetSharedData().m_Baked.size());
    EXPECT_TRUE(settings.AppendLightmaps(4, nullptr, 0)) << "an empty list changes nothing";
    // Two ranges remain, those of scenes 1 and 3: the empty append for scene 4 reports success but
    // leaves no zero-length range behind.
    EXPECT_EQ(2u, settings.GetLightmapRanges().size());
}

TEST(LightmapSettingsTest, RemovingAScenesRangeShiftsTheLaterOnes)
{
    EnsureAllTypesInitialized();
    Texture2D* marker = MakeTexture();
    LightmapSettings settings(kMemTest);
    const std::vector<LightmapData> two = Empties(2);
    const std::vector<LightmapData> three = Empties(3);
    const LightmapData last = Lightmap(marker, nullptr);
    // Scene 10 takes indices 0 and 1, scene 20 takes 2 to 4 and scene 30 takes 5. The marker
    // texture at index 5 makes it possible to see where the last entry ends up.
    settings.AppendLightmaps(10, two.data(), 2);
    settings.AppendLightmaps(20, three.data(), 3);
    settings.AppendLightmaps(30, &last, 1);

    // The returned shift tells the caller how to correct indices it has stored: those from 5
    // upwards move by -3, so 5 becomes 2. Indices 0 and 1 lie before the removed range and keep
    // their values.
    const IndexShift middle = settings.RemoveSceneLightmaps(20);
    EXPECT_EQ(5, middle.from) << "first index that moved";
    EXPECT_EQ(-3, middle.delta);
    ASSERT_EQ(3u, settings.GetLightmaps().size());
    EXPECT_EQ(marker->GetInstanceID(), settings.GetLightmaps()[2].m_Lightmap.GetInstanceID());
    ASSERT_EQ(2u, settings.GetLightmapRanges().size());
    // Scene 30's range must follow its entry from 5 to 2, or a later removal for that scene would
    // cut out the wrong lightmaps.
    EXPECT_EQ(2, settings.GetLightmapRanges()[1].firstIndex);
    EXPECT_EQ(marker->GetTextureID(), settings.GetSharedData().m_Baked[2].lightmap);

    for (const int32_t scene : {30, 99}) // the last range; no such scene
    {
        // Scene 30 is really removed here, but no entry follows it, so nothing moves and the shift
        // is the same (-1, 0) that an unknown scene returns. A caller can't tell the two apart
        // from the shift alone.
        const IndexShift none = settings.RemoveSceneLightmaps(scene);
        EXPECT_EQ(-1, none.from) << scene;
        EXPECT_EQ(0, none.delta) << scene;
    }
    // The two entries of scene 10 are left: three before the loop, minus the one of scene 30.
    EXPECT_EQ(2u, settings.GetLightmaps().size());
    DestroyAndFreeObject(marker);
}

// The record is written by the tool in both byte orders and read by the matching reader. The
// little-endian run then compares the object's own output with the tool's byte for byte, so the
// two writers can't drift apart in field order, alignment or version.
TEST(LightmapSettingsTest, EveryReadingKindRoundTripsAndTheToolWritesTheSameBytes)
{
    EnsureAllTypesInitialized();
    LightmapSettingsRecord record;
    // Each list filled here gets at least one element, so its element layout is exercised and not
    // merely a count of zero.
    record.renderers.push_back({{0, 0}, Vector4f(0.5f, 0.5f, 0.25f, 0), 0, Hash128{}});
    record.systems.push_back({0, 1, 0, 8, 16, Hash128{{1}}, Hash128{{2}}});
    // The terrain's other five chunk systems.
    for (uint8_t chunk = 1; chunk < 6; ++chunk)
        record.systems.push_back({1, 0, 0, 0, 0, Hash128{{static_cast<uint8_t>(10 + chunk)}}, Hash128{}});
    // The one-byte hashes differ from each other (1, 2, 3, 4 and 11 to 15), so a hash read into
    // the wrong field or element is visible.
    record.probesets.push_back(Hash128{{3}});
    record.systemAtlases.push_back({256, Hash128{{4}}, 0});
    // The chunk entry starts at system 0 and spans 2 by 3 chunks, which is why six systems are
    // needed: the first one above plus the five from the loop.
    record.terrainChunks.push_back({0, 2, 3});
    record.lightmaps.push_back({});
    // The mode and the CPU usage differ from a new object's values (directional and 25), so a
    // reader that skipped either field would be caught.
    record.lightmapsMode = kLightmapsModeDirectionalSpecular;
    record.giSettings.m_AlbedoBoost = 2.5f;
    record.giSettings.m_EnableRealtimeLightmaps = false;
    record.runtimeCPUUsage = 50;
    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteLightmapSettings(record, bigEndian, bytes);
        LightmapSettings read(kMemTest);
        // The swapped reader is the only one that can take the big-endian bytes; the plain reader
        // would see 50 as a very large number.
        if (bigEndian)
            ReadSwappedObjectBytes(read, bytes);
        else
            ReadObjectBytes(read, bytes);
        EXPECT_EQ(kLightmapsModeDirectionalSpecular, read.GetLightmapsMode());
        EXPECT_EQ(2.5f, read.GetGISettings().m_AlbedoBoost);
        EXPECT_FALSE(read.GetGISettings().m_EnableRealtimeLightmaps);
        EXPECT_EQ(50, read.GetRuntimeCPUUsage());
        EXPECT_EQ(1u, read.GetLightmaps().size());
        const GISceneMapping& mapping = read.GetGISceneMapping();
        ASSERT_EQ(6u, mapping.m_Systems.size());
        EXPECT_EQ(16, mapping.m_Systems[0].atlasOffsetY);
        EXPECT_EQ(2, mapping.m_Systems[0].radiositySystemHash.bytes[0]);
        // Systems are looked up by their first hash. The second one, checked just above, belongs
        // to the same system but is not the key.
        EXPECT_EQ(0, mapping.GetSystemIndex(Hash128{{1}}));
        EXPECT_EQ(3, mapping.m_TerrainChunks[0].numChunksInY);
        if (!bigEndian)
        {
            const dynamic_array<uint8_t> own = WriteObjectBytes(read);
            // The lengths must agree before the comparison, since memcmp reads own.size() bytes
            // from both buffers.
            ASSERT_EQ(bytes.size(), own.size());
            EXPECT_EQ(0, std::memcmp(bytes.data(), own.data(), own.size()));
            LightmapSettings checked(kMemTest);
            // The third way in: a fresh object is filled field by field through the type tree of
            // the one just read.
            ASSERT_TRUE(SafeReadObject(read, checked));
            EXPECT_EQ(kLightmapsModeDirectionalSpecular, checked.GetLightmapsMode());
            EXPECT_EQ(256, checked.GetGISceneMapping().m_SystemAtlases[0].atlasSize);
        }
    }
}

// Stored mode 1 with baked lightmaps off becomes 0; memory keeps 1.
TEST(LightmapSettingsTest, EnvironmentModeOneWithoutBakedLightmapsIsStoredAsZero)
{
    EnsureAllTypesInitialized();
    LightmapSettings settings(kMemTest);
    settings.GetGISettings().m_EnvironmentLightingMode = 1;
    settings.GetGISettings().m_EnableBakedLightmaps = false;
    LightmapSettings read(kMemTest);
    // The conversion happens while writing, so the reader sees 0 although the object holds 1.
    ReadObjectBytes(read, WriteObjectBytes(settings));
    EXPECT_EQ(0u, read.GetGISettings().m_EnvironmentLightingMode);
    EXPECT_EQ(1u, settings.GetGISettings().m_EnvironmentLightingMode);
    // Nothing sets the mode again. Turning baked lightmaps back on is enough for 1 to be stored,
    // which shows that the earlier write did not change the object.
    settings.GetGISettings().m_EnableBakedLightmaps = true;
    ReadObjectBytes(read, WriteObjectBytes(settings));
    EXPECT_EQ(1u, read.GetGISettings().m_EnvironmentLightingMode);
}

namespace
{
// Lightmap settings as an older version stored them: its own class version and GI block version, the old
// dynamic-environment flag in the block.
class OldLightmapSettings final : public LevelGameManager
{
public:
    // The two versions are separate because the settings and the nested GI block are converted
    // independently, each by the version stored on its own part.
    OldLightmapSettings(MemLabelIdentifier label, int version, int giVersion)
        : LevelGameManager(label), m_Version(version), m_GIVersion(giVersion)
    {
    }
    // Reports the type of the current class, so that the data passes for stored LightmapSettings
    // and the reader applies its conversions.
    const TypeRecord* GetType() const override { return &TypeOf::LightmapSettings; }
    // The type tree and the data both come from the same Transfer below, which keeps the described
    // layout and the written bytes in agreement.
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "LightmapSettings", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

    // These are the values put into the data. A different result after reading, such as
    // directional mode or environment mode 1, must come from a conversion and not from the data.
    int32_t mode = kLightmapsModeNonDirectional;
    bool dynamicEnvironment = false;
    bool baked = false;

private:
    // Gives the GI fields a nested block with a version of its own. The values stay in the outer
    // object, reached through owner, so the block can be a temporary.
    struct OldGISettings
    {
        OldLightmapSettings* owner;
        static const char* GetTypeString() { return "GISettings"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(owner->m_GIVersion);
            transfer.Transfer(owner->baked, "m_EnableBakedLightmaps");
            transfer.Transfer(owner->dynamicEnvironment, "m_DynamicEnv");
            transfer.Align();
        }
    };
    // Only the fields needed for the conversions are written; the type-tree reader matches by
    // name, so the rest of the current layout may be absent.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(m_Version);
        transfer.Transfer(mode, "m_LightmapsMode");
        OldGISettings gi{this};
        transfer.Transfer(gi, "m_GISettings");
    }

    int m_Version;
    int m_GIVersion;
};
} // namespace

// All three rows store the same values and differ only in their versions. The dynamic-environment
// flag is stored as false each time, yet only the block of version 1 turns it into mode 1; with
// block version 2 the mode stays 0.
TEST(LightmapSettingsTest, OlderVersionsReadWithTheirConversions)
{
    EnsureAllTypesInitialized();
    struct Case
    {
        int version;
        int giVersion;
        int32_t expectedMode;
        bool expectedBaked;
        uint32_t expectedEnvironment;
    };
    const Case cases[] = {
        {7, 2, kLightmapsModeNonDirectional, false, 0}, // current: stored values as they are
        {3, 2, kLightmapsModeDirectional, false, 0},    // version 3: mode 1 whatever was stored
        {1, 1, kLightmapsModeDirectional, true, 1},     // version 1: baked on; old block: dynamic off is 1
    };
    for (const Case& c : cases)
    {
        OldLightmapSettings old(kMemTest, c.version, c.giVersion);
        // A new target for each row, so no value read for one version can carry over to the next.
        LightmapSettings read(kMemTest);
        read.GetGISettings().m_EnableBakedLightmaps = true; // shows a current-version read takes the stored false
        ASSERT_TRUE(SafeReadObject(old, read)) << c.version;
        EXPECT_EQ(c.expectedMode, read.GetLightmapsMode()) << c.version;
        EXPECT_EQ(c.expectedBaked, read.GetGISettings().m_EnableBakedLightmaps) << c.version;
        EXPECT_EQ(c.expectedEnvironment, read.GetGISettings().m_EnvironmentLightingMode) << c.version;
    }
}

// Reset restores the tunable GI values but must not drop baked content. The bounce scale returns
// from 3 to 1, while the two lightmaps and a mode that differs from the default stay.
TEST(LightmapSettingsTest, ResetLeavesLightmapsAndModeAlone)
{
    EnsureAllTypesInitialized();
    LightmapSettings settings(kMemTest);
    const std::vector<LightmapData> two = Empties(2);
    settings.AppendLightmaps(1, two.data(), 2);
    settings.SetLightmapsMode(kLightmapsModeNonDirectional);
    settings.GetGISettings().m_BounceScale = 3.0f;
    settings.Reset();
    EXPECT_EQ(2u, settings.GetLightmaps().size());
    EXPECT_EQ(kLightmapsModeNonDirectional, settings.GetLightmapsMode());
    EXPECT_EQ(1.0f, settings.GetGISettings().m_BounceScale);
    EXPECT_EQ(25, settings.GetRuntimeCPUUsage());
}

TEST(LightmapSettingsTest, RemapRewritesProbesLightmapsAndRenderersOnly)
{
    EnsureAllTypesInitialized();
    LightmapSettings settings(kMemTest);
    // The null probes and the empty lightmap entry take part in the remap too, with identifier 0.
    settings.SetLightProbes(nullptr);
    const LightmapData entry = Lightmap(nullptr, nullptr);
    settings.AppendLightmaps(1, &entry, 1);
    GISceneMapping& mapping = settings.GetGISceneMapping();
    GIRendererInformation renderer;
    // The same number 7 goes into the reference, the hash and the system id. Only the reference is
    // an object identifier, so only it may become 1007.
    renderer.renderer = PPtr<Object>(7);
    renderer.instanceHash.bytes[0] = 7;
    renderer.systemId = 7;
    mapping.m_Renderers.push_back(renderer);
    // The lookup is built with the old identifier on purpose: the remap has to bring it up to
    // date, or a search for 1007 would find nothing and 7 would still match.
    mapping.BuildRendererLookup();
    ShiftIDs shift;
    RemapObjectReferences(settings, shift);
    EXPECT_EQ(1007, mapping.m_Renderers[0].renderer.GetInstanceID());
    EXPECT_EQ(7, mapping.m_Renderers[0].instanceHash.bytes[0]);
    EXPECT_EQ(7, mapping.m_Renderers[0].systemId);
    // The lookup returns the address of the element inside m_Renderers, not a copy.
    EXPECT_EQ(&mapping.m_Renderers[0], mapping.GetRendererInformation(1007))
        << "the lookup follows the new identifiers";
    EXPECT_EQ(nullptr, mapping.GetRendererInformation(7));
}

TEST(LightmapSettingsTest, ProbesResolveThroughTheReference)
{
    EnsureAllTypesInitialized();
    auto* probes = static_cast<LightProbes*>(Object::AssignNewInstanceID(VANTO_NEW(LightProbes, kMemTest)(kMemTest)));
    LightmapSettings settings(kMemTest);
    settings.SetLightProbes(probes);
    EXPECT_EQ(probes, settings.ResolveLightProbes());
    // A reference to a probes object is not enough: until that object holds at least one position,
    // the settings report none.
    EXPECT_FALSE(settings.HasLightProbePositions());
    probes->GetData().m_Positions.push_back(Vector3f(0, 0, 0));
    EXPECT_TRUE(settings.HasLightProbePositions());
    // The settings object lives on this test's stack, so the previous manager is kept and put back
    // below. Otherwise the global slot would point at a destroyed object in later tests.
    Object* previous = GetManagerByIndex(ManagerContext::kLightmapSettings);
    SetManagerByIndex(ManagerContext::kLightmapSettings, &settings);
    EXPECT_EQ(&settings, GetLightmapSettings());
    EXPECT_EQ(probes, GetLightProbes());
    SetManagerByIndex(ManagerContext::kLightmapSettings, previous);
    DestroyAndFreeObject(probes);
}

// A render job keeps reading its snapshot while the main thread appends lightmaps: the job sees the old table
// throughout, the manager works on a copy, and the old snapshot goes when the job lets it go.
TEST(LightmapSettingsTest, JobSnapshotStaysUnchangedWhileTheMainThreadAppends)
{
    EnsureAllTypesInitialized();
    LightmapSettings settings(kMemTest);
    const std::vector<LightmapData> three = Empties(3);
    settings.AppendLightmaps(1, three.data(), 3);
    // Acquiring adds a reference for the job. While it is held the block has more than one holder,
    // and that makes the settings copy before they write.
    SharedLightmapSettingsData* snapshot = settings.AcquireSharedData();
    std::atomic<bool> appending{true};
    std::atomic<bool> jobStarted{false};
    std::atomic<int> changedReads{0};
    std::thread job(
        [&]
        {
            jobStarted.store(true);
            while (appending.load())
            {
                // Three empty entries and the directional mode are what the settings held at the
                // moment of the snapshot. Assertions stay off this thread; it counts mismatches
                // for the main thread to check after the join.
                if (snapshot->m_Baked.size() != 3 || snapshot->m_LightmapsMode != kLightmapsModeDirectional)
                    changedReads.fetch_add(1);
                for (const BakedLightmapTextureIds& ids : snapshot->m_Baked)
                    if (ids.lightmap != GetBuiltinTextures().GetBlackTextureID())
                        changedReads.fetch_add(1);
            }
            snapshot->Release();
        });
    // Waiting for the job to start makes the appends below overlap with its reads instead of
    // finishing before it runs.
    while (!jobStarted.load())
        std::this_thread::yield();
    const LightmapData one;
    // Scenes 2 to 199 add 198 entries to the first three, which gives the 201 checked at the end.
    for (int scene = 2; scene < 200; ++scene)
        settings.AppendLightmaps(scene, &one, 1);
    settings.SetLightmapsMode(kLightmapsModeNonDirectional);
    EXPECT_NE(snapshot, &settings.GetSharedData()) << "the manager works on its own copy";
    // Must be read before appending is cleared: after that the job releases the last reference and
    // the snapshot may be gone.
    EXPECT_EQ(1, snapshot->GetRefCount()) << "only the job holds the old snapshot now";
    appending.store(false);
    job.join();
    EXPECT_EQ(0, changedReads.load());
    EXPECT_EQ(201u, settings.GetSharedData().m_Baked.size());
    EXPECT_EQ(1, settings.GetSharedData().GetRefCount());
}

// A job's snapshot outlives what the main thread does meanwhile: scenes' lightmaps removed and appended, realtime
// ids replaced, and the settings object itself destroyed. The job reads the table it started with until it lets it
// go, and its release frees the snapshot.
TEST(LightmapSettingsTest, JobSnapshotOutlivesRemovalsAndTheSettings)
{
    EnsureAllTypesInitialized();
    Texture2D* marker = MakeTexture();
    // Taken in advance so that the job compares plain values and never touches the texture object.
    const TextureID markerID = marker->GetTextureID();
    // The snapshot, flags, counters and thread are declared outside the inner block because the
    // job captures them by reference and runs on after the settings are destroyed.
    SharedLightmapSettingsData* snapshot = nullptr;
    std::atomic<bool> settingsGone{false};
    std::atomic<bool> jobStarted{false};
    std::atomic<int> changedReads{0};
    // Stays 0 while the settings exist, because the loop condition stops at its first half.
    // Afterwards the old values 0 to 299 let the loop continue, which gives 300 more passes over
    // the snapshot.
    std::atomic<int> readsAfterDestruction{0};
    std::thread job;
    {
        LightmapSettings settings(kMemTest);
        const std::vector<LightmapData> two = Empties(2);
        const LightmapData marked = Lightmap(marker, marker);
        settings.AppendLightmaps(10, two.data(), 2);
        settings.AppendLightmaps(20, &marked, 1);
        // Three different numbers, so that the job's check for 9 in normal would notice mixed-up
        // fields.
        const RealtimeLightmapTextureIds realtime{7, 8, 9};
        settings.SetRealtimeLightmapTextureIds(&realtime, 1);
        snapshot = settings.AcquireSharedData();
        job = std::thread(
            [&]
            {
                jobStarted.store(true);
                // Reads go on past the settings' destruction, a few hundred of them at least.
                while (!settingsGone.load() || readsAfterDestruction.fetch_add(1) < 300)
                {
                    if (snapshot->m_Baked.size() != 3 || snapshot->m_Baked[2].lightmap != markerID ||
                        snapshot->m_Baked[2].indirect != markerID || snapshot->m_Realtime.size() != 1 ||
                        snapshot->m_Realtime[0].normal != 9)
                        changedReads.fetch_add(1);
                }
                snapshot->Release();
            });
        while (!jobStarted.load())
            std::this_thread::yield();
        for (int round = 0; round < 50; ++round)
        {
            // Round 0 removes scene 10, which moves the marked entry from index 2 to 0 in the
            // settings' table while the snapshot must still show it at 2. Round 1 removes scene 20
            // and its marker; later rounds find no scene 20 and only append.
            static_cast<void>(settings.RemoveSceneLightmaps(round == 0 ? 10 : 20));
            settings.AppendLightmaps(10, two.data(), 2);
            // A null list of length 0 clears the realtime ids of the settings; the snapshot has to
            // keep its single entry.
            settings.SetRealtimeLightmapTextureIds(nullptr, 0);
        }
        EXPECT_NE(snapshot, &settings.GetSharedData()) << "the settings moved to a copy";
        EXPECT_EQ(1, snapshot->GetRefCount()) << "only the job holds the old snapshot";
    }
    // The job can't have released yet, because settingsGone is still false, so reading the count
    // here is valid.
    EXPECT_EQ(1, snapshot->GetRefCount()) << "the destroyed settings let their own snapshot go, not the job's";
    settingsGone.store(true);
    job.join();
    EXPECT_EQ(0, changedReads.load());
    // The marker outlives the join, so its texture id stays in use for as long as the job compares
    // against it.
    DestroyAndFreeObject(marker);
}
