/*
 * Checks Renderer components on a real game object: their defaults, how they enter and leave the
 * renderer scene, the visibility notices they get, the limits their setters keep, and the render
 * nodes they fill. The fixture makes a game object for each test, and a helper attaches a counting
 * renderer to it. That renderer stays out of the scene until the pending renderers are processed.
 * The scene and the lightmap settings manager are shared by the whole process, so a test that
 * raises the rendering depth or swaps the manager puts it back before it ends.
 */
#include "Runtime/Graphics/Renderer.h"

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/LightProbeTestSupport.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Testing/LogCapture.h"

namespace
{
// A concrete renderer kind that counts what it is told.
class CountingRenderer : public Renderer
{
public:
    explicit CountingRenderer(MemLabelIdentifier label) : Renderer(label, 0) {}
    // Borrows the MeshRenderer record, so type queries on this class answer MeshRenderer.
    const TypeRecord* GetType() const override { return &TypeOf::MeshRenderer; }
    // The count is added on top of the base behaviour, which still runs; the same goes for
    // BecameVisible.
    void BecameInvisible() override
    {
        ++invisibleCalls;
        Renderer::BecameInvisible();
    }
    void BecameVisible() override
    {
        ++visibleCalls;
        Renderer::BecameVisible();
    }
    // A box around the origin with half size 1. With the transform left as created, this gives the
    // extent of 1 that the scene entry test reads back.
    void UpdateLocalAABB() override { m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)); }
    // What terrain trees do: name one probe for the renderer.
    void SetFixedLightProbe(int32_t probe)
    {
        // The hint alone is not enough: an ordinary probe search also stores its last cell there.
        // This flag is what makes the number count as a fixed probe.
        SetFlagField(13, 1u, 1u);
        SetLightProbeHint(probe);
    }
    int visibleCalls = 0;
    int invisibleCalls = 0;
};

class RendererComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come first, since the next line creates a component by its class name.
        EnsureGameObjectClassesInitialized();
        m_GameObject = &CreateGameObject("renderer", {"Transform"});
    }
    void TearDown() override
    {
        DestroyGameObjectHierarchy(*m_GameObject);
        // Some tests end with their renderer never processed, so what is still pending is dealt
        // with here and does not reach the next test.
        Renderer::ProcessPendingRenderers(true);
    }
    // Gives back a renderer that is awake but only pending: its scene handle is -1 until
    // ProcessPendingRenderers runs. The game object owns it, so tests do not delete it.
    CountingRenderer& Attach()
    {
        auto* renderer = VANTO_NEW(CountingRenderer, kMemBaseObject)(kMemBaseObject);
        // The ID is assigned before attaching and waking, so both steps work on an object that
        // already has its identity.
        Object::AssignNewInstanceID(renderer);
        m_GameObject->AttachComponent(*renderer);
        renderer->AwakeFromLoad(0);
        return *renderer;
    }

    GameObject* m_GameObject = nullptr;
};

TEST_F(RendererComponentTest, ConstructionSetsTheRendererDefaults)
{
    CountingRenderer& renderer = Attach();
    EXPECT_EQ(1, renderer.GetCastShadows());
    EXPECT_TRUE(renderer.GetReceiveShadows());
    EXPECT_EQ(1, renderer.GetMotionVectors());
    EXPECT_EQ(1, renderer.GetReflectionProbeUsage());
    EXPECT_EQ(1, renderer.GetLightProbeUsage());
    EXPECT_EQ(0x80008000u, renderer.GetSortingKey());
    // 0xFFFF stands for no lightmap; setting -1 reads back as the same value.
    EXPECT_EQ(0xFFFF, renderer.GetLightmapIndex(0));
    EXPECT_EQ(-1, renderer.GetSceneHandle());
}

