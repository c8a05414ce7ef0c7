/*
 * Builds small canvas scenes through the fixture's helpers, runs canvas updates over them and
 * checks what reaches the element table, the vertex and index totals, the batches and the absolute
 * depths. Setters on renderers and groups leave change flags behind, and the next update carries
 * those changes into the elements, so a check of pending flags has to come before UpdateCanvases
 * and a check of elements after it. Rebuilds are counted through the mock device's buffer writes.
 * Two tests call WillRenderCanvases directly, to leave batch jobs running while objects are
 * destroyed or switched off. The last tests cover the stored layout of a canvas group, including
 * an older layout and swapped byte order.
 */
#include "Runtime/UI/CanvasElements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/UI/CanvasGeometryTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using UI::Canvas;
using UI::CanvasGroup;
using UI::CanvasRenderer;

// Holds the helpers for canvas groups, element access and build counting; scene creation and
// UpdateCanvases come from the base fixture.
class CanvasElementsTest : public CanvasGeometryTest
{
protected:
    // The ignore flag is stored before the alpha is set, so anything reacting to the alpha change
    // already sees the final flag. The cast is unchecked: the class number passed to AddComponent
    // must be the canvas group's.
    CanvasGroup& AddGroup(GameObject& gameObject, float alpha, bool ignoreParents = false)
    {
        auto* group = static_cast<CanvasGroup*>(AddComponent(gameObject, 225, nullptr, nullptr));
        group->SetStoredIgnoreParentGroups(ignoreParents);
        group->SetAlpha(alpha);
        return *group;
    }
    // Valid only for a renderer that has been collected by an update: an unattached handle has a
    // null table and index -1, which the cast to size_t would turn into a huge index. The result
    // points into the table's vector, so fetch it again after an update rather than keeping the
    // reference.
    static const UI::CanvasRenderElement& MainElement(CanvasRenderer& renderer)
    {
        const UI::CanvasElementHandle& handle = renderer.GetMainHandle();
        return handle.elementData->elements[static_cast<size_t>(handle.elementIndex)];
    }
    // Each build maps both buffers once.
    int BuildsSoFar() const { return m_Device.writesBegun / 2; }
};

TEST_F(CanvasElementsTest, PopInstructionPutsTwoElementsAroundTheDescendants)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    CanvasRenderer& mask = MakeImage("Mask", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), material);
    mask.SetHasPopInstruction(true);
    // The count comes before the material, because SetPopMaterial rejects an index outside the
    // current list.
    mask.SetPopMaterialCount(1);
    mask.SetPopMaterial(&material, 0);
    CanvasRenderer& inner =
        MakeImage("Inner", *mask.GetGameObject().QueryTransform(), MakeQuadMesh(0, 0, 5, 5), material);
    UpdateCanvases();

    const UI::CanvasElementData& data = canvas.GetElementData();
    ASSERT_EQ(3u, data.elements.size());
    // The table is in drawing order: the mask's main element, then everything below the mask, then
    // its pop element. The mask therefore owns indices 0 and 2, with Inner at 1 between them.
    EXPECT_EQ(0, mask.GetMainHandle().elementIndex);
    EXPECT_EQ(1, inner.GetMainHandle().elementIndex);
    EXPECT_EQ(2, mask.GetPopHandle().elementIndex);
    EXPECT_EQ(material.GetInstanceID(), data.elements[2].materialIDs[0]);
    // Both of the mask's elements count its vertices.
    EXPECT_EQ(4 * 3, data.vertexTotal);
    // Three elements of one quad each give 3 * 6 = 18 indices, although only two renderers exist.
    EXPECT_EQ(6 * 3, data.indexTotal);
}

