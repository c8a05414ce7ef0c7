// A frame of an overlay canvas on llvmpipe: the canvas update (changes applied, batches and geometry rebuilt when
// something changed) and the overlay step that draws the batches, then Finish, so the rasterising counts too. The
// canvas holds 1,000 or 10,000 textured quads ("UI/Default", four textures mixed in runs, so a few draw calls):
// "Static" changes nothing between frames, "OneChanged" changes one element's colour every frame. Beside them, the
// plain way of drawing the same quads: one draw call per quad from the same buffers under the same pass.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedGfxBuffer.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasClassesForTests.h"
#include "Runtime/UI/CanvasDrawing.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasMaterials.h"
#include "Runtime/UI/CanvasModule.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Shims/OS/GLContext.h"

namespace
{
constexpr int kOverlayBenchWidth = 1024;
constexpr int kOverlayBenchHeight = 768;
constexpr int kOverlayBenchTextures = 4;

// The device, the shader found by name, the overlay canvas and its elements; made once for every case.
struct OverlayBench
{
    glesbench::SoftwareDevice gles;
    GfxDeviceGLES* device = gles.device;
    ShellScreenManager screen;
    ScriptMapper mapper{kMemDefault};
    std::unique_ptr<BuiltinTextures> builtins;
    Shader* shader = nullptr;
    Mesh* quad = nullptr;
    std::vector<Texture2D*> textures;
    UI::Canvas* canvas = nullptr;
    std::vector<UI::CanvasRenderer*> elements;

    OverlayBench()
    {
        if (device == nullptr)
            return;
        glesbench::SetupScreenBackBuffer(*device, *gles.context, kOverlayBenchWidth, kOverlayBenchHeight);
        InitializeCanvasClassesForTests();
        screen.SetScreenSize(kOverlayBenchWidth, kOverlayBenchHeight);
        SetScreenManager(&screen);
        if (gShaderPassContext == nullptr)
            ShaderPassContext::CreateGlobal();
        builtins = std::make_unique<BuiltinTextures>();
        builtins->Create();
        std::string error;
        shader = LoadAuthoredShader("UI-Default", error);
        if (shader == nullptr || !shader->IsSupported())
        {
            shader = nullptr;
            return;
        }
        mapper.GetShaders().Insert(shader->GetInstanceID(), "UI/Default");
        mapper.GetShaders().RebuildNameIndex();
        SetManagerByIndex(ManagerContext::kScriptMapper, &mapper);
        UI::RegisterCanvasModule();

        quad = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemDefault)(kMemDefault)));
        const Vector3f positions[4] = {{0, 0, 0}, {0, 6, 0}, {6, 6, 0}, {6, 0, 0}};
        const float uvs[8] = {0, 0, 0, 1, 1, 1, 1, 0};
        const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
        quad->SetVertices(positions, 4);
        quad->SetUv(0, uvs, 2, 4);
        quad->SetIndices16(indices, 6, 0, kPrimitiveTriangles, true);
        for (int t = 0; t < kOverlayBenchTextures; ++t)
        {
            auto* texture =
                static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemDefault)(kMemDefault)));
            static_cast<void>(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 1));
            uint8_t* bytes = texture->GetImage()->GetBytes();
            for (int i = 0; i < 16; ++i)
                bytes[i] = static_cast<uint8_t>(60 * t + 13 * i);
            texture->Apply(false, false);
            textures.push_back(texture);
        }
        GameObject& root = CreateGameObjectWithHideFlags("Overlay", false, 0, {"RectTransform"});
        canvas = static_cast<UI::Canvas*>(AddComponent(root, 223, nullptr, nullptr));
        canvas->SetStoredRenderMode(UI::kScreenSpaceOverlay);
        root.Activate();
        canvas->AwakeFromLoad(0x4);
    }

    bool Ready() const { return shader != nullptr; }

    // The first `count` elements active, on a grid over the screen; the rest inactive.
    void UseElements(int count)
    {
        while (static_cast<int>(elements.size()) < count)
        {
            const int i = static_cast<int>(elements.size());
            GameObject& gameObject = CreateGameObject("Image", {"RectTransform", "CanvasRenderer"});
            static_cast<void>(gameObject.QueryTransform()->SetParent(canvas->GetRectTransform(), kLocalPositionStays));
            gameObject.QueryTransform()->SetLocalPosition(
                Vector3f(float(i % 120) * 8.0f - 480.0f, float((i / 120) % 90) * 8.0f - 360.0f, 0.0f));
            auto* renderer = static_cast<UI::CanvasRenderer*>(gameObject.QueryComponentByType(&TypeOf::CanvasRenderer));
            renderer->SetMesh(quad);
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(UI::GetDefaultCanvasMaterial(), 0);
            renderer->SetTexture(textures[static_cast<size_t>(i / 2500 % kOverlayBenchTextures)]);
            elements.push_back(renderer);
        }
        for (size_t i = 0; i < elements.size(); ++i)
            elements[i]->GetGameObject().SetActive(static_cast<int>(i) < count);
        // The UI library clears a renderer whose object goes inactive; here the canvas collects its elements again.
        canvas->FlagForRecollectionAndRebuild();
        Frame();
    }

    void Frame()
    {
        UI::GetCanvasManagerPtr()->WillRenderCanvases();
        UI::RenderOverlays(0);
        device->Finish();
    }
};

