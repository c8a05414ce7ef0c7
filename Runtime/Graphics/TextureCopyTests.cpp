/*
 * Checks CopyTexture at three depths: which arguments it refuses and what it then logs, which CPU
 * bytes it changes, and what a GLES device holds afterwards. The first three tests install a
 * recording device in place of the real one, so they can compare the device call with the
 * arguments and inspect the CPU pixels without a GPU. The last test runs on a GLES device and
 * reads levels back to compare them with the CPU pixels. All textures come from one helper that
 * fills them with a byte pattern, so expected values can be computed from offsets alone.
 */
#include "Runtime/Graphics/TextureCopy.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureReadbackTestSupport.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// One recorded CopyTextureRegion call. The fields stand in the order of that method's parameters
// because the recorder fills them by position; ten of them are plain ints, so a swapped pair would
// still compile.
struct RegionCopy
{
    TextureID source;
    int sourceElement, sourceMip, sourceX, sourceY, width, height;
    TextureID destination;
    int destinationElement, destinationMip, destinationX, destinationY;
};

// Stores the arguments of each region copy and moves no pixels, so a change in the CPU bytes must
// come from CopyTexture itself. The list grows until a test clears it.
class CopyRecordingDevice final : public NullGfxDevice
{
public:
    void CopyTextureRegion(TextureID source, int sourceElement, int sourceMip, int sourceX, int sourceY, int width,
                           int height, TextureID destination, int destinationElement, int destinationMip,
                           int destinationX, int destinationY) override
    {
        copies.push_back({source, sourceElement, sourceMip, sourceX, sourceY, width, height, destination,
                          destinationElement, destinationMip, destinationX, destinationY});
    }
    std::vector<RegionCopy> copies;
};

// The caller owns the result and must destroy it, either through the fixture's list or by hand as
// the GLES test does.
template <class T> T* MakeTexture(int size, int format, int flags = 0)
{
    auto* texture = static_cast<T*>(Object::AssignNewInstanceID(VANTO_NEW(T, kMemTest)(kMemTest)));
    // EXPECT rather than ASSERT, since gtest's fatal assertions return without a value and compile
    // only in functions returning void.
    EXPECT_TRUE(texture->InitTexture(size, size, format, flags));
    SharedTextureData& image = *texture->GetImage();
    // The i / 7 term keeps the pattern from repeating every 256 bytes: with i * 13 alone, byte 256
    // would be 0 like byte 0, but here it is 36. A copy taken from the wrong row or level
    // therefore shows up as a difference.
    for (size_t i = 0; i < image.GetByteCount(); ++i)
        image.GetBytes()[i] = static_cast<uint8_t>(i * 13 + i / 7);
    return texture;
}

class TextureCopyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        m_Swap.Install(m_Device);
    }
    void TearDown() override
    {
        // The textures are destroyed while the device they were created under is still installed;
        // only then is the previous one put back.
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        m_Swap.Restore();
    }
    template <class T> T* Make(int size, int format, int flags = 0)
    {
        T* texture = MakeTexture<T>(size, format, flags);
        // Registering the texture here lets a test leave early through a failed ASSERT and still
        // have it destroyed in TearDown.
        m_Objects.push_back(texture);
        return texture;
    }

    // Declared before m_Swap, so it is destroyed after it and outlives the swap that refers to it.
    CopyRecordingDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    std::vector<Object*> m_Objects;
};