// Entering waits for the pending pass, but leaving does not: outside rendering, disabling clears
// the handle at once.
TEST_F(RendererComponentTest, ItEntersTheSceneWhenPendingRenderersAreProcessed)
{
    CountingRenderer& renderer = Attach();
    EXPECT_EQ(-1, renderer.GetSceneHandle());
    Renderer::ProcessPendingRenderers(false);
    ASSERT_NE(-1, renderer.GetSceneHandle());
    RendererScene& scene = GetRendererScene();
    EXPECT_EQ(&renderer, static_cast<Renderer*>(scene.GetEntry(renderer.GetSceneHandle()).renderer));
    EXPECT_EQ(1.0f, scene.GetBounds(renderer.GetSceneHandle()).m_Extent.x);
    renderer.SetEnabled(false);
    EXPECT_EQ(-1, renderer.GetSceneHandle());
}

TEST_F(RendererComponentTest, DisablingAVisibleRendererSendsBecameInvisibleOnce)
{
    CountingRenderer& renderer = Attach();
    Renderer::ProcessPendingRenderers(false);
    const int handle = renderer.GetSceneHandle();
    ASSERT_NE(-1, handle);
    RendererScene& scene = GetRendererScene();
    // NotifyVisible counts dynamic entries from the end of the static part. With 4 static entries,
    // handle 6 would be passed as 2.
    const int dynamicIndex = handle - scene.GetStaticCount();
    scene.BeginRendering(true);
    scene.NotifyVisible(nullptr, 0, &dynamicIndex, 1);
    // The depth must be back at 0 before the renderer is disabled, because the scene defers
    // removals while rendering.
    scene.BeginRendering(false);
    EXPECT_EQ(1, renderer.visibleCalls);
    EXPECT_TRUE(renderer.IsVisible());
    renderer.SetEnabled(false);
    // Disabling twice must not send a second notice.
    renderer.SetEnabled(false);
    EXPECT_EQ(1, renderer.invisibleCalls);
    EXPECT_FALSE(renderer.IsVisible());
    // The end of a frame notifies renderers that went out of sight. This one has already left the
    // scene and had its notice, so the count must stay at 1.
    scene.EndFrameVisibility();
    EXPECT_EQ(1, renderer.invisibleCalls);
}

TEST_F(RendererComponentTest, AddingDuringRenderingIsRefused)
{
    CountingRenderer& renderer = Attach();
    RendererScene& scene = GetRendererScene();
    scene.BeginRendering(true);
    {
        LogCapture log;
        Renderer::ProcessPendingRenderers(false);
        EXPECT_EQ(1u, log.CountOf("Enabling or adding a Renderer during rendering; this is not allowed. Renderer "
                                  "'renderer' will not be added."));
    }
    scene.BeginRendering(false);
    EXPECT_EQ(-1, renderer.GetSceneHandle());
    // Switching off and on queues the renderer again, and with the depth back at 0 the next pass
    // accepts it.
    renderer.SetEnabled(false);
    renderer.SetEnabled(true);
    Renderer::ProcessPendingRenderers(false);
    EXPECT_NE(-1, renderer.GetSceneHandle());
}

TEST_F(RendererComponentTest, SubsetIndicesFollowTheStaticBatchRange)
{
    struct Case
    {
        uint16_t first, count;
        int material, expected;
    };
    // The expected index is first + min(material, count - 1), or the material itself when count is
    // 0. For {2, 3, 5} the material is cut to 2, giving 4; for {2, 3, 1} it stays 1, giving 3.
    const Case cases[] = {{2, 3, 5, 4}, {0, 0, 5, 5}, {2, 3, 1, 3}, {1, 1, 0, 1}};
    CountingRenderer& renderer = Attach();
    renderer.SetMaterialCount(6);
    for (const Case& c : cases)
    {
        renderer.SetStaticBatchInfo(c.first, c.count);
        EXPECT_EQ(c.expected, renderer.GetSubsetIndex(c.material)) << c.first << "/" << c.count << "/" << c.material;
    }
}

