/*
 * Checks the table that ties renderers to realtime GI systems, atlases and terrain chunks, from
 * look-ups through merging and cutting scenes to refusing damaged stored data. Most tables come
 * from a small builder that keeps renderer runs consecutive; others pass through the serializer,
 * so that the work done on reading is covered too. Expected values are indices worked out by hand
 * from the order in which systems, atlases and terrains were added, so reordering the builder
 * calls changes them. Hashes carry a tag and a role in their first two bytes, which lets a failed
 * comparison show which entry was found. The last tests cover scale-offsets of static batches, the
 * search for scene renderers and the invariant check on stored tables.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/LightmapSettingsWriter.h"

namespace
{
// The second byte tells roles apart: 1 input, 2 radiosity, 3 probe set, 10 and up renderer
// instances. Two hashes of one tag therefore still differ, and a look-up that compares the wrong
// kind fails.
Hash128 MappingHash(uint8_t first, uint8_t second = 0)
{
    Hash128 hash;
    hash.bytes[0] = first;
    hash.bytes[1] = second;
    return hash;
}

// Look-ups that return a hash by value report a miss as the zero hash, so all bytes are tested,
// not just the two that MappingHash sets.
bool IsZeroHash(const Hash128& hash)
{
    for (const uint8_t byte : hash.bytes)
        if (byte != 0)
            return false;
    return true;
}

// Comparing as text lets a failed expectation print both hashes. The characters are copied into
// the returned string before the temporary from ToString is destroyed.
std::string HashText(const Hash128& hash)
{
    return hash.ToString().c_str();
}

// Builds a table system by system: each system gets its renderers (by instance identifier) and an atlas index.
class TestMappingBuilder
{
public:
    // A system of the given renderers; its input hash (tag, 1), radiosity hash (tag, 2), renderer hashes (tag, 10 + k).
    TestMappingBuilder& System(uint8_t tag, std::vector<int32_t> renderers, int32_t atlasIndex)
    {
        // The run starts at the current end of the renderer entries, so this must be read before
        // the loop below appends. After a system of three renderers the next one starts at 3,
        // which keeps runs consecutive and without gaps.
        GISystemInformation system;
        system.rendererIndex = static_cast<uint32_t>(m_Mapping.m_Renderers.size());
        system.rendererSize = static_cast<uint32_t>(renderers.size());
        system.atlasIndex = atlasIndex;
        system.inputSystemHash = MappingHash(tag, 1);
        system.radiositySystemHash = MappingHash(tag, 2);
        // Taken before the push: the count of systems so far is the index the new one gets.
        const int32_t systemId = static_cast<int32_t>(m_Mapping.m_Systems.size());
        m_Mapping.m_Systems.push_back(system);
        for (size_t k = 0; k < renderers.size(); ++k)
        {
            // A renderer given to several systems gets a separate entry in each, with that
            // system's index and its own instance hash.
            GIRendererInformation renderer;
            renderer.renderer = PPtr<Object>(renderers[k]);
            renderer.systemId = systemId;
            renderer.instanceHash = MappingHash(tag, static_cast<uint8_t>(10 + k));
            m_Mapping.m_Renderers.push_back(renderer);
        }
        return *this;
    }
    // The position among the Atlas calls is the atlas index that System refers to. The size also
    // serves as the hash tag, cut to one byte, so 256 gives tag 0.
    TestMappingBuilder& Atlas(int32_t size, int32_t firstSystemId)
    {
        m_Mapping.m_SystemAtlases.push_back({size, MappingHash(static_cast<uint8_t>(size)), firstSystemId});
        return *this;
    }
    // Adds the grid entry alone; the x * y systems it spans must be added with System. Nothing is
    // checked here, so a test can also build an empty grid such as 0 x 3.
    TestMappingBuilder& Terrain(int32_t firstSystemId, int32_t x, int32_t y)
    {
        m_Mapping.m_TerrainChunks.push_back({firstSystemId, x, y});
        return *this;
    }
    TestMappingBuilder& Probeset(uint8_t tag)
    {
        m_Mapping.m_Probesets.push_back(MappingHash(tag, 3));
        return *this;
    }
    // The lookup holds indices into the renderer entries, so it is built after the last of them
    // was added. The caller gets a copy, and the builder keeps its own table.
    GISceneMapping Build()
    {
        m_Mapping.BuildRendererLookup();
        return m_Mapping;
    }

private:
    GISceneMapping m_Mapping;
};
} // namespace

// The table is read from a default record instead of being constructed directly, so the state
// after a read is what gets tested. Index 0 is already out of range here.
TEST(GISceneMappingTest, AnEmptyTableAnswersEveryLookUpWithItsNotFoundValue)
{
    EnsureAllTypesInitialized();
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteLightmapSettings(LightmapSettingsRecord(), false, bytes);
    LightmapSettings read(kMemTest);
    ReadObjectBytes(read, bytes);
    GISceneMapping& mapping = read.GetGISceneMapping();
    EXPECT_TRUE(mapping.GetRendererLookup().empty());
    EXPECT_EQ(nullptr, mapping.GetSystemRenderers(0));
    EXPECT_EQ(0u, mapping.GetSystemRendererCount(0));
    EXPECT_EQ(nullptr, mapping.GetRendererInformation(0));
    EXPECT_TRUE(IsZeroHash(mapping.GetRendererInstanceHash(0)));
    EXPECT_TRUE(IsZeroHash(mapping.GetInputSystemHash(0)));
    EXPECT_EQ(-1, mapping.GetSystemIndex(Hash128{}));
    EXPECT_EQ(nullptr, mapping.GetSystemInformation(Hash128{}));
    // The cast selects the overload taking a system pointer; the other overload takes a hash. A
    // null system is a valid question with a null answer.
    EXPECT_EQ(nullptr, mapping.GetAtlasInformation(static_cast<const GISystemInformation*>(nullptr)));
    EXPECT_EQ(nullptr, mapping.GetAtlasInformation(Hash128{}));
    EXPECT_TRUE(IsZeroHash(mapping.GetTerrainInstanceHash(0)));
    EXPECT_EQ(-1, mapping.FindSceneIndexRange(0));

    // Outputs of failed look-ups are left as they were.
    int32_t first = 77, x = 78, y = 79;
    EXPECT_FALSE(mapping.GetTerrainChunksInformation(first, 0, &x, &y));
    EXPECT_FALSE(mapping.GetTerrainChunkCounts(x, y, Hash128{}));
    Vector4f st(9, 9, 9, 9);
    EXPECT_FALSE(mapping.GetTerrainChunkST(st, 0, Hash128{}));
    EXPECT_EQ(77, first);
    EXPECT_EQ(78, x);
    EXPECT_EQ(79, y);
    EXPECT_EQ(Vector4f(9, 9, 9, 9), st);

    // The list starts with an entry of its own, so ending up empty shows that the getters replace
    // its content and do not append to it.
    dynamic_array<Hash128> hashes(kMemTest);
    hashes.push_back(MappingHash(1));
    mapping.GetRadiositySystemHashes(hashes);
    EXPECT_TRUE(hashes.empty());
    hashes.push_back(MappingHash(1));
    mapping.GetProbesetHashes(hashes);
    EXPECT_TRUE(hashes.empty());
    // With zero systems the reset adds nothing, not even a range {5, 0, 0}.
    mapping.ResetSceneIndexRanges(5);
    EXPECT_TRUE(mapping.m_SceneRanges.empty()) << "no range covers zero systems";
}

// The lookup is rebuilt by every read: sorted by signed instance identifier, one pair per renderer, the lowest
// index of a renderer split over several systems.
TEST(GISceneMappingTest, RendererLookUpsFindTheLowestEntryAndSortNegativeIdentifiersFirst)
{
    EnsureAllTypesInitialized();
    // Without a file to resolve in, stored path identifiers read as the instance identifiers themselves.
    LightmapSettings stored(kMemTest);
    // The entries in order are 0: 30, 1: -5, 2: 10, 3: -5, 4: 30, 5: INT_MIN. Identifiers -5 and
    // 30 occur twice, so the lookup must hold four pairs for six entries and keep indices 1 and 0
    // for them, not 3 and 4.
    stored.GetGISceneMapping() =
        TestMappingBuilder().System(1, {30, -5, 10}, 0).System(2, {-5, 30, INT_MIN}, 0).Atlas(64, 0).Build();
    LightmapSettings read(kMemTest);
    ReadObjectBytes(read, WriteObjectBytes(stored));
    const GISceneMapping& mapping = read.GetGISceneMapping();

    const auto& lookup = mapping.GetRendererLookup();
    ASSERT_EQ(4u, lookup.size());
    // Signed order. Compared as unsigned numbers, 10 and 30 would come first and the two negative
    // identifiers last.
    const int32_t ids[] = {INT_MIN, -5, 10, 30};
    const int32_t indices[] = {5, 1, 2, 0};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(ids[i], lookup[i].instanceID) << i;
        EXPECT_EQ(indices[i], lookup[i].index) << i;
    }
    // Addresses are compared because entries 1 and 3 name the same renderer; the identifier alone
    // could not tell which was found.
    EXPECT_EQ(&mapping.m_Renderers[1], mapping.GetRendererInformation(-5));
    EXPECT_EQ(&mapping.m_Renderers[5], mapping.GetRendererInformation(INT_MIN));
    // The misses probe both weak spots of a search in a sorted list: 40 lies past the last
    // identifier, and -4 falls into the gap between -5 and 10.
    EXPECT_EQ(nullptr, mapping.GetRendererInformation(40));
    EXPECT_EQ(nullptr, mapping.GetRendererInformation(-4));
    EXPECT_EQ(HashText(MappingHash(1, 11)), HashText(mapping.GetRendererInstanceHash(-5)));
    // The path runs from the identifier to entry 5, from its systemId to system 1, and from there
    // to the input hash, tag 2.
    EXPECT_EQ(HashText(MappingHash(2, 1)), HashText(mapping.GetInputSystemHash(INT_MIN)))
        << "the input hash of the entry's system";
    EXPECT_EQ(HashText(MappingHash(1, 1)), HashText(mapping.GetInputSystemHash(30))) << "the lower entry's system";
}

TEST(GISceneMappingTest, SystemLookUpsTestTheirIndexAndFindTheFirstSystemOfAHash)
{
    // System and atlas numbers are crossed on purpose of the checks below: system 0 uses atlas 1
    // and system 1 uses atlas 0. A look-up that took a system index for an atlas index would
    // return the wrong size. Systems 0 and 2 share tag 1, hence the same input hash.
    GISceneMapping mapping = TestMappingBuilder()
                                 .System(1, {1, 2}, 1)
                                 .System(2, {3}, 0)
                                 .System(1, {4}, 0)
                                 .Atlas(64, 1)
                                 .Atlas(128, 0)
                                 .Build();
    // The valid indices are 0 to 2, so -1 and 3 are the nearest ones outside on either side.
    EXPECT_EQ(nullptr, mapping.GetSystemRenderers(-1));
    EXPECT_EQ(0u, mapping.GetSystemRendererCount(-1));
    EXPECT_EQ(nullptr, mapping.GetSystemRenderers(3));
    EXPECT_EQ(0u, mapping.GetSystemRendererCount(3));
    // System 0 owns entries 0 and 1, so the run of system 1 starts at entry 2.
    EXPECT_EQ(&mapping.m_Renderers[2], mapping.GetSystemRenderers(1));
    EXPECT_EQ(2u, mapping.GetSystemRendererCount(0));

    EXPECT_EQ(0, mapping.GetSystemIndex(MappingHash(1, 1))) << "two systems share the hash: the first";
    EXPECT_EQ(1, mapping.GetSystemIndex(MappingHash(2, 1)));
    EXPECT_EQ(-1, mapping.GetSystemIndex(MappingHash(2, 2))) << "a radiosity hash is no input hash";
    EXPECT_EQ(&mapping.m_Systems[1], mapping.GetSystemInformation(MappingHash(2, 1)));
    // The hash finds system 0, whose atlasIndex 1 leads to the atlas of size 128.
    EXPECT_EQ(128, mapping.GetAtlasInformation(MappingHash(1, 1))->atlasSize);
    EXPECT_EQ(64, mapping.GetAtlasInformation(&mapping.m_Systems[1])->atlasSize);

    dynamic_array<Hash128> hashes(kMemTest);
    mapping.GetRadiositySystemHashes(hashes);
    ASSERT_EQ(3u, hashes.size());
    EXPECT_EQ(HashText(MappingHash(2, 2)), HashText(hashes[1]));
    mapping.m_Probesets.push_back(MappingHash(9));
    // The list still holds the three radiosity hashes at this point; a size of 1 afterwards shows
    // that they were replaced.
    mapping.GetProbesetHashes(hashes);
    ASSERT_EQ(1u, hashes.size());
    EXPECT_EQ(HashText(MappingHash(9)), HashText(hashes[0]));
}

// Renderer 50 is a plain renderer of system 0; terrain renderer 60 owns a 0 × 3 entry at system 1 (which never
// matches) and a 4 × 2 entry over systems 1 to 8, one chunk per system.
TEST(GISceneMappingTest, TerrainChunksArePlacedInRowOrderAndEmptyTerrainsNeverMatch)
{
    // Renderer 60 appears once in each of systems 1 to 8, with tags 20 to 27. Entry 0 belongs to
    // renderer 50, so system indices and entry indices coincide in this table.
    TestMappingBuilder builder;
    builder.System(1, {50}, 0);
    for (uint8_t chunk = 0; chunk < 8; ++chunk)
        builder.System(static_cast<uint8_t>(20 + chunk), {60}, 0);
    // The empty grid comes first and starts at the same system as the real one. A chunk search
    // must pass over it to reach the 4 x 2 grid, while look-ups that take the first entry stop at
    // it.
    GISceneMapping mapping = builder.Atlas(256, 0).Terrain(1, 0, 3).Terrain(1, 4, 2).Build();

    struct Case
    {
        int chunk;
        Vector4f expected;
    };
    // The scale is one over the grid size, here (1/4, 1/2), and the offset is column and row times
    // that scale. Chunk 5 in rows of 4 is column 5 % 4 = 1 and row 5 / 4 = 1, which gives the
    // offset (0.25, 0.5).
    const Case cases[] = {
        {0, Vector4f(0.25f, 0.5f, 0.0f, 0.0f)},
        {3, Vector4f(0.25f, 0.5f, 0.75f, 0.0f)},
        {5, Vector4f(0.25f, 0.5f, 0.25f, 0.5f)},
        {7, Vector4f(0.25f, 0.5f, 0.75f, 0.5f)},
    };
    for (const Case& c : cases)
    {
        Vector4f st;
        ASSERT_TRUE(mapping.GetTerrainChunkST(st, 60, MappingHash(static_cast<uint8_t>(20 + c.chunk), 1))) << c.chunk;
        EXPECT_EQ(c.expected, st) << c.chunk;
    }
    // Filled with a value no chunk yields, so that the comparison after both misses shows the
    // output was left untouched.
    Vector4f st(9, 9, 9, 9);
    EXPECT_FALSE(mapping.GetTerrainChunkST(st, 50, MappingHash(1, 1))) << "no terrain of that renderer";
    EXPECT_FALSE(mapping.GetTerrainChunkST(st, 60, MappingHash(1, 1))) << "not one of the terrain's chunks";
    EXPECT_EQ(Vector4f(9, 9, 9, 9), st);

    // Lists keep one entry per terrain: the first of the renderer's, the empty one here.
    int32_t first = -1;
    int32_t x = -1;
    // The count in Y is not asked for: a null output pointer is accepted on a successful look-up.
    EXPECT_TRUE(mapping.GetTerrainChunksInformation(first, 60, &x, nullptr));
    EXPECT_EQ(1, first);
    EXPECT_EQ(0, x);
    int32_t y = -1;
    EXPECT_TRUE(mapping.GetTerrainChunkCounts(x, y, MappingHash(20, 1)));
    EXPECT_EQ(0, x) << "the first entry whose first system has the hash";
    EXPECT_EQ(3, y);
    // System 2, tag 21, is a chunk of the 4 x 2 grid, but neither terrain entry starts there.
    EXPECT_FALSE(mapping.GetTerrainChunkCounts(x, y, MappingHash(21, 1))) << "only first systems count";
    EXPECT_EQ(HashText(MappingHash(20, 10)), HashText(mapping.GetTerrainInstanceHash(60)))
        << "the first chunk's renderer entry";
    EXPECT_EQ(HashText(MappingHash(1, 10)), HashText(mapping.GetTerrainInstanceHash(50)))
        << "no terrain: the renderer's own";
}

// The free functions work on a bare list, while the table's own reset takes its count from the
// systems it holds.
TEST(GISceneMappingTest, RangeListsResetOnlyForACountAndAppendInOrder)
{
    dynamic_array<SceneIndexRange> ranges(kMemTest);
    AddSceneIndexRange(7, 0, 2, ranges);
    AddSceneIndexRange(8, 2, 3, ranges);
    // The result is the position in the list, not the handle or the first index.
    EXPECT_EQ(1, FindSceneIndexRange(ranges, 8));
    EXPECT_EQ(-1, FindSceneIndexRange(ranges, 9));
    ResetSceneIndexRanges(9, 0, ranges);
    ASSERT_EQ(2u, ranges.size()) << "a count of 0 leaves the list";
    ResetSceneIndexRanges(9, 4, ranges);
    ASSERT_EQ(1u, ranges.size());
    EXPECT_EQ(9, ranges[0].sceneHandle);
    EXPECT_EQ(0, ranges[0].firstIndex);
    EXPECT_EQ(4, ranges[0].count);

    GISceneMapping mapping = TestMappingBuilder().System(1, {1}, 0).System(2, {2}, 0).Build();
    // This range covers one of the two systems; the reset discards it and counts the systems anew,
    // giving {4, 0, 2}.
    mapping.m_SceneRanges.push_back({3, 0, 1});
    mapping.ResetSceneIndexRanges(4);
    ASSERT_EQ(1u, mapping.m_SceneRanges.size());
    EXPECT_EQ(4, mapping.m_SceneRanges[0].sceneHandle);
    EXPECT_EQ(2, mapping.m_SceneRanges[0].count);
}

// The current table has 4 renderer entries, 3 systems and 2 atlases, so appended indices into
// those arrays move by 4, 3 and 2. The three numbers differ so that an index moved by the wrong
// count shows up.
TEST(GISceneMappingTest, AppendingMovesTheAppendedIndicesPastTheCurrentOnes)
{
    GISceneMapping mapping = TestMappingBuilder()
                                 .System(1, {1, 2}, 0)
                                 .System(2, {3}, 0)
                                 .System(3, {4}, 1)
                                 .Atlas(64, 0)
                                 .Atlas(64, 2)
                                 .Terrain(1, 1, 1)
                                 .Probeset(1)
                                 .Build();
    // Append adds a range for the new systems alone. The systems already there need theirs first,
    // or the list would begin at system 3.
    mapping.ResetSceneIndexRanges(10);
    GISceneMapping other =
        TestMappingBuilder().System(4, {5}, 0).System(5, {6, 1}, 0).Atlas(32, 0).Terrain(1, 1, 1).Probeset(2).Build();
    other.m_SceneRanges.push_back({99, 0, 2});
    mapping.Append(20, other);

    ASSERT_EQ(2u, mapping.m_SceneRanges.size()) << "the other table's ranges are not copied";
    EXPECT_EQ(20, mapping.m_SceneRanges[1].sceneHandle);
    EXPECT_EQ(3, mapping.m_SceneRanges[1].firstIndex);
    EXPECT_EQ(2, mapping.m_SceneRanges[1].count);
    ASSERT_EQ(7u, mapping.m_Renderers.size());
    // Entry 4 is the other table's entry 0, and its system 0 becomes 0 + 3 = 3.
    EXPECT_EQ(3, mapping.m_Renderers[4].systemId);
    EXPECT_EQ(4, mapping.m_Renderers[6].systemId);
    EXPECT_EQ(2, mapping.m_Renderers[3].systemId) << "entries already there keep theirs";
    EXPECT_EQ(4u, mapping.m_Systems[3].rendererIndex);
    // The other table's second system started at entry 1, and 1 + 4 = 5.
    EXPECT_EQ(5u, mapping.m_Systems[4].rendererIndex);
    EXPECT_EQ(2, mapping.m_Systems[4].atlasIndex);
    EXPECT_EQ(3, mapping.m_SystemAtlases[2].firstSystemId);
    EXPECT_EQ(1, mapping.m_TerrainChunks[0].firstSystemId);
    // The terrain's first system 1 becomes 1 + 3 = 4; the terrain entry above it stays at 1.
    EXPECT_EQ(4, mapping.m_TerrainChunks[1].firstSystemId);
    ASSERT_EQ(1u, mapping.m_Probesets.size()) << "the other table's probe sets are not taken over";
    EXPECT_EQ(HashText(MappingHash(1, 3)), HashText(mapping.m_Probesets[0]));
    EXPECT_EQ(&mapping.m_Renderers[5], mapping.GetRendererInformation(6)) << "the lookup was rebuilt";
    // Renderer 1 now has entries 0 and 6, one from each table.
    EXPECT_EQ(&mapping.m_Renderers[0], mapping.GetRendererInformation(1)) << "the lower of the two entries";
}

namespace
{
// Scenes 10, 20 and 30: one system on atlas 0; two systems on atlases 1 and 2 with a terrain; one system on atlas 3
// with a terrain.
GISceneMapping ThreeSceneMapping()
{
    // After the merges scene 10 holds system 0 and entries 0 to 1, scene 20 systems 1 to 2 and
    // entries 2 to 4, scene 30 system 3 and entry 5. The terrains start at systems 2 and 3. The
    // indices given to the builders below are local to each scene; Append moves them.
    GISceneMapping mapping = TestMappingBuilder().System(1, {1, 2}, 0).Atlas(64, 0).Build();
    mapping.ResetSceneIndexRanges(10);
    mapping.Append(
        20,
        TestMappingBuilder().System(2, {3}, 0).System(3, {4, 5}, 1).Atlas(64, 0).Atlas(64, 1).Terrain(1, 1, 1).Build());
    mapping.Append(30, TestMappingBuilder().System(4, {6}, 0).Atlas(128, 0).Terrain(0, 1, 1).Build());
    return mapping;
}
} // namespace

// Cutting the middle scene exercises both sides: entries of scene 10 must stay as they are, and
// those of scene 30 must move down by what scene 20 held, which is 2 systems, 3 renderer entries
// and 2 atlases.
TEST(GISceneMappingTest, RemovingAnEarlierRangeCutsItsEntriesAndShiftsTheLaterOnes)
{
    GISceneMapping mapping = ThreeSceneMapping();
    const IndexShift shift = mapping.RemoveSceneIndexRange(mapping.FindSceneIndexRange(20));
    // The shift speaks of atlas indices. Scene 20 used atlases 1 and 2, so the first one behind
    // the cut was 3, and whoever holds index 3 must now use 3 - 2 = 1.
    EXPECT_EQ(3, shift.from);
    EXPECT_EQ(-2, shift.delta);

    ASSERT_EQ(2u, mapping.m_Systems.size());
    EXPECT_EQ(HashText(MappingHash(4, 1)), HashText(mapping.m_Systems[1].inputSystemHash));
    // Renderer entries move by their own count: 5 - 3 = 2, whereas system and atlas indices drop
    // by 2.
    EXPECT_EQ(2u, mapping.m_Systems[1].rendererIndex);
    EXPECT_EQ(1, mapping.m_Systems[1].atlasIndex) << "the atlas index drops by the two removed atlases";
    ASSERT_EQ(3u, mapping.m_Renderers.size());
    EXPECT_EQ(1, mapping.m_Renderers[2].systemId);
    ASSERT_EQ(2u, mapping.m_SystemAtlases.size());
    EXPECT_EQ(128, mapping.m_SystemAtlases[1].atlasSize);
    EXPECT_EQ(1, mapping.m_SystemAtlases[1].firstSystemId);
    ASSERT_EQ(2u, mapping.m_SceneRanges.size());
    EXPECT_EQ(30, mapping.m_SceneRanges[1].sceneHandle);
    EXPECT_EQ(1, mapping.m_SceneRanges[1].firstIndex);
    ASSERT_EQ(1u, mapping.m_TerrainChunks.size()) << "the removed scene's terrain is gone";
    EXPECT_EQ(1, mapping.m_TerrainChunks[0].firstSystemId);
    EXPECT_EQ(nullptr, mapping.GetRendererInformation(4));
    EXPECT_EQ(&mapping.m_Renderers[2], mapping.GetRendererInformation(6));

    // Scene 30 has moved up to position 1 in the list, so its range is looked up again; a position
    // kept from before the first cut would be out of date.
    const IndexShift last = mapping.RemoveSceneIndexRange(mapping.FindSceneIndexRange(30));
    EXPECT_EQ(-1, last.from) << "nothing lies behind the last range";
    EXPECT_EQ(0, last.delta);
    EXPECT_EQ(1u, mapping.m_Systems.size());
    EXPECT_EQ(1u, mapping.m_SystemAtlases.size());
    EXPECT_TRUE(mapping.m_TerrainChunks.empty());
}

// No operation makes a range of no systems; one put there by hand is cut out as a no-op.
TEST(GISceneMappingTest, RemovingARangeOfNoSystemsChangesNothing)
{
    GISceneMapping mapping = ThreeSceneMapping();
    mapping.m_SceneRanges.insert(mapping.m_SceneRanges.begin(), SceneIndexRange{5, 0, 0});
    const IndexShift shift = mapping.RemoveSceneIndexRange(0);
    EXPECT_EQ(-1, shift.from);
    EXPECT_EQ(0, shift.delta);
    // The three scene ranges and the inserted empty one are all still there, so a range of zero
    // systems is not taken out of the list either.
    EXPECT_EQ(4u, mapping.m_SceneRanges.size());
    EXPECT_EQ(4u, mapping.m_Systems.size());
    EXPECT_EQ(6u, mapping.m_Renderers.size());
    EXPECT_EQ(4u, mapping.m_SystemAtlases.size());
}

namespace
{
// A renderer kind whose static batch comes from the given mesh (0: none).
class StaticBatchRenderer final : public BaseRenderer
{
public:
    // The identifier is merely a number to report; no mesh is created for it. The other overrides
    // return fixed values.
    explicit StaticBatchRenderer(int32_t batchMesh) : BaseRenderer(kRendererKindMesh), m_BatchMesh(batchMesh) {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int) const override { return 0; }
    void UpdateTransformInfo() override {}
    int32_t GetStaticBatchMeshInstanceID() const override { return m_BatchMesh; }

private:
    int32_t m_BatchMesh;
};
} // namespace

// The three cases are no renderer, a renderer outside a batch and a renderer in a batch. The first
// two return the entry's value unchanged.
TEST(GISceneMappingTest, DynamicLightmapScaleOffsetUndoesTheStaticBatchsOwn)
{
    GIRendererInformation entry;
    entry.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.5f, 0.125f, 0.25f);
    EXPECT_EQ(entry.dynamicLightmapSTInSystem, ComputeDynamicLightmapSTInSystem(nullptr, entry));
    StaticBatchRenderer unbatched(0);
    // A scale-offset is set here as well, so the unchanged result shows that the batch mesh
    // decides, not whether slot 1 was filled.
    unbatched.SetLightmapST(1, Vector4f(2, 4, 0.5f, 0.25f));
    EXPECT_EQ(entry.dynamicLightmapSTInSystem, ComputeDynamicLightmapSTInSystem(&unbatched, entry));

    StaticBatchRenderer batched(42);
    batched.SetLightmapST(1, Vector4f(2, 4, 0.5f, 0.25f));
    // With S the entry's value and D the renderer's, the scale is S / D and the offset is S's
    // offset minus D's offset times the new scale. In x: 0.5 / 2 = 0.25 and 0.125 - 0.5 * 0.25 =
    // 0. In y: 0.5 / 4 = 0.125 and 0.25 - 0.25 * 0.125 = 0.21875.
    const Vector4f st = ComputeDynamicLightmapSTInSystem(&batched, entry);
    EXPECT_FLOAT_EQ(0.25f, st.x);
    EXPECT_FLOAT_EQ(0.125f, st.y);
    EXPECT_FLOAT_EQ(0.0f, st.z);
    EXPECT_FLOAT_EQ(0.21875f, st.w);
    // Undoing D then applying S: a coordinate that carries D lands where S puts the raw one.
    const float raw = 0.3f;
    // For 0.3 both sides give 0.275: 0.3 * 0.5 + 0.125, and (0.6 + 0.5) * 0.25 + 0.
    EXPECT_NEAR(raw * 0.5f + 0.125f, (raw * 2 + 0.5f) * st.x + st.z, 1e-6f);
}

// Both objects are built alike and differ just in the persistent flag, so the flag alone explains
// why one is left out.
TEST(GISceneMappingTest, SceneRenderersLeaveOutPersistentOnes)
{
    EnsureGameObjectClassesInitialized();
    GameObject& scene = CreateGameObject("scene", {"Transform", "MeshRenderer"});
    GameObject& asset = CreateGameObject("asset", {"Transform", "MeshRenderer"});
    Object* sceneRenderer = scene.QueryComponentByType(&TypeOf::Renderer);
    Object* assetRenderer = asset.QueryComponentByType(&TypeOf::Renderer);
    ASSERT_NE(nullptr, sceneRenderer);
    ASSERT_NE(nullptr, assetRenderer);
    assetRenderer->SetIsPersistent(true);
    dynamic_array<Renderer*> renderers(kMemTest);
    FindSceneRenderers(renderers);
    // Membership is tested, not the size of the list, because the search covers all loaded
    // renderers and may find some that this test did not create.
    const auto has = [&](const Object* renderer)
    { return std::find(renderers.begin(), renderers.end(), renderer) != renderers.end(); };
    EXPECT_TRUE(has(sceneRenderer));
    EXPECT_FALSE(has(assetRenderer));
    // The flag is taken back first, so that both hierarchies are destroyed in the same state.
    assetRenderer->SetIsPersistent(false);
    DestroyGameObjectHierarchy(scene);
    DestroyGameObjectHierarchy(asset);
}

namespace
{
// A sound stored table: systems 0 and 1 over renderer entries [0, 2) and [2, 3) on atlases 0 and 1, a 1 x 1
// terrain at system 1; and one lightmap.
LightmapSettingsRecord SoundStoredMapping()
{
    LightmapSettingsRecord record;
    record.renderers.push_back({{0, 7}, Vector4f(1, 1, 0, 0), 0, MappingHash(7)});
    record.renderers.push_back({{0, 8}, Vector4f(1, 1, 0, 0), 0, MappingHash(8)});
    record.renderers.push_back({{0, 9}, Vector4f(1, 1, 0, 0), 1, MappingHash(9)});
    record.systems.push_back({0, 2, 0, 0, 0, MappingHash(1, 1), MappingHash(1, 2)});
    record.systems.push_back({2, 1, 1, 0, 0, MappingHash(2, 1), MappingHash(2, 2)});
    record.systemAtlases.push_back({64, MappingHash(64), 0});
    record.systemAtlases.push_back({32, MappingHash(32), 1});
    record.terrainChunks.push_back({1, 1, 1});
    // The lightmap and the CPU usage lie outside the GI tables. They are here to show that
    // dropping a damaged mapping leaves the other settings readable.
    record.lightmaps.push_back({});
    record.runtimeCPUUsage = 50;
    return record;
}
} // namespace

// Look-ups, merges and cuts index by the stored indices: a table read from a damaged file whose indices leave its
// arrays is refused whole as it is read, with the first broken index named, so nothing later reaches past them.
TEST(GISceneMappingTest, AStoredTableWhoseIndicesLeaveItsArraysIsDroppedAsItIsRead)
{
    EnsureAllTypesInitialized();
    struct Case
    {
        // A plain function pointer is enough because the lambdas capture nothing; each changes the
        // record it is handed.
        void (*damage)(LightmapSettingsRecord&);
        const char* problem; // null: the table is sound and read as stored
    };
    // A message names the first break found, with the numbers involved. A size of 0xFFFFFFFF from
    // entry 2 ends at 4294967297; in 32 bits that sum would wrap to 1 and seem to fit the 3
    // entries. A run that starts at 0 stays inside the array but overlaps system 0's, and is
    // refused as well.
    const Case cases[] = {
        {[](LightmapSettingsRecord&) {}, nullptr},
        {[](LightmapSettingsRecord& r) { r.systems[1].rendererIndex = 1000; },
         "system 1's renderer entries start at 1000, not at 2"},
        {[](LightmapSettingsRecord& r) { r.systems[1].rendererIndex = 0; },
         "system 1's renderer entries start at 0, not at 2"},
        {[](LightmapSettingsRecord& r) { r.systems[1].rendererSize = 0xFFFFFFFFu; },
         "system 1's renderer entries end at 4294967297, past the 3 entries"},
        {[](LightmapSettingsRecord& r) { r.renderers.push_back(r.renderers[2]); },
         "renderer entries from 3 on belong to no system"},
        {[](LightmapSettingsRecord& r) { r.renderers[2].systemId = 7; }, "renderer entry 2 names system 7, not 1"},
        {[](LightmapSettingsRecord& r) { r.systems[1].atlasIndex = 2; }, "system 1 uses atlas 2 of 2"},
        {[](LightmapSettingsRecord& r) { r.systems[0].atlasIndex = -1; }, "system 0 uses atlas -1 of 2"},
        {[](LightmapSettingsRecord& r) { r.systemAtlases[1].firstSystemId = 2; }, "atlas 1 starts at system 2 of 2"},
        {[](LightmapSettingsRecord& r) { r.terrainChunks[0].firstSystemId = -1; },
         "terrain 0 starts at system -1 of 2"},
        {[](LightmapSettingsRecord& r) {
             // Two chunks from system 1 would need systems 1 and 2, and the table ends at system
             // 1. The first system alone is valid, so the start check does not catch this.
             r.terrainChunks[0] = {1, 2, 1};
         },
         "terrain 0's 2 chunks from system 1 run past the 2 systems"},
        // 65536 x 65537 is 65536 in 32 bits: the look-ups would walk 65536 systems.
        {[](LightmapSettingsRecord& r) {
             r.terrainChunks[0] = {0, 65536, 65537};
         },
         "terrain 0's 65536 chunks from system 0 run past the 2 systems"},
        {[](LightmapSettingsRecord& r)
         {
             // Both changes are needed to reach the terrain check: system 1's run becomes empty at
             // entry 2, which is also the new end, so the runs still cover all entries. Terrain
             // look-ups go through the first chunk's renderer entry, and that no longer exists.
             r.renderers.pop_back();
             r.systems[1].rendererSize = 0;
         },
         "terrain 0's first system 1 has no renderer entry"},
    };
    for (const Case& c : cases)
    {
        // Built anew for each case, so damage does not pile up from one case to the next.
        LightmapSettingsRecord record = SoundStoredMapping();
        c.damage(record);
        // Both byte orders are written, and the big-endian bytes go through the swapping read, so
        // the check must hold on either path.
        for (const bool bigEndian : {false, true})
        {
            SCOPED_TRACE(c.problem != nullptr ? c.problem : "sound");
            dynamic_array<uint8_t> bytes(kMemTest);
            WriteLightmapSettings(record, bigEndian, bytes);
            LightmapSettings read(kMemTest);
            // Must exist before the read to catch its message. A new capture in each round keeps
            // the counts of different rounds apart.
            LogCapture log;
            if (bigEndian)
                ReadSwappedObjectBytes(read, bytes);
            else
                ReadObjectBytes(read, bytes);
            const GISceneMapping& mapping = read.GetGISceneMapping();
            // Checked before the cases part, because it holds for sound and damaged tables alike.
            EXPECT_EQ(1u, read.GetLightmaps().size()) << "the rest of the settings read on";
            EXPECT_EQ(50, read.GetRuntimeCPUUsage());
            if (c.problem == nullptr)
            {
                EXPECT_EQ(0u, log.Count());
                EXPECT_EQ(3u, mapping.m_Renderers.size());
                EXPECT_EQ(2u, mapping.m_Systems.size());
                EXPECT_EQ(2u, mapping.m_SystemAtlases.size());
                EXPECT_EQ(1u, mapping.m_TerrainChunks.size());
                continue;
            }
            // Exactly one message is expected, although a single damage may break several rules: a
            // run starting at 1000 also ends past the entries.
            EXPECT_EQ(1u, log.CountOf(std::string("The stored GI scene mapping is damaged (") + c.problem +
                                      "): its GI entries are dropped."));
            // System 0 and its entries are intact in most cases and still go: the four arrays
            // index each other, so a partial table would leave indices pointing at dropped
            // entries.
            EXPECT_TRUE(mapping.m_Renderers.empty());
            EXPECT_TRUE(mapping.m_Systems.empty());
            EXPECT_TRUE(mapping.m_SystemAtlases.empty());
            EXPECT_TRUE(mapping.m_TerrainChunks.empty());
            // The lookup stores indices into the renderer entries, so it has to be empty along
            // with them.
            EXPECT_TRUE(mapping.GetRendererLookup().empty());
        }
    }
}
