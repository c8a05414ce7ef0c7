/*
 * Checks screenshots from the request to the written PNG. A test fills the back buffer with one
 * flat colour, or puts a callback into a player loop slot so that each rendered tile clears to a
 * colour of its own; it then places a request, serves it and waits for the writer before decoding
 * the file. The wait cannot be left out, since another thread writes the file. The callback and
 * the tests share a tile counter and a sampled mipmap bias, and the fixture restores the screen
 * manager and the loop slots after each test.
 */
#include "Runtime/Player/Screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include <png.h>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
struct ScreenshotPixel
{
    // Same channel order as PNG_FORMAT_RGB delivers. Alpha is left out, so the tests compare
    // colour only.
    uint8_t r, g, b;
    bool operator==(const ScreenshotPixel&) const = default;
};

// A written screenshot, top row first as the file has it.
struct ScreenshotFile
{
    int width = 0;
    int height = 0;
    std::vector<ScreenshotPixel> pixels;
    // The index is not checked, so the caller keeps both coordinates inside the image. With a
    // width of 32, (3, 2) reads element 2 * 32 + 3 = 67.
    ScreenshotPixel At(int x, int yFromTop) const { return pixels[static_cast<size_t>(yFromTop * width + x)]; }
};

// Gives false for a missing, empty or undecodable file. Pixels are appended, so the caller passes
// a fresh ScreenshotFile.
bool ReadScreenshotFile(const std::string& path, ScreenshotFile& file)
{
    std::ifstream stream(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return false;
    // The reference decoder, not the engine's.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return false;
    // Has to stand between the two calls around it: reading the header fills in the file's own
    // format, and PNG_IMAGE_SIZE depends on the format set here. libpng then converts to three
    // bytes per pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first, as At expects.
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0)
        return false;
    file.width = static_cast<int>(image.width);
    file.height = static_cast<int>(image.height);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        file.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    return true;
}

// Each rendered tile clears the back buffer to its own colour: tile k gets (40k, 255 - 40k, 7).
int s_ScreenshotTile = 0;
// Bias seen by the latest tile; sampled only while s_ScreenshotMipmapped is set.
float s_ScreenshotBiasDuringTile = 0.0f;
Texture2D* s_ScreenshotMipmapped = nullptr;

// Tile 3 gives (120, 135, 7). The channels stay in range up to tile 6, (240, 15, 7); tile 7 would
// need 280 and wrap.
ScreenshotPixel ScreenshotTileColor(int tile)
{
    return {static_cast<uint8_t>(40 * tile), static_cast<uint8_t>(255 - 40 * tile), 7};
}

// The counter advances with each call, so a colour tells when its tile was rendered and the final
// count tells how many there were.
void ClearScreenshotTile()
{
    const ScreenshotPixel color = ScreenshotTileColor(s_ScreenshotTile++);
    const ColorRGBAf clear(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f);
    GetGfxDevice().Clear(1, &clear, 1.0f, 0);
    if (s_ScreenshotMipmapped != nullptr)
        s_ScreenshotBiasDuringTile = s_ScreenshotMipmapped->GetMipMapBias();
}

class ScreenshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        ASSERT_TRUE(m_Folder.Create("screenshot"));
        m_PreviousScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
        // The expected image sizes follow from this: 16 × 8 flat, 32 × 16 with factor 2.
        m_Screen.SetScreenSize(16, 8);
        // A copy, taken before a test installs its callback, so that TearDown can put the slots
        // back.
        m_SavedSlots = GetPlayerLoopSlots();
        s_ScreenshotTile = 0;
    }

    void TearDown() override
    {
        // Drops a request that a failed test left pending, then waits, so no write is still
        // running when the temporary folder member is destroyed.
        RequestScreenshot(nullptr, 0);
        WaitForScreenshotWriter();
        GetPlayerLoopSlots() = m_SavedSlots;
        SetScreenManager(m_PreviousScreen);
        s_ScreenshotMipmapped = nullptr;
    }

    std::string Path(const char* name) const { return m_Folder.GetPath() + "/" + name; }

    void ClearBackBuffer(GLESTestDevice& device, ScreenshotPixel color)
    {
        const ColorRGBAf clear(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f);
        device.Device().BeginFrame();
        device.Device().Clear(1, &clear, 1.0f, 0);
    }

    TemporaryFolder m_Folder;
    ShellScreenManager m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    PlayerLoopSlots m_SavedSlots;
};

