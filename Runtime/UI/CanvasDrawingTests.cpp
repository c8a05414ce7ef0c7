/*
 * Exercises the hand-over of canvas batches to cameras. The tests build canvases, images and
 * cameras through the fixture, call UpdateCanvases so that batches exist, run the two emit slots,
 * and then read back what the cameras hold: the number of renderers, their sequence numbers,
 * sorting keys, materials and buffers. The update has to come first, since the hand-over works
 * from the batches it builds. One test goes on to destroy the canvas and checks that the renderer
 * still held by the camera has been emptied.
 */
#include "Runtime/UI/CanvasDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/Mesh/SharedGfxBuffer.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/UI/CanvasGeometryTestSupport.h"

namespace
{
using UI::Canvas;
using UI::CanvasRenderer;

// Adds to the geometry fixture what drawing needs: the intermediate renderer pools, a shader pass
// context for the global z-test property, and cameras with or without a render texture.
class CanvasDrawingTest : public CanvasGeometryTest
{
protected:
    void SetUp() override
    {
        CanvasGeometryTest::SetUp();
        CreateIntermediateRendererPools();
        // Remembers whether the context was missing beforehand, so that TearDown destroys it only
        // if this fixture created it.
        m_OwnsPassContext = gShaderPassContext == nullptr;
        if (m_OwnsPassContext)
            ShaderPassContext::CreateGlobal();
    }
    void TearDown() override
    {
        DestroyIntermediateRendererPools();
        // Textures are looked up by ID rather than kept as pointers, so one that is already gone
        // is simply not found.
        for (int32_t textureID : m_TextureIDs)
            if (Object* texture = FindObjectInRegistry(textureID))
                DestroyAndFreeObject(texture);
        // The pass context outlives the base teardown, so code that runs while the base fixture
        // cleans up can still reach gShaderPassContext.
        CanvasGeometryTest::TearDown();
        if (m_OwnsPassContext)
            ShaderPassContext::DestroyGlobal();
    }

    Camera& MakeCamera(const char* name)
    {
        GameObject& gameObject = Track(CreateGameObject(name, {"Transform", "Camera"}));
        return *static_cast<Camera*>(gameObject.QueryComponentByType(&TypeOf::Camera));
    }
    // A camera drawing into a render texture: the render manager lists it among the off-screen cameras.
    Camera& MakeOffscreenCamera(const char* name)
    {
        Camera& camera = MakeCamera(name);
        auto* texture = static_cast<RenderTexture*>(
            Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemBaseObject)(kMemBaseObject)));
        texture->Reset();
        texture->SetWidth(32);
        texture->SetHeight(32);
        // The texture does not go through Track as the game objects do; without this entry
        // TearDown would not destroy it.
        m_TextureIDs.push_back(texture->GetInstanceID());
        camera.SetTargetTexture(texture);
        return camera;
    }
    Canvas& MakeCameraCanvas(const char* name, Camera& camera)
    {
        Canvas& canvas = MakeCanvas(name, UI::kScreenSpaceCamera);
        canvas.SetWorldCamera(camera.GetInstanceID());
        return canvas;
    }
    CanvasRenderer& AddImage(Canvas& canvas, Material& material, const char* name = "Image")
    {
        return MakeImage(name, *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), material);
    }

    // The batch renderers a camera holds, in the order they were handed over.
    static std::vector<CanvasBatchIntermediateRenderer*> BatchRenderers(Camera& camera)
    {
        // The unchecked cast holds as long as nothing but the canvas hand-over adds intermediate
        // renderers to these cameras. The pointers are borrowed from the camera's list.
        std::vector<CanvasBatchIntermediateRenderer*> renderers;
        IntermediateRenderers& list = camera.GetIntermediateRenderers();
        for (int i = 0; i < list.GetCount(); ++i)
            renderers.push_back(static_cast<CanvasBatchIntermediateRenderer*>(&list.GetRenderer(i)));
        return renderers;
    }
    static float GlobalZTestMode()
    {
        const ShaderPropertySheet& globals = gShaderPassContext->properties;
        return globals.GetFloatAt(
            globals.FindPropertyIndex(FastPropertyName(UI::kCanvasZTestModeName), kShaderPropFloat));
    }
    // The frame's two hand-over slots, as the core slot calls them.
    static void HandOverAsTheFrameDoes()
    {
        // Going through the registered slots, not the hand-over functions, tests the registration
        // as well.
        GetPlayerLoopSlots().canvasEmitGeometryA();
        GetPlayerLoopSlots().canvasEmitGeometryB();
    }

    std::vector<int32_t> m_TextureIDs;
    bool m_OwnsPassContext = false;
};

