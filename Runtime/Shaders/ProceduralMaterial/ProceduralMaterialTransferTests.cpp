/*
 * Checks how a procedural material is read, written and converted. The tests get their bytes from
 * a plain record passed to the tool writer, from an object's own write, or from a stand-alone
 * class that lays out older forms. Those bytes go through the plain, byte-swapped or checked
 * reader into a fresh material, whose fields or rewritten bytes are then compared. The fixture
 * owns the objects made on the way and destroys them when a test ends.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Serialize/BasicTypeConverters.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Shaders/ProceduralMaterial/TestData/ProceduralStreams.h"
#include "Tools/Serialize/ProceduralMaterialWriter.h"

namespace
{
class ProceduralMaterialTransferTest : public testing::Test
{
protected:
    ProceduralMaterialTransferTest()
    {
        // The fixture is constructed before a test body runs, so types and conversions are set up
        // before the first Make call.
        EnsureAllTypesInitialized();
        RegisterBasicTypeConversions();
    }
    ~ProceduralMaterialTransferTest() override
    {
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
    }
    // The fixture keeps ownership: a test gets a reference and must not destroy the object itself.
    // Loops that call this hold on to their objects until the test ends.
    template <typename T> T& Make()
    {
        T* object = NewTestObject<T>();
        m_Objects.push_back(object);
        return *object;
    }

    std::vector<Object*> m_Objects;
};

ProceduralMaterialRecord SampleMaterialRecord()
{
    ProceduralMaterialRecord record;
    record.material.name = "Bricks";
    record.width = 10;
    record.height = 8;
    // A fresh material has mip-maps on, as the empty-material test shows, so false proves that the
    // stored value was really read.
    record.generateMipmaps = false;
    // References resolve only inside a serialized file: null ones round-trip through a bare stream.
    record.textures = {{0, 0}, {0, 0}};
    record.flags = 0x1000;
    record.loadingBehavior = 4;
    SubstanceInputRecord input;
    input.name = "$randomseed";
    input.label = "Random seed";
    input.group = "Base";
    input.visibleIf = "true";
    input.type = 7;
    input.scalar[0] = 3;
    input.internalType = 4;
    input.internalIndex = 2;
    input.internalIdentifier = 77;
    input.componentLabels = {"x"};
    input.minimum = 0;
    input.maximum = 10;
    input.step = 1;
    input.flags = 0x8;
    input.alteredTexturesUID = {2, 5};
    input.enumValues = {{1, "One"}, {3, "Three"}};
    // The second input stays at its defaults, which makes the round trip cover unset values next
    // to filled ones.
    record.inputs = {input, SubstanceInputRecord{}};
    record.prototypeName = "bricks_proto";
    record.animationUpdateRate = 50;
    // Gives sixteen different bytes from 0 to 255: the last is 15 * 17 = 255, which still fits in
    // a byte.
    for (int i = 0; i < 16; ++i)
        record.hash[i] = static_cast<uint8_t>(i * 17);
    return record;
}

// Lays out one older or partial form of the material's own fields (the Material part is left out: a checked
// read keeps what the stored data lacks).
class StoredProceduralLayout : public NamedObject
{
public:
    explicit StoredProceduralLayout(MemLabelIdentifier label) : NamedObject(label) {}
    // Reports the material's type, so a tree and stream made from this class pass for a stored
    // ProceduralMaterial.
    const TypeRecord* GetType() const override { return &TypeOf::ProceduralMaterial; }
    // The tree and the written bytes both come from Fields, so they agree on which fields exist
    // whatever switches a case sets.
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "ProceduralMaterial", this, 0);
        Fields(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Fields(transfer); }

    int version = 6;
    bool storeMaximumSize = false;
    int32_t maximumSize = 8;
    bool storeSides = true;
    bool storeMipmaps = true;
    bool mipmaps = false;
    uint32_t flags = 0;
    bool storeLoadingBehavior = true;
    int32_t loadingBehavior = 1;

private:
    template <typename TransferFunction> void Fields(TransferFunction& transfer)
    {
        NamedObject::Transfer(transfer);
        transfer.SetVersion(version);
        if (storeMaximumSize)
            transfer.Transfer(maximumSize, "m_MaximumSize");
        // These differ from each other, from the old size 8 and from the default 9, so the width
        // and height read back tell which source was used.
        int32_t width = 6, height = 7;
        if (storeSides)
        {
            transfer.Transfer(width, "m_Width");
            transfer.Transfer(height, "m_Height");
        }
        if (storeMipmaps)
            transfer.Transfer(mipmaps, "m_GenerateMipmaps");
        // Pads the single mip-map byte to four, so the flags start on a four-byte boundary.
        transfer.Align();
        transfer.Transfer(flags, "m_Flags");
        if (storeLoadingBehavior)
            transfer.Transfer(loadingBehavior, "m_LoadingBehavior");
    }
};
} // namespace

TEST_F(ProceduralMaterialTransferTest, TheToolWriterRoundTripsThroughBothByteOrders)
{
    const ProceduralMaterialRecord record = SampleMaterialRecord();
    for (const bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteProceduralMaterial(record, bigEndian, bytes);
        auto& read = Make<ProceduralMaterial>();
        // The reader has to match the byte order the writer was given, hence a swapped reader for
        // the big-endian pass.
        ASSERT_TRUE(bigEndian ? ReadStored<SwappedStreamReader>(read, bytes) : ReadStored<StreamReader>(read, bytes));
        EXPECT_STREQ("Bricks", read.GetName());
        EXPECT_EQ(10, read.GetWidth());
        EXPECT_EQ(8, read.GetHeight());
        EXPECT_FALSE(read.GetGenerateMipmaps());
        ASSERT_EQ(2u, read.GetTextures().size());
        EXPECT_EQ(4, read.GetData().loadingBehavior);
        EXPECT_EQ(0x1000u, read.GetData().flags);
        EXPECT_EQ("bricks_proto", read.GetData().prototypeName);
        EXPECT_EQ(50, read.GetAnimationUpdateRate());
        // The last hash byte is 15 * 17 = 255. Checking the end of the array also shows that the
        // fields before it took up the right number of bytes.
        EXPECT_EQ(17 * 15, read.GetData().hash.bytes[15]);
        ASSERT_EQ(2u, read.GetData().inputs.size());
        const SubstanceInput& input = read.GetData().inputs[0];
        EXPECT_EQ("$randomseed", input.name);
        EXPECT_EQ("Random seed", input.label);
        EXPECT_EQ("true", input.visibleIf);
        EXPECT_EQ(7, input.type);
        EXPECT_EQ(3.0f, input.value.scalar[0]);
        EXPECT_EQ(4, input.internalType);
        EXPECT_EQ(2u, input.internalIndex);
        EXPECT_EQ(77u, input.internalIdentifier);
        ASSERT_EQ(1u, input.componentLabels.size());
        EXPECT_EQ("x", input.componentLabels[0]);
        EXPECT_EQ(10.0f, input.maximum);
        EXPECT_EQ(1.0f, input.step);
        EXPECT_EQ((std::set<uint32_t>{2, 5}), input.alteredTexturesUID);
        ASSERT_EQ(2u, input.enumValues.size());
        EXPECT_EQ("Three", input.enumValues[1].text);
        // A fresh input carries the defaults, read back exactly.
        EXPECT_EQ(std::numeric_limits<float>::lowest(), read.GetData().inputs[1].minimum);

        // WriteStored produces the order that StreamReader reads, so its bytes can equal the
        // tool's only in the little-endian pass.
        if (!bigEndian)
        {
            EXPECT_EQ(AsVector(bytes), AsVector(WriteStored(read)));
        }

        // The checked read of the material's own written form (with its type tree) gives the same object.
        auto& checked = Make<ProceduralMaterial>();
        const dynamic_array<uint8_t> again = WriteStored(read);
        ASSERT_TRUE(ReadStored<TypeTreeSafeReader>(checked, again));
        // Comparing rewritten bytes covers the stored fields that the list of expectations above
        // does not name.
        EXPECT_EQ(AsVector(again), AsVector(WriteStored(checked)));
    }
}

// Each case writes one older layout, reads it through its type tree and checks what the conversion
// made of it. The leading members of a case shape the stored form and the trailing ones hold the
// expected result.
TEST_F(ProceduralMaterialTransferTest, OlderLayoutsConvertInTheCheckedRead)
{
    struct Case
    {
        const char* what;
        int version;
        bool storeMaximumSize, storeMipmaps, storeLoadingBehavior;
        uint32_t flags;
        int32_t loadingBehavior;
        int32_t width, height;
        // An expected value, not a stored one: the layout's own mipmaps member stays false
        // throughout, so true can come only from a missing field.
        bool mipmaps;
        int32_t expectedBehavior;
        uint32_t expectedFlags;
    };
    // Flag example: 0x21004 loads as 0x1004, because 0x20000 is dropped and the other bits stay.
    // In 0x20001 the low bit also goes, after giving behaviour 1 where no behaviour is stored.
    // With 0x1 and a stored 3, the 3 wins and the flags end at 0.
    const Case cases[] = {
        {"version 2 takes the one size", 2, true, true, true, 0, 1, 8, 8, false, 1, 0},
        {"version 2 without the size keeps both", 2, false, true, true, 0, 1, 9, 9, false, 1, 0},
        {"version 3 ignores the old size", 3, true, true, true, 0, 1, 6, 7, false, 1, 0},
        {"the legacy bit gives the behaviour", 6, false, true, false, 0x20001, 0, 6, 7, false, 1, 0},
        {"a stored behaviour overrides the bit", 6, false, true, true, 0x1, 3, 6, 7, false, 3, 0},
        {"other flags stay", 6, false, true, true, 0x21004, 2, 6, 7, false, 2, 0x1004},
        {"no mip-map field gives true", 6, false, false, true, 0, 1, 6, 7, true, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto& stored = Make<StoredProceduralLayout>();
        stored.version = c.version;
        stored.storeMaximumSize = c.storeMaximumSize;
        // The version 2 cases store no width or height. They expect the one old size for both, or
        // the default 9 when that is absent too.
        stored.storeSides = c.version > 2;
        stored.storeMipmaps = c.storeMipmaps;
        stored.storeLoadingBehavior = c.storeLoadingBehavior;
        stored.flags = c.flags;
        stored.loadingBehavior = c.loadingBehavior;
        auto& read = Make<ProceduralMaterial>();
        // Starts from the opposite of the default. Otherwise the case without a mip-map field
        // would pass even if the read left the value alone.
        read.SetGenerateMipmaps(false);
        ASSERT_TRUE(ReadThroughTypeTree(stored, read));
        EXPECT_EQ(c.width, read.GetWidth());
        EXPECT_EQ(c.height, read.GetHeight());
        EXPECT_EQ(c.mipmaps, read.GetGenerateMipmaps());
        EXPECT_EQ(c.expectedBehavior, read.GetData().loadingBehavior);
        EXPECT_EQ(c.expectedFlags, read.GetData().flags);
    }
}

TEST_F(ProceduralMaterialTransferTest, ReadInputsAreForcedAndTheirSetIsSortedWithoutDuplicates)
{
    struct Case
    {
        uint32_t stored, loaded;
    };
    // Loading sets bit 0x8 and clears bit 0x4: 0x16 without 0x4 is 0x12, and with 0x8 it is 0x1A.
    // Zero becomes 0x8, and 0x1F, which already has 0x8, loses only 0x4 and gives 0x1B.
    for (const Case c : {Case{0x16, 0x1A}, Case{0, 0x8}, Case{0x1F, 0x1B}})
    {
        ProceduralMaterialRecord record = SampleMaterialRecord();
        record.inputs[0].flags = c.stored;
        // Out of order and with a repeated 5, so both the sorting and the removal of duplicates
        // are exercised.
        record.inputs[0].alteredTexturesUID = {5, 2, 5};
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteProceduralMaterial(record, false, bytes);
        auto& read = Make<ProceduralMaterial>();
        // Three stored entries collapse to two: the whole form is four bytes longer than what is read back.
        ASSERT_TRUE(ReadStored<StreamReader>(read, bytes));
        EXPECT_EQ(c.loaded, read.GetData().inputs[0].flags) << c.stored;
        EXPECT_EQ((std::set<uint32_t>{2, 5}), read.GetData().inputs[0].alteredTexturesUID);

        // The expected bytes come from a record that already holds the normalized values: what was
        // changed on load is also what gets written back.
        record.inputs[0].flags = c.loaded;
        record.inputs[0].alteredTexturesUID = {2, 5};
        dynamic_array<uint8_t> expected(kMemTest);
        WriteProceduralMaterial(record, false, expected);
        EXPECT_EQ(AsVector(expected), AsVector(WriteStored(read)));
    }
}

TEST_F(ProceduralMaterialTransferTest, TheCacheStaleMarkIsWrittenOnceAndNeverSurvivesALoad)
{
    auto& material = Make<ProceduralMaterial>();
    material.GetData().flags = 0x20000 | 0x1000;
    // Writing changes the object too: 0x20000 is gone from memory afterwards, while 0x1000 stays.
    const dynamic_array<uint8_t> bytes = WriteStored(material);
    EXPECT_EQ(0x1000u, material.GetData().flags);
    auto& read = Make<ProceduralMaterial>();
    ASSERT_TRUE(ReadStored<StreamReader>(read, bytes));
    EXPECT_EQ(0x1000u, read.GetData().flags);
    // The stored word held the bit.
    auto& again = Make<ProceduralMaterial>();
    again.GetData().flags = 0x20000;
    // Remapping references leaves the flags alone, so the mark must still be there after it.
    RemapStored(again, 0);
    EXPECT_EQ(0x20000u, again.GetData().flags);
    TypeTree tree(kMemTest);
    // Generating a type tree clears the mark although no data is stored, so a material should not
    // be taken as unchanged after it.
    GenerateTypeTree(again, tree, 0);
    EXPECT_EQ(0u, again.GetData().flags);
}

TEST_F(ProceduralMaterialTransferTest, AnEmptyPrototypeNameBecomesTheObjectNameInEveryKind)
{
    auto& source = Make<ProceduralMaterial>();
    source.SetName("Marble");
    const dynamic_array<uint8_t> bytes = WriteStored(source);
    // Stored empty, named in memory.
    EXPECT_EQ("Marble", source.GetData().prototypeName);

    auto& plain = Make<ProceduralMaterial>();
    ASSERT_TRUE(ReadStored<StreamReader>(plain, bytes));
    EXPECT_EQ("Marble", plain.GetData().prototypeName);
    auto& checked = Make<ProceduralMaterial>();
    ASSERT_TRUE(ReadStored<TypeTreeSafeReader>(checked, bytes));
    EXPECT_EQ("Marble", checked.GetData().prototypeName);

    dynamic_array<uint8_t> swappedBytes(kMemTest);
    // Only the object name is set here; the prototype name stays empty, and the swapped reader has
    // to fill it in.
    ProceduralMaterialRecord record;
    record.material.name = "Marble";
    WriteProceduralMaterial(record, true, swappedBytes);
    auto& swapped = Make<ProceduralMaterial>();
    ASSERT_TRUE(ReadStored<SwappedStreamReader>(swapped, swappedBytes));
    EXPECT_EQ("Marble", swapped.GetData().prototypeName);

    auto& generated = Make<ProceduralMaterial>();
    generated.SetName("Slate");
    TypeTree tree(kMemTest);
    // No stream is involved, yet the name is filled in, because tree generation has the same
    // effect on the object as a read or write.
    GenerateTypeTree(generated, tree, 0);
    EXPECT_EQ("Slate", generated.GetData().prototypeName);
}

TEST_F(ProceduralMaterialTransferTest, AnEmptyMaterialStreamsSixtyFourBytesAfterTheMaterialFields)
{
    auto& material = Make<ProceduralMaterial>();
    const dynamic_array<uint8_t> whole = WriteStored(material);
    dynamic_array<uint8_t> materialPart(kMemTest);
    // An empty material record measures the inherited part, so the test finds where the own fields
    // start without a fixed offset.
    WriteMaterial(MaterialRecord{}, false, materialPart);
    // Must stop the test on failure: the copy below takes 16 words of 4 bytes, exactly the 64
    // bytes checked here.
    ASSERT_EQ(materialPart.size() + 64, whole.size());
    const uint8_t* own = whole.data() + materialPart.size();
    uint32_t words[16];
    std::memcpy(words, own, sizeof words);
    EXPECT_EQ(9u, words[0]);
    EXPECT_EQ(9u, words[1]);
    EXPECT_EQ(1u, words[2]);  // the mip-map byte and three zero bytes
    EXPECT_EQ(0u, words[3]);  // textures
    EXPECT_EQ(0u, words[4]);  // flags
    EXPECT_EQ(1u, words[5]);  // loading behaviour
    EXPECT_EQ(0u, words[9]);  // inputs
    EXPECT_EQ(0u, words[10]); // prototype name
    EXPECT_EQ(42u, words[11]);
}

// Waking the object after a failed or odd read is part of the test, since members may then hold
// any mix of defaults and loaded values.
TEST_F(ProceduralMaterialTransferTest, CutOrDamagedBytesReadAndWakeWithoutFault)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteProceduralMaterial(SampleMaterialRecord(), false, bytes);
    // Runs over each proper prefix, from no bytes to one short of the whole; even a single missing
    // byte has to make the read fail.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        dynamic_array<uint8_t> cut(kMemTest);
        cut.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        auto& read = Make<ProceduralMaterial>();
        EXPECT_FALSE(ReadStored<StreamReader>(read, cut)) << length;
        read.AwakeFromLoad(0);
    }
    // Counts set to their largest values are bounded by the bytes there are.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
    {
        dynamic_array<uint8_t> damaged(bytes);
        std::memset(damaged.data() + at, 0xFF, 4);
        auto& read = Make<ProceduralMaterial>();
        // The result is ignored on purpose: a damaged plain number still reads well, while a
        // damaged count may not.
        static_cast<void>(ReadStored<StreamReader>(read, damaged));
        read.AwakeFromLoad(0);
    }
}