TEST_F(CanvasElementsTest, NestedCanvasesGiveOnePlaceholderAndAbsoluteDepthsFollowTheHierarchy)
{
    Canvas& root = MakeCanvas("Root");
    Material& material = MakeMaterial();
    // Creation order gives sibling order here, and the expected indices and depths below depend on
    // it.
    CanvasRenderer& first = MakeImage("First", *root.GetRectTransform(), MakeQuadMesh(0, 0, 4, 4), material);
    Canvas& nested = MakeCanvas("Nested", UI::kScreenSpaceOverlay, root.GetRectTransform());
    CanvasRenderer& a = MakeImage("A", *nested.GetRectTransform(), MakeQuadMesh(0, 0, 4, 4), material);
    CanvasRenderer& b = MakeImage("B", *nested.GetRectTransform(), MakeQuadMesh(0, 0, 4, 4), material);
    Canvas& empty = MakeCanvas("Empty", UI::kScreenSpaceOverlay, root.GetRectTransform());
    CanvasRenderer& last = MakeImage("Last", *root.GetRectTransform(), MakeQuadMesh(0, 0, 4, 4), material);
    ASSERT_TRUE(root.HasChildCanvas(nested));
    ASSERT_TRUE(root.HasChildCanvas(empty));
    UpdateCanvases();

    const UI::CanvasElementData& data = root.GetElementData();
    ASSERT_EQ(3u, data.elements.size());
    EXPECT_FALSE(data.elements[0].placeholder);
    EXPECT_TRUE(data.elements[1].placeholder);
    EXPECT_FALSE(data.elements[2].placeholder);
    // The first nested canvas with content gets order 0. The canvas without renderers gets no
    // placeholder and reports -1, which is why the root has three elements and not four.
    EXPECT_EQ(0.0f, nested.GetHierarchyOrder());
    EXPECT_EQ(-1.0f, empty.GetHierarchyOrder());
    EXPECT_EQ(2u, nested.GetElementData().elements.size());

    // Numbering descends into the nested canvas where its placeholder stands: First takes 0, A and
    // B take 1 and 2, and Last continues with 3. The placeholder itself uses up no number.
    EXPECT_EQ(0, first.GetAbsoluteDepth());
    EXPECT_EQ(1, a.GetAbsoluteDepth());
    EXPECT_EQ(2, b.GetAbsoluteDepth());
    EXPECT_EQ(3, last.GetAbsoluteDepth());
    // The marker batch sits between the root's draw calls.
    const UI::CanvasBatchData& batches = root.GetBatchData();
    // First and Last share a material, yet they can't merge into one batch, since the nested
    // canvas has to be drawn between them.
    ASSERT_EQ(3u, batches.batches.size());
    EXPECT_EQ(1, batches.batches[1].nestedCanvasMarker);
    EXPECT_EQ(0, batches.batches[1].drawCallCount);
}

TEST_F(CanvasElementsTest, CanvasAlphaZeroBuildsNothingAndKeepsTheElements)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    MakeImage("Image", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), material);
    UpdateCanvases();
    ASSERT_EQ(1, canvas.GetBatchData().drawCallCount);

    CanvasGroup& group = AddGroup(canvas.GetGameObject(), 0.0f);
    // Flagged by hand, so the update looks at the canvas alpha again whether or not adding the
    // group has marked the canvas.
    canvas.FlagForRebuild();
    UpdateCanvases();
    // An alpha of zero skips the drawing output only. The element stays in the table, so raising
    // the alpha later needs a rebuild and no new collection.
    EXPECT_EQ(0, canvas.GetBatchData().drawCallCount);
    EXPECT_EQ(1u, canvas.GetElementData().elements.size());

    group.SetAlpha(0.5f);
    canvas.FlagForRebuild();
    UpdateCanvases();
    EXPECT_EQ(1, canvas.GetBatchData().drawCallCount);
}

TEST_F(CanvasElementsTest, InheritedAlphaStopsAtAGroupIgnoringItsParents)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    GameObject& outer = MakeNode("Outer", *canvas.GetRectTransform());
    AddGroup(outer, 0.5f);
    GameObject& inner = MakeNode("Inner", *outer.QueryTransform());
    CanvasGroup& innerGroup = AddGroup(inner, 0.8f, true);
    CanvasRenderer& image = MakeImage("Image", *inner.QueryTransform(), MakeQuadMesh(0, 0, 10, 10), material);
    UpdateCanvases();
    // The walk starts at the image and ends at the inner group, so the outer 0.5 is left out and
    // 0.8 remains.
    EXPECT_FLOAT_EQ(0.8f, MainElement(image).inheritedAlpha);

    // Without the stop both groups multiply.
    innerGroup.SetStoredIgnoreParentGroups(false);
    // Storing the flag is followed by an explicit notification, which makes the renderers below
    // take up the new product.
    innerGroup.NotifyGroupChanged();
    UpdateCanvases();
    // Now the walk goes on to the outer group: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(0.4f, MainElement(image).inheritedAlpha);
}

