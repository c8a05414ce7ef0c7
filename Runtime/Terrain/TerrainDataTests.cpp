/*
 * Pins down the stored form of a terrain data and what each way of reading makes of it. One group
 * writes filled or hand-built data and reads it back through the plain stream, the byte-swapped
 * stream and the checked read, which follows a type tree, comparing mostly by writing again and
 * matching bytes. Another lowers versions in the type tree to set off the conversions of old data.
 * The rest feed in cut streams, oversized counts, broken trees and layers, and the output of the
 * tools' writer. Reading alone leaves bad contents in place; the tests call CheckConsistency where
 * they expect repairs or computed tables.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/SerializeStream.h"
#include "Tools/Serialize/TerrainDataWriter.h"

namespace
{
// Copies into a standard vector so that whole streams can be compared, and printed on failure, by
// the test macros.
std::vector<uint8_t> AsVector(const dynamic_array<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A terrain data's stream form: no name, default splat and detail settings, one tree and a heightmap of
// three samples (an odd count, so two padding bytes follow them).
dynamic_array<uint8_t> StoredTerrainData(bool bigEndian)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    SerializeStream stream(bigEndian, bytes);
    // An empty string is just its length of zero, so the name takes 4 bytes here. The splat fields
    // that follow take 24: five integers, two bytes and two of padding.
    stream.Int(0); // m_Name
    stream.Int(0);
    stream.Int(0);
    stream.Int(256);
    stream.Int(128);
    stream.Int(1);
    stream.Byte(1);
    stream.Byte(0);
    stream.Align();
    stream.Int(0); // patches
    stream.Int(0); // prototypes
    stream.Int(0);
    stream.Int(8);
    stream.Int(0); // rotations
    stream.Color(0.7f, 0.6f, 0.5f, 0.0f);
    stream.Float(0.5f);
    stream.Float(0.25f);
    stream.Float(0.5f);
    // The tree block is a count and then 32 bytes for each tree: six floats, of which the first
    // three are the position, and two colours of four bytes.
    stream.Int(1); // one tree
    stream.Float(0.25f);
    stream.Float(0.0f);
    stream.Float(0.75f);
    stream.Float(1.5f);
    stream.Float(2.0f);
    stream.Float(0.5f);
    // Written one byte at a time because the colours are not swapped; as integers they would come
    // out reversed in the big-endian form.
    for (const uint8_t byte : {10, 20, 30, 40, 50, 60, 70, 80}) // both colours, r g b a in any byte order
        stream.Byte(byte);
    stream.Int(0);
    stream.Int(0); // tree prototypes
    stream.Int(0); // preload atlas
    // Three samples do not fill the 17 x 17 map declared below. A read takes both as they stand;
    // only CheckConsistency brings them into agreement.
    stream.Int(3);
    stream.Short(100);
    stream.Short(200);
    stream.Short(300);
    stream.Align();
    stream.Int(0);
    stream.Int(0);
    stream.Int(17);
    stream.Int(17);
    stream.Float(1.0f);
    stream.Int(0);
    stream.Float(2.0f);
    stream.Float(600.0f);
    stream.Float(3.0f);
    return bytes;
}

class TerrainDataTest : public testing::Test
{
protected:
    void SetUp() override { EnsureGameObjectClassesInitialized(); }
    void TearDown() override
    {
        // These are plain pointers, so a test must not itself destroy a data it got from Make.
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
    }

    TerrainData& Make()
    {
        TerrainData& data = MakeTerrainData();
        m_Objects.push_back(&data);
        return data;
    }

    // A data with something in every database.
    TerrainData& MakeFilled()
    {
        // The references are bare identifiers, 11 to 17, numbered by their place in the stored
        // form and not in the order they are filled in: the tree prefab is 16 because it is stored
        // before the preload atlas, 17.
        TerrainData& data = Make();
        data.SetName("Map");
        FillSlopeWithBump(data.GetHeightmap());
        SplatPrototype splat;
        splat.texture = PPtr<Texture2D>(11);
        splat.normalMap = PPtr<Texture2D>(12);
        splat.tileSize = Vector2f(4.0f, 5.0f);
        data.GetSplatDatabase().m_Splats.push_back(splat);
        data.GetSplatDatabase().m_AlphaTextures.push_back(PPtr<Texture2D>(13));
        DetailDatabase& details = data.GetDetailDatabase();
        DetailPrototype detail;
        detail.prototype = PPtr<GameObject>(14);
        detail.prototypeTexture = PPtr<Texture2D>(15);
        detail.usePrototypeMesh = 1;
        details.m_DetailPrototypes.push_back(detail);
        details.m_PatchCount = 1;
        // Two samples a side make a block of 2 x 2 = 4 counts for each layer, which is why the
        // single layer below gets four values.
        details.m_PatchSamples = 2;
        DetailPatch patch;
        patch.bounds = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
        patch.layerIndices.push_back(0);
        for (uint8_t count : {1, 2, 3, 4})
            patch.numberOfObjects.push_back(count);
        details.m_Patches.push_back(patch);
        details.m_RandomRotations.push_back(Vector3f(0.1f, 0.2f, 0.3f));
        details.m_PreloadTextureAtlasData.push_back(PPtr<Texture2D>(17));
        TreeDatabase& trees = data.GetTreeDatabase();
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(16);
        trees.m_Prototypes.push_back(prototype);
        TreeInstance tree;
        tree.position = Vector3f(0.5f, 0.0f, 0.25f);
        tree.color = ColorRGBA32(1, 2, 3, 4);
        trees.m_Instances.push_back(tree);
        return data;
    }

    // Returns the first node of that name at any depth, or null. The pointer reaches into the
    // tree, so changing the node changes what a later read is told.
    static TypeTreeNode* FindNode(TypeTree& tree, const char* name)
    {
        for (TypeTreeNode& node : tree.GetNodes())
            if (std::strcmp(tree.GetString(node.m_NameStrOffset), name) == 0)
                return &node;
        return nullptr;
    }

    std::vector<Object*> m_Objects;
};

TEST_F(TerrainDataTest, AnEmptyDataStoresItsDatabasesIn124BytesAfterTheName)
{
    EXPECT_EQ(4u + 124u, WriteObjectBytes(Make()).size());
}

TEST_F(TerrainDataTest, ThePatchByteArraysArePaddedToFourBytes)
{
    // Patch: 24 bytes of bounds, then each byte array as a count, its bytes and padding.
    const struct
    {
        size_t layers;
        size_t patchBytes;
    } cases[] = {{0, 24 + 4 + 4}, {3, 24 + 4 + 3 + 1 + 4}, {4, 24 + 4 + 4 + 4}, {5, 24 + 4 + 5 + 3 + 4}};
    // Only the layer array varies while the count array stays empty. Five layers take a 4-byte
    // count, 5 bytes and 3 of padding, then 4 bytes for the empty array's count.
    for (const auto& c : cases)
    {
        TerrainData& data = Make();
        DetailPatch patch;
        patch.layerIndices.resize_initialized(c.layers, 0);
        data.GetDetailDatabase().m_Patches.push_back(patch);
        EXPECT_EQ(4u + 124u + c.patchBytes, WriteObjectBytes(data).size()) << c.layers;
    }
}

TEST_F(TerrainDataTest, BothByteOrdersReadTheSameDataAndTheWriteGivesTheStreamBack)
{
    TerrainData& little = Make();
    TerrainData& big = Make();
    // The same values go in through two paths, the plain read and the swapping one, and must end
    // up equal in memory.
    ReadObjectBytes(little, StoredTerrainData(false));
    ReadSwappedObjectBytes(big, StoredTerrainData(true));
    for (TerrainData* data : {&little, &big})
    {
        EXPECT_EQ(256, data->GetSplatDatabase().m_AlphamapResolution);
        EXPECT_EQ(1, data->GetSplatDatabase().m_ColorSpace);
        EXPECT_FALSE(data->GetSplatDatabase().m_MaterialRequiresSmoothness);
        EXPECT_FLOAT_EQ(0.25f, data->GetDetailDatabase().m_WavingGrassAmount);
        ASSERT_EQ(1u, data->GetTreeDatabase().m_Instances.size());
        const TreeInstance& tree = data->GetTreeDatabase().m_Instances[0];
        EXPECT_FLOAT_EQ(0.75f, tree.position.z);
        // The colours keep their byte order whatever the file's.
        EXPECT_EQ(10, tree.color.r);
        EXPECT_EQ(40, tree.color.a);
        // The second colour starts at the fifth of the eight bytes, hence 50.
        EXPECT_EQ(50, tree.lightmapColor.r);
        const Heightmap& heightmap = data->GetHeightmap();
        ASSERT_EQ(3u, heightmap.m_Heights.size());
        EXPECT_EQ(300, heightmap.m_Heights[2]);
        EXPECT_EQ(17, heightmap.m_Width);
        EXPECT_FLOAT_EQ(600.0f, heightmap.m_Scale.y);
    }
    // Matching the hand-written stream byte for byte also fixes the order, the padding and the
    // fields not looked at one by one above.
    EXPECT_EQ(AsVector(StoredTerrainData(false)), AsVector(WriteObjectBytes(little)));
}

TEST_F(TerrainDataTest, EveryFieldSurvivesTheStreamAndTheTypeTree)
{
    TerrainData& stored = MakeFilled();
    const std::vector<uint8_t> expected = AsVector(WriteObjectBytes(stored));
    TerrainData& streamed = Make();
    ReadObjectBytes(streamed, WriteObjectBytes(stored));
    // Comparing a second write with the first covers every stored field without listing them, as
    // long as MakeFilled gives the field a value unlike its default.
    EXPECT_EQ(expected, AsVector(WriteObjectBytes(streamed)));
    TerrainData& checked = Make();
    // This read goes through the type tree, matching fields by name, where the one before relies
    // on the layout alone.
    ASSERT_TRUE(SafeReadObject(stored, checked));
    EXPECT_EQ(expected, AsVector(WriteObjectBytes(checked)));
    EXPECT_STREQ("Map", checked.GetName());
    EXPECT_EQ(1, checked.GetDetailDatabase().m_DetailPrototypes[0].usePrototypeMesh);
    // Data of the current version leaves this off; the conversion of old data turns it on.
    EXPECT_FALSE(checked.GetTreeDatabase().m_IgnorePrefabScale);
}

TEST_F(TerrainDataTest, TheRemapVisitsEveryReferenceInStoredOrder)
{
    struct Recorder final : GenerateIDFunctor
    {
        int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
        {
            seen.push_back(instanceID);
            flags.push_back(metaFlags);
            // Shifting each identifier by 100 shows that the returned value is stored back: 11
            // becomes 111 and 16 becomes 116.
            return instanceID + 100;
        }
        std::vector<int32_t> seen;
        std::vector<uint32_t> flags;
    } recorder;
    TerrainData& data = MakeFilled();
    RemapObjectReferences(data, recorder);
    EXPECT_EQ((std::vector<int32_t>{11, 12, 13, 14, 15, 16, 17}), recorder.seen);
    // Bit 0 is the flag that the data passes down with each database, so it must reach every
    // reference.
    for (const uint32_t flags : recorder.flags)
        EXPECT_NE(0u, flags & 1u);
    EXPECT_EQ(111, data.GetSplatDatabase().m_Splats[0].texture.GetInstanceID());
    EXPECT_EQ(116, data.GetTreeDatabase().m_Prototypes[0].prefab.GetInstanceID());
}

TEST_F(TerrainDataTest, AVersionOneHeightmapIsRecomputedAfterATypeTreeRead)
{
    TerrainData& stored = MakeFilled();
    Heightmap& storedMap = stored.GetHeightmap();
    // Kept before the entry is overwritten: it is what a recomputation from the same samples has
    // to give back.
    const float rightError = storedMap.m_PrecomputedError[4];
    storedMap.m_PrecomputedError[4] = 0.5f; // a stored value no recomputation gives
    TypeTree tree(kMemTest);
    GenerateTypeTree(stored, tree, 0);
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(stored);

    TerrainData& current = Make();
    ASSERT_TRUE(SafeReadObjectBytes(tree, bytes, current));
    // At the current version the stored table is taken as it is, so the planted 0.5 survives, in
    // the checked read as in the plain one below.
    EXPECT_EQ(0.5f, current.GetHeightmap().m_PrecomputedError[4]);
    TerrainData& streamed = Make();
    ReadObjectBytes(streamed, bytes);
    EXPECT_EQ(0.5f, streamed.GetHeightmap().m_PrecomputedError[4]);

    TypeTreeNode* heightmapNode = FindNode(tree, "m_Heightmap");
    ASSERT_NE(nullptr, heightmapNode);
    // The bytes stay the same and only the version in the type tree drops, so a different result
    // can come from the conversion alone.
    heightmapNode->m_Version = 1;
    TerrainData& old = Make();
    ASSERT_TRUE(SafeReadObjectBytes(tree, bytes, old));
    EXPECT_FLOAT_EQ(rightError, old.GetHeightmap().m_PrecomputedError[4]);
}

TEST_F(TerrainDataTest, OldDetailLayersTakeTheMeshFlagFromThePrototypeAndOldTreesUnitScale)
{
    GameObject& prefab = CreateGameObject("Prefab", {"Transform"});
    for (const bool withPrototype : {true, false})
    {
        TerrainData& stored = Make();
        DetailPrototype detail;
        detail.prototype = PPtr<GameObject>(withPrototype ? prefab.GetInstanceID() : 0);
        // The stored flag is the opposite of what the conversion should yield, so merely keeping
        // the stored value would fail in both rounds: 0 has to become 1 with a prototype, and 1
        // has to become 0 without.
        detail.usePrototypeMesh = withPrototype ? 0 : 1; // replaced by the conversion
        stored.GetDetailDatabase().m_DetailPrototypes.push_back(detail);
        TypeTree tree(kMemTest);
        GenerateTypeTree(stored, tree, 0);
        for (TypeTreeNode& node : tree.GetNodes())
        {
            const char* type = tree.GetString(node.m_TypeStrOffset);
            // Trees are stored inside the detail database, so old tree data is imitated through
            // that type's version too.
            if (std::strcmp(type, "DetailPrototype") == 0 || std::strcmp(type, "DetailDatabase") == 0)
                node.m_Version = 1;
        }
        TerrainData& old = Make();
        ASSERT_TRUE(SafeReadObjectBytes(tree, WriteObjectBytes(stored), old));
        EXPECT_EQ(withPrototype ? 1 : 0, old.GetDetailDatabase().m_DetailPrototypes[0].usePrototypeMesh);
        EXPECT_TRUE(old.GetTreeDatabase().m_IgnorePrefabScale);
    }
    // The prefab was not made through Make, so TearDown does not know of it.
    DestroyGameObjectHierarchy(prefab);
}

TEST_F(TerrainDataTest, ACutStreamLeavesNothingOfWhatItRead)
{
    const dynamic_array<uint8_t> whole = WriteObjectBytes(MakeFilled());
    // The cuts fall at about the name "Map" (a 4-byte length and three letters), in the middle,
    // and one byte before the end. In the last case nearly everything has been read, yet all of it
    // must go.
    for (const size_t keep : {size_t(8), whole.size() / 2, whole.size() - 1})
    {
        dynamic_array<uint8_t> cut(whole);
        cut.resize_uninitialized(keep);
        TerrainData& data = Make();
        ReadObjectBytes(data, cut);
        EXPECT_TRUE(data.GetHeightmap().m_Heights.empty()) << keep;
        EXPECT_EQ(0, data.GetHeightmap().m_Width);
        EXPECT_TRUE(data.GetSplatDatabase().m_Splats.empty());
        EXPECT_TRUE(data.GetTreeDatabase().m_Instances.empty());
        EXPECT_TRUE(data.GetDetailDatabase().m_Patches.empty());
    }
}

TEST_F(TerrainDataTest, EveryCutOfTheStoredFormFailsWholeInEveryReadingKind)
{
    // A data already holding a map and trees reads each cut of another one: nothing of either may be left.
    const LogCapture log; // every cut is reported as a damaged file
    TerrainData& stored = MakeFilled();
    const dynamic_array<uint8_t> whole = WriteObjectBytes(stored);
    const dynamic_array<uint8_t> swapped = StoredTerrainData(true);
    TypeTree tree(kMemTest);
    GenerateTypeTree(stored, tree, 0);
    // The checks reach into all four databases, since a reset that forgot one would leave it
    // holding data. The kind and the length in the message tell which of the many cuts failed.
    const auto expectNothingKept = [](TerrainData& data, const char* kind, size_t keep)
    {
        EXPECT_TRUE(data.GetHeightmap().m_Heights.empty()) << kind << " cut at " << keep;
        EXPECT_TRUE(data.GetHeightmap().m_PrecomputedError.empty()) << kind << " cut at " << keep;
        EXPECT_EQ(0, data.GetHeightmap().m_Levels) << kind << " cut at " << keep;
        EXPECT_TRUE(data.GetSplatDatabase().m_Splats.empty()) << kind << " cut at " << keep;
        EXPECT_TRUE(data.GetDetailDatabase().m_DetailPrototypes.empty()) << kind << " cut at " << keep;
        EXPECT_TRUE(data.GetDetailDatabase().m_Patches.empty()) << kind << " cut at " << keep;
        EXPECT_TRUE(data.GetTreeDatabase().m_Instances.empty()) << kind << " cut at " << keep;
        EXPECT_TRUE(data.GetTreeDatabase().m_Prototypes.empty()) << kind << " cut at " << keep;
    };
    TerrainData& target = Make();
    // Every length from nothing to one byte short is tried; the full length is left out because it
    // is a valid read.
    for (size_t keep = 0; keep < whole.size(); ++keep)
    {
        dynamic_array<uint8_t> cut(whole);
        cut.resize_uninitialized(keep);
        // The target is filled again before every cut, or the reset after the previous one would
        // already have emptied it and the check would prove nothing.
        ReadObjectBytes(target, whole);
        ReadObjectBytes(target, cut);
        expectNothingKept(target, "stream", keep);
        ReadObjectBytes(target, whole);
        // The result is not looked at: what counts here is the state the data is left in.
        SafeReadObjectBytes(tree, cut, target);
        expectNothingKept(target, "checked", keep);
    }
    for (size_t keep = 0; keep < swapped.size(); ++keep)
    {
        dynamic_array<uint8_t> cut(swapped);
        cut.resize_uninitialized(keep);
        // The little-endian form fills the target and the swapped cut follows, so leftovers of
        // either would show.
        ReadObjectBytes(target, whole);
        ReadSwappedObjectBytes(target, cut);
        expectNothingKept(target, "swapped", keep);
    }
}

TEST_F(TerrainDataTest, ACountBeyondTheDataSizesNothing)
{
    // The heightmap's sample count sits after the name (4), the splat (24) and the detail database with its one
    // tree (96).
    for (const uint32_t count : {0x7FFFFFFFu, 0x40000000u, 1000u})
    {
        dynamic_array<uint8_t> bytes = StoredTerrainData(false);
        // Overwrites just the count, at 4 + 24 + 96 = 124 bytes into the stream, and leaves
        // everything after it as it was.
        std::memcpy(bytes.data() + 124, &count, 4);
        TerrainData& data = Make();
        ReadObjectBytes(data, bytes);
        EXPECT_LT(data.GetHeightmap().m_Heights.size(), 16u) << count;
        data.CheckConsistency();
        // Whatever the read left behind, the check must bring the samples and the dimensions into
        // agreement, which an empty map of 0 x 0 satisfies as well.
        EXPECT_EQ(data.GetHeightmap().m_Heights.size(),
                  static_cast<size_t>(data.GetHeightmap().m_Width) * data.GetHeightmap().m_Height);
    }
}

TEST_F(TerrainDataTest, TheConsistencyCheckRepairsTreesAndDetailLayers)
{
    TerrainData& data = MakeFilled();
    TreeDatabase& trees = data.GetTreeDatabase();
    TreeInstance far;
    // Outside the unit range in x and y but with a usable prototype, so it is clamped to (0, 1,
    // 0.5) and kept.
    far.position = Vector3f(-1.0f, 2.0f, 0.5f);
    trees.m_Instances.push_back(far);
    TreeInstance orphan;
    // The data has one tree prototype, so index 3 refers to none and the tree is dropped: of the
    // three trees two remain.
    orphan.index = 3;
    trees.m_Instances.push_back(orphan);
    DetailPatch& patch = data.GetDetailDatabase().m_Patches[0];
    patch.layerIndices.push_back(9); // no such prototype, with its block of 2 x 2 counts
    for (uint8_t count : {9, 9, 9, 9})
        patch.numberOfObjects.push_back(count);
    data.CheckConsistency();
    ASSERT_EQ(2u, trees.m_Instances.size());
    EXPECT_EQ(0.0f, trees.m_Instances[1].position.x);
    EXPECT_EQ(1.0f, trees.m_Instances[1].position.y);
    ASSERT_EQ(1u, patch.layerIndices.size());
    // The counts of the dropped layer must go along with its index. Were the four nines left
    // behind, the counts would no longer line up with the layers.
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), AsVector(patch.numberOfObjects));
}
} // namespace

namespace
{
// Gives the shared slope formula the plain function form whose address FromFormula is handed.
int32_t SlopeWithBump(int x, int z)
{
    return SlopeSample(x, z);
}

TEST_F(TerrainDataTest, TheToolsTerrainReadsInBothByteOrdersAndGetsItsTablesFromTheCheck)
{
    const TerrainDataRecord record = TerrainDataRecord::FromFormula("Slope", &SlopeWithBump, 2.0f, 600.0f);
    // The expected map is filled directly with the same slope, so the samples and error table from
    // the writer's path can be compared with it.
    TerrainData& expected = Make();
    FillSlopeWithBump(expected.GetHeightmap());
    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteTerrainData(record, bigEndian, bytes);
        TerrainData& data = Make();
        if (bigEndian)
            ReadSwappedObjectBytes(data, bytes);
        else
            ReadObjectBytes(data, bytes);
        EXPECT_STREQ("Slope", data.GetName());
        EXPECT_TRUE(data.GetHeightmap().m_PrecomputedError.empty()) << "a stream read computes nothing";
        // The table is built only now, from the samples just read, and has to equal the expected
        // one exactly.
        data.CheckConsistency();
        const Heightmap& heightmap = data.GetHeightmap();
        EXPECT_EQ(33, heightmap.m_Width);
        ASSERT_EQ(expected.GetHeightmap().m_Heights.size(), heightmap.m_Heights.size());
        for (size_t i = 0; i < heightmap.m_Heights.size(); ++i)
            ASSERT_EQ(expected.GetHeightmap().m_Heights[i], heightmap.m_Heights[i]) << i;
        for (size_t i = 0; i < heightmap.m_PrecomputedError.size(); ++i)
            EXPECT_EQ(expected.GetHeightmap().m_PrecomputedError[i], heightmap.m_PrecomputedError[i]) << i;
        EXPECT_EQ(expected.GetHeightmap().m_Scale.y, heightmap.m_Scale.y);
    }
}
TEST_F(TerrainDataTest, TheToolsGrassLayerReadsBackAsPatchesOfOneWavingLayer)
{
    TerrainDataRecord record = TerrainDataRecord::FromFormula("Meadow", &SlopeWithBump, 2.0f, 600.0f);
    // Patches are counted along one side, so 3 gives 3 x 3 = 9 of them, and each sample cell is to
    // hold 2 plants.
    record.grass.patches = 3;
    record.grass.perCell = 2;
    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteTerrainData(record, bigEndian, bytes);
        TerrainData& data = Make();
        if (bigEndian)
            ReadSwappedObjectBytes(data, bytes);
        else
            ReadObjectBytes(data, bytes);
        const DetailDatabase& details = data.GetDetailDatabase();
        EXPECT_EQ(3, details.m_PatchCount);
        EXPECT_EQ(8, details.m_PatchSamples);
        ASSERT_EQ(9u, details.m_Patches.size());
        // Looks at the last patch and its last count: with 8 x 8 = 64 counts in each patch, a slip
        // in any earlier one would shift these.
        ASSERT_EQ(1u, details.m_Patches[8].layerIndices.size());
        ASSERT_EQ(64u, details.m_Patches[8].numberOfObjects.size());
        EXPECT_EQ(2, details.m_Patches[8].numberOfObjects[63]);
        ASSERT_EQ(1u, details.m_DetailPrototypes.size());
        EXPECT_EQ(DetailPrototype::kGrass, details.m_DetailPrototypes[0].renderMode);
        EXPECT_EQ(0, details.m_DetailPrototypes[0].usePrototypeMesh);
        EXPECT_EQ(2.0f, details.m_DetailPrototypes[0].maxHeight);
        EXPECT_EQ(0.5f, details.m_WavingGrassSpeed) << "the fields after the layer are in step";
        // The heightmap is stored after the whole detail database, so a correct width shows that
        // the database's length was right to its end.
        EXPECT_EQ(33, data.GetHeightmap().m_Width);
    }
}
} // namespace
