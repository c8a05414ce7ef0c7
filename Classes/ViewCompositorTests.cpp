// The shell's own views drawn over a frame in a real OpenGL ES context (the test context's back buffer
// standing for the window's framebuffer): the launch image, its absence, the indicator's turn and the
// splash's orientation, read back pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Classes/EngineBridgeTestSupport.h"
#include "Classes/MainThreadQueue.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/SystemVersion.h"
#include "Classes/VantoAppController.h"
#include "Classes/ViewCompositor.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/PngCodec.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "Shims/OS/Bundle.h"
#include "Shims/OS/Report.h"
#include "Shims/OS/TextInput.h"
#include "Shims/OS/Views.h"
#include "Testing/GLES/GLESTestContext.h"
#include "Testing/ProgramRun.h"
#include "Testing/TemporaryFolder.h"

namespace viewcompositortests
{
// Both sides are even, so the quadrant borders fall between pixels at x = 24 and y = 32, and an
// exact comparison needs no tolerance there.
constexpr int kWidth = 48;
constexpr int kHeight = 64;
// The launch image's quadrants, 0xRRGGBB.
constexpr uint32_t kTopLeft = 0xff0000, kTopRight = 0x00ff00, kBottomLeft = 0x0000ff, kBottomRight = 0xffff00;

// Kept at namespace scope because the report hook takes a plain function, which cannot carry a
// fixture pointer. SetUp empties the list, so a count in a test covers that test alone.
std::vector<std::string> s_Reports;
void Record(const char* message)
{
    s_Reports.emplace_back(message);
}

// Supplies the one answer these tests depend on, orientation 1 (portrait). The rest comes from
// IdleEngineBridge.
class CompositorEngine final : public IdleEngineBridge
{
public:
    int RequestedOrientation() override { return 1; }
};

// Joins a GL context, a temporary bundle folder and the shell's global view state. A test writes
// the bundle, shows the splash, then composes and compares pixels; SetUp and TearDown both reset
// the globals, so neither an earlier nor a later test shares them.
class ViewCompositorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-compositor"));
        osshim::ResetViewEnvironment();
        SetSystemVersionFlags(SystemVersionFlags());
        s_Reports.clear();
        osshim::SetReportFunction(&Record);
    }
    void TearDown() override
    {
        // The splash and indicator go first, while the window they were shown in still exists,
        // since m_Window is destroyed after this body. Release has to run here too, because it
        // needs the context the GL objects were made in.
        HideActivityIndicator();
        HideSplashScreen();
        m_Compositor.Release();
        osshim::SetReportFunction(nullptr);
        osshim::SetMainBundlePath("");
        osshim::ResetViewEnvironment();
        SetSystemVersionFlags(SystemVersionFlags());
    }

    // Fills the folder and then makes it the main bundle. An empty `imageName` writes no picture,
    // which is how the tests get a missing launch image. A failed ASSERT in here leaves this
    // helper alone, before the bundle path is set; the calling test carries on.
    void WriteBundle(const std::string& info, const std::string& imageName)
    {
        std::ofstream(m_Folder.GetPath() + "/Info.json", std::ios::trunc) << info;
        if (!imageName.empty())
        {
            // 2×2, bottom row first as the encoder takes it.
            uint8_t pixels[16];
            // The lower pair comes first to suit the encoder's row order. Each colour is then
            // split into bytes: kBottomRight, 0xffff00, becomes 255, 255, 0 with alpha 255.
            const uint32_t order[4] = {kBottomLeft, kBottomRight, kTopLeft, kTopRight};
            for (int i = 0; i < 4; ++i)
            {
                pixels[i * 4 + 0] = uint8_t(order[i] >> 16);
                pixels[i * 4 + 1] = uint8_t(order[i] >> 8);
                pixels[i * 4 + 2] = uint8_t(order[i]);
                pixels[i * 4 + 3] = 255;
            }
            dynamic_array<uint8_t> png(kMemTest);
            ASSERT_TRUE(EncodeImageToPNG(ImageReference(2, 2, 8, kTexFormatRGBA32, pixels), png));
            // Binary mode keeps the PNG bytes as they are; a text stream may translate line ends
            // on some platforms.
            std::ofstream(m_Folder.GetPath() + "/" + imageName + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        }
        osshim::SetMainBundlePath(m_Folder.GetPath());
    }

    // One point equals one pixel here, since the screen is 48 × 64 points at scale 1. The tests
    // write the bundle before calling this, so that the splash finds its description and image.
    void ShowSplash()
    {
        osshim::SetUserInterfaceIdiom(osshim::kIdiomPhone);
        osshim::SetMainScreen({{0.0, 0.0, double(kWidth), double(kHeight)}, 1.0});
        m_Window = std::make_unique<osshim::Window>(osshim::GetMainScreen().bounds);
        ShowSplashScreen(m_App, *m_Window);
    }

    // The back buffer cleared to `clear`, the window's views drawn over it, read back top row first.
    std::vector<uint32_t> Compose(double seconds, uint32_t clear = 0x808080, double scale = 1.0)
    {
        const GLESEntryPoints& gl = m_Context.Raw();
        // The compositor draws into whichever framebuffer is bound, and the snapshot test leaves
        // another one bound, so the back buffer is bound anew each time. GL_FRAMEBUFFER sets both
        // the draw and read bindings, so glReadPixels below reads the same surface.
        gl.glBindFramebuffer(GL_FRAMEBUFFER, m_Context.Record().defaultFramebuffer.name);
        gl.glClearColor(float(clear >> 16) / 255.0f, float((clear >> 8) & 0xff) / 255.0f, float(clear & 0xff) / 255.0f,
                        1.0f);
        // The clear obeys the scissor test. A test that wants the whole background in `clear` must
        // have scissoring off when it calls this.
        gl.glClear(GL_COLOR_BUFFER_BIT);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function returns the pixels.
        EXPECT_TRUE(m_Compositor.Compose(*m_Window, kWidth, kHeight, scale, seconds));
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
        gl.glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                // GL hands back the bottom row first, so the rows are swapped: y = 0 reads row 63,
                // which starts at byte 63 × 48 × 4 = 12096. Alpha is dropped, leaving 0xRRGGBB.
                const uint8_t* p = &rgba[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4];
                pixels[size_t(y) * kWidth + size_t(x)] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        return pixels;
    }

    // Takes coordinates from the top-left corner, as the views do: (5, 5) is element 5 × 48 + 5 =
    // 245. There is no range check, so callers keep x below 48 and y below 64.
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y)
    {
        return pixels[size_t(y) * kWidth + size_t(x)];
    }

    // Members are destroyed in reverse order, so the context outlives the compositor and the
    // window. m_App is built from m_Engine and m_Queue, which must therefore stay declared ahead
    // of it.
    GLESTestContext m_Context{3, kWidth, kHeight};
    TemporaryFolder m_Folder;
    CompositorEngine m_Engine;
    MainThreadQueue m_Queue;
    VantoAppController m_App{m_Engine, m_Queue};
    std::unique_ptr<osshim::Window> m_Window;
    ViewCompositor m_Compositor;
};

