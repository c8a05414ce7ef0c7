// A whole camera frame of 1,000 diffuse cubes over a diffuse ground, a sun and 1, 8 or 32 point lights on llvmpipe,
// drawn forward (each lit object draws once more per light reaching it) and with deferred shading (one G-buffer
// pass and the depth copy's pass, then per light its sphere and the sphere's stencil mark): the ratio shows where
// deferred shading starts to pay here. Mesa's record offers no deferred shading, so the record says it does, as a
// device that has it would. Its own binary: the process has one software device.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Benchmarks/CameraFrameBench.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Shims/OS/GLContext.h"

namespace
{
struct DeferredFrameBench
{
    // The record answers yes before the shaders are read, so that their "Deferred" passes are kept.
    static void InitializeClasses()
    {
        GetGraphicsCaps().renderingPath3Supported = true;
        GetGraphicsCaps().renderingPath2Supported = true;
        Light::InitializeClass();
        CreateLightManager();
    }

    CameraFrameBench frame{256, "Diffuse", &InitializeClasses};
    // The light volumes' meshes come from the built-in resources. The bench lives to the end of the process, so
    // its resources are handed back before the engine's clean-up frees the resource manager (see below).
    std::optional<ScopedBuiltinResourcesFile> resources{std::in_place};
    bool resourcesOpen = false;
    QualitySettings quality{kMemDefault};
    GraphicsSettings graphics{kMemDefault};
    // The blit shaders the deferred frame copies depth with, found by name as the player finds them.
    ScriptMapper mapper{kMemDefault};
    Shader* deferred = nullptr;
    Shader* legacy = nullptr;
    Camera* camera = nullptr;
    std::vector<Light*> lamps;

    DeferredFrameBench()
    {
        if (!frame.Ready())
            return;
        std::string error;
        resourcesOpen = resources->Open(error);
        InstallCameraRender();
        quality.Reset();
        quality.GetCurrent().shadows = 0;
        quality.GetCurrent().pixelLightCount = 64;
        SetManagerByIndex(ManagerContext::kQualitySettings, &quality);
        deferred = LoadAuthoredShader("Internal-DeferredShading", error);
        legacy = LoadAuthoredShader("Internal-PrePassLighting", error);
        for (const char* file : {"BlitCopy", "BlitCopyDepth"})
            if (Shader* blit = LoadAuthoredShader(file, error))
                mapper.GetShaders().Insert(blit->GetInstanceID(), blit->GetName());
        mapper.GetShaders().RebuildNameIndex();
        SetManagerByIndex(ManagerContext::kScriptMapper, &mapper);
        graphics.ResetFromContext();
        for (int tier = 0; tier < GraphicsSettings::kTierCount; ++tier)
            graphics.GetTierSettings(tier).renderingPath = 1;
        if (deferred != nullptr)
            graphics.GetBuiltinShaderSettings(kBuiltinDeferredShading) = {
                1, PPtr<ShaderReference>(deferred->GetInstanceID())};
        if (legacy != nullptr)
            graphics.GetBuiltinShaderSettings(kBuiltinLegacyDeferredLighting) = {
                1, PPtr<ShaderReference>(legacy->GetInstanceID())};
        SetManagerByIndex(ManagerContext::kGraphicsSettings, &graphics);
        Mesh* cube = MakeBenchBox(Vector3f(0.5f, 0.5f, 0.5f));
        Mesh* ground = MakeBenchBox(Vector3f(40.0f, 0.05f, 40.0f));
        Material* material = Material::CreateMaterial(frame.shader, 0);
        AddBenchRenderer(ground, material, Vector3f(0, 0, 0), 0);
        for (int i = 0; i < 1000; ++i)
            AddBenchRenderer(
                cube, material,
                Vector3f(-30.0f + 2.0f * float(i % 30), 1.0f + float(i / 900), -30.0f + 2.0f * float((i / 30) % 30)),
                0);
        AddLight(kLightDirectional, Vector3f(0, 10, 0), 0.0f);
        // Point lights spread over the field, each reaching a few cubes around it.
        for (int i = 0; i < 32; ++i)
            lamps.push_back(&AddLight(
                kLightPoint, Vector3f(-28.0f + 8.0f * float(i % 8), 2.5f, -24.0f + 12.0f * float(i / 8)), 6.0f));
        GameObject& view = CreateGameObject("view", {"Transform", "Camera"});
        camera = static_cast<Camera*>(view.QueryComponentByType(&TypeOf::Camera));
        camera->SetFov(60.0f);
        camera->SetNear(0.5f);
        camera->SetFar(100.0f);
        view.QueryTransform()->SetPosition(Vector3f(0, 25, -45));
        view.QueryTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.6f));
    }

    static Light& AddLight(int type, const Vector3f& position, float range)
    {
        GameObject& object = CreateGameObject("light", {"Transform", "Light"});
        Light* light = static_cast<Light*>(object.QueryComponentByType(&TypeOf::Light));
        light->SetType(type);
        light->SetShadows(0);
        light->SetColor(ColorRGBAf(0.3f, 0.25f, 0.2f, 1.0f));
        if (range > 0.0f)
            light->SetRange(range);
        object.QueryTransform()->SetPosition(position);
        object.QueryTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.3f));
        light->TransformChanged();
        return *light;
    }

    bool Ready() const { return frame.Ready() && resourcesOpen && deferred != nullptr && legacy != nullptr; }
};

DeferredFrameBench* s_Bench = nullptr;

DeferredFrameBench& GetDeferredFrameBench()
{
    if (s_Bench == nullptr)
        s_Bench = new DeferredFrameBench();
    return *s_Bench;
}

// Runs before the built-in resource manager's own clean-up, which would otherwise free the bench's scoped one.
const InitCleanupRegistrar s_ResourcesCleanup(
    nullptr,
    [](void*)
    {
        if (s_Bench != nullptr)
            s_Bench->resources.reset();
    },
    1 << 20);
} // namespace

// Args: the rendering path (1 forward, 2 legacy light buffer, 3 deferred shading) and the number of point lights on.
// One iteration: one whole camera frame, finished on the device.
void BM_DeferredAgainstForwardFrame(benchmark::State& state)
{
    DeferredFrameBench& bench = GetDeferredFrameBench();
    if (!bench.Ready())
    {
        state.SkipWithError(
            ("no OpenGL ES device, shader or built-in resources: " + osshim::LastGLContextError()).c_str());
        return;
    }
    const int path = static_cast<int>(state.range(0));
    const int lights = static_cast<int>(state.range(1));
    for (size_t i = 0; i < bench.lamps.size(); ++i)
        bench.lamps[i]->GetGameObject().SetActive(static_cast<int>(i) < lights);
    bench.camera->SetRenderingPath(path);
    GfxDeviceGLES& device = *bench.frame.device;
    // The first frame of a setting compiles its shader variants: not part of a frame's cost.
    CameraStandaloneRender(*bench.camera, kCameraRenderSetViewport, nullptr, "");
    device.Finish();
    int64_t draws = 0;
    for (auto _ : state)
    {
        const int64_t before = device.GetFrameStats().draws.calls;
        CameraStandaloneRender(*bench.camera, kCameraRenderSetViewport, nullptr, "");
        draws = device.GetFrameStats().draws.calls - before;
        device.Finish();
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_DeferredAgainstForwardFrame)
    ->ArgNames({"path", "lights"})
    ->ArgsProduct({{1, 2, 3}, {1, 8, 32}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