TEST_F(ScreenshotTest, FactorsBelowTwoCaptureTheFrameAtScreenSize)
{
    GLESTestDevice device(3, 16, 8);
    VANTO_REQUIRE_GLES_DEVICE(device);
    for (const int factor : {0, 1, -1})
    {
        SCOPED_TRACE(factor);
        // Green is 100, 101 and 99 for the three factors, so pixels left from an earlier round
        // would not match.
        const ScreenshotPixel color{10, static_cast<uint8_t>(100 + factor), 200};
        ClearBackBuffer(device, color);
        const std::string path = Path(("flat" + std::to_string(factor + 1) + ".png").c_str());
        RequestScreenshot(path.c_str(), factor);
        EXPECT_TRUE(IsScreenshotRequested());
        UpdateCaptureScreenshot();
        EXPECT_FALSE(IsScreenshotRequested());
        WaitForScreenshotWriter();
        ScreenshotFile file;
        ASSERT_TRUE(ReadScreenshotFile(path, file));
        EXPECT_EQ(16, file.width);
        EXPECT_EQ(8, file.height);
        for (const ScreenshotPixel& pixel : file.pixels)
            ASSERT_EQ(color, pixel);
    }
}

TEST_F(ScreenshotTest, FactorTwoInterleavesFourTilesAndRestoresTheBiases)
{
    GLESTestDevice device(3, 16, 8);
    VANTO_REQUIRE_GLES_DEVICE(device);
    auto* mipmapped = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    auto* plain = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    ASSERT_TRUE(mipmapped->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 4));
    ASSERT_TRUE(plain->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 1));
    ASSERT_TRUE(mipmapped->HasMipMap());
    ASSERT_FALSE(plain->HasMipMap());
    // Two different biases, so restoring one texture with the other's value would show.
    mipmapped->SetMipMapBias(0.25f);
    plain->SetMipMapBias(0.5f);
    s_ScreenshotMipmapped = mipmapped;
    GetPlayerLoopSlots().canvasBeforeRenderA = &ClearScreenshotTile;

    device.Device().BeginFrame();
    const std::string path = Path("large.png");
    RequestScreenshot(path.c_str(), 2);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();

    EXPECT_EQ(4, s_ScreenshotTile);
    // Lowered by 1 + log2(2) while the tiles render; both back afterwards.
    EXPECT_FLOAT_EQ(0.25f - 2.0f, s_ScreenshotBiasDuringTile);
    EXPECT_FLOAT_EQ(0.25f, mipmapped->GetMipMapBias());
    EXPECT_FLOAT_EQ(0.5f, plain->GetMipMapBias());

    ScreenshotFile file;
    ASSERT_TRUE(ReadScreenshotFile(path, file));
    ASSERT_EQ(32, file.width);
    ASSERT_EQ(16, file.height);
    // Tile (ti, tj) is rendered as number tj·2 + ti; its pixel (x, y) lands at (2x + ti, 2y + tj), rows
    // counted from the bottom as the frame has them.
    for (int tj = 0; tj < 2; ++tj)
        for (int ti = 0; ti < 2; ++ti)
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{3, 5}, std::pair{15, 7}})
            {
                SCOPED_TRACE(testing::Message() << "tile " << ti << "," << tj << " pixel " << x << "," << y);
                // For example tile (1, 0) is number 1 with colour (40, 215, 7); its pixel (3, 5)
                // lands at column 7, row 10 from the bottom, which is row 16 - 1 - 10 = 5 from the
                // top.
                EXPECT_EQ(ScreenshotTileColor(tj * 2 + ti), file.At(2 * x + ti, file.height - 1 - (2 * y + tj)));
            }
    DestroyAndFreeObject(mipmapped);
    DestroyAndFreeObject(plain);
}