TEST_F(RendererComponentTest, FewerMaterialsClampTheStaticBatchCount)
{
    CountingRenderer& renderer = Attach();
    renderer.SetMaterialCount(4);
    renderer.SetStaticBatchInfo(0, 4);
    // The stored range covered four slots; with two left, its count has to drop from 4 to 2.
    renderer.SetMaterialCount(2);
    EXPECT_EQ(2, renderer.GetStaticBatchInfo().subMeshCount);
}

TEST_F(RendererComponentTest, SortingOrderIsKeptAs16Bits)
{
    CountingRenderer& renderer = Attach();
    renderer.SetSortingOrder(70000);
    // Only the low 16 bits survive: 70000 - 65536 = 4464.
    EXPECT_EQ(4464, renderer.GetSortingOrder());
    EXPECT_EQ(MakeRendererSortingKey(0, 4464), renderer.GetSortingKey());
    renderer.SetSortingOrder(-1);
    // The low half of the key is the order plus 0x8000, so -1 becomes 0x7FFF. That is just below
    // the 0x8000 of order 0, and an unsigned comparison puts negative orders first.
    EXPECT_EQ(0x80007FFFu, renderer.GetSortingKey());
}

TEST_F(RendererComponentTest, AnUnknownSortingLayerIsRefused)
{
    CountingRenderer& renderer = Attach();
    LogCapture log;
    renderer.SetSortingLayerID(123456);
    EXPECT_EQ(1u, log.CountOf("Invalid layer id. Please use the unique id of the layer (which is not the same as its "
                              "index in the list)."));
    EXPECT_EQ(0, renderer.GetSortingLayerID());
}

TEST_F(RendererComponentTest, LightmapIndicesBeyond65535AreRefused)
{
    CountingRenderer& renderer = Attach();
    LogCapture log;
    renderer.SetLightmapIndex(0, 3);
    EXPECT_EQ(3, renderer.GetLightmapIndex(0));
    renderer.SetLightmapIndex(0, 70000);
    // Cutting 70000 to 16 bits would leave 4464, which looks like a valid lightmap. The setter
    // stores "none" instead and logs an error.
    EXPECT_EQ(0xFFFF, renderer.GetLightmapIndex(0));
    EXPECT_EQ(1u, log.CountOf("Lightmap index must be less than 65535"));
    renderer.SetLightmapIndex(1, -1);
    EXPECT_EQ(0xFFFF, renderer.GetLightmapIndex(1));
    // Setting -1 is the accepted way to clear an index, so it adds no message to the one from
    // 70000.
    EXPECT_EQ(1u, log.Count());
}

TEST_F(RendererComponentTest, IdenticalPropertyBlocksKeepTheFirstCopy)
{
    CountingRenderer& renderer = Attach();
    ShaderPropertySheet sheet(kMemShader);
    sheet.SetFloat(FastPropertyName("_Glow"), 0, 2.0f);
    renderer.CopyPropertyBlock(sheet);
    ShaderPropertySheet* first = renderer.GetPropertyBlock();
    ASSERT_NE(nullptr, first);
    renderer.CopyPropertyBlock(sheet);
    // Same contents, same pointer: the second copy was skipped.
    EXPECT_EQ(first, renderer.GetPropertyBlock());
    sheet.SetFloat(FastPropertyName("_Glow"), 0, 3.0f);
    // From here on `first` may point at a released sheet, so it is not used again.
    renderer.CopyPropertyBlock(sheet);
    EXPECT_NE(0u, renderer.GetPropertyBlock()->GetHash());
    renderer.ReleasePropertyBlock();
    EXPECT_EQ(nullptr, renderer.GetPropertyBlock());
}