const char* const kPortrait = R"({"UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait"]})";

TEST_F(ViewCompositorTest, TheLaunchImageCoversTheWindow)
{
    VANTO_REQUIRE_GLES_CONTEXT(m_Context);
    WriteBundle(kPortrait, "LaunchImage-700");
    ShowSplash();
    ASSERT_EQ("LaunchImage-700", SplashScreen::Instance()->GetImageName());
    const std::vector<uint32_t> pixels = Compose(0.0);
    // Mismatches are counted so that a failure gives one message and not up to 3072. Zero is
    // reached just when the 2 × 2 image is stretched without blending; interpolated texels would
    // give mixed colours near the borders.
    long wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const uint32_t expected = y < kHeight / 2 ? (x < kWidth / 2 ? kTopLeft : kTopRight)
                                                      : (x < kWidth / 2 ? kBottomLeft : kBottomRight);
            wrong += At(pixels, x, y) != expected;
        }
    EXPECT_EQ(0, wrong) << "top-left pixel " << std::hex << At(pixels, 0, 0);
    EXPECT_TRUE(s_Reports.empty());

    // Once the game's view replaces the splash the compositor draws nothing over the frame.
    HideSplashScreen();
    // A clear colour unlike the other tests' shows that these pixels are the frame's own. The
    // helper also expects Compose to succeed when the window has nothing left to draw.
    const std::vector<uint32_t> after = Compose(0.0, 0x336699);
    EXPECT_EQ(std::vector<uint32_t>(after.size(), 0x336699u), after);
}

TEST_F(ViewCompositorTest, AMissingLaunchImageLeavesTheSplashBlackAndIsReportedOnce)
{
    VANTO_REQUIRE_GLES_CONTEXT(m_Context);
    WriteBundle(kPortrait, "");
    ShowSplash();
    // Cleared to magenta, so black pixels can come from the splash and not from the background.
    const std::vector<uint32_t> pixels = Compose(0.0, 0xff00ff);
    EXPECT_EQ(std::vector<uint32_t>(pixels.size(), 0u), pixels);
    // An orientation update and a second frame each give the missing file another chance to be
    // reported; the count must stay at one.
    SplashScreen::Instance()->UpdateOrientation(1);
    Compose(0.5);
    // Fatal, since the next line indexes the first report and an empty list would be read out of
    // bounds.
    ASSERT_EQ(1u, s_Reports.size());
    EXPECT_NE(std::string::npos, s_Reports[0].find("LaunchImage-700.png is missing"));
}