TEST_F(TextureCopyTest, RefusalsNameWhatIsWrongAndReachNoDevice)
{
    Texture2D* big = Make<Texture2D>(256, kTexFormatRGBA32, Texture2D::kMipMaps);
    Texture2D* other = Make<Texture2D>(256, kTexFormatRGBA32, Texture2D::kMipMaps);
    Cubemap* cube = Make<Cubemap>(8, kTexFormatRGBA32);
    // Up to destinationY the fields follow CopyTexture's parameters. The limits come in pairs:
    // level 2 of a 256 texture is 64 wide, so x 60 with width 8 is refused and with width 4 it
    // just fits. Level 6 is 4×4 and cannot take 8×8. An empty region at (256, 256) lies on the
    // edge and is accepted, and the same texture may be both sides when the levels differ.
    const struct
    {
        Texture* source;
        int sourceElement, sourceMip, sourceX, sourceY, width, height;
        Texture* destination;
        int destinationElement, destinationMip, destinationX, destinationY;
        const char* message; // null: accepted
        // The texture whose instance ID the message carries, null for ID 0. A region that does not
        // fit the destination is still reported against the source.
        Texture* reportedAgainst;
    } cases[] = {
        {nullptr, 0, 0, 0, 0, 1, 1, other, 0, 0, 0, 0, "Graphics.CopyTexture called with null source texture", nullptr},
        {big, 0, 0, 0, 0, 1, 1, nullptr, 0, 0, 0, 0, "Graphics.CopyTexture called with null destination texture",
         nullptr},
        {big, 0, 9, 0, 0, 1, 1, other, 0, 0, 0, 0,
         "Graphics.CopyTexture called with invalid source mip level (got 9, have 9 mips)", big},
        {big, 0, 0, 0, 0, 1, 1, other, 0, -1, 0, 0,
         "Graphics.CopyTexture called with invalid destination mip level (got -1, have 9 mips)", other},
        {big, 1, 0, 0, 0, 1, 1, other, 0, 0, 0, 0,
         "Graphics.CopyTexture called with invalid source element index (got 1, have 1 elements/layers)", big},
        {big, 0, 0, 0, 0, 1, 1, cube, 6, 0, 0, 0,
         "Graphics.CopyTexture called with invalid destination element index (got 6, have 6 elements/layers)", cube},
        {big, 0, 3, 0, 0, 1, 1, big, 0, 3, 0, 0,
         "Graphics.CopyTexture called with identical source and destination element (srcElement 0, srcMip 3, "
         "dstElement 0, dstMip 3).",
         big},
        {big, 0, 0, 0, -1, 1, 1, other, 0, 0, 0, 0,
         "Graphics.CopyTexture called with negative region coordinate or size (srcX 0, srcY -1, srcWidth 1, "
         "srcHeight 1, dstX 0, dstY 0)",
         big},
        {big, 0, 2, 60, 0, 8, 1, other, 0, 0, 0, 0,
         "Graphics.CopyTexture called with region not fitting in source element (srcX 60, srcY 0, srcWidth 8, "
         "srcHeight 1, srcMip 2)",
         big},
        {big, 0, 0, 0, 0, 8, 8, other, 0, 6, 0, 0,
         "Graphics.CopyTexture called with region not fitting in destination element (dstX 0, dstY 0, srcWidth 8, "
         "srcHeight 8, dstMip 6)",
         big},
        // Sums past 2^31 do not wrap round into the level.
        {big, 0, 0, 2147483647, 0, 2, 1, other, 0, 0, 0, 0,
         "Graphics.CopyTexture called with region not fitting in source element (srcX 2147483647, srcY 0, srcWidth "
         "2, srcHeight 1, srcMip 0)",
         big},
        {big, 0, 2, 60, 0, 4, 1, other, 0, 0, 0, 0, nullptr, nullptr},
        {big, 0, 0, 0, 0, 4, 4, big, 0, 1, 0, 0, nullptr, nullptr},
        {big, 0, 0, 256, 256, 0, 0, other, 0, 0, 0, 0, nullptr, nullptr},
        {big, 0, 0, 0, 0, 8, 8, cube, 5, 0, 0, 0, nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message != nullptr ? c.message : "accepted");
        // The device serves the whole table, so calls from the previous case must go before the
        // counts below mean anything.
        m_Device.copies.clear();
        LogCapture log;
        const bool copied =
            CopyTexture(c.source, c.sourceElement, c.sourceMip, c.sourceX, c.sourceY, c.width, c.height, c.destination,
                        c.destinationElement, c.destinationMip, c.destinationX, c.destinationY);
        EXPECT_EQ(copied, c.message == nullptr);
        if (c.message == nullptr)
        {
            EXPECT_EQ(0u, log.Count());
            // ASSERT, because the next line indexes the first entry.
            ASSERT_EQ(1u, m_Device.copies.size());
            const RegionCopy& got = m_Device.copies[0];
            EXPECT_EQ(got.source, c.source->GetTextureID());
            EXPECT_EQ(got.destination, c.destination->GetTextureID());
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((std::array{got.sourceElement, got.sourceMip, got.sourceX, got.sourceY, got.width, got.height,
                                  got.destinationElement, got.destinationMip, got.destinationX, got.destinationY}),
                      (std::array{c.sourceElement, c.sourceMip, c.sourceX, c.sourceY, c.width, c.height,
                                  c.destinationElement, c.destinationMip, c.destinationX, c.destinationY}));
            continue;
        }
        // A refusal must come before the device call, not merely return false after it.
        EXPECT_TRUE(m_Device.copies.empty());
        const std::vector<LogCapture::Message> messages = log.Messages();
        ASSERT_EQ(1u, messages.size());
        EXPECT_EQ(c.message, messages[0].text);
        EXPECT_EQ(c.reportedAgainst != nullptr ? c.reportedAgainst->GetInstanceID() : 0, messages[0].instanceID);
    }
}