TEST_F(CanvasElementsTest, ColourChangesRebuildButMovingTheWholeCanvasDoesNot)
{
    Canvas& canvas = MakeCanvas("World", UI::kWorldSpace);
    Material& material = MakeMaterial();
    CanvasRenderer& image = MakeImage("Image", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), material);
    UpdateCanvases();
    const int builds = BuildsSoFar();
    // A copy and not a reference, because the update below may rewrite the element in place.
    const Matrix4x4f before = MainElement(image).canvasTransform;

    canvas.GetRectTransform()->SetPosition(Vector3f(50.0f, -20.0f, 3.0f));
    // The moved state is reported even though the update that follows finds nothing to rebuild.
    EXPECT_TRUE(image.GetHasMoved());
    UpdateCanvases();
    EXPECT_EQ(builds, BuildsSoFar()) << "the root moved: canvas-space geometry is unchanged";
    // Compared with a tolerance, as a matrix derived again from the moved transforms may differ in
    // its last digits.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(before[i], MainElement(image).canvasTransform[i], 1e-4f);

    // This changes the image relative to its canvas, so its canvas-space matrix changes and one
    // more build is due.
    image.GetGameObject().QueryTransform()->SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    UpdateCanvases();
    EXPECT_EQ(builds + 1, BuildsSoFar()) << "one element moved";

    image.SetColor(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    UpdateCanvases();
    EXPECT_EQ(builds + 2, BuildsSoFar());
    EXPECT_EQ(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), MainElement(image).color);
}

// ---- Canvas renderer

TEST_F(CanvasElementsTest, SetColorWithTheSameColourStillRebuilds)
{
    Canvas& canvas = MakeCanvas("Root");
    CanvasRenderer& image = MakeImage("Image", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), MakeMaterial());
    UpdateCanvases();
    const int builds = BuildsSoFar();
    // The setter doesn't compare with the stored colour, so a caller that sets the same colour
    // each frame pays for a rebuild each frame.
    image.SetColor(image.GetColor());
    EXPECT_EQ(0x840, image.GetChangeFlags());
    UpdateCanvases();
    EXPECT_EQ(builds + 1, BuildsSoFar());
    EXPECT_EQ(0, image.GetChangeFlags());
}

TEST_F(CanvasElementsTest, MaterialIndexOutsideTheListReportsAndChangesNothing)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    Material& other = MakeMaterial();
    CanvasRenderer& image = MakeImage("Image", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), material);
    UpdateCanvases();

    LogCapture log;
    // The list has one material, so -1 and 1 lie just outside it on either side. Two setters for
    // each of two indices give the four messages expected below; the pop list was never given an
    // entry.
    for (int32_t index : {-1, 1})
    {
        image.SetMaterial(&other, index);
        image.SetPopMaterial(&other, index);
    }
    EXPECT_EQ(4u, log.CountOf("Failed setting material. Index is out of bounds."));
    for (const LogCapture::Message& message : log.Messages())
    {
        // The report is an error that names no object, hence the instance ID of 0.
        EXPECT_EQ(kLogModeError, message.mode);
        EXPECT_EQ(0, message.instanceID);
    }
    EXPECT_EQ(1, image.GetMaterialCount());
    EXPECT_EQ(material.GetInstanceID(), image.GetMaterialID(0));
    EXPECT_EQ(0, image.GetChangeFlags());

    image.SetMaterial(&material, 0);
    EXPECT_EQ(0, image.GetChangeFlags()) << "the same material again";
    // Index 1 was refused above; it becomes valid once the list has grown to two.
    image.SetMaterialCount(2);
    image.SetMaterial(&other, 1);
    EXPECT_EQ(other.GetInstanceID(), image.GetMaterialID(1));
}

