/*
 * Writes a small image through the file function, compares the bytes on disk with a direct encode,
 * and checks two calls that must fail.
 */
#include "Runtime/Graphics/PngFile.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/PngCodec.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

TEST(PngFile, TheFileHoldsTheEncodedBytesAndAFailedWriteIsFalse)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("pngfile"));
    // 5 by 3 pixels at 4 bytes each; the stride of 20 passed below is 5 * 4, so rows carry no
    // padding.
    std::vector<uint8_t> pixels(5 * 3 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 31);
    const ImageReference view(5, 3, 20, kTexFormatRGBA32, pixels.data());
    const std::string path = folder.GetPath() + "/shot.png";
    ASSERT_TRUE(EncodeImageToPNGFile(view, path.c_str()));
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    dynamic_array<uint8_t> encoded(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToPNG(view, encoded));
    EXPECT_EQ(written, std::vector<uint8_t>(encoded.data(), encoded.data() + encoded.size()));

    LogCapture quiet;
    // The folder "missing" was never created, so the write has nowhere to go; the next call passes
    // a default image reference instead.
    EXPECT_FALSE(EncodeImageToPNGFile(view, (folder.GetPath() + "/missing/shot.png").c_str()));
    EXPECT_FALSE(EncodeImageToPNGFile(ImageReference(), (folder.GetPath() + "/empty.png").c_str()));
}
