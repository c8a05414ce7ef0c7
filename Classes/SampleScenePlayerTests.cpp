#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Testing/PlayerScreenshot.h"
#include "Testing/ProgramRun.h"
#include "Testing/TemporaryFolder.h"

// The sample bundle (Tools/DataTool/SampleBundle.json) as a user plays it: the data tool writes it, the player
// draws three headless frames at 160×120 and writes the last one, and the PNG is compared with pixels computed
// from the description: a ray through each pixel centre finds the ground or a tower face, lit by the diffuse
// formula, or the camera's background; the badge's cells are the checker's texels.
namespace
{
constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr float kDegrees = 0.017453292519943295f;

// The description's values.
const Vector3f kBackground(0.25f, 0.35f, 0.55f);
const Vector3f kCameraPosition(0.0f, 2.0f, -10.0f);
constexpr float kCameraPitch = 10.0f; // degrees about x
constexpr float kFieldOfView = 60.0f;
constexpr float kSunPitch = 50.0f; // degrees about x, then
constexpr float kSunYaw = 30.0f;   // degrees about y
const Vector3f kSunColour(1.0f, 0.95f, 0.85f);
// The flat ambient colour, which lights the surfaces as it is.
const Vector3f kAmbient(0.3f, 0.3f, 0.35f);
const Vector3f kGroundAlbedo(0.35f, 0.6f, 0.3f);
const Vector3f kTowerAlbedo(0.8f, 0.45f, 0.3f);
// The ground: the built-in 10 × 10 plane at y = -1. The tower: the unit cube scaled (2, 4, 2) about (3, 1, 2).
constexpr float kGroundY = -1.0f;
constexpr float kGroundHalf = 5.0f;
const Vector3f kTowerMin(2.0f, -1.0f, 1.0f);
const Vector3f kTowerMax(4.0f, 3.0f, 3.0f);
// The terrain "Hills": 33 x 33 samples 2 apart and 3 high at (-32, -8, 20), its control map giving the west half
// (x < 0) to the layer "HillsMoss" and the east half to "HillsSand". Its hills' normals are not traced: a pixel whose
// ray meets its box first shows its half's layer colour lit by the ambient and some share (0..1) of the sun.
const Vector3f kTerrainMin(-32.0f, -8.0f, 20.0f);
const Vector3f kTerrainMax(32.0f, -5.0f, 84.0f);
const Vector3f kMossAlbedo(0x66 / 255.0f, 0x8c / 255.0f, 0x40 / 255.0f);
const Vector3f kSandAlbedo(0xcc / 255.0f, 0xb3 / 255.0f, 0x73 / 255.0f);
// The badge: position (0.85, 0.8), scale 0, pixel inset (-16, -16, 32, 32) over a 4 × 4 checker, top row first
// (scaled to 128 × 128 texels, which load from the resource file beside the assets).
constexpr float kBadgePosition[2] = {0.85f, 0.8f};
constexpr float kBadgeInset[4] = {-16.0f, -16.0f, 32.0f, 32.0f};
constexpr uint32_t kChecker[4][4] = {{0xffffff, 0x203070, 0xffffff, 0x203070},
                                     {0x203070, 0xffffff, 0x203070, 0xffffff},
                                     {0xffffff, 0x203070, 0xffffff, 0x203070},
                                     {0x203070, 0xffffff, 0x203070, 0xff0000}};

enum class Surface
{
    kNone,
    kGround,
    kTowerLeft,   // -x
    kTowerRight,  // +x
    kTowerFront,  // -z
    kTowerBack,   // +z
    kTowerTop,    // +y
    kTowerBottom, // -y
    kTerrain,     // anywhere in the terrain's box
};

struct Hit
{
    Surface surface = Surface::kNone;
    Vector3f point;
    Vector3f normal;
};

// The camera's axes: rotated about x by the pitch (a positive pitch looks down).
Vector3f CameraForward()
{
    return Vector3f(0.0f, -std::sin(kCameraPitch * kDegrees), std::cos(kCameraPitch * kDegrees));
}
Vector3f CameraUp()
{
    return Vector3f(0.0f, std::cos(kCameraPitch * kDegrees), std::sin(kCameraPitch * kDegrees));
}

// The ray through a point of the screen given in pixels from the top-left corner.
Vector3f RayThrough(float x, float y)
{
    const float tangent = std::tan(kFieldOfView * 0.5f * kDegrees);
    const float aspect = float(kWidth) / float(kHeight);
    const float ndcX = x / kWidth * 2.0f - 1.0f;
    const float ndcY = 1.0f - y / kHeight * 2.0f;
    return CameraForward() + Vector3f(1.0f, 0.0f, 0.0f) * (ndcX * tangent * aspect) + CameraUp() * (ndcY * tangent);
}

Hit Trace(const Vector3f& direction)
{
    Hit nearest;
    float nearestDistance = 1e30f;
    const auto consider = [&](float t, Surface surface, const Vector3f& normal, auto inside)
    {
        if (!(t > 0.0f) || t >= nearestDistance)
            return;
        const Vector3f point = kCameraPosition + direction * t;
        if (!inside(point))
            return;
        nearestDistance = t;
        nearest = {surface, point, normal};
    };
    if (direction.y != 0.0f)
        consider((kGroundY - kCameraPosition.y) / direction.y, Surface::kGround, Vector3f(0, 1, 0),
                 [](const Vector3f& p) { return std::abs(p.x) <= kGroundHalf && std::abs(p.z) <= kGroundHalf; });
    const auto within = [](float v, float low, float high) { return v >= low && v <= high; };
    const float origin[3] = {kCameraPosition.x, kCameraPosition.y, kCameraPosition.z};
    const float along[3] = {direction.x, direction.y, direction.z};
    const float low[3] = {kTowerMin.x, kTowerMin.y, kTowerMin.z};
    const float high[3] = {kTowerMax.x, kTowerMax.y, kTowerMax.z};
    const Surface faces[3][2] = {{Surface::kTowerLeft, Surface::kTowerRight},
                                 {Surface::kTowerBottom, Surface::kTowerTop},
                                 {Surface::kTowerFront, Surface::kTowerBack}};
    for (int axis = 0; axis < 3; ++axis)
    {
        if (along[axis] == 0.0f)
            continue;
        for (int side = 0; side < 2; ++side)
        {
            const float plane = side == 0 ? low[axis] : high[axis];
            float normal[3] = {0.0f, 0.0f, 0.0f};
            normal[axis] = side == 0 ? -1.0f : 1.0f;
            consider((plane - origin[axis]) / along[axis], faces[axis][side], Vector3f(normal[0], normal[1], normal[2]),
                     [&](const Vector3f& p)
                     {
                         const float v[3] = {p.x, p.y, p.z};
                         for (int other = 0; other < 3; ++other)
                             if (other != axis && !within(v[other], low[other], high[other]))
                                 return false;
                         return true;
                     });
        }
    }
    float enter = 0.0f;
    float leave = 1e30f;
    const float terrainLow[3] = {kTerrainMin.x, kTerrainMin.y, kTerrainMin.z};
    const float terrainHigh[3] = {kTerrainMax.x, kTerrainMax.y, kTerrainMax.z};
    for (int axis = 0; axis < 3 && enter <= leave; ++axis)
    {
        if (along[axis] == 0.0f)
        {
            if (!within(origin[axis], terrainLow[axis], terrainHigh[axis]))
                leave = -1.0f;
            continue;
        }
        const float a = (terrainLow[axis] - origin[axis]) / along[axis];
        const float b = (terrainHigh[axis] - origin[axis]) / along[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    if (enter <= leave)
        consider(enter, Surface::kTerrain, Vector3f(0, 1, 0), [](const Vector3f&) { return true; });
    return nearest;
}

// The direction the sun's light travels: its forward axis, rotated about x, then about y.
Vector3f SunDirection()
{
    const float pitch = kSunPitch * kDegrees;
    const float yaw = kSunYaw * kDegrees;
    return Vector3f(std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw));
}

uint32_t ToBytes(const Vector3f& colour)
{
    const auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(colour.x) << 16 | byte(colour.y) << 8 | byte(colour.z);
}

int Channel(uint32_t pixel, int c)
{
    return int(pixel >> (16 - 8 * c) & 0xff);
}

// Whether a drawn pixel is `albedo` lit by the ambient and the sun at the share that fits it best, within 2.
bool IsLitAlbedo(uint32_t pixel, const Vector3f& albedo, const Vector3f& ambient, const Vector3f& sun)
{
    float numerator = 0.0f;
    float denominator = 0.0f;
    for (int c = 0; c < 3; ++c)
    {
        const float lit = albedo[c] * sun[c] * 255.0f;
        numerator += lit * (float(Channel(pixel, c)) - albedo[c] * ambient[c] * 255.0f);
        denominator += lit * lit;
    }
    const float share = std::clamp(numerator / denominator, 0.0f, 1.0f);
    for (int c = 0; c < 3; ++c)
    {
        const float wanted = std::min(albedo[c] * (ambient[c] + sun[c] * share), 1.0f) * 255.0f;
        if (std::abs(wanted - float(Channel(pixel, c))) > 2.0f)
            return false;
    }
    return true;
}

// The badge's pixel rectangle (bottom-left origin): position × screen minus half the (zero) scale, plus the
// inset, its edges rounded half up.
struct PixelRect
{
    int left, bottom, right, top; // right and top exclusive
};
PixelRect BadgeRect()
{
    const auto snap = [](float v) { return int(std::floor(v + 0.5f)); };
    const float x = kBadgePosition[0] * kWidth + kBadgeInset[0];
    const float y = kBadgePosition[1] * kHeight + kBadgeInset[1];
    return {snap(x), snap(y), snap(x + kBadgeInset[2]), snap(y + kBadgeInset[3])};
}

// A texel drawn by the GUI texture shader: texture × vertex colour (0.5 as a byte, 128) × 2.
uint32_t BadgeTexel(uint32_t texel)
{
    uint32_t result = 0;
    for (int c = 0; c < 3; ++c)
    {
        const int value = Channel(texel, c);
        result |= uint32_t(std::min(255L, std::lround(value * 2.0 * 128.0 / 255.0))) << (16 - 8 * c);
    }
    return result;
}

class SampleScenePlayerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Create("samplescene")); }

    // Writes the sample bundle (packed into an archive when asked), plays it and reads its screenshot.
    void Play(const std::string& name, bool archive, std::vector<uint32_t>& pixels,
              const std::string& description = VANTO_SAMPLE_DESCRIPTION)
    {
        const std::string bundle = m_Folder.GetPath() + "/" + name;
        std::vector<std::string> tool = {VANTO_DATA_PROGRAM};
        if (archive)
            tool.push_back("--archive");
        tool.push_back(description);
        tool.push_back(bundle);
        const ProgramRun written = RunProgram(tool, m_Folder.GetPath());
        ASSERT_EQ(0, written.exitCode) << written.err;
        const std::string shot = bundle + ".png";
        const ProgramRun played = RunProgram(
            {VANTO_PLAYER_PROGRAM, bundle, "--frames", "3", "--screen-size", "160x120", "--screenshot", shot},
            m_Folder.GetPath());
        ASSERT_EQ(0, played.exitCode) << played.out << played.err;
        EXPECT_EQ("", played.err);
        int width = 0;
        int height = 0;
        ASSERT_TRUE(ReadPlayerScreenshot(shot, width, height, pixels)) << shot;
        ASSERT_EQ(kWidth, width);
        ASSERT_EQ(kHeight, height);
    }

    TemporaryFolder m_Folder;
};