TEST_F(CanvasElementsTest, SameTextureAgainDoesNotMarkButAnAlphaOnlyTextureIsRecognised)
{
    Canvas& canvas = MakeCanvas("Root");
    Texture2D& texture = MakeTexture();
    CanvasRenderer& image =
        MakeImage("Image", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), MakeMaterial(), &texture);
    UpdateCanvases();
    // Unlike SetColor, this setter compares first and leaves the flags alone when nothing changes.
    image.SetTexture(&texture);
    EXPECT_EQ(0, image.GetChangeFlags());
    // In the usual texel size layout z and w hold the width and height, here 8 by 4.
    EXPECT_EQ(8.0f, image.GetTexelSize().z);
    EXPECT_EQ(4.0f, image.GetTexelSize().w);

    Texture2D& alpha = MakeTexture(1);
    image.SetTexture(&alpha);
    EXPECT_EQ(0x808, image.GetChangeFlags());
    UpdateCanvases();
    EXPECT_TRUE(MainElement(image).alphaOnly);
    EXPECT_EQ(static_cast<int32_t>(alpha.GetTextureID()), MainElement(image).textureID);
}

TEST_F(CanvasElementsTest, MoreThanEightSubMeshesWarnOncePerSetMeshAndDrawEight)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    // Nine quads over nine sub-meshes leave one quad, so four vertices, in each.
    Mesh& mesh = MakeQuadsMesh(9, 9);
    mesh.SetName("Nine");
    GameObject& node = MakeNode("Image", *canvas.GetRectTransform(), true);
    CanvasRenderer& image = Renderer(node);
    LogCapture log;
    // Setting the same mesh again isn't skipped: both calls check the sub-mesh count and both
    // warn.
    image.SetMesh(&mesh);
    image.SetMesh(&mesh);
    const std::string warning = "Mesh 'Nine' has more than the 8 submeshes. Extra submeshes will be ignored.";
    ASSERT_EQ(2u, log.CountOf(warning));
    EXPECT_EQ(kLogModeWarning, log.Messages()[0].mode);
    EXPECT_EQ(mesh.GetInstanceID(), log.Messages()[0].instanceID);

    // Nine materials make sure that the limit of eight, and not the material count, decides how
    // many sub-meshes are drawn.
    image.SetMaterialCount(9);
    for (int i = 0; i < 9; ++i)
        image.SetMaterial(&material, i);
    UpdateCanvases();
    // The smallest of sub-meshes, materials and the limit wins: of 9, 9 and 8 that is 8, and the
    // total counts 8 * 4 = 32 vertices. With three materials below it is 3.
    EXPECT_EQ(8, MainElement(image).subMeshCount);
    EXPECT_EQ(8 * 4, canvas.GetElementData().vertexTotal);

    image.SetMaterialCount(3);
    UpdateCanvases();
    EXPECT_EQ(3, MainElement(image).subMeshCount) << "fewer materials draw fewer sub-meshes";
}

TEST_F(CanvasElementsTest, ClearOnAnInactiveObjectStillReachesItsElement)
{
    Canvas& canvas = MakeCanvas("Root");
    CanvasRenderer& image = MakeImage("Image", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), MakeMaterial());
    image.SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    UpdateCanvases();
    ASSERT_NE(nullptr, MainElement(image).meshData);

    image.GetGameObject().Deactivate(kNormalDeactivate);
    image.Clear();
    EXPECT_NE(0, image.GetChangeFlags() & 0x400);
    // Queued by hand, so the next update is sure to work through the renderer whether or not Clear
    // queued it while its object was inactive.
    UI::MarkRendererDirty(&canvas, image);
    UpdateCanvases();
    // The handle still leads to an element after the update, but an emptied one: no mesh, the
    // default white colour, and its four vertices taken out of the total.
    EXPECT_EQ(nullptr, MainElement(image).meshData);
    EXPECT_EQ(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), MainElement(image).color);
    EXPECT_EQ(0, canvas.GetElementData().vertexTotal);
}

TEST_F(CanvasElementsTest, HasMovedFromSetMeshUntilTheNextUpdate)
{
    Canvas& canvas = MakeCanvas("Root");
    CanvasRenderer& image = MakeImage("Image", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), MakeMaterial());
    UpdateCanvases();
    EXPECT_FALSE(image.GetHasMoved());
    // The transform stays where it is; a new mesh alone counts as having moved.
    image.SetMesh(&MakeQuadMesh(0, 0, 2, 2));
    EXPECT_TRUE(image.GetHasMoved());
    UpdateCanvases();
    EXPECT_FALSE(image.GetHasMoved());
}