TEST_F(ViewCompositorTest, AnUnreadableLaunchImageIsReportedAndShowsTheBackground)
{
    VANTO_REQUIRE_GLES_CONTEXT(m_Context);
    WriteBundle(kPortrait, "");
    // Written before the splash is shown, so the file is found by name but its contents stop
    // partway through the PNG signature. That separates a failed decode from a missing file.
    std::ofstream(m_Folder.GetPath() + "/LaunchImage-700.png") << "\x89PNG cut";
    ShowSplash();
    const std::vector<uint32_t> pixels = Compose(0.0, 0xff00ff);
    EXPECT_EQ(std::vector<uint32_t>(pixels.size(), 0u), pixels);
    // A second frame meets the same bad file again and must not add a second report.
    Compose(0.5);
    ASSERT_EQ(1u, s_Reports.size());
    EXPECT_NE(std::string::npos, s_Reports[0].find("cannot be read"));
}

TEST_F(ViewCompositorTest, TheIndicatorTurnsOnceASecondInItsStylesColour)
{
    VANTO_REQUIRE_GLES_CONTEXT(m_Context);
    WriteBundle(kPortrait, "");
    ShowSplash();
    ShowActivityIndicator(SplashScreen::Instance(), 0);
    // Three moments of one turn: the start, a quarter and a full second. A full turn has to land
    // on exactly the same pixels as the start, so this comparison allows no rounding drift.
    const std::vector<uint32_t> start = Compose(0.0);
    const std::vector<uint32_t> quarter = Compose(0.25);
    const std::vector<uint32_t> turned = Compose(1.0);
    EXPECT_NE(start, quarter);
    EXPECT_EQ(start, turned);
    // White spokes on the black splash, inside the indicator's 37 points around the centre only.
    long lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const uint32_t pixel = At(start, x, y);
            // Doubling keeps the test in whole numbers: a pixel's centre is x + 0.5, and |x + 0.5
            // - 24| <= 18.5 becomes |2x + 1 - 48| <= 37. Columns 5 to 42 and rows 13 to 50 pass.
            const bool inside = std::abs(2 * x + 1 - kWidth) <= 37 && std::abs(2 * y + 1 - kHeight) <= 37;
            if (pixel != 0)
            {
                ++lit;
                EXPECT_TRUE(inside) << x << "," << y;
                EXPECT_EQ(pixel & 0xff, (pixel >> 8) & 0xff) << "grey levels only";
            }
        }
    EXPECT_GT(lit, 20);
    // The brightest spoke is pure white and at the top at the start of a turn.
    EXPECT_EQ(0xffffffu, At(start, kWidth / 2, kHeight / 2 - 14));

    // Run on the spot so that the picture can be const. The first indicator is hidden before style
    // 2 is shown, which leaves one indicator in the frame.
    const std::vector<uint32_t> grey = [&]
    {
        HideActivityIndicator();
        ShowActivityIndicator(SplashScreen::Instance(), 2);
        return Compose(0.0);
    }();
    // Probed 7 rows above the centre, against 14 for style 0. The splash has covered the grey
    // clear colour with black by then, so the grey found here is the spoke's.
    EXPECT_EQ(0x808080u, At(grey, kWidth / 2, kHeight / 2 - 7));

    HideActivityIndicator();
    // With the indicator gone the picture is the black splash again, with no spokes left over.
    EXPECT_EQ(std::vector<uint32_t>(start.size(), 0u), Compose(0.0));
}

