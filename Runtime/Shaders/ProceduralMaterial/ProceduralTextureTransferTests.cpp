/*
 * Checks the stored form of a ProceduralTexture against records written by the tool writer.
 * Records are read back through the plain, byte-swapped and type-tree readers, and the texture's
 * own output is compared with the writer's bytes. Further tests pin down single rules of the
 * layout: padding, the byte order of identities, the range of the format choice, and what happens
 * when the bytes end early. Several checks use fixed byte offsets, so a new or moved field in the
 * layout means changing them too.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Serialize/BasicTypeConverters.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Shaders/ProceduralMaterial/TestData/ProceduralStreams.h"
#include "Tools/Serialize/ProceduralTextureWriter.h"

namespace
{
class ProceduralTextureTransferTest : public testing::Test
{
protected:
    ProceduralTextureTransferTest()
    {
        // Types are set up before the first Make, which creates objects of them.
        EnsureAllTypesInitialized();
        RegisterBasicTypeConversions();
    }
    ~ProceduralTextureTransferTest() override
    {
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
    }
    // The fixture owns the texture. The reference stays valid as more are made, because the vector
    // holds pointers.
    ProceduralTexture& Make()
    {
        auto* texture = NewTestObject<ProceduralTexture>();
        m_Objects.push_back(texture);
        return *texture;
    }

    std::vector<Object*> m_Objects;
};

// Both alpha flags are the reverse of a new output's defaults, so a flag that is not read shows
// up. Five baked bytes do not fill whole words, so the record exercises the padding as well.
ProceduralTextureRecord SampleTextureRecord()
{
    ProceduralTextureRecord record;
    record.name = "Bricks_Diffuse";
    // The high half, 7, is the identifier in the package and the low half, 2, the one in the
    // linked bytes.
    record.textureUID = 0x0000000700000002ull;
    record.type = 1;
    record.alphaSource = 4;
    record.alphaSourceUID = 0x0000000900000000ull;
    record.alphaSourceIsGrayscale = false;
    record.alphaSourceIsInverted = true;
    record.mipmaps = 3;
    record.format = 1;
    record.filterMode = 0;
    record.aniso = 2;
    record.mipBias = 0.5f;
    record.wrapMode = 1;
    record.bakedData = {1, 2, 3, 4, 5};
    record.bakedParameters = {2, 1, 1, 4};
    record.textureParameters = {4, 4, 3, 12};
    // Comes back through GetUsageMode, whatever the record calls it.
    record.lightmapFormat = 3;
    record.colorSpace = 1;
    return record;
}

} // namespace

TEST_F(ProceduralTextureTransferTest, TheToolWriterRoundTripsInEveryReadKind)
{
    const ProceduralTextureRecord record = SampleTextureRecord();
    // Kind 0 is the plain stream, 1 the swapped one and 2 the type-tree reader on plain bytes. The
    // writer swaps for kind 1 alone, so the writer's flag and the choice of reader have to agree.
    for (const int kind : {0, 1, 2})
    {
        SCOPED_TRACE(kind);
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteProceduralTexture(record, kind == 1, bytes);
        ProceduralTexture& read = Make();
        const bool complete = kind == 0   ? ReadStored<StreamReader>(read, bytes)
                              : kind == 1 ? ReadStored<SwappedStreamReader>(read, bytes)
                                          : ReadStored<TypeTreeSafeReader>(read, bytes);
        ASSERT_TRUE(complete);
        const ProceduralTextureOutput& output = read.GetOutput();
        EXPECT_STREQ("Bricks_Diffuse", read.GetName());
        EXPECT_EQ(0x0000000700000002ull, output.substanceTextureUID);
        EXPECT_EQ(2u, output.CurrentIdentifier());
        EXPECT_EQ(7u, output.PackageIdentifier());
        EXPECT_EQ(1, output.type);
        EXPECT_EQ(4, output.alphaSource);
        EXPECT_EQ(9u, output.PackageAlphaIdentifier());
        EXPECT_FALSE(output.alphaSourceIsGrayscale);
        EXPECT_TRUE(output.alphaSourceIsInverted);
        EXPECT_EQ(3, output.mipmaps);
        EXPECT_EQ(1, output.format);
        EXPECT_EQ(0, read.GetFilterMode());
        EXPECT_EQ(2, read.GetAnisoLevel());
        EXPECT_EQ(0.5f, read.GetMipMapBias());
        EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5}), read.GetBakedData());
        EXPECT_EQ((TextureParameters{2, 1, 1, 4}), read.GetBakedParameters());
        EXPECT_EQ((TextureParameters{4, 4, 3, 12}), read.GetTextureParameters());
        EXPECT_EQ(3, read.GetUsageMode());
        EXPECT_EQ(1, read.GetStoredColorSpace());
        // WriteStored gives unswapped bytes, so they are compared with the plain record and not
        // with the swapped one.
        if (kind == 0)
        {
            EXPECT_EQ(AsVector(bytes), AsVector(WriteStored(read)));
        }
    }
}

TEST_F(ProceduralTextureTransferTest, FormatsOutsideTheFourChoicesBecomeZero)
{
    struct Case
    {
        int32_t stored, read;
    };
    // 4 is the first value past the valid range of 0 to 3 and -1 the last one before it; 2 and 3
    // must come through unchanged.
    for (const Case c : {Case{7, 0}, Case{-1, 0}, Case{3, 3}, Case{2, 2}, Case{4, 0}})
    {
        ProceduralTextureRecord record;
        record.format = c.stored;
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteProceduralTexture(record, false, bytes);
        ProceduralTexture& read = Make();
        ASSERT_TRUE(ReadStored<StreamReader>(read, bytes));
        EXPECT_EQ(c.read, read.GetOutput().format) << c.stored;
        // The format to generate is not part of the stored layout; the wake derives it from the
        // format choice.
        read.AwakeFromLoad(0);
        // Choice 0 generates texture format 33, 2 generates 32, 1 and 3 generate 4.
        EXPECT_EQ(c.read == 0 ? 33 : c.read == 2 ? 32 : 4, read.GetOutput().formatToGenerate) << c.stored;
    }

    // Writing stores the value as it stood and leaves 0 in memory; so does a remap.
    ProceduralTexture& written = Make();
    written.GetOutput().format = 5;
    const dynamic_array<uint8_t> bytes = WriteStored(written);
    EXPECT_EQ(0, written.GetOutput().format);
    // With an empty name the format sits at byte 48, the sum of the field sizes below.
    int32_t storedFormat = 0;
    // Name, reference, identity, type, alpha source, alpha identity, flags word, mip count, then the format.
    std::memcpy(&storedFormat, bytes.data() + 4 + 12 + 8 + 4 + 4 + 8 + 4 + 4, 4);
    EXPECT_EQ(5, storedFormat);
    ProceduralTexture& remapped = Make();
    remapped.GetOutput().format = 9;
    RemapStored(remapped, 0);
    EXPECT_EQ(0, remapped.GetOutput().format);
}

TEST_F(ProceduralTextureTransferTest, BakedBytesAndTheTwoFlagsArePaddedToWholeWords)
{
    // Covers no bytes, a partly filled last word and whole words that need no padding.
    for (const size_t baked : {size_t{0}, size_t{5}, size_t{8}})
    {
        ProceduralTextureRecord record;
        record.bakedData.assign(baked, 0xAB);
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteProceduralTexture(record, false, bytes);
        // Empty name (4), reference (12), identity (8), type and alpha source (8), alpha identity (8), the two
        // flag bytes and two padding bytes (4), mip count and format (8), sampler settings (16), the byte count
        // (4) and the padded bytes, two parameter records (32), usage and colour space (8).
        const size_t padded = (baked + 3) / 4 * 4;
        // Without baked bytes the record takes 112 bytes; 5 and 8 both pad to 8 and give 120.
        EXPECT_EQ(4u + 12 + 8 + 8 + 8 + 4 + 8 + 16 + 4 + padded + 32 + 8, bytes.size()) << baked;
        // The flags follow 4 + 12 + 8 + 8 + 8 = 40 bytes. Grayscale is 1 by default and inverted
        // 0, and both padding bytes must be 0.
        EXPECT_EQ(1, bytes[40]);
        EXPECT_EQ(0, bytes[41]);
        EXPECT_EQ(0, bytes[42]);
        EXPECT_EQ(0, bytes[43]);
        ProceduralTexture& read = Make();
        ASSERT_TRUE(ReadStored<StreamReader>(read, bytes));
        // The stored count is the real one, so the padding does not become part of the data.
        EXPECT_EQ(baked, read.GetBakedData().size());
        EXPECT_EQ(AsVector(bytes), AsVector(WriteStored(read)));
    }
}

TEST_F(ProceduralTextureTransferTest, ANewTextureKeepsItsDefaultsThroughWriteAndRead)
{
    ProceduralTexture& source = Make();
    ProceduralTexture& read = Make();
    // Set against the default first, so the check below passes only if the read really writes the
    // flag.
    read.GetOutput().alphaSourceIsGrayscale = false;
    ASSERT_TRUE(ReadStored<StreamReader>(read, WriteStored(source)));
    EXPECT_TRUE(read.GetOutput().alphaSourceIsGrayscale);
    EXPECT_EQ(62, read.GetBakedParameters().textureFormat);
    EXPECT_EQ(62, read.GetTextureParameters().textureFormat);
}

TEST_F(ProceduralTextureTransferTest, TheSwappedStreamReversesAnIdentityAsAWhole)
{
    ProceduralTextureRecord record;
    // Eight different bytes show how the swap was done. Swapping the two 32-bit halves separately
    // would put 05 at byte 16 and 04 at byte 23.
    record.textureUID = 0x0102030405060708ull;
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteProceduralTexture(record, true, bytes);
    // Stored most significant byte first.
    EXPECT_EQ(0x01, bytes[16]);
    // The identity starts after the 4-byte empty name and the 12-byte reference, so it covers
    // bytes 16 to 23.
    EXPECT_EQ(0x08, bytes[23]);
    ProceduralTexture& read = Make();
    ASSERT_TRUE(ReadStored<SwappedStreamReader>(read, bytes));
    EXPECT_EQ(0x0102030405060708ull, read.GetOutput().substanceTextureUID);
}

TEST_F(ProceduralTextureTransferTest, CutBytesReadWithoutFaultAndReportTheShortfall)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteProceduralTexture(SampleTextureRecord(), false, bytes);
    // Tries every shorter length, from no bytes to one missing, so the data ends inside each field
    // as well as between fields.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        dynamic_array<uint8_t> cut(kMemTest);
        cut.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        ProceduralTexture& read = Make();
        EXPECT_FALSE(ReadStored<StreamReader>(read, cut)) << length;
        // A partly read texture has to get through the wake too, for example with baked bytes
        // present but their size still 0 x 0.
        read.AwakeFromLoad(0);
    }
}