TEST_F(CanvasElementsTest, DestroyingARendererDetachesItsElementsAndFixesTheTotals)
{
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    MakeImage("Keep", *canvas.GetRectTransform(), MakeQuadMesh(0, 0, 10, 10), material);
    CanvasRenderer& gone = MakeImage("Gone", *canvas.GetRectTransform(), MakeQuadMesh(20, 0, 10, 10), material);
    UpdateCanvases();
    ASSERT_EQ(8, canvas.GetElementData().vertexTotal);
    // The element's share must leave the totals with it: two quads gave 8 vertices, and one quad
    // leaves 4.
    DestroyGameObjectHierarchy(gone.GetGameObject());
    UpdateCanvases();
    EXPECT_EQ(1u, canvas.GetElementData().elements.size());
    EXPECT_EQ(4, canvas.GetElementData().vertexTotal);
    EXPECT_EQ(1, canvas.GetBatchData().drawCallCount);
}

TEST_F(CanvasElementsTest, ARendererMovedOutOfANestedCanvasKeepsItsNewElement)
{
    // The root re-collects (and takes the renderer) before the nested canvas lets go of its old table.
    Canvas& root = MakeCanvas("Root");
    Material& material = MakeMaterial();
    MakeImage("First", *root.GetRectTransform(), MakeQuadMesh(0, 0, 4, 4), material);
    Canvas& nested = MakeCanvas("Nested", UI::kScreenSpaceOverlay, root.GetRectTransform());
    MakeImage("Stays", *nested.GetRectTransform(), MakeQuadMesh(0, 0, 4, 4), material);
    CanvasRenderer& moved = MakeImage("Moved", *nested.GetRectTransform(), MakeQuadMesh(0, 0, 4, 4), material);
    UpdateCanvases();
    // The handle names the table that owns it, so comparing addresses tells which canvas the
    // renderer belongs to.
    ASSERT_EQ(&nested.GetElementData(), moved.GetMainHandle().elementData);

    ASSERT_TRUE(moved.GetGameObject().QueryTransform()->SetParent(root.GetRectTransform(), kLocalPositionStays));
    UpdateCanvases();
    ASSERT_EQ(&root.GetElementData(), moved.GetMainHandle().elementData);
    EXPECT_EQ(2, moved.GetAbsoluteDepth()) << "after First and the nested canvas's one renderer";
    EXPECT_EQ(1u, nested.GetElementData().elements.size());

    // A colour change travels through the handle. Had the nested canvas reset that handle while
    // dropping its old table, the change would not reach the root's element.
    moved.SetColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    UpdateCanvases();
    EXPECT_EQ(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), MainElement(moved).color);
}