TEST_F(ViewCompositorTest, ALandscapeOnlySplashDrawsItsImageTurned)
{
    VANTO_REQUIRE_GLES_CONTEXT(m_Context);
    // The launch screen is declared but its nib is absent: a launch image, held in landscape right.
    WriteBundle(R"({"UILaunchStoryboardName": "LaunchScreen-iPhone",
                    "UISupportedInterfaceOrientations": ["UIInterfaceOrientationLandscapeRight"]})",
                "LaunchImage-700");
    ShowSplash();
    ASSERT_EQ(3, GetSplashState().fixedOrientation);
    // The platform has the controller in portrait; the splash keeps landscape right by its own quarter turn.
    SplashScreenController* controller = SplashScreenController::Instance();
    controller->SetInterfaceOrientation(1);
    // The rotation is played by hand: the controller is told of portrait, handed the window's
    // portrait size, and the coordinator is completed so that the transition is over before the
    // splash is examined.
    osshim::TransitionCoordinator coordinator{osshim::AffineTransform()};
    controller->ViewWillTransitionToSize({double(kWidth), double(kHeight)}, &coordinator);
    coordinator.Complete();
    const SplashScreen& splash = *SplashScreen::Instance();
    // b is the sine of the turn, 1 for a quarter turn. It is compared with a tolerance because it
    // may come from floating-point trigonometry.
    ASSERT_NEAR(1.0, splash.transform.b, 1e-12);
    ASSERT_EQ(double(kHeight), splash.bounds.width) << "the splash is laid out landscape";
    // In numbers: the splash is 64 wide and 48 high, so its top-left corner lies (-32, -24) from
    // the centre. The turn takes (x, y) to (-y, x), giving (24, -32), which is (48, 0) in the
    // window. The probes sit at the quadrants' centres, such as (36, 16), well away from the
    // borders.
    const std::vector<uint32_t> pixels = Compose(0.0);
    // A quarter turn clockwise: the image's top-left corner at the window's top-right, its bottom-left at the
    // top-left.
    EXPECT_EQ(kTopLeft, At(pixels, kWidth * 3 / 4, kHeight / 4));
    EXPECT_EQ(kTopRight, At(pixels, kWidth * 3 / 4, kHeight * 3 / 4));
    EXPECT_EQ(kBottomLeft, At(pixels, kWidth / 4, kHeight / 4));
    EXPECT_EQ(kBottomRight, At(pixels, kWidth / 4, kHeight * 3 / 4));
}