TEST_F(RendererComponentTest, NodesCarryTheRendererDataAndOneBlockReferenceEach)
{
    CountingRenderer& renderer = Attach();
    ShaderPropertySheet sheet(kMemShader);
    sheet.SetFloat(FastPropertyName("_Glow"), 0, 2.0f);
    renderer.CopyPropertyBlock(sheet);
    ShaderPropertySheet* block = renderer.GetPropertyBlock();
    renderer.SetLightProbeUsage(2);
    {
        // The inner scope destroys the queue before the last check, which shows that the nodes
        // give their block references back.
        RenderNodeQueue queue;
        for (int i = 0; i < 3; ++i)
        {
            RenderNodeCullEntry entry;
            entry.renderer = &renderer;
            // The node must exist before it is filled; the entry only names it by index.
            entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
            entry.lodFade = 0.5f;
            renderer.FillRenderNode(queue, entry);
        }
        // One reference from the renderer and one from each of the three nodes.
        EXPECT_EQ(4, block->GetRefCount());
        const RenderNode& node = queue.GetNode(0);
        EXPECT_EQ(0, node.materialCount);
        EXPECT_EQ(nullptr, node.materials);
        EXPECT_EQ(renderer.GetInstanceID(), node.rendererInstanceID);
        EXPECT_EQ(0.5f, node.lodFade);
        EXPECT_EQ(block->GetHash(), node.GetPropertyBlockHash());
        // No proxy volume: the node falls back to interpolation, the renderer keeps its setting.
        EXPECT_EQ(1, node.GetLightProbeUsage());
        EXPECT_EQ(2, renderer.GetLightProbeUsage());
        // The entry was given no light probes, so no cell was looked up.
        EXPECT_EQ(-1, node.lightProbeSample.tetrahedronIndex);
    }
    EXPECT_EQ(1, block->GetRefCount());
}

// With probes in the active lightmap settings a node finds its cell from the renderer's last one, an outer
// cell far outside, and nothing (the ambient probe alone) when the stored cells are damaged.
TEST_F(RendererComponentTest, NodesFindTheirProbeCellStartingFromTheLastOne)
{
    auto* probes = static_cast<LightProbes*>(Object::AssignNewInstanceID(VANTO_NEW(LightProbes, kMemTest)(kMemTest)));
    ProbeSetGenerator::Build(probes->GetData(), 1, 2.0f, Vector3f(-1, -1, -1));
    LightmapSettings settings(kMemTest);
    settings.SetLightProbes(probes);
    Object* previous = GetManagerByIndex(ManagerContext::kLightmapSettings);
    SetManagerByIndex(ManagerContext::kLightmapSettings, &settings);
    CountingRenderer& renderer = Attach();
    // The probe anchor places the sample at the transform's position.
    renderer.SetProbeAnchor(renderer.GetGameObject().QueryTransform()->GetInstanceID());
    // Moves the anchor, fills a single node and returns its sample by value, as the queue is gone
    // when the lambda returns. The renderer keeps its hint between calls, so the order of the
    // calls matters.
    auto fill = [&renderer](const Vector3f& position)
    {
        renderer.GetGameObject().QueryTransform()->SetPosition(position);
        RenderNodeQueue queue;
        RenderNodeCullEntry entry;
        entry.renderer = &renderer;
        entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
        entry.lightProbes = GetLightProbes();
        renderer.FillRenderNode(queue, entry);
        return queue.GetNode(0).lightProbeSample;
    };
    const auto& cells = probes->GetData().m_Tetrahedralization.m_Tetrahedra;

    const LightProbeSample inside = fill(Vector3f(0.3f, -0.2f, 0.5f));
    ASSERT_GE(inside.tetrahedronIndex, 0);
    EXPECT_FALSE(cells[inside.tetrahedronIndex].IsOuter());
    // The cell found becomes the hint, from which the next search starts.
    EXPECT_EQ(inside.tetrahedronIndex, renderer.GetLightProbeHint());
    // Inside a tetrahedron the four weights share out a total of 1.
    EXPECT_NEAR(1.0f, inside.weights[0] + inside.weights[1] + inside.weights[2] + inside.weights[3], 1e-5f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cells[inside.tetrahedronIndex].indices[i], inside.probeIndices[i]);

    const LightProbeSample outside = fill(Vector3f(60.0f, 5.0f, -3.0f));
    ASSERT_GE(outside.tetrahedronIndex, 0);
    EXPECT_TRUE(cells[outside.tetrahedronIndex].IsOuter());
    // An outer cell has only three probes, so the fourth index is -1 and its weight is 0.
    EXPECT_EQ(-1, outside.probeIndices[3]);
    EXPECT_EQ(0.0f, outside.weights[3]);

    // The last search ended in this cell, so the next one starts right on the damaged neighbours.
    // It has to give up with -1, one message and a cleared hint.
    for (int i = 0; i < 4; ++i)
        probes->GetData().m_Tetrahedralization.m_Tetrahedra[outside.tetrahedronIndex].neighbors[i] = -5;
    LogCapture log;
    const LightProbeSample broken = fill(Vector3f(60.0f, 5.0f, -3.0f));
    EXPECT_EQ(-1, broken.tetrahedronIndex);
    EXPECT_EQ(-1, renderer.GetLightProbeHint());
    EXPECT_EQ(1u, log.Count());

    // A fixed probe is named, not interpolated: its index with zero weights, the hint untouched.
    renderer.SetFixedLightProbe(3);
    const LightProbeSample fixed = fill(Vector3f(0.3f, -0.2f, 0.5f));
    // For a fixed probe this field carries the probe's index and not a cell.
    EXPECT_EQ(3, fixed.tetrahedronIndex);
    EXPECT_EQ(3, fixed.probeIndices[0]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0.0f, fixed.weights[i]);
    EXPECT_EQ(3, renderer.GetLightProbeHint());

    // The settings object is a local and refers to the probes, so the old manager goes back before
    // either is destroyed.
    SetManagerByIndex(ManagerContext::kLightmapSettings, previous);
    DestroyAndFreeObject(probes);
}