TEST_F(CanvasElementsTest, MeshReferencesBalanceOverThreadedRebuildsAndTeardownInFlight)
{
    CreateWorkerJobQueue("Test Jobs", "Worker Thread", 3);
    // Six quads dealt out alternately over two sub-meshes put quads 0, 2 and 4 in the first. It
    // uses 12 vertices but spans 0 to 19, which gives the 20 used in the range check below.
    Mesh& mesh = MakeQuadsMesh(6, 2);
    SharedMeshData* shared = mesh.AcquireSharedMeshData();
    // The baseline includes the reference just acquired, which keeps the shared data alive until
    // the test releases it at the end.
    const int32_t alone = shared->GetRefCount();
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    std::vector<CanvasRenderer*> renderers;
    for (int i = 0; i < 3; ++i)
    {
        CanvasRenderer& r = MakeImage("Image", *canvas.GetRectTransform(), mesh, material);
        r.SetMaterialCount(2);
        r.SetMaterial(&material, 1);
        renderers.push_back(&r);
    }
    renderers[0]->SetHasPopInstruction(true);
    renderers[0]->SetPopMaterialCount(1);
    renderers[0]->SetPopMaterial(&material, 0);
    // Three renderers, four elements (one pop), each holding one reference.
    const int32_t held = alone + 3 + 4;
    for (int frame = 0; frame < 40; ++frame)
    {
        // Each frame changes one renderer in turn, with alpha rising from 0.5 to 0.89, so there is
        // always something to rebuild.
        renderers[static_cast<size_t>(frame % 3)]->SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 0.5f + 0.01f * frame));
        // Frames 0, 10, 20 and 30 also collect the elements anew, which has to give up the old
        // references and take new ones without changing the count.
        if (frame % 10 == 0)
            canvas.FlagForRecollection();
        UpdateCanvases();
        // Checked in each frame, so a lost or doubled release shows up where it happens and can't
        // cancel out later.
        ASSERT_EQ(held, shared->GetRefCount()) << "frame " << frame;
    }
    // Builds left running while a renderer goes, the canvas is switched off and on, and the canvas goes.
    renderers[2]->SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    // Starts the update without the rest of UpdateCanvases, so the destruction that follows meets
    // batch work that may still be running.
    UI::GetCanvasManagerPtr()->WillRenderCanvases();
    DestroyGameObjectHierarchy(renderers[2]->GetGameObject());
    UpdateCanvases();
    // The third renderer has no pop instruction, so it gives back two references: its own and that
    // of its one element.
    ASSERT_EQ(held - 2, shared->GetRefCount());
    ASSERT_EQ(1, canvas.GetBatchData().drawCallCount);
    // Each sub-mesh spans 20 vertices: two per main element, one for the pop.
    EXPECT_EQ(40u + 40u + 20u, canvas.GetBatchData().drawCalls[0].range.vertexCount);

    renderers[1]->SetColor(ColorRGBAf(0.25f, 0.5f, 0.5f, 1.0f));
    UI::GetCanvasManagerPtr()->WillRenderCanvases();
    canvas.SetEnabled(false);
    // Switching the canvas off empties the table at once, without waiting for the next update.
    EXPECT_TRUE(canvas.GetElementData().elements.empty());
    canvas.SetEnabled(true);
    UpdateCanvases();
    ASSERT_EQ(held - 2, shared->GetRefCount());
    EXPECT_EQ(1, canvas.GetBatchData().drawCallCount);

    renderers[1]->SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    UI::GetCanvasManagerPtr()->WillRenderCanvases();
    DestroyGameObjectHierarchy(canvas.GetGameObject());
    // The workers are stopped before the final count, so no job can still hold a reference when it
    // is compared.
    DestroyJobSystem();
    EXPECT_EQ(alone, shared->GetRefCount());
    shared->Release();
}

TEST_F(CanvasElementsTest, DestroyingWhileBatchJobsRunWaitsForThemWithoutDeadlock)
{
    // Destruction waits on the batch fence with the object registry locked; a snapshot already running on
    // a worker must not need that lock. Enough elements keep the snapshot busy while the wait begins.
    CreateWorkerJobQueue("Test Jobs", "Worker Thread", 2);
    Canvas& canvas = MakeCanvas("Root");
    Material& material = MakeMaterial();
    Mesh& mesh = MakeQuadMesh(0, 0, 10, 10);
    // This renderer outlives the single removals, so changing its colour can start a fresh build
    // in each round.
    CanvasRenderer& steady = MakeImage("Steady", *canvas.GetRectTransform(), mesh, material);
    for (int i = 0; i < 3000; ++i)
        MakeImage("Image", *canvas.GetRectTransform(), mesh, material);
    UpdateCanvases();
    for (int round = 0; round < 8; ++round)
    {
        // Seven rounds remove one renderer and the eighth removes the canvas, after which the
        // canvas reference must not be used; that is why the checks are skipped then.
        const bool wholeCanvas = round == 7;
        CanvasRenderer& doomed = MakeImage("Doomed", *canvas.GetRectTransform(), mesh, material);
        // Collects the new renderer first, so its element is part of the build that is running
        // when it is destroyed.
        UpdateCanvases();
        steady.SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 0.5f + 0.01f * round));
        UI::GetCanvasManagerPtr()->WillRenderCanvases();
        DestroyGameObjectHierarchy(wholeCanvas ? canvas.GetGameObject() : doomed.GetGameObject());
        if (!wholeCanvas)
        {
            UpdateCanvases();
            // Back to the steady renderer plus the 3000 others.
            EXPECT_EQ(3001u, canvas.GetElementData().elements.size());
        }
    }
    DestroyJobSystem();
}

// ---- Canvas group

