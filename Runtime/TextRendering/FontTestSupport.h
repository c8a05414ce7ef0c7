/*
 * Lets font tests run without a graphics card and look at the texels a font produced. The fixture
 * installs the recording device first, then Make creates objects and MakeDynamicFont fills a font
 * and wakes it, which leads to uploads that land in the device's images. Tests then read the
 * images and the list of sub-images. Objects belong to the fixture, which destroys them before it
 * puts the former device back.
 */
#pragma once

// Test support: a device that keeps a copy of every 8-bit texture it is given and checks each
// sub-image against the texture's bounds, and fonts made the way loading makes them.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

namespace TextRendering
{
inline constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A file that cannot be opened gives an empty vector and no error, the same as an empty file.
inline std::vector<char> ReadFontFile(const char* path)
{
    std::vector<char> bytes;
    if (FILE* file = std::fopen(path, "rb"))
    {
        char buffer[65536];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + read);
        std::fclose(file);
    }
    return bytes;
}

class FontTextureDevice : public NullGfxDevice
{
public:
    // One byte per pixel, rows packed without gaps, so a pixel is at y * width + x.
    struct Image
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
    };
    struct SubUpload
    {
        TextureID texture;
        int x, y, width, height, format;
    };

    void UploadTexture2D(TextureID texture, int, const void* data, size_t size, int width, int height, int format, int,
                         unsigned, int, int) override
    {
        Image& image = images[texture];
        image.width = width;
        image.height = height;
        // Clears first, so an upload without data or in another format than 1 still leaves an
        // image of the right size, filled with zeros.
        image.pixels.assign(static_cast<size_t>(width) * height, 0);
        if (data != nullptr && format == 1)
            std::memcpy(image.pixels.data(), data, std::min(size, image.pixels.size()));
    }
    void UploadTextureSubData2D(TextureID texture, const void* data, size_t size, int mip, int x, int y, int width,
                                int height, int format, unsigned, int, int) override
    {
        // Recorded before the bounds check, so a test can also see an upload that is then refused.
        subUploads.push_back({texture, x, y, width, height, format});
        Image& image = images[texture];
        EXPECT_EQ(0, mip);
        // Requires tightly packed rows of one byte per pixel, which the copy below relies on.
        EXPECT_EQ(static_cast<size_t>(width) * height, size);
        const bool inside = x >= 0 && y >= 0 && x + width <= image.width && y + height <= image.height;
        EXPECT_TRUE(inside) << "sub-image " << x << "," << y << " " << width << "x" << height << " outside "
                            << image.width << "x" << image.height;
        // The test has failed already, but copying would still write past the pixel vector.
        if (!inside)
            return;
        const auto* bytes = static_cast<const uint8_t*>(data);
        // Source rows are `width` apart and target rows image.width apart. For a piece 3 wide at
        // 5,2 in an image 256 wide, row 1 goes from byte 3 to pixel 3 * 256 + 5 = 773.
        for (int row = 0; row < height; ++row)
            std::memcpy(&image.pixels[static_cast<size_t>(y + row) * image.width + x], bytes + row * width,
                        static_cast<size_t>(width));
    }

    std::map<uint32_t, Image> images;
    std::vector<SubUpload> subUploads;
};

class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // Tests run without the engine's class start-up; the font engine lives for the whole process.
        InitializeFontEngine();
        m_Swap.Install(m_Device);
        // Tests change these global caps, so each one starts from known values: a high size limit
        // and sub-image updates.
        GetGraphicsCaps().maxTextureSize = 4096;
        GetGraphicsCaps().usesCPUFontTextureUpdates = false;
    }
    void TearDown() override
    {
        // Generated texts hold meshes of the test's fonts.
        TextMeshGenerator::Flush();
        // Goes backwards through creation, so a font's texture, made after the font, is destroyed
        // first. The device is restored last because the textures were created on it.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyAndFreeObject(*it);
        m_Swap.Restore();
    }

    // The fixture owns the result and tests must not free it. Reset runs before the caller sets
    // fields, as it would overwrite them.
    template <typename T> T& Make()
    {
        auto* object = static_cast<T*>(Object::AssignNewInstanceID(VANTO_NEW(T, kMemTest)(kMemTest)));
        object->Reset();
        m_Objects.push_back(object);
        return *object;
    }

    // A dynamic font of the family at the size with its own texture, awake as after loading.
    Font& MakeDynamicFont(int32_t size, const char* family = "DejaVu Sans", const char* file = nullptr)
    {
        Font& font = Make<Font>();
        font.SetName("test font");
        font.m_FontSize = size;
        FontImpl& impl = font.GetImpl();
        // This value is what marks the font as dynamic.
        impl.m_ConvertCase = kDynamicFontConvertCase;
        if (family != nullptr)
            impl.m_FontNames.emplace_back(family);
        if (file != nullptr)
        {
            const std::vector<char> bytes = ReadFontFile(file);
            impl.m_FontData.assign(bytes.data(), bytes.data() + bytes.size());
        }
        Texture2D& texture = Make<Texture2D>();
        font.m_Texture = PPtr<Texture>(texture.GetInstanceID());
        // Comes last: names, font data and texture have to be in place when the font wakes.
        font.AwakeFromLoad(2);
        return font;
    }

    // Indexing the map adds an empty 0 by 0 image if nothing was uploaded for the texture yet.
    FontTextureDevice::Image& TextureImage(Font& font)
    {
        auto* texture = static_cast<Texture2D*>(FindObjectInRegistry(font.GetTexture()));
        return m_Device.images[texture->GetTextureID()];
    }

    FontTextureDevice m_Device;
    std::vector<Object*> m_Objects;

private:
    // Declared after m_Device and therefore destroyed before it.
    GfxDeviceTestSwap m_Swap;
};
} // namespace TextRendering
