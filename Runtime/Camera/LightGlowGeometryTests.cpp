/*
 * Checks the numbers behind halos and lens flares without drawing: the handles a HaloManager gives
 * out, and the positions, texture coordinates and colours of the vertices written for both
 * effects. The geometry functions fill plain LightGlowVertex arrays, which the tests read back by
 * index. Flare tests go through FlareBlockFixture, which lays a draw block and its elements out in
 * one buffer; a test adjusts the block first and then calls Write.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "Runtime/Camera/FlareRendering.h"
#include "Runtime/Camera/HaloRendering.h"
#include "Runtime/Camera/LightGlowVertex.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Graphics/HaloManager.h"

namespace
{
// A new handle is the last entry's handle plus one, or 1 for an empty list. A handle kept after
// its halo was deleted may therefore name a newer halo.
TEST(HaloManagerTest, HandlesFollowTheLastEntrysHandle)
{
    HaloManager halos;
    EXPECT_EQ(1, halos.AddHalo());
    EXPECT_EQ(2, halos.AddHalo());
    EXPECT_EQ(3, halos.AddHalo());
    halos.DeleteHalo(3);
    EXPECT_EQ(3, halos.AddHalo()) << "the last entry's handle is given again";
    // Deleting from the middle frees no handle: the last entry is still 3, so the next one is 4.
    halos.DeleteHalo(2);
    EXPECT_EQ(4, halos.AddHalo());
    halos.DeleteHalo(99);
    ASSERT_EQ(3u, halos.GetHalos().size());
    EXPECT_EQ(1, halos.GetHalos()[0].handle);
    EXPECT_EQ(3, halos.GetHalos()[1].handle) << "entries behind a deleted one keep their order";
    EXPECT_EQ(4, halos.GetHalos()[2].handle);
    const HaloManager::Halo& fresh = *halos.FindHalo(4);
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 255), fresh.color);
    EXPECT_EQ(1.0f, fresh.size);
    EXPECT_EQ(1u, fresh.layerMask);
    for (int32_t handle : {1, 3, 4})
        halos.DeleteHalo(handle);
    EXPECT_EQ(1, halos.AddHalo()) << "an empty list starts again at 1";
}

// Each byte, alpha too, is scaled by e / 256: e = 1 at the halo's size in front of the camera, 256 at twice it.
TEST(HaloGeometryTest, AHaloNearerThanTwiceItsSizeFadesTowardsBlack)
{
    // Example for z = -1.5 and size 1: the halo is half a size beyond its own size, 0.5 × 255
    // rounds to 128, and adding 1 gives e = 129. Then 255 × 129 / 256 = 128.5 is cut to 128. From
    // twice the size on, the colour comes back unchanged.
    const ColorRGBA32 color(255, 128, 64, 255);
    const struct
    {
        float z;
        float size;
        ColorRGBA32 faded;
    } cases[] = {
        {-1.5f, 1.0f, ColorRGBA32(128, 64, 32, 128)}, // e = 129
        {-3.0f, 2.0f, ColorRGBA32(128, 64, 32, 128)},   {-2.0f, 1.0f, color}, {-50.0f, 1.0f, color},
        {-1.0f, 1.0f, ColorRGBA32(0, 0, 0, 0)},         // e = 1
        {-1.99f, 1.0f, ColorRGBA32(252, 126, 63, 252)}, // e = 253
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.faded, FadeHaloColor(color, c.z, c.size)) << c.z << " " << c.size;
}

TEST(HaloGeometryTest, AViewSpaceHaloIsAFanRoundACentreNearerTheCamera)
{
    HaloManager::Halo halo;
    halo.viewPosition = Vector3f(1, 2, -10);
    halo.size = 2.0f;
    halo.color = ColorRGBA32(10, 20, 30, 40);
    LightGlowVertex v[kHaloVertexCount];
    WriteHaloVertices(halo, Vector3f::zero, false, false, v);
    const Vector3f centre(1, 2, -10 + 0.333f * 2.0f);
    // Centre and rim vertices alternate: the odd indices and the two ends hold the centre, the
    // even ones from 2 to 18 walk round the square, with 18 repeating 2 to close it.
    for (int i : {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20})
    {
        EXPECT_EQ(centre, v[i].position) << i;
        EXPECT_EQ(Vector2f(0.5f, 0.5f), v[i].uv) << i;
    }
    // Rim points lie one full size from the centre along x and y: with size 2 round (1, 2) the
    // square runs from -1 to 3 and from 0 to 4.
    EXPECT_EQ(Vector3f(-1, 2, -10), v[2].position);
    EXPECT_EQ(Vector2f(0, 0.5f), v[2].uv);
    EXPECT_EQ(Vector3f(-1, 0, -10), v[4].position);
    EXPECT_EQ(Vector3f(3, 4, -10), v[12].position);
    EXPECT_EQ(Vector2f(1, 1), v[12].uv);
    EXPECT_EQ(v[2].position, v[18].position);
    for (const LightGlowVertex& vertex : v)
        EXPECT_EQ(halo.color, vertex.color);
}

TEST(HaloGeometryTest, AStereoHaloFacesTheCameraInWorldSpace)
{
    HaloManager::Halo halo;
    halo.position = Vector3f(0, 0, 10);
    halo.viewPosition = Vector3f(0, 0, -10);
    LightGlowVertex v[kHaloVertexCount];
    // With the first flag set the writer uses the world position instead of viewPosition. The size
    // is the default 1, so the centre is offset by 0.333.
    WriteHaloVertices(halo, Vector3f::zero, true, false, v);
    // The frame's z axis points at the camera: the centre lies behind the light, the square across the view.
    EXPECT_NEAR(10.333f, v[0].position.z, 1e-4f);
    for (int i = 2; i <= 18; i += 2)
        EXPECT_NEAR(10.0f, v[i].position.z, 1e-5f) << i;
    // On the camera's own position neither up vector gives a frame: the world axes.
    WriteHaloVertices(halo, halo.position, true, false, v);
    // The offset runs against the frame's z axis in both cases: 9.667 with the world axes, 10.333
    // with the frame that faces the camera.
    EXPECT_NEAR(10.0f - 0.333f, v[0].position.z, 1e-5f);
}

// ---- Flares ----

TEST(FlareGeometryTest, TextureRectanglesFollowTheLayout)
{
    // The inset pulls edges inwards, by 0.01 in u and 0.02 in t. Rows count from the top while t
    // grows upwards, hence the 1 - v form: image 4 of layout 0 covers 0.75 to 1 from the top, so
    // t0 = 1 - 0.77 = 0.23 and t1 = 1 - 0.98 = 0.02.
    const Vector2f h(0.01f, 0.02f);
    const struct
    {
        int32_t layout;
        uint32_t image;
        FlareTextureRect rect;
    } cases[] = {
        // A 2 × 2 grid, image 3: the right half, top to bottom in t from the middle down.
        {3, 3, {0.5f + 0.01f, 0.5f - 0.02f, 1 - 0.01f, 0.02f}},
        {3, 0, {0.01f, 1 - 0.02f, 0.5f - 0.01f, 0.5f + 0.02f}},
        {2, 0, {0.01f, 1 - 0.02f, 1 - 0.01f, 0.02f}},
        {0, 0, {0.01f, 1 - 0.02f, 1 - 0.01f, 0.5f + 0.02f}},
        {0, 4, {0.5f + 0.01f, 1 - (0.75f + 0.02f), 1 - 0.01f, 1 - (1 - 0.02f)}},
        // Images 0 to 2 of layout 1 have no inset on their left and top edges.
        {1, 1, {0.0f, 0.5f, 0.5f - 0.01f, 1 - (0.75f - 0.02f)}},
        {1, 10, {0.75f + 0.01f, 1 - (0.875f + 0.02f), 1 - 0.01f, 1 - (1 - 0.02f)}},
    };
    for (const auto& c : cases)
    {
        const FlareTextureRect r = GetFlareTextureRect(c.layout, c.image, h);
        EXPECT_NEAR(c.rect.u0, r.u0, 1e-6f) << c.layout << "/" << c.image;
        EXPECT_NEAR(c.rect.t0, r.t0, 1e-6f) << c.layout << "/" << c.image;
        EXPECT_NEAR(c.rect.u1, r.u1, 1e-6f) << c.layout << "/" << c.image;
        EXPECT_NEAR(c.rect.t1, r.t1, 1e-6f) << c.layout << "/" << c.image;
    }
}

// One flare block with its elements behind it, as the drawing lays them out.
struct FlareBlockFixture
{
    // WriteFlareVertices gets the block alone, so the elements must follow it directly in the same
    // buffer. The tail has 512 bytes, and the elements passed in must fit there.
    explicit FlareBlockFixture(std::vector<FlareElement> elements) : bytes(sizeof(FlareDrawBlock) + 64 * 8)
    {
        block = new (bytes.data()) FlareDrawBlock();
        block->view = Matrix4x4f::identity;
        block->inverseView = Matrix4x4f::identity;
        block->brightness = 0.25f;
        block->color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
        block->textureLayout = 2;
        block->nearTimesTwo = 0.6f;
        block->elementCount = static_cast<int32_t>(elements.size());
        std::memcpy(bytes.data() + sizeof(FlareDrawBlock), elements.data(), sizeof(FlareElement) * elements.size());
    }
    std::vector<LightGlowVertex> Write(bool linear = false) const
    {
        std::vector<LightGlowVertex> out(size_t(block->elementCount) * 4);
        WriteFlareVertices(*block, linear, out.data());
        return out;
    }
    // Owns the memory that block points into; a resize could move it and leave block dangling.
    std::vector<uint8_t> bytes;
    FlareDrawBlock* block = nullptr;
};

// The mean of the four corners is the element's position, whatever the quad's size or rotation.
Vector3f QuadCentre(const LightGlowVertex* quad)
{
    return (quad[0].position + quad[1].position + quad[2].position + quad[3].position) * 0.25f;
}

TEST(FlareGeometryTest, ElementsLieOnTheLineThroughTheScreensCentre)
{
    // An element's x and y are the light's times (1 - position), at the light's depth: for x = 3
    // the positions 0, 1 and 2 give 3, 0 and -3.
    FlareElement atLight, atCentre, mirrored;
    atLight.m_Position = 0.0f;
    atCentre.m_Position = 1.0f;
    mirrored.m_Position = 2.0f;
    FlareBlockFixture fixture({atLight, atCentre, mirrored});
    fixture.block->position = Vector3f(3, -2, -10); // view space: the view is the identity
    const std::vector<LightGlowVertex> v = fixture.Write();
    const auto near = [](const Vector3f& a, const Vector3f& b) { return Magnitude(a - b) < 1e-5f; };
    EXPECT_TRUE(near(Vector3f(3, -2, -10), QuadCentre(&v[0])));
    EXPECT_TRUE(near(Vector3f(0, 0, -10), QuadCentre(&v[4]))) << "position 1 is the screen's centre";
    EXPECT_TRUE(near(Vector3f(-3, 2, -10), QuadCentre(&v[8]))) << "position 2 mirrors the light through it";
    // Half size w = z × size × 0.01 = -1: the corners of an unrotated quad.
    EXPECT_TRUE(near(Vector3f(4, -1, -10), v[0].position));
    EXPECT_TRUE(near(Vector3f(2, -1, -10), v[1].position));
    EXPECT_EQ(Vector2f(1, 1), v[0].uv);
    EXPECT_EQ(Vector2f(0, 1), v[1].uv);
}

TEST(FlareGeometryTest, ColoursFollowTheLightColourAndFadeFlags)
{
    FlareElement lightNoFade, lightFade, ownFade, ownNoFade;
    lightNoFade.m_UseLightColor = true, lightNoFade.m_Fade = false;
    lightFade.m_UseLightColor = true, lightFade.m_Fade = true;
    ownFade.m_UseLightColor = false, ownFade.m_Fade = true;
    ownNoFade.m_UseLightColor = false, ownNoFade.m_Fade = false;
    FlareBlockFixture fixture({lightNoFade, lightFade, ownFade, ownNoFade});
    fixture.block->position = Vector3f(0, 0, -10);
    // The second brightness is small enough for scaled colours to end at 0: 0.0001 encodes to
    // about 0.0013, a third of a byte step. The unfaded light colour must stay full even then.
    for (const float brightness : {0.25f, 0.0001f})
    {
        fixture.block->brightness = brightness;
        const std::vector<LightGlowVertex> v = fixture.Write();
        const float encoded = LinearToGammaSpace(brightness);
        EXPECT_EQ(ColorRGBA32(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f)), v[0].color) << "full colour at " << brightness;
        EXPECT_EQ(ColorRGBA32(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f) * encoded), v[4].color);
        EXPECT_EQ(ColorRGBA32(ColorRGBAf(1, 1, 1, 1) * encoded), v[8].color);
        EXPECT_EQ(v[8].color, v[12].color) << "an own colour is scaled whatever fade says";
    }
}

TEST(FlareGeometryTest, ADirectionalFlareSitsTwiceTheNearPlaneAwayAndFogDimsIt)
{
    FlareElement element;
    element.m_UseLightColor = false;
    element.m_Zoom = true;
    FlareBlockFixture fixture({element});
    fixture.block->directional = true;
    fixture.block->position = Vector3f(0, 0, 1); // the light shines away: the sun lies along -z, in front
    fixture.block->brightness = 1.0f;
    std::vector<LightGlowVertex> v = fixture.Write();
    // For a directional light, position is a direction, so the depth comes from nearTimesTwo and
    // not from its length.
    EXPECT_NEAR(-0.6f, QuadCentre(&v[0]).z, 1e-6f);
    // Zoom scales the half size by the brightness: z × size × b × 0.01.
    EXPECT_NEAR(2 * 0.6f * 10.0f * 0.01f, v[0].position.x - v[1].position.x, 1e-6f);

    fixture.block->useFog = true;
    // Fog multiplies the brightness by exp(-(density × distance)²): 2 × 0.6 = 1.2 gives exp(-1.44)
    // = 0.237. Colour and zoomed size both take it, so the width falls from 0.12 to about 0.028.
    fixture.block->fogDensity = 2.0f;
    v = fixture.Write();
    const float fogged = std::exp(-(2.0f * 0.6f) * (2.0f * 0.6f));
    EXPECT_EQ(ColorRGBA32(ColorRGBAf(1, 1, 1, 1) * LinearToGammaSpace(fogged)), v[0].color);
    EXPECT_NEAR(2 * 0.6f * 10.0f * fogged * 0.01f, v[0].position.x - v[1].position.x, 1e-6f);
}
} // namespace