TEST_F(CanvasElementsTest, GroupAlphaIsClampedAndUnchangedValuesSendNothing)
{
    Canvas& canvas = MakeCanvas("Root");
    GameObject& holder = MakeNode("Holder", *canvas.GetRectTransform());
    // The 1.5 is clamped to 1 when stored, so setting 1.0 further down counts as unchanged.
    CanvasGroup& group = AddGroup(holder, 1.5f);
    EXPECT_EQ(1.0f, group.GetAlpha());
    CanvasRenderer& image = MakeImage("Image", *holder.QueryTransform(), MakeQuadMesh(0, 0, 10, 10), MakeMaterial());
    UpdateCanvases();

    group.SetAlpha(1.0f);
    group.SetInteractable(true);
    EXPECT_EQ(0, image.GetChangeFlags());
    group.SetAlpha(0.25f);
    // Notification marks the renderers below the group at once; the inherited alpha in the element
    // follows at the update.
    EXPECT_EQ(0x880, image.GetChangeFlags());
    UpdateCanvases();
    EXPECT_FLOAT_EQ(0.25f, MainElement(image).inheritedAlpha);

    // NaN keeps the old alpha and tells nobody.
    group.SetAlpha(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0.25f, group.GetAlpha());
    EXPECT_EQ(0, image.GetChangeFlags());
    UpdateCanvases();
    EXPECT_FLOAT_EQ(0.25f, MainElement(image).inheritedAlpha);
}

TEST_F(CanvasElementsTest, DisabledGroupNeitherMultipliesNorNotifiesUntilEnabled)
{
    Canvas& canvas = MakeCanvas("Root");
    GameObject& holder = MakeNode("Holder", *canvas.GetRectTransform());
    CanvasGroup& group = AddGroup(holder, 0.5f);
    CanvasRenderer& image = MakeImage("Image", *holder.QueryTransform(), MakeQuadMesh(0, 0, 10, 10), MakeMaterial());
    UpdateCanvases();
    ASSERT_FLOAT_EQ(0.5f, MainElement(image).inheritedAlpha);

    // Switching off does notify, unlike the setter called afterwards, and the group then counts as
    // a factor of 1.
    group.SetEnabled(false);
    UpdateCanvases();
    EXPECT_FLOAT_EQ(1.0f, MainElement(image).inheritedAlpha);
    group.SetAlpha(0.2f);
    EXPECT_EQ(0, image.GetChangeFlags()) << "a disabled group's setter notifies nobody";

    // The 0.2 was stored silently while the group was off, so enabling has to announce it.
    group.SetEnabled(true);
    EXPECT_EQ(0x880, image.GetChangeFlags());
    UpdateCanvases();
    EXPECT_FLOAT_EQ(0.2f, MainElement(image).inheritedAlpha);
}

TEST_F(CanvasElementsTest, GroupLayoutStoresItsFieldsAfterTheEnabledFlag)
{
    Canvas& canvas = MakeCanvas("Root");
    GameObject& holder = MakeNode("Holder", *canvas.GetRectTransform());
    CanvasGroup& group = AddGroup(holder, 0.75f, true);
    TypeTree tree(kMemTest);
    GenerateTypeTree(group, tree, 0);
    EXPECT_STREQ("CanvasGroup", tree.Root().GetType());
    std::vector<std::string> fields;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.Next())
        fields.push_back(std::string(child.GetName()) + ":" + child.GetType());
    // Guards the unsigned subtraction in the next check, which would wrap around with fewer than
    // five fields.
    ASSERT_GE(fields.size(), 5u);
    // Compares only the nine characters of the name and leaves the type open, whereas the four
    // fields after it must match in name, type and order.
    EXPECT_EQ("m_Enabled", fields[fields.size() - 5].substr(0, 9));
    const std::vector<std::string> tail(fields.end() - 4, fields.end());
    const std::vector<std::string> expected = {"m_Alpha:float", "m_Interactable:bool", "m_BlocksRaycasts:bool",
                                               "m_IgnoreParentGroups:bool"};
    EXPECT_EQ(expected, tail);
}
// A group stored before "m_IgnoreParentGroups" existed.
class CanvasGroupWithoutIgnoreFlag : public CanvasGroup
{
public:
    using CanvasGroup::CanvasGroup;
    // The tree carries the plain CanvasGroup name although it is written by a derived class, so
    // the reader treats the data as an ordinary group. It goes through the same WriteFields as the
    // bytes, because a tree that differs from the data would make the reader take values from
    // wrong offsets.
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "CanvasGroup", this, 0);
        WriteFields(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { WriteFields(transfer); }

private:
    template <typename TransferFunction> void WriteFields(TransferFunction& transfer)
    {
        // The base fields go first, as in the current layout, and the fixed values below differ
        // from the members' values so that a read can be told from no read.
        Behaviour::Transfer(transfer);
        float alpha = 0.25f;
        bool interactable = false, blocks = false;
        transfer.Transfer(alpha, "m_Alpha");
        transfer.Transfer(interactable, "m_Interactable");
        transfer.Transfer(blocks, "m_BlocksRaycasts");
        // Pads the two one-byte flags to a four-byte boundary.
        transfer.Align();
    }
};

