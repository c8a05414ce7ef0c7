// A TextMesh drawn by a camera through its mesh renderer with the font material on OpenGL ES: with
// nearest sampling every pixel a glyph quad covers shows that glyph's cached coverage times the text's
// colour, blended over the background.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextPixelTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace TextRendering
{
namespace
{
// Draws the text "Hi" on a 64 by 64 target and compares it, pixel by pixel, with values worked out
// on the CPU. World units are made equal to pixels, so the positions read back from the mesh give
// the screen rectangles directly. For each pixel centre the test finds the glyph quads over it,
// turns the point into a texel of the font texture and blends the text colour by that coverage.
// The fixture holds the device, the swap and the objects, because they must be taken down in a set
// order even when the test stops early.
constexpr int kTextMeshPixelSize = 64;

class TextMeshPixelTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        Renderer::InitializeClass();
        MeshFilter::InitializeClass();
        MeshRenderer::InitializeClass();
        TextMesh::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_Screen.SetScreenSize(kTextMeshPixelSize, kTextMeshPixelSize);
        InitializeFontEngine();
        m_SavedCaps = GetGraphicsCaps();
    }
    void TearDown() override
    {
        // What the test made goes while the device is still there: textures and shaders free device objects.
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        TextMeshGenerator::Flush();
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        // The flag is set only once the swap is in place, so a test that stopped before that
        // restores nothing.
        if (m_Installed)
            m_Swap.Restore();
        m_Device.reset();
        GetGraphicsCaps() = m_SavedCaps;
        CameraTestBase::TearDown();
    }

    // The newest object goes to the front and TearDown frees from the front, so what is kept later
    // is freed earlier: the font's objects go before the shader they were made with.
    template <typename T> T* Keep(T* object)
    {
        m_Objects.insert(m_Objects.begin(), object);
        return object;
    }

    std::unique_ptr<GLESTestDevice> m_Device;
    GfxDeviceTestSwap m_Swap;
    bool m_Installed = false;
    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_GameObjects;
    GraphicsCaps m_SavedCaps;
};

// One glyph quad as drawn: screen corners (pixels, y up) and texture coordinates, top-left first clockwise.
struct DrawnGlyphQuad
{
    Vector2f corners[4];
    Vector2f uvs[4];
};

// The texture coordinate at a point inside a quad whose sides are axis-aligned.
Vector2f GlyphQuadUV(const DrawnGlyphQuad& quad, float x, float y)
{
    // s runs from the left side to the right and t from the top down. Width and height are
    // divisors and must not be zero. For x from 10 to 14 and y from 48 down to 40, the point (11,
    // 46) gives s = 0.25 and t = 0.25.
    const float s = (x - quad.corners[0].x) / (quad.corners[1].x - quad.corners[0].x);
    const float t = (quad.corners[0].y - y) / (quad.corners[0].y - quad.corners[3].y);
    const auto mix = [&](int axis)
    {
        const auto at = [&](int corner) { return axis == 0 ? quad.uvs[corner].x : quad.uvs[corner].y; };
        // Bilinear weights, one a corner, with a sum of 1: for s = t = 0.25 they are 0.5625,
        // 0.1875, 0.0625 and 0.1875. No corner is assumed to hold the smallest coordinate, so a
        // glyph stored flipped or turned works too.
        return (1 - s) * (1 - t) * at(0) + s * (1 - t) * at(1) + s * t * at(2) + (1 - s) * t * at(3);
    };
    return Vector2f(mix(0), mix(1));
}
} // namespace