TEST_F(CanvasDrawingTest, CameraCanvasesGoToTheirOwnCameraAndWorldCanvasesToEveryCameraOfBothLists)
{
    Material& material = MakeMaterial();
    Camera& eye = MakeCamera("Eye");
    Camera& other = MakeCamera("Other");
    Camera& offscreen = MakeOffscreenCamera("Offscreen");
    // Guards the counts below: a leftover off-screen camera would receive the world canvas too and
    // raise its user count.
    ASSERT_EQ(1u, GetRenderManager().GetOffscreenCameras().size());
    Canvas& onEye = MakeCameraCanvas("OnEye", eye);
    Canvas& world = MakeCanvas("World", UI::kWorldSpace);
    Canvas& overlay = MakeCanvas("Overlay");
    AddImage(onEye, material);
    AddImage(world, material);
    AddImage(overlay, material);
    UpdateCanvases();

    HandOverAsTheFrameDoes();
    EXPECT_EQ(UI::kCanvasZTestCamera, GlobalZTestMode());
    // Eye gets OnEye and World, while Other and Offscreen get World alone.
    EXPECT_EQ(2u, BatchRenderers(eye).size());
    EXPECT_EQ(1u, BatchRenderers(other).size());
    EXPECT_EQ(1u, BatchRenderers(offscreen).size());
    // Off-screen cameras first; one count runs over the canvases and cameras of each list.
    EXPECT_EQ(1u, BatchRenderers(offscreen)[0]->GetSequence());
    // The count starts again at 1 for this list: OnEye on Eye is 1, World on Eye is 2 and World on
    // Other is 3.
    EXPECT_EQ(1u, BatchRenderers(eye)[0]->GetSequence()) << "the camera canvas, first in the manager's order";
    EXPECT_EQ(2u, BatchRenderers(eye)[1]->GetSequence());
    EXPECT_EQ(3u, BatchRenderers(other)[0]->GetSequence());
    EXPECT_EQ(onEye.GetRendererUsers().size_slow(), 1u);
    EXPECT_EQ(world.GetRendererUsers().size_slow(), 3u);
    EXPECT_TRUE(overlay.GetRendererUsers().empty());
}

TEST_F(CanvasDrawingTest, ADisabledCameraReceivesNothingExceptWhenAScriptRendersItByHand)
{
    Material& material = MakeMaterial();
    Camera& idle = MakeCamera("Idle");
    idle.SetEnabled(false);
    Canvas& onIdle = MakeCameraCanvas("OnIdle", idle);
    AddImage(onIdle, material);
    AddImage(MakeCanvas("World", UI::kWorldSpace), material);
    UpdateCanvases();

    HandOverAsTheFrameDoes();
    int32_t counter = 0;
    // A direct call without forcing must leave the counter alone too, so that a skipped camera
    // uses up no sequence number.
    UI::AddCanvasToCamera(onIdle, &idle, counter, false);
    EXPECT_TRUE(BatchRenderers(idle).empty());
    EXPECT_EQ(0, counter);

    // The standalone render's callbacks: the canvas update, then this camera's canvases, forced.
    GetBeforeStandaloneRenderCallbacks().Invoke(idle);
    // Both canvases arrive now although the camera is still disabled, and they are numbered from
    // 1.
    const std::vector<CanvasBatchIntermediateRenderer*> renderers = BatchRenderers(idle);
    ASSERT_EQ(2u, renderers.size());
    EXPECT_EQ(1u, renderers[0]->GetSequence());
    EXPECT_EQ(2u, renderers[1]->GetSequence());
    EXPECT_EQ(UI::kCanvasZTestCamera, GlobalZTestMode());
}

TEST_F(CanvasDrawingTest, ACanvasWithoutDrawableGeometryCreatesNoRenderer)
{
    Material& material = MakeMaterial();
    Camera& eye = MakeCamera("Eye");
    // Two ways to have nothing to draw: a canvas with no image, and an image whose colour has zero
    // alpha.
    MakeCanvas("Empty", UI::kWorldSpace);
    CanvasRenderer& faded = AddImage(MakeCanvas("Faded", UI::kWorldSpace), material);
    faded.SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f));
    UpdateCanvases();
    HandOverAsTheFrameDoes();
    EXPECT_TRUE(BatchRenderers(eye).empty());
}