TEST_F(RendererComponentTest, AnEmptySlotUsesTheBlankMaterial)
{
    CountingRenderer& renderer = Attach();
    renderer.SetMaterialCount(2);
    Material* material = Material::NewRuntimeMaterial();
    // A queue of 2500 tells this material apart from the blank one, which reports -1.
    material->SetCustomRenderQueue(2500);
    renderer.SetMaterial(material->GetInstanceID(), 1);
    RenderNodeQueue queue;
    RenderNodeCullEntry entry;
    entry.renderer = &renderer;
    entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
    renderer.FillRenderNode(queue, entry);
    const RenderNode& node = queue.GetNode(0);
    ASSERT_EQ(2, node.materialCount);
    ASSERT_NE(nullptr, node.materials);
    EXPECT_EQ(-1, node.materials[0].customRenderQueue);
    EXPECT_EQ(Material::GetEmptySlotMaterial()->PeekSharedData(), node.materials[0].sharedData);
    EXPECT_EQ(2500, node.materials[1].customRenderQueue);
    EXPECT_EQ(material->PeekSharedData(), node.materials[1].sharedData);
    // Clearing first means no node still points at the material's shared data when the material is
    // destroyed. `node` refers into the queue and must not be read after this.
    queue.Clear();
    DestroyAndFreeObject(material);
}

TEST_F(RendererComponentTest, TheMaterialAccessorMakesAnInstanceForAnEmptyRenderer)
{
    CountingRenderer& renderer = Attach();
    auto* instance = dynamic_cast<Material*>(renderer.GetMaterialInstance(0, 1));
    ASSERT_NE(nullptr, instance);
    // The renderer started without slots, so asking for slot 0 also created it.
    EXPECT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(instance->GetInstanceID(), renderer.GetMaterial(0));
    EXPECT_EQ(renderer.GetInstanceID(), instance->GetOwnerInstanceID());
    // Asked again, its own instance comes back.
    EXPECT_EQ(static_cast<Object*>(instance), renderer.GetMaterialInstance(0, 1));
    DestroyAndFreeObject(instance);
}
} // namespace
