// The mesh renderers' draw path for one camera: 1,000 renderers over 16 meshes turned into render nodes (each holds
// its mesh's records), every node drawn through its callback, the queue cleared. With Arg 1 every mesh uploads new
// vertices while the nodes hold its records, as a mesh changed by a script after the cull does: its record is
// copied and the copy shares the device buffers, which the nodes keep alive until they are cleared. The device
// makes and deletes buffer objects and draws nothing, so what is measured is the engine's side. The figure asked
// for is this program built before and after a change of the draw path, like for like: there is no outside
// implementation of it to run beside.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/MeshRendererTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
constexpr int kDrawPathRenderers = 1000;
constexpr int kDrawPathMeshes = 16;

class DrawPathDevice final : public NullGfxDevice
{
public:
    GfxBuffer* CreateVertexBuffer() override { return new GfxBuffer(kGfxBufferVertex); }
    GfxBuffer* CreateIndexBuffer() override { return new GfxBuffer(kGfxBufferIndex); }
    void DeleteBuffer(GfxBuffer* buffer) override { delete buffer; }
    void DrawBuffers(GfxBuffer*, const VertexStreamSource*, int streamCount, const DrawBuffersRange*, int rangeCount,
                     VertexDeclaration*, const DrawBuffersExtra*) override
    {
        draws += streamCount + rangeCount;
    }
    int64_t draws = 0;
};

struct DrawPathScene
{
    DrawPathScene()
    {
        InitializeMeshRendererClassesForTests();
        previous = GetUncheckedGfxDevice();
        SetGfxDevice(&device);
        for (int m = 0; m < kDrawPathMeshes; ++m)
        {
            Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemDefault)(kMemDefault)));
            mesh->SetVertices(positions, 4);
            const uint32_t quad[6] = {0, 2, 1, 0, 3, 2};
            mesh->SetIndices(quad, 6, 0, kPrimitiveTriangles, true);
            meshes.push_back(mesh);
        }
        for (int r = 0; r < kDrawPathRenderers; ++r)
        {
            GameObject& gameObject = CreateGameObject("drawn", {"Transform", "MeshFilter", "MeshRenderer"});
            static_cast<MeshFilter*>(gameObject.QueryComponentByType(&TypeOf::MeshFilter))
                ->SetSharedMeshID(meshes[size_t(r % kDrawPathMeshes)]->GetInstanceID());
            auto* renderer = static_cast<MeshRenderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
            renderer->SetMaterialCount(1);
            gameObjects.push_back(&gameObject);
            renderers.push_back(renderer);
        }
    }
    ~DrawPathScene()
    {
        for (GameObject* gameObject : gameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        Renderer::ProcessPendingRenderers(true);
        for (Mesh* mesh : meshes)
            DestroyAndFreeObject(mesh);
        SetGfxDevice(previous);
        GetVertexFormatCache().ForgetDeclarations();
        GetMessageHandler().Cleanup();
    }

    DrawPathDevice device;
    GfxDevice* previous = nullptr;
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::vector<Mesh*> meshes;
    std::vector<GameObject*> gameObjects;
    std::vector<MeshRenderer*> renderers;
};

// Arg: 1 when every mesh uploads again while the nodes hold its records.
void BM_MeshRenderNodeDrawPath(benchmark::State& state)
{
    const bool reupload = state.range(0) != 0;
    DrawPathScene scene;
    const uint32_t channels[1] = {1};
    RenderNodeQueue queue;
    for (auto _ : state)
    {
        for (MeshRenderer* renderer : scene.renderers)
            renderer->AddAsRenderNode(queue);
        if (reupload)
        {
            for (Mesh* mesh : scene.meshes)
            {
                mesh->SetVertices(scene.positions, 4);
                mesh->UploadToDevice();
            }
        }
        for (int i = 0; i < queue.GetNodeCount(); ++i)
            queue.GetNode(i).drawCallback(queue.GetNodes(), i, channels, 0);
        queue.Clear();
    }
    benchmark::DoNotOptimize(scene.device.draws);
    state.SetItemsProcessed(state.iterations() * kDrawPathRenderers);
}
BENCHMARK(BM_MeshRenderNodeDrawPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