// Root batches A, then the nested canvas's B at its marker, then C: three renderers numbered in that order.
TEST_F(CanvasDrawingTest, ANestedCanvasesBatchesAreHandedOverWhereItsMarkerSits)
{
    // Three different materials let a renderer be recognised by its material ID.
    Material& first = MakeMaterial();
    Material& nestedMaterial = MakeMaterial();
    Material& last = MakeMaterial();
    Camera& eye = MakeCamera("Eye");
    Canvas& root = MakeCanvas("Root", UI::kWorldSpace);
    MakeImage("A", *root.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), first);
    Canvas& nested = MakeCanvas("Nested", UI::kWorldSpace, root.GetRectTransform());
    MakeImage("B", *nested.GetRectTransform(), MakeQuadMesh(5, 5, 10, 10), nestedMaterial);
    MakeImage("C", *root.GetRectTransform(), MakeQuadMesh(8, 8, 10, 10), last);
    UpdateCanvases();
    // Without the parent link Nested would count as a root of its own, and the order below would
    // prove nothing about markers.
    ASSERT_EQ(&root, nested.GetParentCanvas());

    HandOverAsTheFrameDoes();
    const std::vector<CanvasBatchIntermediateRenderer*> renderers = BatchRenderers(eye);
    ASSERT_EQ(3u, renderers.size());
    EXPECT_EQ(first.GetInstanceID(), renderers[0]->GetMaterial(0));
    EXPECT_EQ(nestedMaterial.GetInstanceID(), renderers[1]->GetMaterial(0));
    EXPECT_EQ(last.GetInstanceID(), renderers[2]->GetMaterial(0));
    for (size_t i = 0; i < renderers.size(); ++i)
        EXPECT_EQ(i + 1, renderers[i]->GetSequence());
    EXPECT_EQ(renderers[1]->GetVertexBuffer(), nested.GetBatchData().vertexBuffer) << "the nested canvas's geometry";
    // The renderer is registered with the canvas that owns its geometry, not with the root whose
    // batches surround it.
    EXPECT_EQ(nested.GetRendererUsers().size_slow(), 1u);
}

TEST_F(CanvasDrawingTest, SortingKeysOrderLayersFirstThenOrders)
{
    // The keys are neighbours: 0x80010000 for the lowest order in layer 1 and 0x8000FFFF for the
    // highest order in layer 0. Both fit layer + 32768 in the upper 16 bits and order + 32768 in
    // the lower 16, so an order cannot lift a canvas into the next layer.
    EXPECT_EQ(2147549184u, MakeRendererSortingKey(1, -32768));
    EXPECT_EQ(2147549183u, MakeRendererSortingKey(0, 32767));

    Material& material = MakeMaterial();
    Camera& eye = MakeCamera("Eye");
    Canvas& low = MakeCanvas("Low", UI::kWorldSpace);
    low.SetSortingOrder(-32768);
    Canvas& high = MakeCanvas("High", UI::kWorldSpace);
    high.SetSortingOrder(32767);
    Canvas& inherits = MakeCanvas("Inherits", UI::kWorldSpace, high.GetRectTransform());
    inherits.SetSortingOrder(5); // ignored: a nested canvas that does not override sorting sorts as its parent
    AddImage(low, material);
    AddImage(inherits, material);
    UpdateCanvases();
    HandOverAsTheFrameDoes();
    const std::vector<CanvasBatchIntermediateRenderer*> renderers = BatchRenderers(eye);
    // High has no image of its own, so the two renderers come from Low and Inherits; the second
    // key carries High's 32767, not the 5.
    ASSERT_EQ(2u, renderers.size());
    EXPECT_EQ(MakeRendererSortingKey(0, -32768), renderers[0]->GetSortingKey());
    EXPECT_EQ(MakeRendererSortingKey(0, 32767), renderers[1]->GetSortingKey());
}

TEST_F(CanvasDrawingTest, ACanvasDestroyedBeforeTheFrameEndsLeavesItsRenderersEmpty)
{
    Material& material = MakeMaterial();
    Camera& eye = MakeCamera("Eye");
    Canvas& world = MakeCanvas("World", UI::kWorldSpace);
    AddImage(world, material);
    UpdateCanvases();
    HandOverAsTheFrameDoes();
    ASSERT_EQ(1u, BatchRenderers(eye).size());
    // This reference is used after the canvas is gone: the renderer stays in the camera's list and
    // outlives the canvas.
    CanvasBatchIntermediateRenderer& renderer = *BatchRenderers(eye)[0];
    EXPECT_EQ(2, renderer.GetVertexBuffer()->GetRefCount());

    DestroyGameObjectHierarchy(world.GetGameObject());
    EXPECT_TRUE(renderer.GetBatches().empty());
    EXPECT_EQ(nullptr, renderer.GetVertexBuffer());
    RenderNodeQueue queue;
    RenderNodeCullEntry entry;
    entry.renderer = &renderer;
    // FillRenderNode is given the index of a node that is already in the queue. It returns -1 for
    // the emptied renderer, and the test then takes the unused node out again.
    entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
    EXPECT_EQ(-1, renderer.FillRenderNode(queue, entry));
    queue.RemoveLastNode();
}
} // namespace