TEST_F(SampleScenePlayerTest, TheSampleSceneIsDrawnAsComputedFromItsDescription)
{
    std::vector<uint32_t> pixels;
    ASSERT_NO_FATAL_FAILURE(Play("loose", false, pixels));
    const auto at = [&](int x, int top) { return pixels[size_t(top * kWidth + x)]; };

    const uint32_t background = ToBytes(kBackground);
    for (const auto& [x, top] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_EQ(background, at(x, top)) << std::hex << "corner " << std::dec << x << "," << top;

    // Every badge pixel shows its checker cell exactly; rows of the checker run from the top.
    const PixelRect badge = BadgeRect();
    ASSERT_EQ(32, badge.right - badge.left);
    ASSERT_EQ(32, badge.top - badge.bottom);
    int badgeMismatches = 0;
    for (int y = badge.bottom; y < badge.top; ++y)
        for (int x = badge.left; x < badge.right; ++x)
        {
            const int column = (x - badge.left) * 4 / (badge.right - badge.left);
            const int row = (badge.top - 1 - y) * 4 / (badge.top - badge.bottom);
            const uint32_t expected = BadgeTexel(kChecker[row][column]);
            const uint32_t actual = at(x, kHeight - 1 - y);
            if (expected != actual && ++badgeMismatches <= 5)
                ADD_FAILURE() << std::hex << "badge pixel " << std::dec << x << "," << y << ": expected " << std::hex
                              << expected << ", drawn " << actual;
        }
    EXPECT_EQ(0, badgeMismatches);

    // Outside the badge: pixels whose neighbours one pixel away see the same surface (so that no edge is
    // near) show that surface's lit colour within 2, or the background exactly.
    ReferenceLight sun;
    sun.colour = kSunColour;
    sun.direction = SunDirection();
    const std::vector<ReferenceLight> lights = {sun};
    std::vector<int> checked(9, 0);
    int litMismatches = 0;
    int terrainHalves[2] = {0, 0}; // west, east
    for (int top = 0; top < kHeight; ++top)
        for (int x = 0; x < kWidth; ++x)
        {
            const int y = kHeight - 1 - top;
            if (x >= badge.left - 1 && x <= badge.right && y >= badge.bottom - 1 && y <= badge.top)
                continue;
            const Vector3f ray = RayThrough(float(x) + 0.5f, float(top) + 0.5f);
            const Hit hit = Trace(ray);
            bool settled = true;
            for (int dy = -1; dy <= 1 && settled; ++dy)
                for (int dx = -1; dx <= 1 && settled; ++dx)
                    settled = Trace(RayThrough(float(x + dx) + 0.5f, float(top + dy) + 0.5f)).surface == hit.surface;
            if (!settled)
                continue;
            ++checked[size_t(hit.surface)];
            const uint32_t actual = at(x, top);
            // The camera stands at x = 0: a ray's side of the control map's split is the sign of its x, and the
            // columns beside the middle one may sample either half.
            if (hit.surface == Surface::kTerrain && actual != background && std::abs(float(x) + 0.5f - kWidth / 2) > 3)
            {
                const bool east = ray.x > 0.0f;
                const Vector3f& albedo = east ? kSandAlbedo : kMossAlbedo;
                if (IsLitAlbedo(actual, albedo, kAmbient, kSunColour))
                    ++terrainHalves[east ? 1 : 0];
                else if (++litMismatches <= 5)
                    ADD_FAILURE() << "terrain at " << x << "," << top << " (" << (east ? "sand" : "moss")
                                  << " half) drawn " << std::hex << actual;
                continue;
            }
            if (hit.surface == Surface::kTerrain)
                continue;
            if (hit.surface == Surface::kNone)
            {
                if (actual != background && ++litMismatches <= 5)
                    ADD_FAILURE() << "background at " << x << "," << top << " drawn " << std::hex << actual;
                continue;
            }
            const Vector3f albedo = hit.surface == Surface::kGround ? kGroundAlbedo : kTowerAlbedo;
            const Vector3f expected = ReferenceDiffuseColour(albedo, kAmbient, hit.point, hit.normal, lights);
            for (int c = 0; c < 3; ++c)
            {
                const float wanted = std::min(expected[c], 1.0f) * 255.0f;
                if (std::abs(wanted - float(Channel(actual, c))) > 2.0f)
                {
                    if (++litMismatches <= 5)
                        ADD_FAILURE() << "surface " << int(hit.surface) << " at " << x << "," << top << " channel " << c
                                      << ": expected " << wanted << ", drawn " << Channel(actual, c);
                    break;
                }
            }
        }
    EXPECT_EQ(0, litMismatches);
    EXPECT_GT(terrainHalves[0], 100) << "the terrain's moss half is drawn";
    EXPECT_GT(terrainHalves[1], 100) << "the terrain's sand half is drawn";
    // The camera sees the ground, the tower's front and its left side (lit at a shallow angle), and the sky.
    EXPECT_GT(checked[size_t(Surface::kNone)], 1000);
    EXPECT_GT(checked[size_t(Surface::kGround)], 1000);
    EXPECT_GT(checked[size_t(Surface::kTowerFront)], 100);
    EXPECT_GT(checked[size_t(Surface::kTowerLeft)], 10);
    EXPECT_EQ(0, checked[size_t(Surface::kTowerTop)]);
}

// No built-in pass asks for a stencil test: the sample's frames, counted from the device's start, never switch it on.
// The same scene seen by a camera that draws no layer: it only clears, so neither the lit meshes nor the GUI
// layer's badge are drawn.
TEST_F(SampleScenePlayerTest, ACameraThatDrawsNoLayerOnlyClearsToItsBackground)
{
    std::ifstream in(VANTO_SAMPLE_DESCRIPTION);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cameraEnd = R"("renderingPath": "forward" })";
    const size_t at = text.find(cameraEnd);
    ASSERT_NE(std::string::npos, at);
    text.replace(at, cameraEnd.size(), R"("renderingPath": "forward", "cullingMask": 0 })");
    const std::string description = m_Folder.GetPath() + "/nolayer.json";
    std::ofstream(description) << text;

    std::vector<uint32_t> pixels;
    ASSERT_NO_FATAL_FAILURE(Play("nolayer", false, pixels, description));
    EXPECT_EQ(std::vector<uint32_t>(size_t(kWidth * kHeight), ToBytes(kBackground)), pixels);
}

TEST_F(SampleScenePlayerTest, TheSampleFramesNeverSwitchTheStencilTestOn)
{
    const std::string bundle = m_Folder.GetPath() + "/probed";
    const ProgramRun written = RunProgram({VANTO_DATA_PROGRAM, VANTO_SAMPLE_DESCRIPTION, bundle}, m_Folder.GetPath());
    ASSERT_EQ(0, written.exitCode) << written.err;
    const ProgramRun probed = RunProgram({VANTO_SAMPLE_FRAME_PROBE, bundle, "3"}, m_Folder.GetPath());
    ASSERT_EQ(0, probed.exitCode) << probed.out << probed.err;
    const size_t counts = probed.out.find("calls ");
    ASSERT_NE(std::string::npos, counts) << probed.out;
    int calls = 0;
    int draws = 0;
    int stencilEnables = -1;
    ASSERT_EQ(3, std::sscanf(probed.out.c_str() + counts, "calls %d\ndraws %d\nstencil-enables %d", &calls, &draws,
                             &stencilEnables))
        << probed.out;
    EXPECT_GT(draws, 0) << "the frames drew the scene";
    EXPECT_EQ(0, stencilEnables);
}

TEST_F(SampleScenePlayerTest, TheSampleSceneFromAnArchiveLooksTheSame)
{
    std::vector<uint32_t> loose;
    std::vector<uint32_t> packed;
    ASSERT_NO_FATAL_FAILURE(Play("loose", false, loose));
    ASSERT_NO_FATAL_FAILURE(Play("packed", true, packed));
    EXPECT_TRUE(loose == packed);
    // Not a blank screen twice: the scene was drawn.
    EXPECT_LT(std::count(loose.begin(), loose.end(), loose.front()), long(loose.size()));
}
} // namespace
