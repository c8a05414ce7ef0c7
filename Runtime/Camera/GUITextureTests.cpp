/*
 * Checks how a GUI texture turns its transform, pixel inset and borders into a screen rectangle
 * and vertices, and how its fields are written and read. Tests that need components use a fixture
 * that installs a null device, makes game objects through one helper and destroys them at
 * teardown. The pure geometry tests call free functions with literal input and need no fixture.
 * The last two tests work on bytes: one reads a component back along two paths, the other compares
 * the tools' records with what the components write themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Tools/Serialize/GUILayerWriter.h"
#include "Tools/Serialize/GUITextureWriter.h"

namespace
{
class GUITextureTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        m_Swap.Install(m_Device);
        GUILayer::InitializeClass();
    }
    void TearDown() override
    {
        // Newest first, so in the hierarchy test the parent goes before its child and takes the
        // child with it. The stored pointer may dangle by then, so the ID is looked up first and
        // the pointer is only compared, not followed, until the object is known to be alive.
        for (size_t i = m_Made.size(); i-- > 0;)
            if (FindObjectInRegistry(m_MadeIDs[i]) == m_Made[i])
                DestroyGameObjectHierarchy(*m_Made[i]);
        CameraTestBase::TearDown();
        GUILayer::CleanupClass();
        GUITexture::CleanupClass();
        // Restored last, so the objects and class data above are torn down while the null device
        // is still installed.
        m_Swap.Restore();
    }

    GUITexture& MakeGUITexture(const Vector3f& position, const Vector3f& scale)
    {
        GameObject& gameObject = CreateGameObject("badge", {"Transform", "GUITexture"});
        m_Made.push_back(&gameObject);
        // Kept in step with m_Made: the same index names the same object in both, which TearDown
        // relies on.
        m_MadeIDs.push_back(gameObject.GetInstanceID());
        gameObject.QueryTransform()->SetLocalPosition(position);
        gameObject.QueryTransform()->SetLocalScale(scale);
        return *static_cast<GUITexture*>(gameObject.QueryComponentByType(&TypeOf::GUITexture));
    }

    // Textures take an identifier from the device when made.
    NullGfxDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    std::vector<GameObject*> m_Made;
    std::vector<int32_t> m_MadeIDs;
};

// Position and texture coordinates allow for float rounding, but z must be exactly zero.
void ExpectGUIVertex(const GUIQuadVertex& vertex, float x, float y, float u, float v)
{
    EXPECT_FLOAT_EQ(x, vertex.position.x);
    EXPECT_FLOAT_EQ(y, vertex.position.y);
    EXPECT_EQ(0.0f, vertex.position.z);
    EXPECT_FLOAT_EQ(u, vertex.u);
    EXPECT_FLOAT_EQ(v, vertex.v);
}
} // namespace

TEST_F(GUITextureTest, ANewTextureHasTheResetDefaults)
{
    GUITexture& texture = MakeGUITexture(Vector3f::zero, Vector3f::one);
    EXPECT_EQ(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), texture.GetColor());
    EXPECT_EQ(Rectf(), texture.GetPixelInset());
    EXPECT_EQ(nullptr, texture.GetTexture());
    EXPECT_EQ(0,
              texture.GetLeftBorder() + texture.GetRightBorder() + texture.GetTopBorder() + texture.GetBottomBorder());
    EXPECT_TRUE(texture.GetEnabled());
    // The all-default colour comes out as bytes of 128.
    EXPECT_EQ(ColorRGBA32(128, 128, 128, 128), GUIColorToBytes(0.5f, 0.5f, 0.5f, 0.5f));
    // Channels are clamped to 0..1 and then rounded with halves going up: -2 gives 0, 7 gives 255,
    // 0.5 / 255 gives 1 and 253.5 / 255 gives 254. Truncation would give 0 and 253 for the last
    // two.
    EXPECT_EQ(ColorRGBA32(0, 255, 1, 254), GUIColorToBytes(-2.0f, 7.0f, 0.5f / 255.0f, 253.5f / 255.0f));
}

TEST_F(GUITextureTest, TheScreenRectComesFromPositionScaleAndInsetRelativeToTheCameraOrigin)
{
    // The position is the centre as a fraction of the camera's size, and the inset is added in
    // pixels. In the third case x = (0.25 - 0.5 / 2) * 640 = 0 and y = (0.75 - 0.25 / 2) * 480 =
    // 300. In the last, x = (0 - 0.5) * 200 + 10 = -90 and the height is 100 - 5 = 95, so a
    // negative inset size shrinks the rectangle.
    const struct
    {
        Vector3f position;
        Vector3f scale;
        Rectf inset;
        Rectf camera;
        Rectf expected;
    } cases[] = {
        {{0.5f, 0.5f, 0.0f}, {1, 1, 1}, {}, {0, 0, 640, 480}, {0, 0, 640, 480}},
        // The camera's own origin plays no part.
        {{0.5f, 0.5f, 0.0f}, {1, 1, 1}, {}, {100, 50, 640, 480}, {0, 0, 640, 480}},
        {{0.25f, 0.75f, 3.0f}, {0.5f, 0.25f, 1}, {}, {0, 0, 640, 480}, {0, 300, 320, 120}},
        // A zero scale with an inset: a fixed pixel size around the position.
        {{0.5f, 0.5f, 0.0f}, {0, 0, 1}, {-16, -8, 32, 16}, {0, 0, 640, 480}, {304, 232, 32, 16}},
        {{0.0f, 0.0f, 0.0f}, {1, 1, 1}, {10, 20, 5, -5}, {0, 0, 200, 100}, {-90, -30, 205, 95}},
    };
    for (const auto& c : cases)
    {
        GUITexture& texture = MakeGUITexture(c.position, c.scale);
        texture.SetPixelInset(c.inset);
        const Rectf rect = texture.GetScreenRect(c.camera);
        EXPECT_FLOAT_EQ(c.expected.x, rect.x);
        EXPECT_FLOAT_EQ(c.expected.y, rect.y);
        EXPECT_FLOAT_EQ(c.expected.width, rect.width);
        EXPECT_FLOAT_EQ(c.expected.height, rect.height);
    }
}

TEST_F(GUITextureTest, TheScaleIsTheWorldScaleOfTheHierarchy)
{
    GUITexture& child = MakeGUITexture(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 1.0f));
    GUITexture& parent = MakeGUITexture(Vector3f(0.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 1.0f));
    // The child keeps its local values, so its zero position lands on the parent's 0.5 and its
    // world scale becomes 0.5 * 0.5 = 0.25.
    ASSERT_TRUE(child.GetGameObject().QueryTransform()->SetParent(parent.GetGameObject().QueryTransform(),
                                                                  kLocalPositionStays));
    const Rectf rect = child.GetScreenRect(Rectf(0, 0, 400, 400));
    // (0.5 - 0.25 / 2) * 400 = 150, with a width of 0.25 * 400 = 100. Using the local scale alone
    // would give a width of 200.
    EXPECT_FLOAT_EQ(150.0f, rect.x);
    EXPECT_FLOAT_EQ(100.0f, rect.width);
}

TEST(GUITextureGeometryTest, EdgesSnapWithHalvesGoingUp)
{
    // The rule matches floor(edge + 0.5), which differs from rounding away from zero on negative
    // halves: -0.5 goes to 0 and -1.5 to -1.
    const struct
    {
        float edge;
        float snapped;
    } cases[] = {{10.5f, 11.0f}, {-0.5f, 0.0f}, {-0.6f, -1.0f}, {10.49f, 10.0f}, {-1.5f, -1.0f}, {3.0f, 3.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(c.snapped, SnapGUIEdge(c.edge)) << c.edge;

    GUIQuadVertex vertices[kGUINineSliceVertexCount];
    // Each edge is snapped by itself, not the origin and then the size. The x edges -0.6 and 10.5
    // become -1 and 11, twelve pixels apart, although the width passed in is 11.1. With zero
    // borders the sixteen vertices are still written, and the last one is the far corner.
    BuildGUITextureNineSlice(Rectf(-0.6f, -0.5f, 11.1f, 11.0f), 0, 0, 0, 0, 4, 4, ColorRGBA32(), vertices);
    EXPECT_EQ(-1.0f, vertices[0].position.x);
    EXPECT_EQ(0.0f, vertices[0].position.y);
    EXPECT_EQ(11.0f, vertices[15].position.x); // -0.6 + 11.1 = 10.5
    EXPECT_EQ(11.0f, vertices[15].position.y);
}

TEST(GUITextureGeometryTest, TheComponentsNineSliceRunsFromTheBottomRowWithBordersInTexels)
{
    GUIQuadVertex vertices[kGUINineSliceVertexCount];
    const ColorRGBA32 colour(1, 2, 3, 4);
    // Borders L 2, R 3, T 4, B 1 on a 10 × 20 texture over (10, 20, 100, 50).
    BuildGUITextureNineSlice(Rectf(10, 20, 100, 50), 2, 3, 4, 1, 10, 20, colour, vertices);
    // Borders are whole pixels on screen and texels in the texture. Across: 10 + 2 = 12 and 110 -
    // 3 = 107, with u at 2 / 10 and 1 - 3 / 10. Upwards: 20 + 1 = 21 and 70 - 4 = 66, with v at 1
    // / 20 and 1 - 4 / 20.
    const float xs[4] = {10, 12, 107, 110};
    const float us[4] = {0.0f, 0.2f, 0.7f, 1.0f};
    const float ys[4] = {20, 21, 66, 70};
    const float vs[4] = {0.0f, 0.05f, 0.8f, 1.0f};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            SCOPED_TRACE(::testing::Message() << row << "," << column);
            // Vertices are stored row by row, four to a row, so the index is 4 * row + column.
            ExpectGUIVertex(vertices[4 * row + column], xs[column], ys[row], us[column], vs[row]);
            EXPECT_EQ(colour, vertices[4 * row + column].color);
        }
}

TEST(GUITextureGeometryTest, DrawnQuadsAreFourVerticesWithoutBordersAndSixteenWith)
{
    GUIDrawTextureQuad quad;
    quad.screenRect = Rectf(10, 20, 30, 40);
    quad.sourceRect = Rectf(0.25f, 0.5f, 0.5f, 0.25f);
    quad.texelSize = Vector2f(1.0f / 16.0f, 1.0f / 8.0f);
    quad.textureWidth = 16;
    quad.textureHeight = 8;
    GUIQuadVertex vertices[kGUINineSliceVertexCount];
    // The return value is the number of vertices written, so the array has to have room for the
    // larger, sixteen vertex form.
    ASSERT_EQ(4, BuildDrawTextureQuad(quad, vertices));
    // The texture's bottom (t0) at the larger y.
    ExpectGUIVertex(vertices[0], 10, 60, 0.25f, 0.5f);
    ExpectGUIVertex(vertices[1], 40, 60, 0.75f, 0.5f);
    ExpectGUIVertex(vertices[2], 10, 20, 0.25f, 0.75f);
    ExpectGUIVertex(vertices[3], 40, 20, 0.75f, 0.75f);

    quad.left = 2;
    quad.right = 4;
    quad.top = 1;
    quad.bottom = 2;
    // The scale affects only the texture coordinates, not the border's size on screen. The left
    // border stays 2 pixels wide, from 10 to 12, while u advances by 2 / 16 * 0.5 = 0.0625.
    quad.borderScale = 0.5f;
    ASSERT_EQ(16, BuildDrawTextureQuad(quad, vertices));
    const float xs[4] = {10, 12, 36, 40};
    const float us[4] = {0.25f, 0.25f + 2.0f / 16.0f * 0.5f, 0.75f - 4.0f / 16.0f * 0.5f, 0.75f};
    // Here y falls as v rises, the reverse of the component's nine-slice above: the bottom border
    // of 2 gives 60 - 2 = 58 and the top border of 1 gives 20 + 1 = 21.
    const float ys[4] = {60, 58, 21, 20};
    const float vs[4] = {0.5f, 0.5f + 2.0f / 8.0f * 0.5f, 0.75f - 1.0f / 8.0f * 0.5f, 0.75f};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            ExpectGUIVertex(vertices[4 * row + column], xs[column], ys[row], us[column], vs[row]);

    // Every index stays within its vertex count; cells are two triangles each.
    for (uint16_t index : kNineSliceIndices)
        EXPECT_LT(index, 16);
    // The plain quad has four vertices, so a larger index would read past what was built for it.
    for (uint16_t index : kPlainQuadIndices)
        EXPECT_LT(index, 4);
}

TEST(GUITextureGeometryTest, PaddedTexturesAreScaledBackOnlyWhereTheDeviceHadToPad)
{
    GUITextureScaleInputs npot;
    npot.width = 100;
    npot.height = 60;
    npot.dataWidth = 100;
    npot.dataHeight = 60;
    npot.deviceWidth = 128;
    npot.deviceHeight = 64;
    // Works on a copy of the padded inputs, so each case differs from the first only in the fields
    // it names and no change leaks into the next.
    const auto with = [&npot](auto change)
    {
        GUITextureScaleInputs inputs = npot;
        change(inputs);
        return inputs;
    };
    // The scale is data size over device size: 100 / 128 = 0.78125 and 60 / 64 = 0.9375. A mip
    // limit shifts both sizes down first, so limit 2 gives 25 / 32 and 15 / 16. At limit 7 the
    // width gives 0 / 1 = 0, while the height's divisor, 64 >> 7, is 0 and the scale falls back to
    // 1. A negative limit gives the same result as none.
    const struct
    {
        const char* name;
        GUITextureScaleInputs inputs;
        Vector2f scale;
    } cases[] = {
        {"padded", npot, {0.78125f, 0.9375f}},
        {"mip limit 1 with mip maps",
         with([](auto& in) { in.hasMipMap = true, in.globalMipLimit = 1; }),
         {0.78125f, 0.9375f}},
        {"mip limit 1 without mip maps", with([](auto& in) { in.globalMipLimit = 1; }), {0.78125f, 0.9375f}},
        {"the device samples npot", with([](auto& in) { in.supportsNonPowerOfTwo = true; }), {1, 1}},
        {"power of two", with([](auto& in) { in.width = 128, in.height = 64; }), {1, 1}},
        {"lightmap format 6", with([](auto& in) { in.lightmapFormat = 6; }), {1, 1}},
        {"not two-dimensional", with([](auto& in) { in.dimension = 4; }), {1, 1}},
        {"divisor below 1", with([](auto& in) { in.hasMipMap = true, in.globalMipLimit = 7; }), {0.0f, 1}},
        {"odd limit shifts both",
         with([](auto& in) { in.hasMipMap = true, in.globalMipLimit = 2; }),
         {25.0f / 32.0f, 15.0f / 16.0f}},
        {"negative limit", with([](auto& in) { in.hasMipMap = true, in.globalMipLimit = -3; }), {0.78125f, 0.9375f}},
    };
    for (const auto& c : cases)
    {
        const Vector2f scale = ComputeGUITextureScale(c.inputs);
        EXPECT_FLOAT_EQ(c.scale.x, scale.x) << c.name;
        EXPECT_FLOAT_EQ(c.scale.y, scale.y) << c.name;
    }
}

TEST_F(GUITextureTest, FieldsRoundTripThroughStreamAndTypeTree)
{
    GUITexture& written = MakeGUITexture(Vector3f::zero, Vector3f::one);
    written.SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    written.SetPixelInset(Rectf(-4, 5, 6, -7));
    // Four different values, so that two borders swapped in writing or reading would be noticed.
    written.SetBorders(1, 2, 3, 4);
    RenderTexture& target = MakeTargetTexture(32, 16);
    written.SetTexture(&target);
    GUITexture& streamed = MakeGUITexture(Vector3f::zero, Vector3f::one);
    ReadObjectBytes(streamed, WriteObjectBytes(written));
    GUITexture& checked = MakeGUITexture(Vector3f::zero, Vector3f::one);
    // The second path reads through the type tree instead of the plain stream; both results must
    // pass the same checks below.
    ASSERT_TRUE(SafeReadObject(written, checked));
    for (GUITexture* read : {&streamed, &checked})
    {
        EXPECT_EQ(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), read->GetColor());
        EXPECT_EQ(Rectf(-4, 5, 6, -7), read->GetPixelInset());
        EXPECT_EQ(1, read->GetLeftBorder());
        EXPECT_EQ(2, read->GetRightBorder());
        EXPECT_EQ(3, read->GetTopBorder());
        EXPECT_EQ(4, read->GetBottomBorder());
        // The reference must resolve to the very same texture object, not to an equal copy.
        EXPECT_EQ(&target, read->GetTexture());
    }
}

// The tools' records write exactly what the classes write for the same fields, so that a bundle written from them
// reads back as the engine's own.
TEST_F(GUITextureTest, TheToolsRecordsWriteTheClassesOwnBytes)
{
    GUITexture& texture = MakeGUITexture(Vector3f::zero, Vector3f::one);
    texture.SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    texture.SetPixelInset(Rectf(-4, 5, 6, -7));
    texture.SetBorders(1, 2, 3, 4);
    // A new texture is enabled, so turning it off shows that the flag itself reaches the bytes.
    texture.SetEnabled(false);
    RenderTexture& target = MakeTargetTexture(32, 16);
    texture.SetTexture(&target);
    GUITextureRecord record;
    // References are written as an identifier pair, so the record must carry the live objects'
    // instance IDs for the bytes to match.
    record.gameObject = {texture.GetGameObject().GetInstanceID(), 0};
    record.enabled = false;
    record.texture = {target.GetInstanceID(), 0};
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const float inset[4] = {-4, 5, 6, -7};
    std::copy(color, color + 4, record.color);
    std::copy(inset, inset + 4, record.pixelInset);
    record.leftBorder = 1;
    record.rightBorder = 2;
    record.topBorder = 3;
    record.bottomBorder = 4;
    dynamic_array<uint8_t> written(kMemTest);
    WriteGUITexture(record, false, written);
    const dynamic_array<uint8_t> own = WriteObjectBytes(texture);
    // Compares length and content together, so a missing field, a changed order or different
    // padding fails here.
    EXPECT_EQ(std::vector<uint8_t>(own.begin(), own.end()), std::vector<uint8_t>(written.begin(), written.end()));

    Camera& camera = MakeCamera("gui");
    auto* layer = static_cast<GUILayer*>(AddComponent(camera.GetGameObject(), 92, nullptr, nullptr));
    layer->SetEnabled(false);
    GUILayerRecord layerRecord;
    layerRecord.gameObject = {camera.GetGameObject().GetInstanceID(), 0};
    layerRecord.enabled = false;
    dynamic_array<uint8_t> layerWritten(kMemTest);
    WriteGUILayer(layerRecord, false, layerWritten);
    const dynamic_array<uint8_t> layerOwn = WriteObjectBytes(*layer);
    EXPECT_EQ(std::vector<uint8_t>(layerOwn.begin(), layerOwn.end()),
              std::vector<uint8_t>(layerWritten.begin(), layerWritten.end()));
}
