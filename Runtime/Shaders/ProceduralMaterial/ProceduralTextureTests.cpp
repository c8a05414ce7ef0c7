/*
 * Checks which uploads and deletions a ProceduralTexture causes as it moves between placeholder,
 * baked and generated pixels. The fixture puts a recording device in place of the current one, and
 * the tests compare its two lists with the texture's uploadState and parameters. Other tests cover
 * pixel readback, assignment to a material and global reloads. The fixture owns the objects and
 * generated images it hands out and releases them before it restores the previous device.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Shaders/ProceduralMaterial/TestData/ProceduralStreams.h"
#include "Testing/LogCapture.h"

namespace
{
// UploadTexture2D fills this by position, so the order of the fields matters there.
struct RecordedUpload
{
    TextureID texture;
    std::vector<uint8_t> bytes;
    int width, height, format, mipCount;
};

// Records 2D uploads (with a copy of the bytes, as a device takes them) and deletions.
class UploadRecordingDevice : public NullGfxDevice
{
public:
    void UploadTexture2D(TextureID texture, int, const void* data, size_t dataSize, int width, int height, int format,
                         int mipCount, unsigned, int, int) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // The copy is needed because a texture empties its baked bytes after the upload, before
        // the tests compare them.
        uploads.push_back({texture, std::vector<uint8_t>(bytes, bytes + dataSize), width, height, format, mipCount});
    }
    // Kept in call order and with repeats, so a texture deleted twice under one ID appears twice.
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture); }

    std::vector<RecordedUpload> uploads;
    std::vector<TextureID> deleted;
};

class ProceduralTextureTest : public testing::Test
{
protected:
    ProceduralTextureTest()
    {
        EnsureAllTypesInitialized();
        m_Swap.Install(m_Device);
        // Far above the largest size used here, 64, so the limit plays no part in the results.
        GetGraphicsCaps().maxTextureSize = 4096;
    }
    ~ProceduralTextureTest() override
    {
        // Newest first, so a clone goes before the material and source it refers to, and while the
        // recording device is still installed.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyAndFreeObject(*it);
        // ApplyGenerated leaves the pixels with the image it was given, so they are released here.
        for (GeneratedTexture& generated : m_Generated)
            FreeGeneratedPixels(generated);
        m_Swap.Restore();
    }
    template <typename T> T& Make()
    {
        T* object = NewTestObject<T>();
        m_Objects.push_back(object);
        return *object;
    }
    // An RGBA32 image of the given size with every byte distinct by position.
    GeneratedTexture& Generated(uint16_t width, uint16_t height, uint8_t kitFormat = 0, uint8_t mipCount = 1)
    {
        // Twice the first level leaves room for a full mip chain. For 4 x 2 that is 64 bytes,
        // while the chain of 8 + 2 + 1 pixels needs 44.
        const size_t size = size_t(width) * height * 4 * 2;
        GeneratedTexture generated;
        generated.pixels = static_cast<uint8_t*>(SubstanceSystem::OnMalloc(size, 16));
        // The bytes run 1, 8, 15 and so on. As 7 is odd, no value returns within 256 bytes, which
        // is more than the comparisons here cover.
        for (size_t i = 0; i < size; ++i)
            generated.pixels[i] = static_cast<uint8_t>(i * 7 + 1);
        generated.width = width;
        generated.height = height;
        generated.kitFormat = kitFormat;
        generated.mipCount = mipCount;
        generated.byteCount = static_cast<uint32_t>(size);
        m_Generated.push_back(generated);
        // The reference holds until the next call, which may move the vector's elements; the pixel
        // buffers themselves stay where they are.
        return m_Generated.back();
    }

    UploadRecordingDevice m_Device;
    std::vector<Object*> m_Objects;
    std::vector<GeneratedTexture> m_Generated;

private:
    GfxDeviceTestSwap m_Swap;
};
} // namespace

TEST_F(ProceduralTextureTest, WithoutBakedPixelsTheOnePixelPlaceholderIsUploaded)
{
    auto& texture = Make<ProceduralTexture>();
    texture.AwakeFromLoad(0);
    EXPECT_EQ(ProceduralTextureOutput::kPlaceholderUploaded, texture.GetOutput().uploadState);
    // A fatal check, because the next line indexes the list.
    ASSERT_EQ(1u, m_Device.uploads.size());
    const RecordedUpload& upload = m_Device.uploads[0];
    EXPECT_EQ(texture.GetTextureID(), upload.texture);
    EXPECT_EQ(1, upload.width);
    EXPECT_EQ(kTexFormatARGB32, upload.format);
    EXPECT_EQ((std::vector<uint8_t>{0xFF, 0x00, 0x00, 0xFF}), upload.bytes);
    EXPECT_EQ(&texture, Texture::FindTextureByID(texture.GetTextureID()));
    // A second wake leaves the placeholder alone.
    texture.AwakeFromLoad(0);
    EXPECT_EQ(1u, m_Device.uploads.size());
}

TEST_F(ProceduralTextureTest, BakedPixelsAreUploadedAndThenReleased)
{
    auto& texture = Make<ProceduralTexture>();
    // Two levels of RGBA32: 2 x 2 takes 16 bytes and 1 x 1 takes 4.
    std::vector<uint8_t> baked(2 * 2 * 4 + 4);
    for (size_t i = 0; i < baked.size(); ++i)
        baked[i] = static_cast<uint8_t>(i + 10);
    texture.SetBakedData({2, 2, 2, kTexFormatRGBA32}, baked);
    texture.AwakeFromLoad(0);
    EXPECT_EQ(ProceduralTextureOutput::kBakedUploaded, texture.GetOutput().uploadState);
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(baked, m_Device.uploads[0].bytes);
    EXPECT_EQ(2, m_Device.uploads[0].mipCount);
    EXPECT_EQ((TextureParameters{2, 2, 2, kTexFormatRGBA32}), texture.GetTextureParameters());
    EXPECT_TRUE(texture.GetBakedData().empty());
    // The size comes from the parameters, which outlast the released bytes.
    EXPECT_EQ(2, texture.GetDataWidth());

    // Baked sizes larger than the bytes never send more levels than are there; none at all leaves nothing on
    // the device.
    auto& short_ = Make<ProceduralTexture>();
    // 82 bytes: 64 for 4 x 4 and 16 for 2 x 2, which leaves 2 of the 4 that the 1 x 1 level needs.
    // Two levels are sent instead of the three named.
    short_.SetBakedData({4, 4, 3, kTexFormatRGBA32}, std::vector<uint8_t>(4 * 4 * 4 + 2 * 2 * 4 + 2));
    short_.AwakeFromLoad(0);
    ASSERT_EQ(2u, m_Device.uploads.size());
    EXPECT_EQ(2, m_Device.uploads[1].mipCount);
    auto& empty = Make<ProceduralTexture>();
    // One 64 x 64 level needs 16384 bytes, so with 12 there is no whole level and no upload. The
    // placeholder is not sent in its place either, as the unchanged count shows.
    empty.SetBakedData({64, 64, 1, kTexFormatRGBA32}, std::vector<uint8_t>(12));
    empty.AwakeFromLoad(0);
    EXPECT_EQ(2u, m_Device.uploads.size());
}

TEST_F(ProceduralTextureTest, AGeneratedImageReplacesThePlaceholderAndSameShapedOnesReuseTheDeviceTexture)
{
    auto& texture = Make<ProceduralTexture>();
    texture.AwakeFromLoad(0);
    GeneratedTexture& first = Generated(4, 2, 0, 0);
    // ApplyGenerated writes the mip count it settled on back into the image it is given.
    texture.ApplyGenerated(first);
    // Mip count 0 stands for the full chain of 4 x 2.
    EXPECT_EQ(3, first.mipCount);
    EXPECT_EQ(ProceduralTextureOutput::kGeneratedUploaded, texture.GetOutput().uploadState);
    EXPECT_EQ((TextureParameters{4, 2, 3, kTexFormatRGBA32}), texture.GetTextureParameters());
    EXPECT_TRUE(texture.HoldsGeneratedData());
    ASSERT_EQ(2u, m_Device.uploads.size());
    // The three levels of 4 x 2, 2 x 1 and 1 x 1 hold 11 pixels, so 44 bytes are compared.
    EXPECT_EQ(0, std::memcmp(first.pixels, m_Device.uploads[1].bytes.data(), (4 * 2 + 2 * 1 + 1) * 4));
    EXPECT_EQ(1u, m_Device.deleted.size()); // the placeholder

    // Size, format and the three levels match the texture in place, so it is filled again without
    // a deletion. The reference `first` must not be used from here on, as this call may move the
    // image it names.
    texture.ApplyGenerated(Generated(4, 2, 0, 3));
    EXPECT_EQ(1u, m_Device.deleted.size());
    EXPECT_EQ(3u, m_Device.uploads.size());

    // A new size cannot go into the old device texture, so that one is deleted, the second
    // deletion after the placeholder's.
    texture.ApplyGenerated(Generated(8, 8, 0, 1));
    EXPECT_EQ(2u, m_Device.deleted.size());
    EXPECT_EQ(8, texture.GetDataWidth());
}

TEST_F(ProceduralTextureTest, KitFormatsMapToTextureFormatsAndAnUnknownOneIsReported)
{
    struct Case
    {
        uint8_t kit;
        int format;
    };
    // Kit formats 0 and 3 both end up as RGBA32, but 3 is a fallback and has to be reported.
    for (const Case c : {Case{0, kTexFormatRGBA32}, Case{1, kTexFormatDXT1}, Case{7, kTexFormatPVRTC_RGBA4},
                         Case{11, kTexFormatETC_RGB4}, Case{17, kTexFormatDXT5}, Case{3, kTexFormatRGBA32}})
    {
        auto& texture = Make<ProceduralTexture>();
        // Made anew for each case, so a message from one cannot count for the next.
        LogCapture log;
        texture.ApplyGenerated(Generated(8, 8, c.kit, 1));
        EXPECT_EQ(c.format, texture.GetTextureParameters().textureFormat) << int(c.kit);
        // Checked both ways: the message must appear for 3 and must be absent for the others.
        EXPECT_EQ(c.kit == 3,
                  log.Contains("Substance output format 3 is not supposed to be generated by the Substance engine"));
    }
}

TEST_F(ProceduralTextureTest, PixelReadbackAnswersOnlyForRawOutputsOfReadableMaterials)
{
    auto& material = Make<ProceduralMaterial>();
    material.SetName("Rock");
    auto& texture = Make<ProceduralTexture>();
    texture.SetSubstanceMaterial(&material);
    std::vector<uint8_t> pixels(2 * 2 * 4);
    // Wraps the vector with rows of 2 * 4 = 8 bytes, so ExtractImage writes straight into
    // `pixels`.
    ImageReference image(2, 2, 8, kTexFormatRGBA32, pixels.data());

    struct Case
    {
        int format;
        bool readable;
        const char* warning;
    };
    // Each case breaks one of the two conditions and meets the other, which ties each warning to
    // its own check.
    const Case refusals[] = {
        {0, true, "Substance Rock should be set to RAW in order to use GetPixels32 on its texture outputs."},
        {1, false,
         "The isReadable property of Substance Rock should be set to true in order to use GetPixels32 on its "
         "texture outputs."},
    };
    for (const Case& c : refusals)
    {
        // Format and flags are set before the image is applied, as they decide whether its pixels
        // are kept for readback.
        texture.GetOutput().format = c.format;
        material.GetData().flags = c.readable ? ProceduralFlags::kReadable : 0;
        texture.ApplyGenerated(Generated(2, 2));
        // Starts after ApplyGenerated, so just the messages of ExtractImage are captured.
        LogCapture log;
        EXPECT_FALSE(texture.ExtractImage(image, 0, false, 0));
        EXPECT_TRUE(log.Contains(c.warning));
        EXPECT_TRUE(log.Contains("Texture data not accessible."));
    }

    // A raw output of a readable material keeps the first level of what it generated in RGBA32.
    texture.GetOutput().format = 1;
    material.GetData().flags = ProceduralFlags::kReadable;
    GeneratedTexture& generated = Generated(2, 2);
    texture.ApplyGenerated(generated);
    ASSERT_TRUE(texture.ExtractImage(image, 0, false, 0));
    EXPECT_EQ(0, std::memcmp(generated.pixels, pixels.data(), pixels.size()));

    // A baked upload empties the baked bytes: nothing to read back any more.
    texture.UploadBaked();
    LogCapture log;
    // The output is still raw and the material still readable, so the refusal comes from the
    // pixels being gone.
    EXPECT_FALSE(texture.ExtractImage(image, 0, false, 0));
    EXPECT_TRUE(log.Contains("Texture data not accessible."));
}

TEST_F(ProceduralTextureTest, AnOutputMarkedForAssignmentReplacesItsSourceInTheMaterial)
{
    auto& material = Make<ProceduralMaterial>();
    auto& source = Make<ProceduralTexture>();
    const FastPropertyName mainTex("_MainTex");
    // The source is put both in the saved properties and in the live material, so the slot refers
    // to it in both places before the clone takes over.
    material.GetSavedProperties().GetTexEnv(mainTex).m_Texture = SavedTextureReference(source.GetInstanceID());
    material.SetTexture(mainTex, &source);
    auto& clone = Make<ProceduralTexture>();
    clone.SetSubstanceMaterial(&material);
    // The clone names its source by texture ID, which is how the slot to take over is found.
    clone.SetClonedFromTextureID(source.GetTextureID());
    clone.GetOutput().stateFlags |= ProceduralTextureOutput::kAssignToMaterial;
    clone.ApplyGenerated(Generated(2, 2));
    EXPECT_EQ(&clone, material.GetTexture(mainTex));
    // The mark is used up by the assignment, so a later image does not assign the clone again.
    EXPECT_EQ(0u, clone.GetOutput().stateFlags & ProceduralTextureOutput::kAssignToMaterial);
}

TEST_F(ProceduralTextureTest, AfterAGlobalReloadEveryTextureShowsSomethingAgain)
{
    auto& placeholder = Make<ProceduralTexture>();
    placeholder.AwakeFromLoad(0);
    auto& baked = Make<ProceduralTexture>();
    baked.SetBakedData({1, 1, 1, kTexFormatRGBA32}, {1, 2, 3, 4});
    baked.AwakeFromLoad(0);
    ASSERT_EQ(2u, m_Device.uploads.size());
    for (ProceduralTexture* texture : {&placeholder, &baked})
    {
        // Deletes the device texture and resets the state, which lets the next upload start from
        // nothing.
        texture->UnloadFromGfxDevice(false);
        EXPECT_EQ(ProceduralTextureOutput::kNothingUploaded, texture->GetOutput().uploadState);
        texture->UploadToGfxDevice();
    }
    // The placeholder is sent again; the baked texture, whose bytes went after the upload and which has no file
    // to reload them from, falls back to it too rather than staying empty.
    EXPECT_EQ(ProceduralTextureOutput::kPlaceholderUploaded, placeholder.GetOutput().uploadState);
    EXPECT_EQ(ProceduralTextureOutput::kPlaceholderUploaded, baked.GetOutput().uploadState);
    // Two first uploads and one more for each texture after its unload.
    EXPECT_EQ(4u, m_Device.uploads.size());
    // One deletion per unload; the uploads that follow find no device texture to delete.
    EXPECT_EQ(2u, m_Device.deleted.size());
}

TEST_F(ProceduralTextureTest, WithoutASystemTheGlobalReloadsKeepWhatEveryTextureShows)
{
    auto& placeholder = Make<ProceduralTexture>();
    placeholder.AwakeFromLoad(0);
    auto& baked = Make<ProceduralTexture>();
    baked.SetBakedData({1, 1, 1, kTexFormatRGBA32}, {1, 2, 3, 4});
    baked.AwakeFromLoad(0);
    ASSERT_EQ(2u, m_Device.uploads.size());
    // The limit is shared by all textures, so it is put back at the end for the tests that follow.
    const int savedLimit = Texture::GetMasterTextureLimit();
    // The device's reload, then a quality change: the placeholder is sent again each time; the baked pixels,
    // whose bytes went after their upload and which no file holds, stay on the device untouched.
    Texture::ReloadAll(true, true, false);
    Texture::SetMasterTextureLimit(savedLimit + 1, true);
    // Passing false restores the limit without another reload: the count below stays at two first
    // uploads plus one from ReloadAll and one from the raised limit.
    Texture::SetMasterTextureLimit(savedLimit, false);
    EXPECT_EQ(ProceduralTextureOutput::kPlaceholderUploaded, placeholder.GetOutput().uploadState);
    EXPECT_EQ(ProceduralTextureOutput::kBakedUploaded, baked.GetOutput().uploadState);
    ASSERT_EQ(4u, m_Device.uploads.size());
    for (size_t i = 2; i < 4; ++i)
    {
        EXPECT_EQ(placeholder.GetTextureID(), m_Device.uploads[i].texture);
        EXPECT_EQ((std::vector<uint8_t>{0xFF, 0x00, 0x00, 0xFF}), m_Device.uploads[i].bytes);
    }
    // The placeholder goes once for each reload under an unchanged ID; the baked texture is not in
    // the list at all.
    EXPECT_EQ((std::vector<TextureID>{placeholder.GetTextureID(), placeholder.GetTextureID()}), m_Device.deleted);
}