TEST_F(ScreenshotTest, RequestsInConsecutiveFramesGiveTwoFilesInOrder)
{
    GLESTestDevice device(3, 16, 8);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const std::string first = Path("first.png");
    const std::string second = Path("second.png");
    // The second file has the first's name inside the same folder: written after it, it is newer.
    ClearBackBuffer(device, {1, 2, 3});
    RequestScreenshot(first.c_str(), 1);
    UpdateCaptureScreenshot();
    // Overwrites the back buffer with no wait for the first file, so the first capture must
    // already hold its own copy of the pixels.
    ClearBackBuffer(device, {4, 5, 6});
    RequestScreenshot(second.c_str(), 1);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();
    ScreenshotFile a;
    ScreenshotFile b;
    ASSERT_TRUE(ReadScreenshotFile(first, a));
    ASSERT_TRUE(ReadScreenshotFile(second, b));
    EXPECT_EQ((ScreenshotPixel{1, 2, 3}), a.At(0, 0));
    EXPECT_EQ((ScreenshotPixel{4, 5, 6}), b.At(0, 0));
}

TEST_F(ScreenshotTest, AFailedCaptureIsReportedAndWritesNothing)
{
    NullGfxDevice nullDevice;
    SetGfxDevice(&nullDevice);
    LogCapture log;
    const std::string path = Path("never.png");
    RequestScreenshot(path.c_str(), 1);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();
    // The null device lives on this function's stack, so the global pointer is cleared before it
    // goes out of scope.
    SetGfxDevice(nullptr);
    EXPECT_EQ(1u, log.CountOf("Failed to capture screen shot"));
    EXPECT_FALSE(IsScreenshotRequested());
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenIsReported)
{
    GLESTestDevice device(3, 16, 8);
    VANTO_REQUIRE_GLES_DEVICE(device);
    ClearBackBuffer(device, {9, 9, 9});
    LogCapture log;
    // The subfolder is never created. The capture itself succeeds and the failure arises only at
    // the write, hence the wait before the log is counted.
    const std::string path = Path("missing-folder/shot.png");
    RequestScreenshot(path.c_str(), 1);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();
    EXPECT_EQ(1u, log.CountOf("Failed to store screen shot"));
}
} // namespace

namespace
{
// A factor whose image could never be held is refused like a failed capture; no tile is rendered.
TEST_F(ScreenshotTest, AFactorTooLargeForAnImageIsAFailedCapture)
{
    GLESTestDevice device(3, 16, 8);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GetPlayerLoopSlots().canvasBeforeRenderA = &ClearScreenshotTile;
    // On a 16 × 8 screen, 1 << 28 makes the width 2^32, beyond 32 bits; 1 << 20 gives 2^24 × 2^23
    // pixels; 100000 gives 1600000 × 800000, where each side fits an int but the pixel count does
    // not.
    for (const int factor : {1 << 28, 1 << 20, 100000})
    {
        SCOPED_TRACE(factor);
        LogCapture log;
        const std::string path = Path("huge.png");
        RequestScreenshot(path.c_str(), factor);
        UpdateCaptureScreenshot();
        WaitForScreenshotWriter();
        EXPECT_EQ(1u, log.CountOf("Failed to capture screen shot"));
        EXPECT_FALSE(IsScreenshotRequested());
        EXPECT_FALSE(std::ifstream(path).good());
    }
    EXPECT_EQ(0, s_ScreenshotTile);
}
} // namespace