// The CPU pixels of the region follow the device copy, converted between byte orders, and nothing outside
// the region changes.
TEST_F(TextureCopyTest, ReadablePixelsOfTheRegionAreCopiedAndConverted)
{
    Texture2D* source = Make<Texture2D>(8, kTexFormatRGBA32, Texture2D::kMipMaps);
    for (int format : {kTexFormatRGBA32, kTexFormatARGB32})
    {
        SCOPED_TRACE(format);
        Texture2D* destination = Make<Texture2D>(8, format, Texture2D::kMipMaps);
        // Snapshot of every level, taken before the copy, to prove later that bytes outside the
        // region kept their values. Source and destination start with the same pattern, so the
        // copy is visible only through the differing offsets: destination byte 20, texel (5, 0),
        // holds 6 and receives source byte 292, which holds 253.
        const std::vector<uint8_t> before(destination->GetImage()->GetBytes(),
                                          destination->GetImage()->GetBytes() +
                                              destination->GetImage()->GetByteCount());
        LogCapture log;
        // Level 1 of the source (4×4), texels (1..2, 2..3), to level 0 of the destination at (5, 0).
        ASSERT_TRUE(CopyTexture(source, 0, 1, 1, 2, 2, 2, destination, 0, 0, 5, 0));
        EXPECT_EQ(0u, log.Count());
        // Level 1 follows the 8×8 level 0 directly, 256 bytes in.
        const uint8_t* from = source->GetImage()->GetBytes() + 8 * 8 * 4;
        const uint8_t* to = destination->GetImage()->GetBytes();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const size_t at = static_cast<size_t>(y * 8 + x) * 4;
                std::array<uint8_t, 4> expected{before[at], before[at + 1], before[at + 2], before[at + 3]};
                if (x >= 5 && x < 7 && y < 2)
                {
                    // Destination (x, y) maps back to source (x - 4, y + 2), in rows of four
                    // texels: (5, 0) comes from (1, 2) and (6, 1) from (2, 3).
                    const uint8_t* rgba = from + ((y + 2) * 4 + (x - 4)) * 4;
                    // ARGB32 stores alpha first, so source bytes 10, 20, 30, 40 are expected as
                    // 40, 10, 20, 30.
                    expected = format == kTexFormatRGBA32 ? std::array{rgba[0], rgba[1], rgba[2], rgba[3]}
                                                          : std::array{rgba[3], rgba[0], rgba[1], rgba[2]};
                }
                EXPECT_EQ(expected, (std::array{to[at], to[at + 1], to[at + 2], to[at + 3]})) << x << "," << y;
            }
        // Level 1 of the destination is untouched.
        EXPECT_TRUE(std::equal(before.begin() + 8 * 8 * 4, before.end(), to + 8 * 8 * 4));
    }
}