TEST_F(ViewCompositorTest, TheFramesGLStateIsPutBack)
{
    VANTO_REQUIRE_GLES_CONTEXT(m_Context);
    WriteBundle(kPortrait, "LaunchImage-700");
    ShowSplash();
    ShowActivityIndicator(SplashScreen::Instance(), 1);
    const GLESEntryPoints& gl = m_Context.Raw();
    // Each setting below is given a value unlike GL's initial state or unlike what blended
    // full-window drawing uses. Putting back defaults would not pass; the values found on entry
    // have to return.
    GLuint texture = 0;
    GLuint buffer = 0;
    gl.glGenTextures(1, &texture);
    gl.glGenBuffers(1, &buffer);
    gl.glActiveTexture(GL_TEXTURE3);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glDisable(GL_BLEND);
    gl.glViewport(1, 2, 3, 4);
    Compose(0.0);
    GLint value = 0;
    // The active unit is checked first because GL_TEXTURE_BINDING_2D reports on the unit that is
    // active. On another unit the next check would read a different binding.
    gl.glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(GL_TEXTURE3, value);
    gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(GLint(texture), value);
    gl.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &value);
    EXPECT_EQ(GLint(buffer), value);
    gl.glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    // No program was in use before the call, so zero is the value to be put back.
    EXPECT_EQ(0, value);
    EXPECT_TRUE(gl.glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(gl.glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(gl.glIsEnabled(GL_BLEND));
    GLint viewport[4] = {};
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(1, viewport[0]);
    EXPECT_EQ(4, viewport[3]);
    // The test made these two names itself, so it deletes them itself; the compositor's own
    // objects are freed in TearDown.
    gl.glDeleteTextures(1, &texture);
    gl.glDeleteBuffers(1, &buffer);
}
TEST_F(ViewCompositorTest, ASnapshotKeepsTheLastFrameUntilItIsRemoved)
{
    VANTO_REQUIRE_GLES_CONTEXT(m_Context);
    const GLESEntryPoints& gl = m_Context.Raw();
    // The frame last shown: its top half red, bottom half blue (framebuffer rows count up from the bottom).
    GLuint renderbuffer = 0;
    GLuint framebuffer = 0;
    gl.glGenRenderbuffers(1, &renderbuffer);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    // Paints the halves with two scissored clears. It binds its framebuffer every time because
    // Compose leaves the back buffer bound, and it switches scissoring off at the end, or the
    // helper's next clear would reach the lower half alone.
    const auto paint = [&](float topRed, float bottomBlue)
    {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.glEnable(GL_SCISSOR_TEST);
        gl.glScissor(0, kHeight / 2, kWidth, kHeight / 2);
        gl.glClearColor(topRed, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        gl.glScissor(0, 0, kWidth, kHeight / 2);
        gl.glClearColor(0.0f, 0.0f, bottomBlue, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        gl.glDisable(GL_SCISSOR_TEST);
    };
    paint(1.0f, 1.0f);
    // Hands over a name, not a picture. The copy is made when a snapshot is first met during a
    // Compose, so the renderbuffer has to exist and hold the wanted frame until then.
    m_Compositor.SetLastFrame(renderbuffer, kWidth, kHeight);

    m_Window = std::make_unique<osshim::Window>(osshim::Rect{0.0, 0.0, double(kWidth), double(kHeight)});
    osshim::View game(m_Window->bounds);
    m_Window->AddSubview(&game);
    auto snapshot = std::make_unique<osshim::SnapshotView>(game.frame);
    game.AddSubview(snapshot.get());
    // The first Compose to meet this snapshot, hence the one that takes the copy. Row 5 lies in
    // the red half and row 59 in the blue one, so a picture shown upside down would fail.
    const std::vector<uint32_t> shown = Compose(0.0);
    EXPECT_EQ(0xff0000u, At(shown, 5, 5));
    EXPECT_EQ(0x0000ffu, At(shown, 5, kHeight - 5));

    // The engine's buffer changes afterwards; the snapshot still shows the frame it was taken of.
    paint(0.0f, 0.0f);
    // Both halves of the source are now black, so matching the earlier picture proves that the
    // view draws from its own copy.
    EXPECT_EQ(shown, Compose(0.5));

    // Taken out of the hierarchy before it is destroyed, so its parent keeps no pointer to it. The
    // game view paints nothing itself, and the grey clear colour shows through.
    snapshot->RemoveFromSuperview();
    snapshot.reset();
    EXPECT_EQ(std::vector<uint32_t>(shown.size(), 0x808080u), Compose(1.0));
    // A new snapshot takes the frame as it is now.
    osshim::SnapshotView again(game.frame);
    game.AddSubview(&again);
    // Black, not the grey background, tells a freshly taken frame from no drawing at all.
    // SetLastFrame is not called again: the same renderbuffer is read with its present contents.
    EXPECT_EQ(std::vector<uint32_t>(shown.size(), 0u), Compose(1.5));
    // `again` and `game` are locals while the window belongs to the fixture and lives longer, so
    // both are unlinked before they go out of scope.
    again.RemoveFromSuperview();
    game.RemoveFromSuperview();
    gl.glDeleteFramebuffers(1, &framebuffer);
    gl.glDeleteRenderbuffers(1, &renderbuffer);
}
// The sample bundle carries the launch images the shell asks for: the window's own (a phone that does not
// rotate, 1024 × 768 points) and a rotating tablet's two, each a PNG of its orientation's shape.
TEST(SampleBundleLaunchImages, TheBundleHoldsTheImagesTheSplashNames)
{
    // Needs no GL context: it runs the data program to write a bundle and then inspects the files.
    // The program's error output is attached if it exits with anything but zero.
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("vanto-launch-images"));
    const std::string bundle = folder.GetPath() + "/bundle";
    const ProgramRun written = RunProgram({VANTO_DATA_PROGRAM, VANTO_SAMPLE_DESCRIPTION, bundle}, folder.GetPath());
    ASSERT_EQ(0, written.exitCode) << written.err;
    // Each query starts as a copy of an earlier one, so just the differing fields are set; the
    // window's case keeps the defaults beyond its size.
    LaunchImageQuery window;
    window.screenWidth = 1024.0;
    window.screenHeight = 768.0;
    LaunchImageQuery tablet = window;
    tablet.tablet = true;
    tablet.rotates = true;
    tablet.allowsPortrait = false;
    tablet.orientation = 3;
    LaunchImageQuery tabletPortrait = tablet;
    tabletPortrait.allowsPortrait = true;
    tabletPortrait.orientation = 1;
    const struct
    {
        LaunchImageQuery query;
        bool landscape;
    } cases[] = {{window, true}, {tablet, true}, {tabletPortrait, false}};
    for (const auto& c : cases)
    {
        // The name is computed from the query and not spelled out, so the test follows the naming
        // rule if it changes.
        const std::string path = bundle + "/" + LaunchImageFileName(c.query) + ".png";
        std::ifstream file(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // The decoder is given the reader's address, and the reader points into `bytes`. All three
        // live for one pass of the loop, declared so that the decoder is destroyed first.
        MemoryImageReader reader{bytes.data(), bytes.size()};
        PngDecoder decoder;
        decoder.Open(&reader, &MemoryImageReader::Read);
        ASSERT_FALSE(decoder.IsFailed()) << path;
        // Compares shape, not size. A square image would count as not landscape.
        EXPECT_EQ(c.landscape, decoder.GetWidth() > decoder.GetHeight()) << path;
    }
}
TEST_F(ViewCompositorTest, TheKeyboardStripIsDrawnAboveTheKeyboardWithItsButtons)
{
    VANTO_REQUIRE_GLES_CONTEXT(m_Context);
    // 192 × 256 points drawn at a quarter pixel each: room for the field and its two buttons.
    constexpr double kScale = 0.25;
    // Dividing by the scale gives a screen of 48 / 0.25 = 192 by 64 / 0.25 = 256 points, which
    // Compose shrinks back to the 48 × 64 buffer.
    osshim::SetMainScreen({{0.0, 0.0, kWidth / kScale, kHeight / kScale}, 1.0});
    osshim::SetKeyboardHeight(20.0);
    m_Window = std::make_unique<osshim::Window>(osshim::GetMainScreen().bounds);
    osshim::View main(m_Window->bounds);
    m_Window->AddSubview(&main);
    // The delegate is shared by the whole process, so one left by earlier code is dropped before
    // this test's main view is set.
    KeyboardDelegate::Destroy();
    KeyboardDelegate::SetMainView(&main);
    SetKeyboardParams(0, 1, 0, 0, 0, "", "");
    ShowKeyboard();
    KeyboardDelegate& keyboard = *KeyboardDelegate::Existing();
    const osshim::View& strip = keyboard.GetFieldToolbar();
    ASSERT_EQ(&main, strip.GetSuperview());
    ASSERT_FALSE(strip.hidden);
    const std::vector<uint32_t> pixels = Compose(0.0, 0x102030, kScale);
    // A button's frame is relative to the strip and the strip's to the main view, which fills the
    // window, so the origins are added before scaling. A centre at 100 points falls in pixel 100 ×
    // 0.25 = 25; the cast drops fractions.
    const auto centre = [&](const osshim::View& view)
    {
        return At(pixels, int((strip.frame.x + view.frame.x + view.frame.width / 2.0) * kScale),
                  int((strip.frame.y + view.frame.y + view.frame.height / 2.0) * kScale));
    };
    // The test opens no built-in resources, and without the font the buttons are plain quads, so
    // their centres show the flat colour and no lettering.
    EXPECT_EQ(0x3478f6u, centre(keyboard.GetDoneButton()));
    EXPECT_EQ(0x8e8e93u, centre(keyboard.GetCancelButton()));
    // Above the strip the frame shows through.
    EXPECT_EQ(0xffffffu, centre(keyboard.GetTextField()));
    // The two probes straddle the strip at column 1, left of its controls: the row just above it
    // still shows the frame, and its last row shows its own background.
    EXPECT_EQ(0x102030u, At(pixels, 1, int(strip.frame.y * kScale) - 1));
    EXPECT_EQ(0xc8ccd4u, At(pixels, 1, int((strip.frame.y + strip.frame.height) * kScale) - 1));

    HideKeyboard();
    EXPECT_EQ(std::vector<uint32_t>(pixels.size(), 0x102030u), Compose(0.0, 0x102030, kScale));
    // `main` is a local, so the delegate lets go of it and the window drops it before it is
    // destroyed.
    KeyboardDelegate::SetMainView(nullptr);
    KeyboardDelegate::Destroy();
    osshim::ResetKeyboard();
    main.RemoveFromSuperview();
}
} // namespace viewcompositortests

namespace viewcompositortests
{
// The strip's words, drawn large enough to tell apart: 320 × 120 points at one pixel each.
class StripTextTest : public testing::Test
{
protected:
    static constexpr int kStripWidth = 320;
    static constexpr int kStripHeight = 120;

    // Builds the same chain for each test: screen, window, main view, then a fresh keyboard
    // delegate attached to that view. Tests need just set the parameters and show the keyboard.
    void SetUp() override
    {
        osshim::ResetViewEnvironment();
        osshim::SetMainScreen({{0.0, 0.0, double(kStripWidth), double(kStripHeight)}, 1.0});
        osshim::SetKeyboardHeight(20.0);
        m_Window = std::make_unique<osshim::Window>(osshim::GetMainScreen().bounds);
        m_Main = std::make_unique<osshim::View>(m_Window->bounds);
        m_Window->AddSubview(m_Main.get());
        KeyboardDelegate::Destroy();
        KeyboardDelegate::SetMainView(m_Main.get());
    }

    void TearDown() override
    {
        // The keyboard is hidden while its main view is still there, and GL objects are freed
        // while the context lives. The view is unlinked before the members go, since m_Main is
        // destroyed ahead of m_Window.
        HideKeyboard();
        m_Compositor.Release();
        KeyboardDelegate::SetMainView(nullptr);
        KeyboardDelegate::Destroy();
        osshim::ResetKeyboard();
        m_Main->RemoveFromSuperview();
        osshim::ResetViewEnvironment();
    }

    // Draws over black at scale 1, so frames in points can be used directly as pixel positions by
    // the measuring code below.
    std::vector<uint32_t> Compose()
    {
        const GLESEntryPoints& gl = m_Context.Raw();
        gl.glBindFramebuffer(GL_FRAMEBUFFER, m_Context.Record().defaultFramebuffer.name);
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_TRUE(m_Compositor.Compose(*m_Window, kStripWidth, kStripHeight, 1.0, 0.0));
        std::vector<uint8_t> rgba(size_t(kStripWidth) * kStripHeight * 4);
        gl.glReadPixels(0, 0, kStripWidth, kStripHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<uint32_t> pixels(size_t(kStripWidth) * kStripHeight);
        for (int y = 0; y < kStripHeight; ++y)
            for (int x = 0; x < kStripWidth; ++x)
            {
                // Rows are flipped here as well: y = 0 at the top reads GL's row 119.
                const uint8_t* p = &rgba[(size_t(kStripHeight - 1 - y) * kStripWidth + size_t(x)) * 4];
                pixels[size_t(y) * kStripWidth + size_t(x)] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        return pixels;
    }

    // The columns and rows of the pixels inside `view` (a subview of the strip) that are not `background`.
    struct Ink
    {
        // Starts as an inside-out box: the minimums are larger than any coordinate in the picture
        // and the maximums are -1, so the first pixel found replaces all four. Left untouched, it
        // reports width 0. Both ends are inclusive, so 5 to 9 is 5 wide.
        int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
        int Width() const { return right < left ? 0 : right - left + 1; }
    };
    // `view` must have a superview, which is dereferenced, and that superview must sit directly in
    // the main view, since two frame origins are added and no more. Anything unlike the background
    // counts, including half-covered glyph edges.
    Ink InkIn(const std::vector<uint32_t>& pixels, const osshim::View& view, uint32_t background) const
    {
        const osshim::View& strip = *view.GetSuperview();
        Ink ink;
        const int x0 = int(strip.frame.x + view.frame.x), y0 = int(strip.frame.y + view.frame.y);
        for (int y = y0; y < y0 + int(view.frame.height); ++y)
            for (int x = x0; x < x0 + int(view.frame.width); ++x)
                if (pixels[size_t(y) * kStripWidth + size_t(x)] != background)
                {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }

    GLESTestContext m_Context{3, kStripWidth, kStripHeight};
    std::unique_ptr<osshim::Window> m_Window;
    std::unique_ptr<osshim::View> m_Main;
    ViewCompositor m_Compositor;
};

TEST_F(StripTextTest, TheStripShowsTheTypedTextAndTheButtonsLabelsInTheBuiltInFont)
{
    VANTO_REQUIRE_GLES_CONTEXT(m_Context);
    SetKeyboardParams(0, 1, 0, 0, 0, "ab", "");
    ShowKeyboard();
    KeyboardDelegate& keyboard = *KeyboardDelegate::Existing();
    const osshim::View& field = keyboard.GetTextField();
    const osshim::View& done = keyboard.GetDoneButton();
    const osshim::View& cancel = keyboard.GetCancelButton();

    // Before the engine's resources are loaded there is no font: plain quads.
    {
        // The same compositor draws the same words again after the font is loaded, so this attempt
        // without a font must not be remembered as final.
        const std::vector<uint32_t> plain = Compose();
        EXPECT_EQ(0, InkIn(plain, field, 0xffffff).Width());
        EXPECT_EQ(0, InkIn(plain, done, 0x3478f6).Width());
    }

    // The engine's side as the player has it once started: its classes, font engine, device and resources.
    EnsureAllTypesInitialized();
    TextRendering::InitializeFontEngine();
    // The engine's device is a null one, while the compositor issues its own GL calls in the test
    // context. The declaration order matters: on leaving, the resources close first, then the swap
    // ends, and the device is destroyed last.
    NullGfxDevice device;
    ScopedGfxDeviceTestSwap swap(device);
    ScopedBuiltinResourcesFile builtin;
    std::string error;
    ASSERT_TRUE(builtin.Open(error)) << error;
    const std::vector<uint32_t> first = Compose();
    // Each measurement passes the view's own fill colour, so what remains is lettering.
    const Ink doneInk = InkIn(first, done, 0x3478f6);
    const Ink cancelInk = InkIn(first, cancel, 0x8e8e93);
    const Ink fieldInk = InkIn(first, field, 0xffffff);
    ASSERT_GT(doneInk.Width(), 0);
    ASSERT_GT(cancelInk.Width(), 0);
    ASSERT_GT(fieldInk.Width(), 0);
    // The labels are white, centred in their buttons, and "Cancel" is the longer word.
    const osshim::View& strip = keyboard.GetFieldToolbar();
    const auto pixel = [&](const std::vector<uint32_t>& pixels, int x, int y)
    { return pixels[size_t(y) * kStripWidth + size_t(x)]; };
    // One fully covered pixel is enough; the glyph edges are mixed with the button's colour and
    // cannot be expected to be white.
    bool white = false;
    for (int y = doneInk.top; y <= doneInk.bottom; ++y)
        for (int x = doneInk.left; x <= doneInk.right; ++x)
            white = white || pixel(first, x, y) == 0xffffff;
    EXPECT_TRUE(white);
    const double doneCentre = strip.frame.x + done.frame.x + done.frame.width / 2.0;
    // `right` is inclusive, hence the + 1: ink from 10 to 19 covers 10 to 20 and is centred on 15.
    // Two pixels are allowed for rounding and for glyphs' uneven side gaps.
    EXPECT_NEAR(doneCentre, (doneInk.left + doneInk.right + 1) / 2.0, 2.0);
    EXPECT_GT(cancelInk.Width(), doneInk.Width());
    // Dark typed text from the field's left edge, inside its height.
    EXPECT_LT(fieldInk.left - int(strip.frame.x + field.frame.x), 20);
    EXPECT_GT(fieldInk.top, int(strip.frame.y));
    EXPECT_LT(fieldInk.bottom, int(strip.frame.y + strip.frame.height) - 1);

    // Typing widens the text; a text far longer than the field shows its end and stays out of the buttons.
    keyboard.GetTextField().InsertText(u"cd");
    // The new letters change the text, so the compositor has to render a new picture and not reuse
    // the one made for "ab".
    EXPECT_GT(InkIn(Compose(), field, 0xffffff).Width(), fieldInk.Width());
    for (int i = 0; i < 6; ++i)
        keyboard.GetTextField().InsertText(u"WWWWWWWW");
    // By now 48 wide letters follow "abcd", 52 characters in all, far more than the field can
    // hold.
    const std::vector<uint32_t> full = Compose();
    const Ink longInk = InkIn(full, field, 0xffffff);
    EXPECT_LE(longInk.right, int(strip.frame.x + field.frame.x + field.frame.width) - 1);
    // Text running over the button would change pixels there and move the measured ends of its
    // label, so unchanged columns show that the button was left alone.
    const Ink doneAfter = InkIn(full, done, 0x3478f6);
    EXPECT_EQ(doneInk.left, doneAfter.left);
    EXPECT_EQ(doneInk.right, doneAfter.right);
}
} // namespace viewcompositortests

namespace viewcompositortests
{
TEST_F(StripTextTest, ASecureFieldShowsOneDotPerCharacterAndNotTheText)
{
    VANTO_REQUIRE_GLES_CONTEXT(m_Context);
    EnsureAllTypesInitialized();
    TextRendering::InitializeFontEngine();
    NullGfxDevice device;
    ScopedGfxDeviceTestSwap swap(device);
    ScopedBuiltinResourcesFile builtin;
    std::string error;
    ASSERT_TRUE(builtin.Open(error)) << error;
    // Sets the parameters, shows the keyboard, draws, and returns just the field's pixels, so
    // pictures can be compared whole. Hiding the keyboard afterwards lets the next call start
    // again with its own text and `secure` value.
    const auto fieldPicture = [&](const char* text, int secure)
    {
        SetKeyboardParams(0, 1, 0, secure, 0, text, "");
        ShowKeyboard();
        KeyboardDelegate& keyboard = *KeyboardDelegate::Existing();
        const std::vector<uint32_t> pixels = Compose();
        const osshim::View& field = keyboard.GetTextField();
        const osshim::View& strip = keyboard.GetFieldToolbar();
        std::vector<uint32_t> inside;
        for (int y = int(strip.frame.y + field.frame.y); y < int(strip.frame.y + field.frame.y + field.frame.height);
             ++y)
            for (int x = int(strip.frame.x + field.frame.x); x < int(strip.frame.x + field.frame.x + field.frame.width);
                 ++x)
                inside.push_back(pixels[size_t(y) * kStripWidth + size_t(x)]);
        HideKeyboard();
        return inside;
    };
    // The field's pixel count is taken from a real picture, so the blank one fits whatever size
    // the layout gives.
    const std::vector<uint32_t> blank(fieldPicture("", 1).size(), 0xffffffu);
    // An empty secure field must be pure white. This is fatal because the comparison with dots
    // below rests on it.
    ASSERT_EQ(blank, fieldPicture("", 1));
    EXPECT_NE(blank, fieldPicture("Wm", 1));
    // "Wm" and "il" have the same length but very different widths, so equal pictures mean that
    // neither the letters nor their widths show through.
    EXPECT_EQ(fieldPicture("Wm", 1), fieldPicture("il", 1));
    // The counterpart to the check above: without `secure` the same two words do differ, so the
    // equal pictures are due to the dots and not to text that failed to draw.
    EXPECT_NE(fieldPicture("Wm", 0), fieldPicture("il", 0));
    // A third character must change the picture, so the dots follow the length of the text and are
    // not a fixed row.
    EXPECT_NE(fieldPicture("Wm", 1), fieldPicture("Wmm", 1));
}
} // namespace viewcompositortests
