// A camera frame of 1,000 sprite renderers on llvmpipe through the forward loop with "Sprites/Default", one
// material and one pass for all: batched (the loop hands the sprites over as one run, transformed on the CPU into
// few draws) against drawn singly (the nodes marked unbatchable, so the loop draws each alone under its own
// matrix). Everything else is the same on both sides: the nodes, the sort, the pass, the writes into the dynamic
// buffer and the rasterising (each frame ends with Finish). Items per second are sprites drawn; "draws" is the
// draw calls of a frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/CameraFrameBench.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Shims/OS/GLContext.h"

namespace
{
constexpr int kSpriteBenchSize = 256;
constexpr int kSpriteBenchCount = 1000;

// The device, the shader, one texture's sprite, a camera and the sprite renderers, made once for both cases.
struct SpriteBench
{
    CameraFrameBench frame{kSpriteBenchSize, "Sprites-Default",
                           []
                           {
                               Renderer::InitializeClass();
                               SpriteRenderer::InitializeClass();
                               StaticVertexFormat::ResolveAll();
                           }};
    GfxDeviceGLES* device = frame.device;
    Shader* shader = frame.shader;
    Material* material = nullptr;
    Camera* camera = nullptr;
    std::vector<SpriteRenderer*> renderers;

    SpriteBench()
    {
        if (!frame.Ready())
            return;
        material = Material::CreateMaterial(shader, 0);
        auto* texture =
            static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemDefault)(kMemDefault)));
        texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1, 1);
        texture->Apply(false, false);
        auto* sprite = static_cast<Sprite*>(Object::AssignNewInstanceID(VANTO_NEW(Sprite, kMemDefault)(kMemDefault)));
        sprite->Initialize(texture, Rectf(0, 0, 16, 16), Vector2f(0.5f, 0.5f), 4.0f, 0, Sprite::kSpriteMeshRect,
                           Vector4f(0, 0, 0, 0), false, -1.0f);
        sprite->AwakeFromLoad(0);

        GameObject& eye = CreateGameObject("bench camera", {"Transform", "Camera"});
        camera = static_cast<Camera*>(eye.QueryComponentByType(&TypeOf::Camera));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(kSpriteBenchSize * 0.5f);
        camera->SetAspect(1.0f);
        camera->SetNear(0.5f);
        camera->SetFar(100.0f);
        camera->SetClearFlags(Camera::kClearSolidColor);
        eye.QueryTransform()->SetPosition(Vector3f(kSpriteBenchSize * 0.5f, kSpriteBenchSize * 0.5f, -10.0f));
        // Sprites of 4 pixels on a grid of 8, each tinted, none covering another.
        for (int i = 0; i < kSpriteBenchCount; ++i)
        {
            GameObject& gameObject = CreateGameObject("bench sprite", {"Transform", "SpriteRenderer"});
            gameObject.QueryTransform()->SetPosition(
                Vector3f(4.0f + 8.0f * float(i % 32), 4.0f + 8.0f * float(i / 32), 0.0f));
            auto* renderer = static_cast<SpriteRenderer*>(gameObject.QueryComponentByType(&TypeOf::SpriteRenderer));
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(material->GetInstanceID(), 0);
            renderer->SetSprite(sprite->GetInstanceID());
            renderer->SetColor(ColorRGBAf(float(i % 7) / 7.0f, 0.5f, 1.0f, 1.0f));
            renderers.push_back(renderer);
        }
    }

    bool Ready() const { return shader != nullptr; }
};

// Kept to the end of the process: the engine's clean-up after the benchmarks destroys its objects.
SpriteBench& GetSpriteBench()
{
    static SpriteBench* s_Bench = new SpriteBench();
    return *s_Bench;
}

// Arg: 1 batched, 0 singly.
void BM_SpriteFrame(benchmark::State& state)
{
    SpriteBench& bench = GetSpriteBench();
    if (!bench.Ready())
    {
        state.SkipWithError(("no OpenGL ES device or shader: " + osshim::LastGLContextError()).c_str());
        return;
    }
    const bool batched = state.range(0) != 0;
    Camera& camera = *bench.camera;
    GfxDeviceGLES& device = *bench.device;
    SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
    for (SpriteRenderer* renderer : bench.renderers)
    {
        const int index = renderer->AddAsRenderNode(scene->nodeQueue);
        if (!batched && index >= 0)
            scene->nodeQueue.GetNode(index).batchFlags = 0;
    }
    RenderLoop* loop = CreateRenderLoop(camera);
    device.BeginFrame();
    int draws = 0;
    for (auto _ : state)
    {
        const int before = device.GetFrameStats().draws.calls;
        device.SetViewport(RectInt{0, 0, kSpriteBenchSize, kSpriteBenchSize});
        device.SetProjectionMatrix(camera.GetProjectionMatrix());
        device.SetViewMatrix(camera.GetWorldToCameraMatrix());
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        CameraRenderLoop::Cleanup(*loop);
        draws = device.GetFrameStats().draws.calls - before;
        // The frame ends: the dynamic buffer starts over, as the frame loop has it.
        device.Finish();
        device.EndFrame();
        device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
        device.BeginFrame();
    }
    device.EndFrame();
    DeleteRenderLoop(loop);
    scene->Release();
    state.counters["draws"] = static_cast<double>(draws);
    state.SetItemsProcessed(state.iterations() * kSpriteBenchCount);
}
BENCHMARK(BM_SpriteFrame)->ArgName("batched")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