// Compressed CPU pixels are not copied: one warning against the compressed side, and the device still copies.
TEST_F(TextureCopyTest, CompressedSidesWarnOnceAndStillCopyOnTheDevice)
{
    Texture2D* plain = Make<Texture2D>(8, kTexFormatRGBA32);
    Texture2D* compressed = Make<Texture2D>(8, kTexFormatDXT1);
    const std::vector<uint8_t> plainBefore(plain->GetImage()->GetBytes(),
                                           plain->GetImage()->GetBytes() + plain->GetImage()->GetByteCount());
    // The same pair in both directions, so that the warning is seen to name the compressed side
    // whether it is read or written. The 10 in the texts is the code of kTexFormatDXT1.
    const struct
    {
        Texture2D* source;
        Texture2D* destination;
        const char* warning;
    } cases[] = {{compressed, plain,
                  "Graphics.CopyTexture with a region will not copy readable texture data for compressed formats "
                  "(source texture format 10)"},
                 {plain, compressed,
                  "Graphics.CopyTexture with a region will not copy readable texture data for compressed formats "
                  "(destination texture format 10)"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.warning);
        m_Device.copies.clear();
        LogCapture log;
        // Offsets and sizes are multiples of 4, the block edge of the compressed format. The
        // result stays true: the skipped CPU copy is a warning, not a refusal.
        ASSERT_TRUE(CopyTexture(c.source, 0, 0, 0, 0, 4, 4, c.destination, 0, 0, 4, 4));
        const std::vector<LogCapture::Message> messages = log.Messages();
        ASSERT_EQ(1u, messages.size());
        EXPECT_EQ(c.warning, messages[0].text);
        EXPECT_EQ(compressed->GetInstanceID(), messages[0].instanceID);
        EXPECT_EQ(1u, m_Device.copies.size());
    }
    // Only the first case writes towards the plain texture, and its CPU bytes must still be the
    // old ones.
    EXPECT_TRUE(std::equal(plainBefore.begin(), plainBefore.end(), plain->GetImage()->GetBytes()));
}

// The parameter is handed to the GLESTestDevice constructor; the suite at the end of the file
// supplies its values.
class TextureCopyGLESTest : public testing::TestWithParam<int>
{
};

// On a real device the copied region reads back exactly, and the destination's CPU pixels equal what the
// device holds, level by level.
TEST_P(TextureCopyGLESTest, CopiedRegionsReadBackAsTheCPUPixels)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    Texture2D* source = MakeTexture<Texture2D>(16, kTexFormatRGBA32, Texture2D::kMipMaps);
    Texture2D* destination = MakeTexture<Texture2D>(16, kTexFormatRGBA32, Texture2D::kMipMaps);
    // The pattern was written into the CPU pixels after InitTexture, so it has to be applied
    // first: the comparison below needs device and CPU to agree before the copies.
    source->Apply(false, false);
    destination->Apply(false, false);
    LogCapture log;
    // Fills x 1..6, y 2..5 of the 8×8 level 1. The next copy puts the whole 4×4 level 2 into the
    // last corner of level 0, ending exactly at 16.
    ASSERT_TRUE(CopyTexture(source, 0, 0, 3, 5, 6, 4, destination, 0, 1, 1, 2));
    ASSERT_TRUE(CopyTexture(source, 0, 2, 0, 0, 4, 4, destination, 0, 0, 12, 12));
    EXPECT_EQ(0u, log.Count());
    // Levels 0 and 1 are the ones the two copies wrote.
    for (int level = 0; level < 2; ++level)
    {
        SCOPED_TRACE(level);
        const int size = 16 >> level;
        const std::vector<uint8_t> readback =
            ReadTextureLevelRGBA(device, QueryTextureGLES(destination->GetTextureID())->name, level, size, size);
        // The size of the levels before this one is its byte offset: 0 for level 0, 16 * 16 * 4 =
        // 1024 for level 1.
        const uint8_t* cpu =
            destination->GetImage()->GetBytes() + CalculateMipChainSize(16, 16, kTexFormatRGBA32, level);
        EXPECT_TRUE(std::equal(readback.begin(), readback.end(), cpu));
    }
    // And what landed is the source's texels.
    const uint8_t* sourceLevel0 = source->GetImage()->GetBytes();
    const uint8_t* destinationLevel1 =
        destination->GetImage()->GetBytes() + CalculateMipChainSize(16, 16, kTexFormatRGBA32, 1);
    // The loop above would also pass if neither side had changed, so the first copy is compared
    // with its source. Texel (0, 0) of the region is byte 332 of source level 0 and byte 68 of
    // destination level 1.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(0, std::memcmp(sourceLevel0 + ((5 + y) * 16 + 3 + x) * 4,
                                     destinationLevel1 + ((2 + y) * 8 + 1 + x) * 4, 4))
                << x << "," << y;
    // Done by hand, as this fixture keeps no list, and before the local device goes out of scope.
    DestroyAndFreeObject(source);
    DestroyAndFreeObject(destination);
}

INSTANTIATE_TEST_SUITE_P(Api, TextureCopyGLESTest, testing::Values(2, 3));
} // namespace
