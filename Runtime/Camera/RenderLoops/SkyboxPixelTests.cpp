/*
 * Draws skies on a GLES test device and checks them by reading back pixels, draw counters and
 * camera events. Each test brings a device up with StartDevice, builds its shaders, materials and
 * camera, and ends with StopDevice while that device is still in scope. A single check runs Look,
 * then PrepareTarget, then either RenderSkybox directly or a whole CameraRenderLoop pass.
 * PrepareTarget copies the camera's matrices to the device and zeroes the counters, so changes to
 * the camera have to come before it. The tests that go through the loop also share s_SkyEvents and
 * the camera event handler, which they set up and take down around each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/SkyboxRendering.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Tools/ShaderBaker/AuthoredShaders.h"

namespace
{
// Packs a colour with red in the lowest byte and an alpha of 255 on top, to compare with ReadPixel
// in one step: (200, 30, 40) becomes 0xFF281EC8. Comparing the whole word therefore checks the
// target's alpha too.
uint32_t SkyPixel(int r, int g, int b)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
}

// Compares exactly, without a tolerance, because the matrices are expected to be put back as they
// were and not recomputed. A NaN in either one counts as a difference.
bool SameSkyMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Undoes SkyPixel for one channel, with 0 for red, 1 for green and 2 for blue: channel 1 of
// 0xFF281EC8 is 0x1E, or 30. Used where shading or rounding calls for a tolerance per channel.
int SkyChannel(uint32_t pixel, int index)
{
    return int((pixel >> (8 * index)) & 0xFF);
}

// A failed bake is recorded together with the baker's error text, but the test goes on and gets
// the null pointer. The fatal ASSERT macros are no choice here, as they need a function that
// returns void.
Shader* BakeSkyShader(std::string_view description, std::string_view glsl)
{
    std::string error;
    Shader* shader = LoadBakedShader(description, glsl, error);
    EXPECT_NE(nullptr, shader) << error;
    return shader;
}

// Looks the shader up by its exact file name. A reference has to be returned even when nothing
// matches, so a miss is recorded as a failure and the first entry stands in; the list must not be
// empty.
const AuthoredShader& FindSkyAuthoredShader(const char* fileName)
{
    for (const AuthoredShader& authored : GetAuthoredShaders())
        if (std::strcmp(authored.fileName, fileName) == 0)
            return authored;
    ADD_FAILURE() << fileName;
    return GetAuthoredShaders().front();
}

// One flat colour per face, in face order +Z, -Z, +X, -X, +Y, -Y, with the texture property each pass reads.
struct SkyFace
{
    const char* property;
    Vector3f look;
    // The vertical faces use +Z here: with +Y the up vector would be parallel to the look
    // direction and give no rotation.
    Vector3f up;
    // No two faces share a colour and no face repeats a value among its channels, so a wrong face
    // or two swapped channels both change the pixel.
    uint8_t colour[3];
};
// The index is the face number, and tests rely on it directly: 0 is +Z, 1 is -Z and 2 is +X.
// Reordering the rows changes what those tests expect.
const SkyFace kSkyFaces[kSkyboxFaceCount] = {
    {"_FrontTex", {0, 0, 1}, {0, 1, 0}, {200, 30, 40}}, {"_BackTex", {0, 0, -1}, {0, 1, 0}, {20, 210, 50}},
    {"_RightTex", {1, 0, 0}, {0, 1, 0}, {10, 60, 220}}, {"_LeftTex", {-1, 0, 0}, {0, 1, 0}, {230, 220, 15}},
    {"_UpTex", {0, 1, 0}, {0, 0, 1}, {35, 190, 180}},   {"_DownTex", {0, -1, 0}, {0, 0, 1}, {170, 25, 160}},
};

// A colour-per-vertex text every test shader of its own shares.
constexpr const char* kSkyPlainGlsl = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0); }
#endif
)";

// Owns what a test creates on its device and ties it to the device's lifetime. The device itself
// is a local of the test, so StopDevice has to run before that local goes out of scope.
class SkyboxPixelTest : public CameraTestBase
{
protected:
    // Everything the test made goes while the device still exists.
    // Without `releaseSkyBuffers` the sky's buffers are left for the device's own end to take.
    void Release(bool releaseSkyBuffers = true)
    {
        // Goes backwards, so a material is destroyed before the shader it was made from. The test
        // in the condition comes before the decrement, which keeps the unsigned index from
        // wrapping on an empty list.
        for (size_t i = m_Objects.size(); i-- > 0;)
            DestroyAndFreeObject(m_Objects[i]);
        // Emptying the list lets a fixture start and stop several devices in one test without
        // destroying an object twice.
        m_Objects.clear();
        if (releaseSkyBuffers)
            ReleaseSkyboxBuffers();
        m_Builtins.reset();
        // A global context that existed before StartDevice belongs to someone else and stays.
        if (m_OwnsContext)
            ShaderPassContext::DestroyGlobal();
        m_OwnsContext = false;
    }

    // Swaps the test device in first, so that the built-in textures and the pass context are
    // created while it is installed. StopDevice takes these down in the opposite order.
    void StartDevice(GLESTestDevice& device)
    {
        m_Swap.Install(device.Device());
        m_Builtins = std::make_unique<BuiltinTextures>();
        m_Builtins->Create();
        // Ownership has to be noted before CreateGlobal, while the pointer still tells whether a
        // context was there already.
        m_OwnsContext = gShaderPassContext == nullptr;
        if (m_OwnsContext)
            ShaderPassContext::CreateGlobal();
    }

    // Restores the previous device last, after the objects, sky buffers and built-in textures of
    // this one are gone. Passing false skips the sky buffers, which is how a test leaves them to
    // the dying device.
    void StopDevice(bool releaseSkyBuffers = true)
    {
        Release(releaseSkyBuffers);
        m_Swap.Restore();
    }

    // Registers an object for destruction and hands back the same typed pointer, so calls can be
    // nested. In Keep(CreateMaterial(Keep(shader), 0)) the shader is registered first and so
    // destroyed after the material.
    template <typename T> T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }

    // One texel is enough: whatever coordinate a face samples, it finds the same colour, and the
    // expected pixel doesn't depend on the face's mapping.
    Texture2D* MakeFlatTexture(const uint8_t (&colour)[3])
    {
        auto* texture =
            Keep(static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest))));
        EXPECT_TRUE(texture->InitTexture(1, 1, kTexFormatRGBA32));
        texture->SetFilterMode(0);
        uint8_t* texel = texture->GetImage()->GetBytes();
        texel[0] = colour[0];
        texel[1] = colour[1];
        texel[2] = colour[2];
        texel[3] = 255;
        // Comes after the four bytes are written, since they have so far been changed in the
        // texture's image only.
        texture->Apply(false, false);
        return texture;
    }

    // Bakes its own shader and makes six textures on each call, so a test may change or destroy
    // one material without touching another. The textures are registered after the material and
    // are destroyed before it.
    Material* MakeSixSidedMaterial()
    {
        const AuthoredShader& authored = FindSkyAuthoredShader("Skybox-6Sided");
        Shader* shader = Keep(BakeSkyShader(authored.description, authored.glsl));
        EXPECT_TRUE(shader->IsSupported());
        Material* material = Keep(Material::CreateMaterial(shader, 0));
        for (const SkyFace& face : kSkyFaces)
            material->SetTexture(FastPropertyName(face.property), MakeFlatTexture(face.colour));
        return material;
    }

    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves this helper only: the
    // camera keeps its old rotation and the calling test goes on.
    static void Look(Camera& camera, const Vector3f& forward, const Vector3f& up)
    {
        Quaternionf rotation;
        ASSERT_TRUE(LookRotationToQuaternion(forward, up, rotation));
        TransformOf(camera).SetRotation(rotation);
    }

    // The camera's set-up before its sky: viewport, its matrices, a black target.
    static void PrepareTarget(GLESTestDevice& device, Camera& camera)
    {
        GfxDeviceGLES& gfx = device.Device();
        gfx.SetViewport(RectInt{0, 0, device.Width(), device.Height()});
        // The device gets a copy of the matrices as they are now. A later Look, SetNear or
        // SetOrthographic does not reach it until the next PrepareTarget.
        gfx.SetProjectionMatrix(camera.GetProjectionMatrix());
        gfx.SetViewMatrix(camera.GetWorldToCameraMatrix());
        // Opaque black equals SkyPixel(0, 0, 0), the value a test expects where no sky was drawn,
        // and it differs from every face colour.
        const ColorRGBAf black(0, 0, 0, 1);
        gfx.Clear(7, &black, 1.0f, 0);
        // Comes last, so the counters a test reads cover what it draws after this call.
        gfx.GetFrameStats().ResetCounters();
    }

    // Objects in the order they were made, destroyed by Release. Cameras from MakeCamera are not
    // entered here.
    std::vector<Object*> m_Objects;
    GfxDeviceTestSwap m_Swap;
    std::unique_ptr<BuiltinTextures> m_Builtins;
    bool m_OwnsContext = false;
};

// Asks the sphere builder for the count, so the expectations follow a change in the sphere's
// tessellation. It needs no device and may be called before one is started.
int SphereVertexCount()
{
    dynamic_array<SkySphereVertex> vertices(kMemTest);
    BuildSkyboxSphereVertices(vertices);
    return static_cast<int>(vertices.size());
}

// Filled by the event handlers, which are plain functions and can't capture a test's locals. It
// outlives a test, so each run clears it first.
std::vector<int> s_SkyEvents;
void RecordSkyEvent(Camera&, int cameraEvent, RenderNodeQueue&)
{
    s_SkyEvents.push_back(cameraEvent);
}
} // namespace

// Walks the six faces twice, in perspective and orthographic projection, with the camera away from
// the origin. A sky placed at the origin instead of around the camera would show up as a wrong
// pixel or a gap.
TEST_F(SkyboxPixelTest, ACameraLookingAlongEachAxisSeesThatFacesColourAtTheCentre)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    StartDevice(device);
    Material* material = MakeSixSidedMaterial();
    Camera& camera = MakeCamera("sky");
    camera.SetAspect(1.0f);
    camera.SetNear(0.3f);
    camera.SetFar(50.0f);
    TransformOf(camera).SetPosition(Vector3f(3, -2, 5)); // the sky follows the camera

    for (const bool orthographic : {false, true})
    {
        camera.SetOrthographic(orthographic);
        for (int face = 0; face < kSkyboxFaceCount; ++face)
        {
            const SkyFace& expected = kSkyFaces[face];
            Look(camera, expected.look, expected.up);
            PrepareTarget(device, camera);
            GfxDeviceGLES& gfx = device.Device();
            // Copies taken before the draw, as RenderSkybox changes the device's matrices and must
            // leave them as it found them.
            const Matrix4x4f world = gfx.GetWorldMatrix(), view = gfx.GetViewMatrix(),
                             projection = gfx.GetProjectionMatrix();
            RenderSkybox(material, camera);

            const uint32_t wanted = SkyPixel(expected.colour[0], expected.colour[1], expected.colour[2]);
            // These four pixels touch at the point (32, 32), so a gap or a neighbouring face on
            // either side of the centre is caught.
            for (const auto& [x, y] : {std::pair{31, 31}, std::pair{32, 32}, std::pair{31, 32}, std::pair{32, 31}})
                EXPECT_EQ(wanted, device.ReadPixel(x, y))
                    << "face " << face << (orthographic ? " orthographic" : " perspective") << " at " << x << "," << y;
            // Six draws of one face each, then the camera's matrices back.
            const GfxDeviceStats::DrawCounters& draws = gfx.GetFrameStats().draws;
            EXPECT_EQ(6, draws.calls);
            // 6 draws of 6 vertices each. Together with the call count this shows the cube was
            // drawn and not the sphere.
            EXPECT_EQ(36, draws.vertices);
            EXPECT_TRUE(SameSkyMatrix(world, gfx.GetWorldMatrix()));
            EXPECT_TRUE(SameSkyMatrix(view, gfx.GetViewMatrix()));
            EXPECT_TRUE(SameSkyMatrix(projection, gfx.GetProjectionMatrix()));
        }
    }
    // Nothing for no material.
    PrepareTarget(device, camera);
    // The PrepareTarget just before is needed: without it the counter would still hold 6 and the
    // pixel the last face's colour.
    RenderSkybox(nullptr, camera);
    EXPECT_EQ(0, device.Device().GetFrameStats().draws.calls);
    EXPECT_EQ(SkyPixel(0, 0, 0), device.ReadPixel(32, 32));
    StopDevice();
}

struct SkyPassCase
{
    const char* what;
    std::vector<const char*> lightModes; // "" for a pass without a light-mode tag
    // The number of passes that should reach the device, not the number in the shader.
    int expectedDraws;
    // Picks the expected vertices per draw: the sphere's full count, or 6 for one cube face.
    bool sphere;
};

// Six passes draw the cube unless a forward-base pass is anywhere; the sphere draws its "ALWAYS", "VERTEX" and
// "FORWARDBASE" passes only.
TEST_F(SkyboxPixelTest, PassesChooseBetweenCubeAndSphereAndTheSphereSkipsOtherLightModes)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    StartDevice(device);
    Camera& camera = MakeCamera("sky");
    camera.SetAspect(1.0f);
    const int sphereVertices = SphereVertexCount();
    // The forward-base pass sits fourth and last to show that its position among the six doesn't
    // matter, and one and seven passes show that the cube needs exactly six. In the last case
    // Always, ForwardBase and Vertex are drawn while VertexLM and ForwardAdd are skipped, which
    // gives 3 of 5.
    const SkyPassCase cases[] = {
        {"six plain passes", {"", "", "", "", "", ""}, 6, false},
        {"six passes, the fourth forward base", {"", "", "", "ForwardBase", "", ""}, 6, true},
        {"six passes, the last forward base", {"", "", "", "", "", "ForwardBase"}, 6, true},
        {"one plain pass", {""}, 1, true},
        {"seven plain passes", {"", "", "", "", "", "", ""}, 7, true},
        {"vertex-lit and forward passes", {"Always", "VertexLM", "ForwardBase", "ForwardAdd", "Vertex"}, 3, true},
    };
    for (const SkyPassCase& test : cases)
    {
        std::string passes;
        for (size_t i = 0; i < test.lightModes.size(); ++i)
        {
            // Puts the comma in front of each pass but the first, as JSON allows no trailing
            // comma.
            passes += i == 0 ? "" : ", ";
            passes += "{ \"name\": \"P" + std::to_string(i) + "\", ";
            if (test.lightModes[i][0] != '\0')
                passes += std::string("\"tags\": { \"LightMode\": \"") + test.lightModes[i] + "\" }, ";
            passes += "\"state\": { \"zTest\": 4, \"zWrite\": 0, \"cull\": 0 } }";
        }
        const std::string description =
            "{ \"name\": \"Test/Sky\", \"subShaders\": [ { \"passes\": [ " + passes + " ] } ] }";
        Shader* shader = Keep(BakeSkyShader(description, kSkyPlainGlsl));
        ASSERT_TRUE(shader->IsSupported()) << test.what;
        Material* material = Keep(Material::CreateMaterial(shader, 0));
        // Makes sure that no pass got lost in baking; otherwise the draw counts below would be
        // measured against the wrong shader.
        ASSERT_EQ(static_cast<int>(test.lightModes.size()), material->GetPassCount()) << test.what;

        PrepareTarget(device, camera);
        RenderSkybox(material, camera);
        const GfxDeviceStats::DrawCounters& draws = device.Device().GetFrameStats().draws;
        EXPECT_EQ(test.expectedDraws, draws.calls) << test.what;
        // The call count can't tell the shapes apart when six passes are drawn: both give 6 calls.
        // The vertices do: 36 for the cube, 6 times the sphere's count for the sphere.
        EXPECT_EQ(test.expectedDraws * (test.sphere ? sphereVertices : 6), draws.vertices) << test.what;
        // The shared shader writes plain white, so a white centre on the black target proves that
        // the sky covers it.
        EXPECT_EQ(SkyPixel(255, 255, 255), device.ReadPixel(32, 32)) << test.what;
    }
    StopDevice();
}

// The gradient sky on the sphere: straight up the sky colour, straight down the ground, at the horizon its own.
TEST_F(SkyboxPixelTest, TheGradientSkyShowsItsColoursUpDownAndAtTheHorizon)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    StartDevice(device);
    const AuthoredShader& authored = FindSkyAuthoredShader("Skybox-Gradient");
    Shader* shader = Keep(BakeSkyShader(authored.description, authored.glsl));
    ASSERT_TRUE(shader->IsSupported());
    EXPECT_TRUE(shader->HasLitPasses());
    Material* material = Keep(Material::CreateMaterial(shader, 0));
    const ColorRGBAf sky(0.2f, 0.4f, 0.8f, 1), horizon(0.9f, 0.8f, 0.7f, 1), ground(0.3f, 0.25f, 0.1f, 1);
    material->SetColor(FastPropertyName("_SkyColor"), sky);
    material->SetColor(FastPropertyName("_HorizonColor"), horizon);
    material->SetColor(FastPropertyName("_GroundColor"), ground);
    Camera& camera = MakeCamera("sky");
    camera.SetAspect(1.0f);
    // A narrow view brings the sampled pixel's direction closer to the look direction, so the
    // gradient has changed little from the pure colour there.
    camera.SetFov(30.0f);
    struct View
    {
        Vector3f look, up;
        ColorRGBAf expected;
    };
    const View views[] = {
        {{0, 1, 0}, {0, 0, 1}, sky}, {{0, -1, 0}, {0, 0, 1}, ground}, {{1, 0, 0}, {0, 1, 0}, horizon}};
    for (const View& view : views)
    {
        Look(camera, view.look, view.up);
        PrepareTarget(device, camera);
        RenderSkybox(material, camera);
        EXPECT_EQ(1, device.Device().GetFrameStats().draws.calls);
        const uint32_t pixel = device.ReadPixel(32, 32);
        // The wanted values need not be whole bytes: the ground's green is 0.25 * 255 = 63.75.
        // That and the slight slope of the gradient are why the comparison allows 2 steps.
        const float wanted[3] = {view.expected.r, view.expected.g, view.expected.b};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(wanted[c] * 255.0f, SkyChannel(pixel, c), 2.0) << "channel " << c;
    }
    StopDevice();
}

// Through the camera's own loop: a skybox clear draws the camera's own sky between camera events 14 and 15.
TEST_F(SkyboxPixelTest, TheRenderLoopDrawsTheCamerasOwnSkyBetweenTheSkyEvents)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    StartDevice(device);
    Material* material = MakeSixSidedMaterial();
    Camera& camera = MakeCamera("sky");
    camera.SetAspect(1.0f);
    camera.SetClearFlags(Camera::kClearSkybox);
    EngineString error;
    // The cast keeps a null result null, so the assertion below it still catches a component that
    // could not be added and prints the reason.
    auto* skybox = static_cast<Skybox*>(AddComponentByClassName(camera.GetGameObject(), "Skybox", &error));
    ASSERT_NE(nullptr, skybox) << error.c_str();
    skybox->SetMaterial(material);
    Look(camera, Vector3f(0, 0, -1), Vector3f(0, 1, 0));

    // Cleared before the handler goes in, so the list holds this frame's events alone.
    s_SkyEvents.clear();
    SetCameraEventHandler(&RecordSkyEvent);
    PrepareTarget(device, camera);
    // The frame's order is fixed: scene and loop are made, BeginRender ties them to the camera,
    // Run draws, then Cleanup, DeleteRenderLoop and the scene's Release follow. The loop is
    // deleted before the scene it was begun with is released.
    SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
    RenderLoop* loop = CreateRenderLoop(camera);
    CameraRenderLoop::BeginRender(camera, *scene, *loop);
    CullResults results;
    ShadowMapCache shadowMaps;
    CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
    CameraRenderLoop::Cleanup(*loop);
    DeleteRenderLoop(loop);
    scene->Release();
    // The handler is not part of the fixture and Release doesn't clear it, so the test takes it
    // out itself.
    SetCameraEventHandler(nullptr);

    const uint8_t* back = kSkyFaces[1].colour;
    EXPECT_EQ(SkyPixel(back[0], back[1], back[2]), device.ReadPixel(32, 32));
    // Keeps just the two sky events, so other camera events may come and go without breaking the
    // test. Comparing the whole list then fails on a missing, repeated or swapped event.
    std::vector<int> skyEvents;
    for (int cameraEvent : s_SkyEvents)
        if (cameraEvent == kCameraEventBeforeSkybox || cameraEvent == kCameraEventAfterSkybox)
            skyEvents.push_back(cameraEvent);
    EXPECT_EQ((std::vector<int>{kCameraEventBeforeSkybox, kCameraEventAfterSkybox}), skyEvents);

    // Disabled, the component gives way to the render settings, which have no sky here: no sky, no sky events.
    skybox->SetEnabled(false);
    s_SkyEvents.clear();
    SetCameraEventHandler(&RecordSkyEvent);
    PrepareTarget(device, camera);
    // The first frame's scene and loop are gone by now, so the second frame needs new ones. The
    // cull results and the shadow map cache are carried over.
    scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
    loop = CreateRenderLoop(camera);
    CameraRenderLoop::BeginRender(camera, *scene, *loop);
    CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
    CameraRenderLoop::Cleanup(*loop);
    DeleteRenderLoop(loop);
    scene->Release();
    SetCameraEventHandler(nullptr);
    EXPECT_EQ(0, device.Device().GetFrameStats().draws.calls);
    for (int cameraEvent : s_SkyEvents)
        EXPECT_TRUE(cameraEvent != kCameraEventBeforeSkybox && cameraEvent != kCameraEventAfterSkybox);
    StopDevice();
}

// A device that ends without the sky's buffers being released takes them with it; the next device, often made
// at the same address, draws the cube and the sphere from buffers of its own.
TEST_F(SkyboxPixelTest, ANewDeviceDrawsTheSkyFromBuffersOfItsOwn)
{
    // Made outside the loop: the same camera is used with all three devices.
    Camera& camera = MakeCamera("sky");
    camera.SetAspect(1.0f);
    const int sphereVertices = SphereVertexCount();
    // The first round has no earlier device of this test behind it. The second and third each
    // follow one that ended with its sky buffers unreleased, and would fail if buffers from that
    // device were used again.
    for (int round = 0; round < 3; ++round)
    {
        GLESTestDevice device(3);
        VANTO_REQUIRE_GLES_DEVICE(device);
        StartDevice(device);
        Material* cube = MakeSixSidedMaterial();
        const AuthoredShader& authored = FindSkyAuthoredShader("Skybox-Gradient");
        Material* sphere = Keep(Material::CreateMaterial(Keep(BakeSkyShader(authored.description, authored.glsl)), 0));
        sphere->SetColor(FastPropertyName("_SkyColor"), ColorRGBAf(0.2f, 0.4f, 0.8f, 1));

        Look(camera, kSkyFaces[2].look, kSkyFaces[2].up);
        PrepareTarget(device, camera);
        RenderSkybox(cube, camera);
        const uint8_t* right = kSkyFaces[2].colour;
        EXPECT_EQ(SkyPixel(right[0], right[1], right[2]), device.ReadPixel(32, 32)) << "round " << round;
        EXPECT_EQ(36, device.Device().GetFrameStats().draws.vertices) << "round " << round;

        Look(camera, Vector3f(0, 1, 0), Vector3f(0, 0, 1));
        // Zeroes the counters between the two skies, so the sphere's vertices are not added to the
        // cube's 36.
        PrepareTarget(device, camera);
        RenderSkybox(sphere, camera);
        EXPECT_EQ(sphereVertices, device.Device().GetFrameStats().draws.vertices) << "round " << round;
        const uint32_t up = device.ReadPixel(32, 32);
        // Straight up shows _SkyColor, the one colour set on this material: 0.2 gives 51 in red
        // and 0.8 gives 204 in blue.
        EXPECT_NEAR(0.2f * 255.0f, SkyChannel(up, 0), 2.0) << "round " << round;
        EXPECT_NEAR(0.8f * 255.0f, SkyChannel(up, 2), 2.0) << "round " << round;
        // False leaves the cube's and the sphere's buffers behind when this round's device is
        // destroyed at the closing brace, which is the situation under test.
        StopDevice(false);
    }
}

// Materials the sky cannot use as meant: no passes draw nothing; faces without textures show the grey default.
TEST_F(SkyboxPixelTest, NoPassesDrawNothingAndMissingFaceTexturesShowTheDefault)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    StartDevice(device);
    Camera& camera = MakeCamera("sky");
    camera.SetAspect(1.0f);

    Shader* empty =
        Keep(BakeSkyShader(R"({ "name": "Test/NoPasses", "subShaders": [ { "passes": [] } ] })", kSkyPlainGlsl));
    Material* nothing = Keep(Material::CreateMaterial(empty, 0));
    EXPECT_EQ(0, nothing->GetPassCount());
    PrepareTarget(device, camera);
    RenderSkybox(nothing, camera);
    EXPECT_EQ(0, device.Device().GetFrameStats().draws.calls);
    EXPECT_EQ(SkyPixel(0, 0, 0), device.ReadPixel(32, 32));

    Material* bare = MakeSixSidedMaterial();
    // The textures are set first and then replaced by null, so this covers a property that was
    // cleared, not one that was never assigned.
    for (const SkyFace& face : kSkyFaces)
        bare->SetTexture(FastPropertyName(face.property), nullptr);
    for (const SkyFace& face : kSkyFaces)
    {
        Look(camera, face.look, face.up);
        PrepareTarget(device, camera);
        RenderSkybox(bare, camera);
        // A missing texture doesn't drop its face: all six are still drawn, with the default in
        // place of the colour.
        EXPECT_EQ(6, device.Device().GetFrameStats().draws.calls) << face.property;
        const uint32_t pixel = device.ReadPixel(32, 32);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(128, SkyChannel(pixel, c), 1) << face.property << " channel " << c;
    }
    StopDevice();
}

namespace
{
// What a camera event destroys of the sky, and when.
enum class SkyVictim
{
    kComponent,
    kMaterial,
    kCameraObject,
};
struct SkyEventVictim
{
    // The defaults leave the handler unarmed: with a null object it records events and destroys
    // nothing.
    int cameraEvent = -1;
    SkyVictim victim = SkyVictim::kComponent;
    Object* object = nullptr;
};
SkyEventVictim s_SkyEventVictim;

void DestroySkyOnEvent(Camera& camera, int cameraEvent, RenderNodeQueue&)
{
    // Recorded before anything is destroyed, so the event that does the destroying is in the list
    // as well.
    s_SkyEvents.push_back(cameraEvent);
    if (cameraEvent != s_SkyEventVictim.cameraEvent || s_SkyEventVictim.object == nullptr)
        return;
    // Disarms before destroying, so an event raised during the destruction or later in the frame
    // can't destroy the target twice. The null left behind also tells the test that the event was
    // reached.
    Object* object = std::exchange(s_SkyEventVictim.object, nullptr);
    switch (s_SkyEventVictim.victim)
    {
    case SkyVictim::kComponent:
        DestroyObjectWithChecks(object);
        break;
    case SkyVictim::kMaterial:
        DestroyAndFreeObject(object);
        break;
    case SkyVictim::kCameraObject:
        // Goes by the camera passed in, not by the stored object, and takes the whole game object
        // with the Skybox component on it.
        DestroyGameObjectHierarchy(camera.GetGameObject());
        break;
    }
}
} // namespace

// A camera event that destroys the sky's component, its material or the camera itself around the sky leaves the
// loop sound: the sky is drawn only while it still exists, and the after-sky event only for a living camera.
TEST_F(SkyboxPixelTest, CameraEventsThatDestroyTheSkyAroundItsDrawing)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    StartDevice(device);
    struct Case
    {
        const char* what;
        int cameraEvent;
        SkyVictim victim;
        int draws;
        std::vector<int> events;
    };
    // Destroying something before the sky gives 0 draws, and after it 6, since the cube is already
    // drawn. The after-sky event is missing in one case, where the camera is gone before it could
    // be sent.
    const Case cases[] = {
        {"before: the component",
         kCameraEventBeforeSkybox,
         SkyVictim::kComponent,
         0,
         {kCameraEventBeforeSkybox, kCameraEventAfterSkybox}},
        {"before: the material",
         kCameraEventBeforeSkybox,
         SkyVictim::kMaterial,
         0,
         {kCameraEventBeforeSkybox, kCameraEventAfterSkybox}},
        {"before: the camera", kCameraEventBeforeSkybox, SkyVictim::kCameraObject, 0, {kCameraEventBeforeSkybox}},
        {"after: the component",
         kCameraEventAfterSkybox,
         SkyVictim::kComponent,
         6,
         {kCameraEventBeforeSkybox, kCameraEventAfterSkybox}},
        {"after: the material",
         kCameraEventAfterSkybox,
         SkyVictim::kMaterial,
         6,
         {kCameraEventBeforeSkybox, kCameraEventAfterSkybox}},
        {"after: the camera",
         kCameraEventAfterSkybox,
         SkyVictim::kCameraObject,
         6,
         {kCameraEventBeforeSkybox, kCameraEventAfterSkybox}},
    };
    for (const Case& test : cases)
    {
        // Each case destroys part of its set-up, so material, camera and component are made anew
        // for each.
        Material* material = MakeSixSidedMaterial();
        Camera& camera = MakeCamera("sky");
        // Read while the camera surely exists; after the frame its pointer may no longer be
        // followed.
        const int32_t cameraID = camera.GetInstanceID();
        camera.SetAspect(1.0f);
        camera.SetClearFlags(Camera::kClearSkybox);
        EngineString error;
        auto* skybox = static_cast<Skybox*>(AddComponentByClassName(camera.GetGameObject(), "Skybox", &error));
        ASSERT_NE(nullptr, skybox) << error.c_str();
        skybox->SetMaterial(material);
        Look(camera, Vector3f(0, 0, 1), Vector3f(0, 1, 0));
        // In the camera case this stays the skybox too. The handler then needs it just as a
        // non-null sign that it is armed.
        Object* victim = skybox;
        // A material left in the list would be destroyed a second time by Release. The component
        // and the camera were not entered there and need no such step.
        if (test.victim == SkyVictim::kMaterial)
        {
            // The material leaves the kept objects: the event frees it.
            m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), material));
            victim = material;
        }
        s_SkyEventVictim = {test.cameraEvent, test.victim, victim};
        s_SkyEvents.clear();
        SetCameraEventHandler(&DestroySkyOnEvent);
        PrepareTarget(device, camera);
        SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
        RenderLoop* loop = CreateRenderLoop(camera);
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        CameraRenderLoop::Cleanup(*loop);
        DeleteRenderLoop(loop);
        scene->Release();
        SetCameraEventHandler(nullptr);
        // Shows that the chosen event did fire; without this a case whose event never came could
        // pass for the wrong reason.
        EXPECT_EQ(nullptr, s_SkyEventVictim.object) << test.what;
        EXPECT_EQ(test.draws, device.Device().GetFrameStats().draws.calls) << test.what;
        std::vector<int> skyEvents;
        for (int cameraEvent : s_SkyEvents)
            if (cameraEvent == kCameraEventBeforeSkybox || cameraEvent == kCameraEventAfterSkybox)
                skyEvents.push_back(cameraEvent);
        EXPECT_EQ(test.events, skyEvents) << test.what;

        // The next frame of a camera that lives on finds no sky: nothing drawn, no sky events.
        if (FindObjectInRegistry(cameraID) != &camera)
            continue;
        // Runs a second frame with the plain recorder. In the material cases the component is
        // still on the camera, but with its material gone it must count as having no sky.
        s_SkyEvents.clear();
        SetCameraEventHandler(&RecordSkyEvent);
        PrepareTarget(device, camera);
        scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
        loop = CreateRenderLoop(camera);
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        CameraRenderLoop::Cleanup(*loop);
        DeleteRenderLoop(loop);
        scene->Release();
        SetCameraEventHandler(nullptr);
        EXPECT_EQ(0, device.Device().GetFrameStats().draws.calls) << test.what;
        for (int cameraEvent : s_SkyEvents)
            EXPECT_TRUE(cameraEvent != kCameraEventBeforeSkybox && cameraEvent != kCameraEventAfterSkybox) << test.what;
    }
    StopDevice();
}

// An orthographic camera may see from behind itself (a near plane at or below 0); its sky still lies inside the
// depth range, however far its far plane.
TEST_F(SkyboxPixelTest, AnOrthographicCameraWithANearPlaneBehindItSeesItsSky)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    StartDevice(device);
    Material* material = MakeSixSidedMaterial();
    Camera& camera = MakeCamera("sky");
    camera.SetAspect(1.0f);
    camera.SetOrthographic(true);
    Look(camera, kSkyFaces[0].look, kSkyFaces[0].up);
    const uint8_t* front = kSkyFaces[0].colour;
    const struct
    {
        float nearClip, farClip;
    } planes[] = {{0.0f, 100.0f}, {-1.0f, 1000.0f}, {-100.0f, 100.0f}, {-1000.0f, 10.0f}, {-0.3f, 1.0e6f}};
    for (const auto& plane : planes)
    {
        // Both planes are set before PrepareTarget, which reads the projection matrix made from
        // them.
        camera.SetNear(plane.nearClip);
        camera.SetFar(plane.farClip);
        PrepareTarget(device, camera);
        RenderSkybox(material, camera);
        // A sky outside the depth range would be clipped and leave the black of the clear here.
        EXPECT_EQ(SkyPixel(front[0], front[1], front[2]), device.ReadPixel(32, 32))
            << "near " << plane.nearClip << " far " << plane.farClip;
    }
    StopDevice();
}
