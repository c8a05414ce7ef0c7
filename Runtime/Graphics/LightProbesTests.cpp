/*
 * Tests how a LightProbes asset is stored, read back, searched and given realtime lighting. Fill
 * builds one small asset; the tests write it to bytes, read those through the plain, swapped and
 * type-tree readers, and ExpectSameData compares the result with the source. ChangeCounter hooks
 * the engine's lightProbesChanged callback and counts into s_Changes, so a test must reset that
 * counter before each step it measures. The remaining tests pin byte offsets and type names of the
 * stored form, hash lookups, the wait for device jobs, and how damaged bytes are read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/LightProbeTestSupport.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/Serialize/LightProbesWriter.h"

namespace
{
// The callback is a plain function without a context argument, so the count lives at file level.
// Two ChangeCounters alive at once would share it, and the second would reset what the first had
// counted.
int s_Changes = 0;
void CountChange()
{
    ++s_Changes;
}

// Counts the probes-changed announcements while it lives.
struct ChangeCounter
{
    // Resetting before registering keeps counts left by an earlier test out of this one.
    ChangeCounter()
    {
        s_Changes = 0;
        GetEngineCallbacks().lightProbesChanged.Register(&CountChange);
    }
    // Runs as well when a failed ASSERT leaves the test early, so CountChange does not stay
    // registered for later tests.
    ~ChangeCounter() { GetEngineCallbacks().lightProbesChanged.Unregister(&CountChange); }
};

// Sets one byte in each half of the 16-byte hash. HashOf(2) and HashOf(2, 1) therefore agree in
// the first eight bytes and differ only in the second half, which the lookup test uses to check
// that both halves count.
Hash128 HashOf(uint8_t first, uint8_t ninth = 0)
{
    Hash128 hash;
    hash.bytes[0] = first;
    hash.bytes[8] = ninth;
    return hash;
}

// A small asset with every list filled: the cube's cells, two probe sets, lighting and occlusion.
void Fill(LightProbes& probes)
{
    // The tests rely on this call giving nine probes: the two sets below cover offsets 0 to 7 and
    // offset 8, and the realtime test installs exactly nine entries.
    ProbeSetGenerator::Build(probes.GetData(), 1, 2.0f, Vector3f(-1, -1, -1));
    probes.GetData().m_ProbeSets.push_back({HashOf(7), 0, 8});
    probes.GetData().m_ProbeSets.push_back({HashOf(3), 8, 1});
    // The value 1 is an index into m_ProbeSets, so this entry names the set {HashOf(3), 8, 1}
    // pushed just above. ExpectSameData checks for that literal 1.
    probes.GetData().m_NonTetrahedralizedProbeSetIndexMap.push_back({HashOf(3), 1});
    for (int i = 0; i < probes.GetData().GetProbeCount(); ++i)
    {
        SphericalHarmonicsL2 sh;
        // Each coefficient gets its own value, so a swapped probe or a skipped float shows up in
        // the comparison: probe 2, coefficient 5 holds 205.
        for (int k = 0; k < SphericalHarmonicsL2::kFloatCount; ++k)
            sh.m_Coefficients[k] = static_cast<float>(i * 100 + k);
        probes.m_BakedCoefficients.push_back(sh);
        // Light index and occlusion both follow the probe number; probe 3 gets index 3 and about
        // 0.53.
        probes.m_BakedLightOcclusion.push_back({i, 0.5f + 0.01f * static_cast<float>(i)});
    }
}

// Sizes are asserted before each memcmp, because comparing by the expected size would otherwise
// read past a shorter actual list. A failed ASSERT returns from this helper alone; the calling
// test goes on. The memcmp calls compare bit patterns, so a float that changed in its last bit
// fails. Hull rays are compared by count only.
void ExpectSameData(const LightProbes& expected, const LightProbes& actual)
{
    const LightProbeData& a = expected.GetData();
    const LightProbeData& b = actual.GetData();
    ASSERT_EQ(a.m_Tetrahedralization.m_Tetrahedra.size(), b.m_Tetrahedralization.m_Tetrahedra.size());
    EXPECT_EQ(0, std::memcmp(a.m_Tetrahedralization.m_Tetrahedra.data(), b.m_Tetrahedralization.m_Tetrahedra.data(),
                             a.m_Tetrahedralization.m_Tetrahedra.size() * sizeof(Tetrahedron)));
    ASSERT_EQ(a.m_Tetrahedralization.m_HullRays.size(), b.m_Tetrahedralization.m_HullRays.size());
    ASSERT_EQ(a.m_Positions.size(), b.m_Positions.size());
    EXPECT_EQ(0, std::memcmp(a.m_Positions.data(), b.m_Positions.data(), a.m_Positions.size() * sizeof(Vector3f)));
    ASSERT_EQ(a.m_ProbeSets.size(), b.m_ProbeSets.size());
    EXPECT_EQ(0, std::memcmp(a.m_ProbeSets.data(), b.m_ProbeSets.data(), a.m_ProbeSets.size() * sizeof(ProbeSetIndex)));
    ASSERT_EQ(a.m_NonTetrahedralizedProbeSetIndexMap.size(), b.m_NonTetrahedralizedProbeSetIndexMap.size());
    // Indexing [0] needs an entry on both sides, so this helper fits assets made by Fill and not
    // an empty one.
    EXPECT_EQ(1, b.m_NonTetrahedralizedProbeSetIndexMap[0].second);
    ASSERT_EQ(expected.m_BakedCoefficients.size(), actual.m_BakedCoefficients.size());
    EXPECT_EQ(0, std::memcmp(expected.m_BakedCoefficients.data(), actual.m_BakedCoefficients.data(),
                             expected.m_BakedCoefficients.size() * sizeof(SphericalHarmonicsL2)));
    ASSERT_EQ(expected.m_BakedLightOcclusion.size(), actual.m_BakedLightOcclusion.size());
    // Compared field by field and with exact float equality, since storing and reading must not
    // round the occlusion.
    for (size_t i = 0; i < expected.m_BakedLightOcclusion.size(); ++i)
    {
        EXPECT_EQ(expected.m_BakedLightOcclusion[i].m_BakedLightIndex,
                  actual.m_BakedLightOcclusion[i].m_BakedLightIndex);
        EXPECT_EQ(expected.m_BakedLightOcclusion[i].m_Occlusion, actual.m_BakedLightOcclusion[i].m_Occlusion);
    }
}
} // namespace

TEST(LightProbesTest, EveryReadingKindRoundTripsAndAnnouncesOnce)
{
    EnsureAllTypesInitialized();
    LightProbes written(kMemTest);
    Fill(written);
    // Created after Fill, so the count starts with the write below.
    ChangeCounter counter;
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
    EXPECT_EQ(1, s_Changes) << "write";

    LightProbes streamed(kMemTest);
    // The target starts with 40 entries while the stream holds 9. A reader that appended or kept
    // the old tail would fail the size check in ExpectSameData.
    streamed.m_BakedCoefficients.resize_initialized(40, SphericalHarmonicsL2()); // replaced whole
    s_Changes = 0;
    ReadObjectBytes(streamed, bytes);
    EXPECT_EQ(1, s_Changes) << "stream read";
    ExpectSameData(written, streamed);

    TypeTree tree(kMemTest);
    s_Changes = 0;
    GenerateTypeTree(written, tree, 0);
    EXPECT_EQ(1, s_Changes) << "type tree";
    LightProbes checked(kMemTest);
    s_Changes = 0;
    // The type tree was generated from the same object, so stored and current layouts agree here
    // and the checked reader has nothing to convert.
    ASSERT_TRUE(SafeReadObjectBytes(tree, bytes, checked));
    EXPECT_EQ(1, s_Changes) << "checked read";
    ExpectSameData(written, checked);

    // The stored form in the other byte order, as the tool writes it for such a file.
    dynamic_array<uint8_t> swapped(kMemTest);
    WriteLightProbes(MakeLightProbesRecord(written), true, swapped);
    LightProbes swappedRead(kMemTest);
    s_Changes = 0;
    ReadSwappedObjectBytes(swappedRead, swapped);
    EXPECT_EQ(1, s_Changes) << "swapped read";
    ExpectSameData(written, swappedRead);

    // Returns each identifier as it came, so the remap changes no reference; the announcement is
    // expected all the same.
    struct KeepIDs final : GenerateIDFunctor
    {
        int32_t GenerateInstanceID(int32_t id, uint32_t) override { return id; }
    } keep;
    s_Changes = 0;
    RemapObjectReferences(written, keep);
    EXPECT_EQ(1, s_Changes) << "remap";
}

// The tool has its own writer for the format, so the two can drift apart when a field is added to
// one of them. Comparing whole byte buffers catches a changed order, width or padding that a round
// trip through a single writer would hide.
TEST(LightProbesTest, ToolWriterMatchesTheObjectsOwnStreamForm)
{
    EnsureAllTypesInitialized();
    LightProbes probes(kMemTest);
    Fill(probes);
    const dynamic_array<uint8_t> own = WriteObjectBytes(probes);
    dynamic_array<uint8_t> tool(kMemTest);
    WriteLightProbes(MakeLightProbesRecord(probes), false, tool);
    // Equal sizes come first, since the memcmp below reads own.size() bytes from both buffers.
    ASSERT_EQ(own.size(), tool.size());
    EXPECT_EQ(0, std::memcmp(own.data(), tool.data(), own.size()));
}

// Memory keeps the matrix column after column, the stream visits it row by row.
TEST(LightProbesTest, MatrixElementsStayInPlaceAlthoughStreamOrderDiffers)
{
    EnsureAllTypesInitialized();
    LightProbes written(kMemTest);
    Tetrahedron cell;
    // Each element holds its own memory index, so a value found in the stream tells directly where
    // it sat in memory.
    for (int i = 0; i < 12; ++i)
        cell.matrix.m_Data[i] = static_cast<float>(i);
    written.GetData().m_Tetrahedralization.m_Tetrahedra.push_back(cell);
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
    // After the name (4 bytes, empty), the cell count and the 8 indices come e00, e01 = memory 0, 3.
    float e00 = 0, e01 = 0, e10 = 0;
    // Offsets are counted in bytes: 4 for the name, 4 for the cell count and 32 for eight 4-byte
    // indices put e00 at 40. e01 follows at 44. A row has four floats, so e10 starts the next row
    // 16 bytes after e00, at 56.
    std::memcpy(&e00, bytes.data() + 4 + 4 + 32, 4);
    std::memcpy(&e01, bytes.data() + 4 + 4 + 36, 4);
    std::memcpy(&e10, bytes.data() + 4 + 4 + 48, 4);
    EXPECT_EQ(0.0f, e00);
    EXPECT_EQ(3.0f, e01);
    // Columns hold three floats in memory, so row 1 of column 0 is element 1, while row 0 of
    // column 1 is element 3.
    EXPECT_EQ(1.0f, e10);
    LightProbes read(kMemTest);
    ReadObjectBytes(read, bytes);
    // 48 bytes are the twelve floats. Reading must undo the reordering, so the matrix has to come
    // back in its original memory order.
    EXPECT_EQ(0,
              std::memcmp(cell.matrix.m_Data, read.GetData().m_Tetrahedralization.m_Tetrahedra[0].matrix.m_Data, 48));
}

// Type names and paths are part of the stored form: the checked reader works from such a tree, so
// renaming a node here changes how existing data is matched. The tree comes from an empty asset,
// because element nodes describe the layout and do not depend on list contents.
TEST(LightProbesTest, TypeTreeNamesTheStoredForm)
{
    EnsureAllTypesInitialized();
    LightProbes probes(kMemTest);
    TypeTree tree(kMemTest);
    GenerateTypeTree(probes, tree, 0);
    const TypeTreeIterator root = tree.Root();
    const TypeTreeIterator positions = root.FindByPath("m_Data.m_Positions");
    ASSERT_FALSE(positions.IsNull());
    EXPECT_STREQ("vector", positions.GetType());
    const TypeTreeIterator element = root.FindByPath("m_Data.m_Positions.Array.data");
    ASSERT_FALSE(element.IsNull());
    EXPECT_STREQ("Vector3f", element.GetType());
    // The flag is tested by mask, so other bits in m_MetaFlag may change without failing this
    // test. The hull ray elements below must carry the same bit.
    EXPECT_NE(0u, element.GetNode().m_MetaFlag & 0x200000u);
    EXPECT_NE(0u,
              root.FindByPath("m_Data.m_Tetrahedralization.m_HullRays.Array.data").GetNode().m_MetaFlag & 0x200000u);
    EXPECT_STREQ("map", root.FindByPath("m_Data.m_NonTetrahedralizedProbeSetIndexMap").GetType());
    EXPECT_STREQ("pair", root.FindByPath("m_Data.m_NonTetrahedralizedProbeSetIndexMap.Array.data").GetType());
    EXPECT_STREQ("staticvector", root.FindByPath("m_BakedLightOcclusion.Array.data.m_BakedLightIndex").GetType());
    EXPECT_STREQ("Matrix3x4f", root.FindByPath("m_Data.m_Tetrahedralization.m_Tetrahedra.Array.data.matrix").GetType());
    // A one-digit index is padded with a space to two characters, so the path is "sh[ 0]" and not
    // "sh[0]". The names run up to "sh[26]".
    EXPECT_FALSE(root.FindByPath("m_BakedCoefficients.Array.data.sh[ 0]").IsNull());
    EXPECT_FALSE(root.FindByPath("m_BakedCoefficients.Array.data.sh[26]").IsNull());
}

// A stored occlusion list longer than one keeps its first element in every reading kind, and what follows
// still reads in place; a list of none leaves the new element's {-2, 1}.
TEST(LightProbesTest, OcclusionListsKeepOneElement)
{
    EnsureAllTypesInitialized();
    LightProbesRecord record;
    // The index list and the occlusion list have separate lengths: this entry stores three indices
    // but one occlusion, and the third entry one index but two occlusions. A reader that used one
    // length for both would lose its place and spoil the entries after it.
    record.occlusion.push_back({{4, 9, 9}, {0.25f}});
    record.occlusion.push_back({{}, {}});
    record.occlusion.push_back({{6}, {0.75f, 0.1f}});
    LightProbes layout(kMemTest);
    TypeTree tree(kMemTest);
    GenerateTypeTree(layout, tree, 0);
    // Kinds 0 and 2 read the same unswapped bytes and only kind 1 asks the writer for the other
    // byte order, so the type tree reader is checked against the plain form.
    for (const int kind : {0, 1, 2}) // stream, swapped stream, through the type tree
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteLightProbes(record, kind == 1, bytes);
        LightProbes read(kMemTest);
        if (kind == 1)
            ReadSwappedObjectBytes(read, bytes);
        else if (kind == 0)
            ReadObjectBytes(read, bytes);
        else
            ASSERT_TRUE(SafeReadObjectBytes(tree, bytes, read));
        ASSERT_EQ(3u, read.m_BakedLightOcclusion.size());
        EXPECT_EQ(4, read.m_BakedLightOcclusion[0].m_BakedLightIndex);
        EXPECT_EQ(0.25f, read.m_BakedLightOcclusion[0].m_Occlusion);
        // Neither list had an element, so both fields keep the values a new entry starts with.
        EXPECT_EQ(-2, read.m_BakedLightOcclusion[1].m_BakedLightIndex);
        EXPECT_EQ(1.0f, read.m_BakedLightOcclusion[1].m_Occlusion);
        EXPECT_EQ(6, read.m_BakedLightOcclusion[2].m_BakedLightIndex);
        EXPECT_EQ(0.75f, read.m_BakedLightOcclusion[2].m_Occlusion);
    }
}

TEST(LightProbesTest, RealtimeLightingIsAcceptedOnlyWithOneEntryPerProbe)
{
    EnsureAllTypesInitialized();
    ChangeCounter counter;
    LightProbes empty(kMemTest);
    EXPECT_EQ(0, empty.GetData().GetProbeCount());
    // Null is accepted and still announces a change.
    empty.SetRealtimeCoefficients(nullptr);
    EXPECT_EQ(1, s_Changes);
    dynamic_array<SphericalHarmonicsL2> one(kMemTest);
    one.resize_initialized(1, SphericalHarmonicsL2());
    // One entry for zero probes is a mismatch, so the call changes nothing and announces nothing;
    // the count stays 1.
    empty.SetRealtimeCoefficients(&one);
    EXPECT_EQ(1, s_Changes);
    EXPECT_EQ(nullptr, empty.GetRealtimeCoefficients());

    LightProbes probes(kMemTest);
    Fill(probes);
    dynamic_array<SphericalHarmonicsL2> nine(kMemTest);
    nine.resize_initialized(9, SphericalHarmonicsL2());
    probes.SetRealtimeCoefficients(&nine);
    // The getter returns the caller's own address, so the asset refers to the array and does not
    // copy it. The array must stay alive as long as the asset may use it.
    EXPECT_EQ(&nine, probes.GetRealtimeCoefficients());
    probes.SetRealtimeCoefficients(&one); // refused: the previous array stays
    EXPECT_EQ(&nine, probes.GetRealtimeCoefficients());
    // Two of the four calls were accepted, null and nine. Fill writes the lists directly and adds
    // no announcement.
    EXPECT_EQ(2, s_Changes);
}

// Installing realtime lighting first waits for the device's pending jobs, which may still read the old array.
TEST(LightProbesTest, RealtimeLightingWaitsForPendingDeviceJobs)
{
    EnsureAllTypesInitialized();
    // The queue is created only if none runs, and torn down at the end only in that case, so a
    // queue shared with other tests survives.
    const bool ownQueue = !HasJobQueue();
    if (ownQueue)
        CreateWorkerJobQueue("Test Jobs", "Worker Thread", 1);
    NullGfxDevice device;
    GfxDeviceTestSwap swap;
    // Makes the local device the current one, which is where SetRealtimeCoefficients looks for
    // pending jobs. It must be restored before the device leaves scope.
    swap.Install(device);
    LightProbes probes(kMemTest);
    Fill(probes);
    dynamic_array<SphericalHarmonicsL2> nine(kMemTest);
    nine.resize_initialized(9, SphericalHarmonicsL2());

    std::atomic<bool> done{false};
    JobFence fence;
    ScheduleJob(
        fence,
        [](void* flag)
        {
            // The delay keeps the job running when SetRealtimeCoefficients is called. Without it
            // the flag could already be set and the test would pass even if nobody waited.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            static_cast<std::atomic<bool>*>(flag)->store(true);
        },
        &done);
    // This registration is the only link between the job and the setter; the fence is not passed
    // to the probes.
    device.AddPendingJobFence(fence);
    probes.SetRealtimeCoefficients(&nine);
    EXPECT_TRUE(done.load()) << "the device job finished before the array was installed";
    EXPECT_EQ(&nine, probes.GetRealtimeCoefficients());
    // The job writes to a local variable, so it must have finished before this function returns,
    // even if the expectation above failed.
    SyncFence(fence);

    swap.Restore();
    if (ownQueue)
        DestroyJobSystem();
}

TEST(LightProbesTest, ProbeSetLookupsByHash)
{
    EnsureAllTypesInitialized();
    LightProbes probes(kMemTest);
    auto& sets = probes.GetData().m_ProbeSets;
    sets.push_back({HashOf(9), 0, 4});
    sets.push_back({HashOf(2, 1), 4, 2});
    sets.push_back({HashOf(2), 6, 3});
    sets.push_back({HashOf(9), 9, 1}); // same hash as the first
    // The map is a separate table and does not follow edits to m_ProbeSets; callers have to
    // rebuild it after changing the sets.
    EXPECT_EQ(-1, probes.GetProbeSetMap().FindProbeSetOffset(HashOf(9))) << "empty until rebuilt";
    probes.RebuildProbeSetMap();
    const ProbeSetMap& map = probes.GetProbeSetMap();
    // One record per set, so the repeated hash keeps both of its records.
    ASSERT_EQ(4u, map.m_Records.size());
    // Ordered by the first half, then the second.
    EXPECT_EQ(6, map.FindProbeSetOffset(HashOf(2)));
    EXPECT_EQ(4, map.FindProbeSetOffset(HashOf(2, 1)));
    const int32_t duplicate = map.FindProbeSetOffset(HashOf(9));
    // With equal hashes either set may be found, so callers must not count on the first one.
    EXPECT_TRUE(duplicate == 0 || duplicate == 9);
    EXPECT_EQ(-1, map.FindProbeSetOffset(HashOf(5)));

    // The map's value indexes the sets: the answer is that set's, not the entry at the map's position.
    probes.GetData().m_NonTetrahedralizedProbeSetIndexMap.push_back({HashOf(2), 2});
    probes.GetData().m_NonTetrahedralizedProbeSetIndexMap.push_back({HashOf(8), 7}); // past the sets
    // Value 2 picks m_ProbeSets[2], which starts at probe 6 and has 3 probes.
    EXPECT_EQ(std::make_pair(6, 3), probes.GetNonTetrahedralizedProbeSet(HashOf(2)));
    EXPECT_EQ(std::make_pair(-1, 0), probes.GetNonTetrahedralizedProbeSet(HashOf(4)));
    // The hash is in the map, but its value 7 lies past the four sets. The result is the same (-1,
    // 0) as for an unknown hash, so callers need a single test.
    EXPECT_EQ(std::make_pair(-1, 0), probes.GetNonTetrahedralizedProbeSet(HashOf(8)));
}

// Outside bytes: every cut of the stored form leaves the asset empty in the plain and checked kinds; a huge
// value in place of each stored word (a count past the bytes, an index past the arrays, a float that is not a
// number) is read in the plain, swapped and checked kinds and then searched the way the render loops do: a found
// cell never names a probe outside the arrays and has weights to blend.
TEST(LightProbesTest, CutAndOversizedStoredFormsReadWithoutReachingOutside)
{
    EnsureAllTypesInitialized();
    LightProbes written(kMemTest);
    Fill(written);
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
    TypeTree tree(kMemTest);
    GenerateTypeTree(written, tree, 0);

    // Returns void because the ASSERT macros need that; a failed one ends this search and not the
    // whole test. The text in where names the spoiled word, which is the only way to tell the many
    // passes apart.
    auto search = [](const LightProbes& probes, const std::string& where)
    {
        const LightProbeData& data = probes.GetData();
        // One point near the origin, one far out, and one whose x is not a number, so the search
        // also has to end when its comparisons are all false.
        const Vector3f points[] = {Vector3f(0.1f, 0.2f, 0.3f), Vector3f(40, -30, 20), Vector3f(std::nanf(""), 0, 0)};
        for (const Vector3f& p : points)
        {
            // Starting at -1 gives the search no cell to begin from.
            int32_t cell = -1;
            LightProbeWeights w;
            float t = 0.0f;
            // Not finding a cell is a valid answer for damaged data; the checks apply to cells
            // reported as found.
            if (!data.FindTetrahedronWeights(p, cell, w, t))
                continue;
            ASSERT_GE(cell, 0) << where;
            ASSERT_LT(static_cast<size_t>(cell), data.m_Tetrahedralization.m_Tetrahedra.size()) << where;
            const Tetrahedron& found = data.m_Tetrahedralization.m_Tetrahedra[static_cast<size_t>(cell)];
            // An outer cell blends three probes, so its fourth index is not checked.
            for (int i = 0; i < (found.IsOuter() ? 3 : 4); ++i)
            {
                EXPECT_GE(found.indices[i], 0) << where;
                EXPECT_LT(found.indices[i], data.GetProbeCount()) << where;
            }
            for (float weight : w.w)
                EXPECT_TRUE(std::isfinite(weight)) << where << " a found cell has usable weights";
        }
    };

    // Runs from no bytes at all up to one byte short of the full form, so each result must be
    // empty, including lists that were complete before the cut.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        dynamic_array<uint8_t> part(kMemTest);
        part.assign(bytes.begin(), bytes.begin() + cut);
        LightProbes plain(kMemTest);
        ReadObjectBytes(plain, part);
        LightProbes checked(kMemTest);
        EXPECT_FALSE(SafeReadObjectBytes(tree, part, checked)) << "cut at " << cut;
        // The plain reader's outcome is judged by the object alone, while the checked one also had
        // to return false above.
        for (const LightProbes* read : {&plain, &checked})
        {
            const LightProbeData& data = read->GetData();
            EXPECT_EQ(0, data.GetProbeCount()) << "cut at " << cut;
            EXPECT_TRUE(data.m_Tetrahedralization.m_Tetrahedra.empty() &&
                        data.m_Tetrahedralization.m_HullRays.empty() && data.m_ProbeSets.empty() &&
                        data.m_NonTetrahedralizedProbeSetIndexMap.empty() && read->m_BakedCoefficients.empty() &&
                        read->m_BakedLightOcclusion.empty())
                << "cut at " << cut << ": nothing half-read is kept";
        }
    }
    // Each 4-byte word set to a huge count in turn: counts are bounded by the bytes left before any allocation.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
    {
        dynamic_array<uint8_t> spoiled(kMemTest);
        spoiled.assign(bytes.begin(), bytes.end());
        // Positive as a signed integer, so a check for negative values alone would not stop it. As
        // a float its exponent bits are all ones with a nonzero fraction, which is the
        // not-a-number case.
        const uint32_t huge = 0x7FFFFFF0u;
        std::memcpy(spoiled.data() + at, &huge, 4);
        LightProbes plain(kMemTest);
        ReadObjectBytes(plain, spoiled);
        search(plain, "huge word at " + std::to_string(at));
        LightProbes swapped(kMemTest);
        // The bytes are not in swapped order, so here each word is reversed and not just the
        // spoiled one: a count of 9 is read as 0x09000000, about 151 million.
        ReadSwappedObjectBytes(swapped, spoiled);
        search(swapped, "huge word, swapped, at " + std::to_string(at));
        LightProbes checked(kMemTest);
        // The return value is dropped on purpose, since this test only asks that whatever the
        // reader leaves behind can be searched.
        static_cast<void>(SafeReadObjectBytes(tree, spoiled, checked));
        search(checked, "huge word, checked, at " + std::to_string(at));
    }
}