TEST_F(CanvasElementsTest, GroupStreamsRoundTripAndAnOlderLayoutKeepsTheMissingFlag)
{
    Canvas& canvas = MakeCanvas("Root");
    GameObject& holder = MakeNode("Holder", *canvas.GetRectTransform());
    CanvasGroup& source = AddGroup(holder, 0.5f, true);
    source.SetInteractable(false);
    source.SetStoredBlocksRaycasts(false);
    GameObject& other = MakeNode("Other", *canvas.GetRectTransform());
    // The target starts with alpha 1 and the ignore flag off, so the values expected after reading
    // can only come from the source.
    CanvasGroup& target = AddGroup(other, 1.0f, false);
    ReadObjectBytes(target, WriteObjectBytes(source));
    EXPECT_EQ(0.5f, target.GetAlpha());
    EXPECT_FALSE(target.GetInteractable());
    EXPECT_FALSE(target.GetBlocksRaycasts());
    EXPECT_TRUE(target.GetIgnoreParentGroups());

    CanvasGroupWithoutIgnoreFlag old(kMemTest);
    // Reading goes by the stored type tree, matching fields by name, which is what lets a field
    // absent from the data keep its present value.
    ASSERT_TRUE(SafeReadObject(old, target));
    EXPECT_EQ(0.25f, target.GetAlpha());
    EXPECT_FALSE(target.GetInteractable());
    EXPECT_TRUE(target.GetIgnoreParentGroups()); // not in the stored data: kept
}
TEST_F(CanvasElementsTest, GroupReadsFromBigEndianData)
{
    Canvas& canvas = MakeCanvas("Root");
    GameObject& holder = MakeNode("Holder", *canvas.GetRectTransform());
    // 0.375 is exact in binary, so the value can be compared for equality after the round trip.
    CanvasGroup& source = AddGroup(holder, 0.375f, true);
    source.SetStoredBlocksRaycasts(false);
    dynamic_array<uint8_t> bytes = WriteObjectBytes(source);
    // The base's game object reference (4-byte identifier, 8-byte path identifier) and enabled flag, then
    // the alpha and the three flags.
    ASSERT_EQ(24u, bytes.size());
    // Builds big-endian data by turning round each multi-byte value: the two identifiers at 0 to 3
    // and 4 to 11, and the alpha at 16 to 19. The enabled flag at 12 and the three flags from 20
    // are single bytes and stay as they are; padding fills the 24 bytes.
    std::reverse(bytes.begin(), bytes.begin() + 4);
    std::reverse(bytes.begin() + 4, bytes.begin() + 12);
    std::reverse(bytes.begin() + 16, bytes.begin() + 20);

    GameObject& other = MakeNode("Other", *canvas.GetRectTransform());
    CanvasGroup& target = AddGroup(other, 1.0f, false);
    MemoryCacheReader cache(bytes);
    SwappedStreamReader reader(TransferFlags::SwapEndianness, kMemTest);
    // The cache reads from the byte array, so both have to stay alive until the transfer is done.
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    target.TransferSwappedRead(reader);
    EXPECT_EQ(0.375f, target.GetAlpha());
    EXPECT_TRUE(target.GetInteractable());
    EXPECT_FALSE(target.GetBlocksRaycasts());
    EXPECT_TRUE(target.GetIgnoreParentGroups());
}
} // namespace