TEST_F(TextMeshPixelTest, EachGlyphShowsItsCachedCoverageTimesTheColourAtItsTexelCentres)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kTextMeshPixelSize, kTextMeshPixelSize);
    GLESTestDevice& device = *m_Device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    m_Swap.Install(gfx);
    m_Installed = true;
    GetGraphicsCaps().usesCPUFontTextureUpdates = true; // the glyph texture keeps its bytes for the check
    BuiltinTextures builtins;
    builtins.Create();
    // A global context that is already there is used and left alone; only one created here is
    // destroyed at the end.
    const bool ownsContext = gShaderPassContext == nullptr;
    if (ownsContext)
        ShaderPassContext::CreateGlobal();
    std::string error;
    Shader* shader = LoadAuthoredShader("Font", error);
    ASSERT_NE(nullptr, shader) << error;
    Keep<Object>(shader);
    ASSERT_TRUE(shader->IsSupported());

    PixelTestFont pixelFont = MakePixelTestFont(shader);
    m_Objects.insert(m_Objects.begin(), pixelFont.objects.begin(), pixelFont.objects.end());
    Font* font = pixelFont.font;
    Texture2D* texture = pixelFont.texture;
    Material* material = pixelFont.material;

    Camera& camera = MakeCamera("text");
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(kTextMeshPixelSize * 0.5f); // one unit a pixel
    camera.SetAspect(1.0f);
    camera.SetNear(0.5f);
    camera.SetFar(100.0f);
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor({0, 0, 0, 1});
    // With a half height of 32 around (32, 32) the view spans 0 to 64 both ways, so world x and y
    // equal pixel coordinates. The text at z 0 lies 10 in front of the camera, between the near
    // and far planes.
    TransformOf(camera).SetPosition(Vector3f(kTextMeshPixelSize * 0.5f, kTextMeshPixelSize * 0.5f, -10.0f));

    GameObject& gameObject = CreateGameObject("label", {"Transform", "TextMesh"});
    m_GameObjects.push_back(&gameObject);
    gameObject.QueryTransform()->SetPosition(Vector3f(10.0f, 48.0f, 0.0f));
    auto& textMesh = *static_cast<TextMesh*>(gameObject.QueryComponentByType(&TypeOf::TextMesh));
    auto& renderer = *static_cast<MeshRenderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
    renderer.SetMaterialCount(1);
    const ColorRGBA32 colour(200, 120, 40, 255);
    textMesh.SetFont(font->GetInstanceID());
    textMesh.SetColor(colour);
    textMesh.SetText("Hi", 2);
    textMesh.SetupMeshRenderer();
    ASSERT_EQ(material->GetInstanceID(), renderer.GetMaterial(0));
    ASSERT_EQ(textMesh.GetMesh()->GetInstanceID(), renderer.GetSharedMeshID());

    SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
    ASSERT_GE(renderer.AddAsRenderNode(scene->nodeQueue), 0);
    gfx.SetViewport(RectInt{0, 0, kTextMeshPixelSize, kTextMeshPixelSize});
    gfx.SetProjectionMatrix(camera.GetProjectionMatrix());
    gfx.SetViewMatrix(camera.GetWorldToCameraMatrix());
    // This is the same black that expected starts from in the loop below, since blending mixes the
    // glyphs with what is already there.
    const ColorRGBAf black(0.0f, 0.0f, 0.0f, 1.0f);
    gfx.Clear(7, &black, 1.0f, 0);
    RenderLoop* loop = CreateRenderLoop(camera);
    // The loop is begun on this scene, so it is cleaned up and deleted before the scene is
    // released.
    CameraRenderLoop::BeginRender(camera, *scene, *loop);
    CullResults results;
    ShadowMapCache shadowMaps;
    CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
    CameraRenderLoop::Cleanup(*loop);
    DeleteRenderLoop(loop);
    scene->Release();

    // The quads as the mesh holds them (local units are pixels), in drawing order.
    const Mesh& mesh = *textMesh.GetMesh();
    // Two characters and the end slot have four vertices each. Only the first two slots are
    // glyphs, so the loop below leaves out the third.
    ASSERT_EQ(12u, mesh.GetVertexCount());
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.GetVertices(positions.data());
    std::vector<float> uvs(mesh.GetVertexCount() * 2);
    mesh.GetChannel(kVertexChannelTexCoord0, {kElementFloat32, 2}, uvs.data());
    std::vector<DrawnGlyphQuad> quads;
    for (size_t slot = 0; slot < 2; ++slot)
    {
        DrawnGlyphQuad quad;
        for (int corner = 0; corner < 4; ++corner)
        {
            const size_t v = slot * 4 + static_cast<size_t>(corner);
            quad.corners[corner] = Vector2f(10.0f + positions[v].x, 48.0f + positions[v].y);
            // Two floats a vertex: slot 1, corner 2 is vertex 6, read from uvs[12] and uvs[13].
            quad.uvs[corner] = Vector2f(uvs[v * 2], uvs[v * 2 + 1]);
        }
        quads.push_back(quad);
    }

    ImageReference coverage;
    ASSERT_TRUE(texture->GetImage() != nullptr && texture->GetImage()->GetImageReference(coverage, 0, 0));
    int glyphPixels = 0;
    int inked = 0;
    int mismatches = 0;
    // Both loops stop at ten mismatches, so a wholly wrong picture does not flood the log. A pixel
    // adds at most one, because the channel loop breaks at its first.
    for (int y = 0; y < kTextMeshPixelSize && mismatches < 10; ++y)
        for (int x = 0; x < kTextMeshPixelSize && mismatches < 10; ++x)
        {
            const float cx = static_cast<float>(x) + 0.5f;
            const float cy = static_cast<float>(y) + 0.5f;
            float expected[3] = {0.0f, 0.0f, 0.0f};
            bool covered = false;
            for (const DrawnGlyphQuad& quad : quads)
            {
                // A centre exactly on a side counts as inside. The search goes on after a hit, so
                // overlapping quads blend in drawing order.
                if (cx < quad.corners[0].x || cx > quad.corners[1].x || cy > quad.corners[0].y ||
                    cy < quad.corners[3].y)
                    continue;
                covered = true;
                const Vector2f uv = GlyphQuadUV(quad, cx, cy);
                // Flooring picks one texel, as nearest sampling does. A coordinate of exactly 1
                // would give the width, one past the last column, and the clamp brings it back to
                // width - 1.
                const int tx = std::clamp(static_cast<int>(std::floor(uv.x * float(coverage.GetWidth()))), 0,
                                          coverage.GetWidth() - 1);
                const int ty = std::clamp(static_cast<int>(std::floor(uv.y * float(coverage.GetHeight()))), 0,
                                          coverage.GetHeight() - 1);
                const float alpha = static_cast<float>(coverage.GetRowPtr(ty)[tx]) / 255.0f;
                const uint8_t channels[3] = {colour.r, colour.g, colour.b};
                // At coverage 0.5 over black, 200, 120 and 40 become 100, 60 and 20. A second quad
                // of 0.5 on the same pixel would make red 200 * 0.5 + 100 * 0.5 = 150.
                for (int c = 0; c < 3; ++c)
                    expected[c] = static_cast<float>(channels[c]) * alpha + expected[c] * (1.0f - alpha);
            }
            const uint32_t pixel = device.ReadPixel(x, y);
            glyphPixels += covered ? 1 : 0;
            bool inkedHere = false;
            for (int c = 0; c < 3; ++c)
            {
                // Red is in the lowest byte: 0xFF2878C8 gives 0xC8 = 200, 0x78 = 120 and 0x28 =
                // 40.
                const int actual = static_cast<int>((pixel >> (8 * c)) & 0xFF);
                inkedHere = inkedHere || expected[c] >= 1.0f;
                // One level of slack allows for rounding to 8 bits.
                if (std::fabs(static_cast<float>(actual) - expected[c]) > 1.0f)
                {
                    ++mismatches;
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": expected " << expected[c]
                                  << ", got " << actual;
                    break;
                }
            }
            inked += inkedHere ? 1 : 0;
        }
    // Both glyphs landed on the target and carry ink.
    EXPECT_GT(glyphPixels, 100);
    // Without these two counts, quads beside the target or a blank font texture would make black
    // the expected value everywhere, and an empty picture would pass.
    EXPECT_GT(inked, 30);

    if (ownsContext)
        ShaderPassContext::DestroyGlobal();
}
} // namespace TextRendering
