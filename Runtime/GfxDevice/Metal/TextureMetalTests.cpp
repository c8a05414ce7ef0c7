/*
 * Drives a Metal device over a test shell through its texture work: choosing pixel formats,
 * trimming levels, uploading, refusing bad input, pooling records, sharing sampler states and
 * binding. A fixture test usually takes an identifier from NewId, calls the device, then looks the
 * identifier up with QueryMetalTexture or QueryMetalTextureRecord and reads the bytes back. Where
 * no texture can show the outcome, the captured console text or the command buffer's log does. The
 * caps, the print override and the texture map are shared by the whole process, so the fixture
 * saves them before the device exists and restores them after it has gone.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"
#include "Runtime/GfxDevice/Metal/TextureMetal.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
std::string s_TexturePrinted;
// Collects every console message of a test in one string, so that a test can search for part of a
// message without knowing what was printed around it.
bool TexturePrintCapture(int, const char* format, va_list args)
{
    // A longer message is cut to 511 characters and still terminated, so a search can only find
    // text from that first part.
    char text[512];
    std::vsnprintf(text, sizeof(text), format, args);
    s_TexturePrinted += text;
    return false;
}

GPUDeviceConfig WithFeatureSets(std::set<int> sets)
{
    GPUDeviceConfig config;
    config.featureSets = std::move(sets);
    return config;
}

// A device over a stand-in shell whose feature sets decide the caps; the texture map and the caps are put back.
class TextureMetalTest : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared, so the caps are copied and the print
    // override is swapped before the shell and the device are built. What the device does to the
    // caps is therefore absent from the saved copy.
    explicit TextureMetalTest(std::set<int> featureSets = {0, 1, 2, 3, 4})
        : m_SavedCaps(GetGraphicsCaps()), m_SavedPrint(SetConsolePrintOverride(&TexturePrintCapture)),
          m_Shell(WithFeatureSets(std::move(featureSets)))
    {
        s_TexturePrinted.clear();
        // The map may already exist in this process. Only a map created here is marked as owned,
        // so the destructor leaves any other one standing.
        if (!TextureIdMap::IsCreated())
        {
            TextureIdMap::Create();
            m_OwnsMap = true;
        }
        m_Scoped = std::make_unique<ScopedMetalDevice>(m_Shell);
    }
    // The order matters: textures are deleted while there is still a device to delete them, the
    // device goes before the map that its identifiers live in, and the caps come last so that
    // nothing done during teardown outlives the test.
    ~TextureMetalTest() override
    {
        // This includes identifiers whose upload was refused, so deleting an identifier without a
        // texture has to be harmless.
        for (TextureID id : m_Ids)
            Device().DeleteTexture(id);
        m_Scoped.reset();
        if (m_OwnsMap)
            TextureIdMap::Destroy();
        SetConsolePrintOverride(m_SavedPrint);
        GetGraphicsCaps() = m_SavedCaps;
    }

    GfxDeviceMetal& Device() { return *m_Scoped->device; }
    // Gives 9100, 9101 and so on, unique within one test because the offset is the number handed
    // out so far. Each identifier is remembered for the destructor, so tests need not delete their
    // own textures.
    TextureID NewId()
    {
        m_Ids.push_back(static_cast<TextureID>(9100 + m_Ids.size()));
        return m_Ids.back();
    }
    const std::vector<std::string>& Log() { return Device().GetCommandBuffer()->log(); }
    // Counts entries equal to the whole line, arguments included; part of a line does not match.
    size_t CountInLog(const std::string& line)
    {
        return static_cast<size_t>(std::count(Log().begin(), Log().end(), line));
    }

    GraphicsCaps m_SavedCaps;
    ConsolePrintOverride m_SavedPrint;
    bool m_OwnsMap = false;
    MetalTestShell m_Shell;
    // Members are destroyed in reverse order, so the pool ends after the device and before the
    // shell it is declared behind.
    GPUAutoreleasePool m_Pool;
    std::unique_ptr<ScopedMetalDevice> m_Scoped;
    std::vector<TextureID> m_Ids;
};

// Family 1 only: no ASTC, no depth and stencil resolve.
class TextureMetalWithoutASTCTest : public TextureMetalTest
{
protected:
    TextureMetalWithoutASTCTest() : TextureMetalTest({0}) {}
};
} // namespace

// The upload asks for ten levels, the full chain from 512 down to 1, and the count that remains
// shows where each format stops. With a smallest side of 16 the levels are 512, 256, 128, 64, 32
// and 16, which makes 6; a smallest side of 8 gives 7, and one of 4 gives 8.
TEST_F(TextureMetalTest, LevelsBelowTheFormatsSizeClassAreNotMade)
{
    struct Case
    {
        int format;
        int kind;
        int levels;
    } cases[] = {
        {30, kMetalTexture2D, 6},                             // PVRTC 2 bpp: the four levels below 16 x 16 go
        {31, kMetalTexture2D, 6},   {32, kMetalTexture2D, 7}, // PVRTC 4 bpp: below 8 x 8
        {33, kMetalTextureCube, 6},                           // on cubes below 16 x 16
        {45, kMetalTexture2D, 8},                             // ETC2: below 4 x 4
        {48, kMetalTexture2D, 10},                            // ASTC keeps all
        {4, kMetalTexture2D, 10},
    };
    // Large enough that the data never limits the level count: the ten levels in RGBA8 take
    // 1,398,100 bytes, and even the sixth part passed as the size of one face is 1,398,101.
    const std::vector<uint8_t> bytes(8 << 20, 0);
    for (const Case& c : cases)
    {
        const TextureID id = NewId();
        UploadMetalTexture(m_Shell.device, id, c.kind, c.format, bytes.data(), bytes.size(), bytes.size() / 6, 512, 512,
                           1, 10, 0);
        GPUTexture* texture = QueryMetalTexture(id);
        ASSERT_NE(texture, nullptr) << c.format;
        EXPECT_EQ(texture->mipmapLevelCount(), c.levels) << c.format;
    }
}

// The bytes must come back exactly as they went in, which shows that these formats reach the
// texture without conversion. Formats 6 and 20 share one pixel format.
TEST_F(TextureMetalTest, UploadThenReadBackRoundTripsPerFormat)
{
    struct Case
    {
        int format;
        int pixelFormat;
    } cases[] = {
        {1, kGPUPixelFormatA8Unorm},        {4, kGPUPixelFormatRGBA8Unorm},      {7, kGPUPixelFormatB5G6R5Unorm},
        {9, kGPUPixelFormatR16Unorm},       {13, kGPUPixelFormatABGR4Unorm},     {14, kGPUPixelFormatBGRA8Unorm},
        {15, kGPUPixelFormatR16Float},      {16, kGPUPixelFormatRG16Float},      {17, kGPUPixelFormatRGBA16Float},
        {18, kGPUPixelFormatR32Float},      {19, kGPUPixelFormatRG32Float},      {20, kGPUPixelFormatRGBA32Float},
        {6, kGPUPixelFormatRGBA32Float},    {30, kGPUPixelFormatPVRTC_RGB_2BPP}, {41, kGPUPixelFormatEAC_R11Unorm},
        {43, kGPUPixelFormatEAC_RG11Unorm}, {45, kGPUPixelFormatETC2_RGB8},      {47, kGPUPixelFormatEAC_RGBA8},
        {54, kGPUPixelFormatASTC_4x4_LDR},
    };
    for (const Case& c : cases)
    {
        // Sixteen is the smallest side at which the 2 bpp PVRTC case still has a level, and it is
        // a whole number of 4 x 4 blocks for the other compressed formats.
        const int size = 16;
        const size_t bytes = static_cast<size_t>(CalculateImageSize(size, size, c.format));
        std::vector<uint8_t> pixels(bytes);
        // The factor is odd, so the values repeat only after 256 bytes and a shifted or swapped
        // row shows up. Adding the format gives each case its own pattern.
        for (size_t i = 0; i < bytes; ++i)
            pixels[i] = static_cast<uint8_t>(i * 7 + c.format);
        const TextureID id = NewId();
        Device().UploadTexture2D(id, 2, pixels.data(), pixels.size(), size, size, c.format, 1, 0, 0, 0);
        GPUTexture* texture = QueryMetalTexture(id);
        ASSERT_NE(texture, nullptr) << c.format;
        EXPECT_EQ(texture->pixelFormat(), c.pixelFormat) << c.format;
        // Must hold before the read below, because `back` has room for exactly this many bytes.
        ASSERT_EQ(texture->levelSize(0, 0), bytes) << c.format;
        std::vector<uint8_t> back(bytes);
        // The row size is the level's bytes shared over its 16 rows, for example 1024 / 16 = 64
        // for RGBA8.
        texture->getBytes(back.data(), bytes / size, 0, 0, size, size, 0);
        EXPECT_EQ(back, pixels) << c.format;
    }
}

// Format 3 has three bytes a pixel and is widened on upload: 10, 20, 30 becomes 10, 20, 30, 255,
// so the six source bytes turn into a row of eight.
TEST_F(TextureMetalTest, ConvertedFormatsUploadAsRGBA8)
{
    const uint8_t rgb[2 * 3] = {10, 20, 30, 40, 50, 60};
    const TextureID id = NewId();
    Device().UploadTexture2D(id, 2, rgb, sizeof(rgb), 2, 1, 3, 1, 0, 0, 1);
    GPUTexture* texture = QueryMetalTexture(id);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelFormat(), kGPUPixelFormatRGBA8Unorm_sRGB); // colour space 1
    uint8_t back[8];
    texture->getBytes(back, 8, 0, 0, 2, 1, 0);
    const uint8_t expected[8] = {10, 20, 30, 255, 40, 50, 60, 255};
    EXPECT_EQ(std::memcmp(back, expected, 8), 0);
}

// The expected pixels come from running the same decoder here, so the test checks that the upload
// passes the decoder's output on, not that the decoder is right.
TEST_F(TextureMetalWithoutASTCTest, ASTCWithoutItsFeatureSetUploadsTheDecodersOutput)
{
    ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[54]);
    // An 8 x 8 level is four 4 x 4 blocks of 16 bytes each, 64 bytes in all.
    std::vector<uint8_t> blocks(4 * 16);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<uint8_t>(i * 37 + 11);
    const TextureID id = NewId();
    Device().UploadTexture2D(id, 2, blocks.data(), blocks.size(), 8, 8, 54, 1, 0, 0, 0);
    EXPECT_NE(s_TexturePrinted.find("decompressing texture"), std::string::npos) << s_TexturePrinted;
    GPUTexture* texture = QueryMetalTexture(id);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelFormat(), kGPUPixelFormatRGBA8Unorm);
    // The two buffers start with different contents, so a read that wrote nothing could not pass
    // as a match.
    std::vector<uint8_t> decoded(8 * 8 * 4, 0), uploaded(8 * 8 * 4, 0xEE);
    // The blocks are an arbitrary pattern that the decoder may reject. The texture is then
    // expected to hold zeros, so whatever a failed decode left behind is wiped.
    if (!DecompressTextureLevel(54, 4, 8, 8, blocks.data(), 8, 8, decoded.data()))
        std::fill(decoded.begin(), decoded.end(), 0);
    texture->getBytes(uploaded.data(), 32, 0, 0, 8, 8, 0);
    EXPECT_EQ(uploaded, decoded);
}

// The half-float compressed format has no decoder here: it becomes an RGBA8 texture of transparent black, whatever
// the texture held before.
TEST_F(TextureMetalTest, ALayerTheDecoderCannotReadUploadsTheDefinedFill)
{
    ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[24]);
    const TextureID id = NewId();
    // Fills the texture with opaque white first. If the second upload left the old contents alone,
    // the final comparison would meet 0xFF instead of 0.
    const std::vector<uint8_t> white(8 * 8 * 4, 0xFF);
    Device().UploadTexture2D(id, 2, white.data(), white.size(), 8, 8, 4, 1, 0, 0, 0);
    const std::vector<uint8_t> blocks(static_cast<size_t>(CalculateImageSize(8, 8, 24)), 0x5A);
    Device().UploadTexture2D(id, 2, blocks.data(), blocks.size(), 8, 8, 24, 1, 0, 0, 0);
    GPUTexture* texture = QueryMetalTexture(id);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelFormat(), kGPUPixelFormatRGBA8Unorm);
    // Starts as neither the old white nor the expected zero, so the comparison depends on the read
    // having filled it.
    std::vector<uint8_t> back(8 * 8 * 4, 0xEE);
    texture->getBytes(back.data(), 32, 0, 0, 8, 8, 0);
    EXPECT_EQ(back, std::vector<uint8_t>(back.size(), 0));
}

TEST_F(TextureMetalTest, UploadsRefuseShortDataAndCubeArraysTheDeviceCannotSample)
{
    // These 1024 bytes are exactly one 16 x 16 level in RGBA8. A second level of 8 x 8 needs 256
    // more, so a claim of two levels falls short.
    const std::vector<uint8_t> bytes(16 * 16 * 4, 1);
    const TextureID shortId = NewId();
    Device().UploadTexture2D(shortId, 2, bytes.data(), bytes.size(), 16, 16, 4, 2, 0, 0, 0); // two levels claimed
    EXPECT_EQ(QueryMetalTexture(shortId), nullptr);
    EXPECT_NE(s_TexturePrinted.find("smaller than the texture's levels"), std::string::npos);

    // PVRTC goes without a row size, so the device reads its whole block grid: at a side that is not a multiple of
    // the block that is more than the engine's size of the level (33 x 64 at 2 bits: 5 x 16 blocks, 640 > 528 bytes).
    ASSERT_EQ(CalculateImageSize(33, 64, kTexFormatPVRTC_RGBA2), 528);
    const std::vector<uint8_t> blocks(640, 9);
    const TextureID engineSized = NewId(), gridSized = NewId();
    Device().UploadTexture2D(engineSized, 2, blocks.data(), 528, 33, 64, kTexFormatPVRTC_RGBA2, 1, 0, 0, 0);
    EXPECT_EQ(QueryMetalTexture(engineSized), nullptr);
    Device().UploadTexture2D(gridSized, 2, blocks.data(), blocks.size(), 33, 64, kTexFormatPVRTC_RGBA2, 1, 0, 0, 0);
    ASSERT_NE(QueryMetalTexture(gridSized), nullptr);
    // Byte 639 is the last one of the block grid, so finding the 9 there shows that the upload
    // took all 640 bytes and did not stop at 528.
    EXPECT_EQ(QueryMetalTexture(gridSized)->levelBytes(0, 0)[639], 9);

    // The slot takes the number of cubes, as the engine's cube arrays send it: two cubes are twelve faces.
    std::vector<uint8_t> faces(12 * 4 * 4 * 4, 2);
    // Each face is 4 x 4 x 4 = 64 bytes, so this is the first byte of the twelfth and last face.
    // Its different value shows later that the faces keep their order and that the last one
    // arrives.
    faces[11 * 64] = 3;
    // The caps are consulted when the upload is called, so changing this flag under a living
    // device is enough to switch between refusal and success.
    GetGraphicsCaps().supportsCubeArrayTextures = false;
    const TextureID refused = NewId();
    Device().UploadTextureCubeArray(refused, faces.data(), faces.size(), 64, 4, 4, 2, 4, 1, 0, 0);
    EXPECT_EQ(QueryMetalTexture(refused), nullptr);
    GetGraphicsCaps().supportsCubeArrayTextures = true;
    const TextureID made = NewId();
    Device().UploadTextureCubeArray(made, faces.data(), faces.size(), 64, 4, 4, 2, 4, 1, 0, 0);
    ASSERT_NE(QueryMetalTexture(made), nullptr);
    EXPECT_EQ(QueryMetalTexture(made)->textureType(), kGPUTextureTypeCubeArray);
    ASSERT_EQ(QueryMetalTexture(made)->arrayLength(), 12); // the two cubes' faces
    EXPECT_EQ(QueryMetalTexture(made)->levelBytes(0, 5)[0], 2);
    EXPECT_EQ(QueryMetalTexture(made)->levelBytes(0, 11)[0], 3);
    // Three cubes are 18 faces, 1152 bytes, while the buffer holds 768.
    const TextureID tooShort = NewId(); // three cubes claimed over two cubes' bytes
    Device().UploadTextureCubeArray(tooShort, faces.data(), faces.size(), 64, 4, 4, 3, 4, 1, 0, 0);
    EXPECT_EQ(QueryMetalTexture(tooShort), nullptr);

    const TextureID unsupported = NewId(); // a format the device cannot hold: no texture, no record
    Device().UploadTexture2D(unsupported, 2, bytes.data(), bytes.size(), 4, 4, 21, 1, 0, 0, 0);
    EXPECT_EQ(QueryMetalTextureRecord(unsupported), nullptr);

    // Over an identifier that holds a texture, both refusals alike leave it without one (not the old texture).
    GetGraphicsCaps().supportsCubeArrayTextures = false;
    // The flag is off again here, so the cube array is refused for the missing capability and the
    // flat texture for its format.
    for (bool cubeArray : {false, true})
    {
        const TextureID held = NewId();
        Device().UploadTexture2D(held, 2, bytes.data(), bytes.size(), 4, 4, 4, 1, 0, 0, 0);
        // Without this check the final expectation would also pass if the first upload had never
        // made a record.
        ASSERT_NE(QueryMetalTextureRecord(held), nullptr);
        // One cube needs 6 x 64 = 384 of the 768 bytes, so the size of the data is not what causes
        // this refusal.
        if (cubeArray)
            Device().UploadTextureCubeArray(held, faces.data(), faces.size(), 64, 4, 4, 1, 4, 1, 0, 0);
        else
            Device().UploadTexture2D(held, 2, bytes.data(), bytes.size(), 4, 4, 21, 1, 0, 0, 0);
        EXPECT_EQ(QueryMetalTextureRecord(held), nullptr) << (cubeArray ? "cube array" : "format 21");
    }
}

TEST_F(TextureMetalTest, SubDataWritesInsideTheLevelOnly)
{
    const std::vector<uint8_t> zero(8 * 8 * 4, 0), patch(2 * 2 * 4, 0x7F);
    const TextureID id = NewId();
    Device().UploadTexture2D(id, 2, zero.data(), zero.size(), 8, 8, 4, 1, 0, 0, 0);
    // The 2 x 2 patch at (6, 6) ends exactly at 8, the edge of the level, and is accepted. At (7,
    // 7) it would end at 9.
    Device().UploadTextureSubData2D(id, patch.data(), patch.size(), 0, 6, 6, 2, 2, 4, 0, 0, 0);
    Device().UploadTextureSubData2D(id, patch.data(), patch.size(), 0, 7, 7, 2, 2, 4, 0, 0, 0); // outside: refused
    Device().UploadTextureSubData2D(id, patch.data(), 8, 0, 0, 0, 2, 2, 4, 0, 0, 0);            // short: refused
    std::vector<uint8_t> back(8 * 8 * 4);
    QueryMetalTexture(id)->getBytes(back.data(), 32, 0, 0, 8, 8, 0);
    // Four pixels of four bytes are 16. The short patch aimed at the origin would have raised the
    // count had any of it been written.
    int written = 0;
    for (uint8_t byte : back)
        written += byte == 0x7F ? 1 : 0;
    EXPECT_EQ(written, 16);
    EXPECT_EQ(back[(6 * 8 + 6) * 4], 0x7F);
}

// 300 records fill one page of 255 and take 45 from a second, which leaves 510 - 300 = 210 free.
// The later steps depend on this state, so their order cannot be changed.
TEST_F(TextureMetalTest, RecordsComeFromPagesOf255AndGoBackToThem)
{
    MetalTextureRecordPool pool;
    std::vector<MetalTextureRecord*> records;
    for (int i = 0; i < 300; ++i)
        records.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetPageCount(), 2);
    EXPECT_EQ(pool.GetFreeCount(), 2 * MetalTextureRecordPool::kRecordsPerPage - 300);
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_NE(records[i], records[i - 1]);
    pool.Free(records[299]);
    EXPECT_EQ(pool.Allocate(), records[299]); // the page used last first
    // Uses up the remaining free records so that both pages are full. From here on, a record that
    // is freed is the only one available.
    while (pool.GetFreeCount() != 0)
        records.push_back(pool.Allocate());
    // The eleventh record lies on the first page, which is not the page used last, so finding it
    // again takes a search through the other pages.
    MetalTextureRecord* freed = records[10];
    // The address is only a marker and is never followed. It shows that allocation resets the
    // fields of a reused record.
    freed->texture = reinterpret_cast<GPUTexture*>(0x10); // what a free record's bytes once held
    pool.Free(freed);
    EXPECT_EQ(pool.Allocate(), freed); // found on the first page once the last one is full
    EXPECT_EQ(freed->texture, nullptr);
    EXPECT_EQ(freed->sampler.flags, 0);
    // All 510 records are in use again at this point, so this allocation has to add a third page.
    pool.Allocate();
    EXPECT_EQ(pool.GetPageCount(), 3);
}

TEST_F(TextureMetalTest, RegisteredTexturesTakeTheirParamsNameAndHandle)
{
    GPUTextureDescriptor descriptor;
    descriptor.pixelFormat = kGPUPixelFormatRGBA8Unorm;
    GPUTexture* native = m_Shell.device->newTextureWithDescriptor(&descriptor);
    const TextureID id = NewId();
    // A free record exists first, so that the registration takes one rather than a new page of them (when this
    // test runs first in its process).
    MetalTextureRecordPool& pool = MetalTextureRecordPool::Get();
    pool.Free(pool.Allocate());
    // Compared after the unregistration to show that the record went back to the shared pool.
    const int freeBefore = pool.GetFreeCount();
    Device().RegisterNativeTexture(id, native, 0);
    // After the identifier and the leading 2 come the filter (2), the wrap mode (1), the
    // anisotropy (4) and whether there are mipmaps, which become the sampler fields checked below.
    Device().SetTextureParams(id, 2, 2, 1, 4, true, false, 0.0f, 0);
    Device().SetTextureName(id, "Flag");
    const MetalTextureRecord* record = QueryMetalTextureRecord(id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->sampler.filter, 2);
    EXPECT_EQ(record->sampler.wrap, 1);
    EXPECT_EQ(record->sampler.anisotropy, 4);
    EXPECT_EQ(record->sampler.flags, kMetalSamplerHasMipmaps);
    EXPECT_EQ(native->label(), "Flag");
    EXPECT_EQ(Device().GetNativeTextureHandle(id), native);
    EXPECT_EQ(native->retainCount(), 3); // ours, the record's and the pool's
    Device().UnregisterNativeTexture(id);
    EXPECT_EQ(QueryMetalTextureRecord(id), nullptr);
    EXPECT_EQ(pool.GetFreeCount(), freeBefore);
    EXPECT_EQ(Device().GetNativeTextureHandle(id), nullptr);
    // Returns the reference that came with creating the texture. Unregistering ends the device's
    // hold on it but leaves this one to the caller.
    GPURelease(native);
}

TEST_F(TextureMetalTest, EqualSettingsShareASamplerStateAndTheMipmapBitSplitsThem)
{
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    // `a` and `b` get equal settings, `c` differs from them only in having mipmaps, and `d` has
    // its own filter, wrap mode and anisotropy.
    const TextureID a = NewId(), b = NewId(), c = NewId(), d = NewId();
    for (TextureID id : {a, b, c, d})
        Device().UploadTexture2D(id, 2, pixels.data(), pixels.size(), 4, 4, 4, 1, 0, 0, 0);
    Device().SetTextureParams(a, 2, 1, 0, 0, false, false, 0.0f, 0);
    Device().SetTextureParams(b, 2, 1, 0, 0, false, false, 0.0f, 0);
    Device().SetTextureParams(c, 2, 1, 0, 0, true, false, 0.0f, 0);
    Device().SetTextureParams(d, 2, 2, 1, 32, true, false, 0.0f, 0);
    // The device may have made samplers already, so only the difference from this count is
    // checked.
    const int made = m_Shell.device->SamplersMade();
    GPUSamplerState* sa = Device().GetSamplerState(QueryMetalTextureRecord(a)->sampler);
    GPUSamplerState* sb = Device().GetSamplerState(QueryMetalTextureRecord(b)->sampler);
    GPUSamplerState* sc = Device().GetSamplerState(QueryMetalTextureRecord(c)->sampler);
    GPUSamplerState* sd = Device().GetSamplerState(QueryMetalTextureRecord(d)->sampler);
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Four lookups make three states, because `b` finds the one made for `a`.
    EXPECT_EQ(m_Shell.device->SamplersMade() - made, 3);
    // The bit splits the cache, not the descriptor.
    EXPECT_EQ(sa->label, sc->label);
    EXPECT_EQ(sa->minFilter, sc->minFilter);
    EXPECT_EQ(sa->mipFilter, sc->mipFilter);
    EXPECT_EQ(sa->sAddressMode, kGPUSamplerAddressModeRepeat);
    EXPECT_EQ(sa->label, "Sampler_flt1_wrap0");
    EXPECT_EQ(sa->mipFilter, kGPUSamplerMipFilterNearest);
    // The anisotropy of 32 that was asked for is limited to 16 in the descriptor.
    EXPECT_EQ(sd->maxAnisotropy, 16);
    EXPECT_EQ(sd->mipFilter, kGPUSamplerMipFilterLinear);
    EXPECT_EQ(sd->tAddressMode, kGPUSamplerAddressModeClampToEdge);
    EXPECT_EQ(sd->label, "Sampler_flt2_wrap1");
}

TEST_F(TextureMetalTest, TexturesBindWithTheirSamplersOnTheStagesEncoder)
{
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    const TextureID id = NewId();
    Device().UploadTexture2D(id, 2, pixels.data(), pixels.size(), 4, 4, 4, 1, 0, 0, 0);
    Device().SetTextureName(id, "Terrain");
    // Never uploaded, so it has no record; it stands for a texture that is bound before it is
    // loaded or after it is deleted.
    const TextureID missing = NewId();

    // Before a pass: recorded only.
    const GfxTextureBinding early[] = {{3, 3, id}};
    Device().SetTextures(2, 1, early);
    EXPECT_EQ(Device().GetBoundTexture(2, 3), id);
    EXPECT_EQ(CountInLog("setFragmentTexture(Terrain, 3)"), 0u);

    // From here there is an encoder, so the SetTextures calls below reach the log as well as the
    // device's own record of bindings.
    Device().EnsureRenderPass();
    // Each entry is a texture slot, a sampler slot and a texture. The first puts the texture in
    // slot 0 and its sampler in slot 1, and the log lines below show the two numbers apart.
    const GfxTextureBinding bindings[] = {{0, 1, id}, {1, 1, missing}};
    Device().SetTextures(2, 2, bindings);
    // Stage 1 is the vertex stage and stage 2 the fragment stage. The count of 1 passes only the
    // first entry, so the missing texture is not offered here.
    Device().SetTextures(1, 1, bindings);
    EXPECT_EQ(CountInLog("setFragmentTexture(Terrain, 0)"), 1u);
    EXPECT_EQ(CountInLog("setFragmentSamplerState(Sampler_flt0_wrap0, 1)"), 1u);
    EXPECT_EQ(CountInLog("setVertexTexture(Terrain, 0)"), 1u);
    EXPECT_EQ(Device().GetBoundTexture(2, 1), static_cast<TextureID>(-1)); // no record: nothing bound
    EXPECT_FALSE(Device().BindTexture(2, 1, 1, missing));
}

// The mapping is a plain function, so no device is needed. The float formats 2 and 22 have no sRGB
// form and stay as they are when one is asked for, while formats 1 and 21 have no Metal equivalent
// here and give the invalid format.
TEST(MetalRenderTextureFormats, LinearAndSRGBForms)
{
    struct Case
    {
        int format;
        bool sRGB;
        int pixelFormat;
    } cases[] = {
        {0, false, kGPUPixelFormatBGRA8Unorm},      {0, true, kGPUPixelFormatBGRA8Unorm_sRGB},
        {2, false, kGPUPixelFormatRGBA16Float},     {2, true, kGPUPixelFormatRGBA16Float},
        {7, true, kGPUPixelFormatRGBA8Unorm_sRGB},  {16, true, kGPUPixelFormatR8Unorm_sRGB},
        {20, true, kGPUPixelFormatBGRA8Unorm_sRGB}, {22, true, kGPUPixelFormatRG11B10Float},
        {1, false, kGPUPixelFormatInvalid},         {21, true, kGPUPixelFormatInvalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MetalPixelFormatForRenderTexture(c.format, c.sRGB), c.pixelFormat) << c.format << " " << c.sRGB;
}