// Kept to the end of the process: the engine's clean-up after the benchmarks destroys its objects.
OverlayBench& GetOverlayBench()
{
    static OverlayBench* s_Bench = new OverlayBench();
    return *s_Bench;
}

// Jobs on every worker, as the player runs them; the bench's device frame is open around the timed loop.
class OverlayBenchFrame
{
public:
    explicit OverlayBenchFrame(OverlayBench& bench) : m_Bench(bench), m_OwnsJobs(!HasJobQueue())
    {
        if (m_OwnsJobs)
            CreateWorkerJobQueue("Overlay Bench Jobs", "Overlay Bench Worker", -1);
        bench.device->BeginFrame();
    }
    ~OverlayBenchFrame()
    {
        m_Bench.device->EndFrame();
        if (m_OwnsJobs)
            DestroyJobSystem();
    }
    OverlayBenchFrame(const OverlayBenchFrame&) = delete;
    OverlayBenchFrame& operator=(const OverlayBenchFrame&) = delete;

private:
    OverlayBench& m_Bench;
    bool m_OwnsJobs;
};

bool OverlayBenchReady(OverlayBench& bench, benchmark::State& state)
{
    if (bench.Ready())
        return true;
    state.SkipWithError(("no OpenGL ES device or shader: " + osshim::LastGLContextError()).c_str());
    return false;
}

void BM_CanvasOverlayFrameStatic(benchmark::State& state)
{
    OverlayBench& bench = GetOverlayBench();
    if (!OverlayBenchReady(bench, state))
        return;
    const OverlayBenchFrame frame(bench);
    bench.UseElements(static_cast<int>(state.range(0)));
    for (auto _ : state)
        bench.Frame();
    state.counters["drawCalls"] = bench.canvas->GetBatchData().drawCallCount;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CanvasOverlayFrameStatic)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CanvasOverlayFrameOneChanged(benchmark::State& state)
{
    OverlayBench& bench = GetOverlayBench();
    if (!OverlayBenchReady(bench, state))
        return;
    const OverlayBenchFrame frame(bench);
    bench.UseElements(static_cast<int>(state.range(0)));
    UI::CanvasRenderer& changed = *bench.elements[static_cast<size_t>(state.range(0) / 2)];
    float shade = 0.0f;
    for (auto _ : state)
    {
        shade = shade > 0.9f ? 0.0f : shade + 0.01f;
        changed.SetColor(ColorRGBAf(shade, 1.0f, 1.0f, 1.0f));
        bench.Frame();
    }
    changed.SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    state.counters["drawCalls"] = bench.canvas->GetBatchData().drawCallCount;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CanvasOverlayFrameOneChanged)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain way: the canvas's own buffers drawn one quad per draw call, its texture bound per quad as the batched
// draw binds it per draw call, under the same pass and matrices.
void BM_CanvasOverlayOneDrawPerQuad(benchmark::State& state)
{
    OverlayBench& bench = GetOverlayBench();
    if (!OverlayBenchReady(bench, state))
        return;
    const OverlayBenchFrame frame(bench);
    const int count = static_cast<int>(state.range(0));
    bench.UseElements(count);
    const UI::CanvasBatchData& data = bench.canvas->GetBatchData();
    GfxDeviceGLES& device = *bench.device;
    Material& material = *UI::GetDefaultCanvasMaterial();
    const VertexStreamSource stream{data.vertexBuffer->GetBuffer(), static_cast<uint32_t>(data.vertexStride)};
    for (auto _ : state)
    {
        UI::GetCanvasManagerPtr()->WillRenderCanvases();
        device.SetViewport(RectInt{0, 0, kOverlayBenchWidth, kOverlayBenchHeight});
        device.SetProjectionMatrix(UI::ComputeOverlayProjection(*bench.canvas));
        device.SetViewMatrix(Matrix4x4f::identity);
        device.SetWorldMatrix(Matrix4x4f::identity);
        if (material.SetPass(0, *gShaderPassContext) == nullptr)
            break;
        for (const UI::CanvasDrawCall& call : data.drawCalls)
            for (uint32_t first = 0; first < call.range.indexCount; first += 6)
            {
                DrawBuffersRange range = call.range;
                range.firstIndex = call.range.firstIndex + first * 2;
                range.indexCount = 6;
                device.SetShaderPropertiesCopied(*call.properties);
                device.DrawBuffers(data.indexBuffer->GetBuffer(), &stream, 1, &range, 1, data.vertexDeclaration,
                                   nullptr);
            }
        device.Finish();
    }
    state.counters["drawCalls"] = count;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CanvasOverlayOneDrawPerQuad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
