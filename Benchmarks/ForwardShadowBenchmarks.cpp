// A whole forward frame of 1,000 diffuse cubes over a diffuse ground under a shadowed sun on llvmpipe, with the
// quality level's shadows off, hard, and hard resolved through the screen-space mask (camera depth texture, the
// collector's full-screen pass, receivers sampling the mask): the cost of receiving shadows each way is the ratio.
// Its own binary: the process has one software device.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "Benchmarks/CameraFrameBench.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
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
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Shims/OS/GLContext.h"

namespace
{
// The scene, built once.
// Mesa has no native shadow maps: the record says it has them, as a device that shows shadows would.
struct ForwardFrameBench
{
    CameraFrameBench frame{256, "Diffuse",
                           []
                           {
                               Light::InitializeClass();
                               CreateLightManager();
                           }};
    QualitySettings quality{kMemDefault};
    BuildSettings build{kMemDefault};
    GraphicsSettings graphics{kMemDefault};
    Shader* collector = nullptr;
    Camera* camera = nullptr;

    ForwardFrameBench()
    {
        if (!frame.Ready())
            return;
        InstallCameraRender();
        quality.Reset();
        quality.GetCurrent().shadowProjection = 1;
        quality.GetCurrent().shadowDistance = 60.0f;
        SetManagerByIndex(ManagerContext::kQualitySettings, &quality);
        SetManagerByIndex(ManagerContext::kBuildSettings, &build);
        std::string error;
        collector = LoadAuthoredShader("Internal-ScreenSpaceShadows", error);
        graphics.ResetFromContext();
        for (int tier = 0; tier < GraphicsSettings::kTierCount; ++tier)
            graphics.GetTierSettings(tier).renderingPath = 1; // forward
        if (collector != nullptr)
            graphics.GetBuiltinShaderSettings(kBuiltinScreenSpaceShadows) = {
                1, PPtr<ShaderReference>(collector->GetInstanceID())};
        SetManagerByIndex(ManagerContext::kGraphicsSettings, &graphics);
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasNativeShadowMap = caps.supportsRenderTextureFormat[kRTFormatShadowMap] = true;
        Mesh* cube = MakeBenchBox(Vector3f(0.5f, 0.5f, 0.5f));
        Mesh* ground = MakeBenchBox(Vector3f(40.0f, 0.05f, 40.0f));
        Material* material = Material::CreateMaterial(frame.shader, 0);
        AddBenchRenderer(ground, material, Vector3f(0, 0, 0), 1).SetReceiveShadows(true);
        for (int i = 0; i < 1000; ++i)
            AddBenchRenderer(
                cube, material,
                Vector3f(-30.0f + 2.0f * float(i % 30), 1.0f + float(i / 900), -30.0f + 2.0f * float((i / 30) % 30)), 1)
                .SetReceiveShadows(true);
        GameObject& light = CreateGameObject("sun", {"Transform", "Light"});
        Light* sun = static_cast<Light*>(light.QueryComponentByType(&TypeOf::Light));
        sun->SetType(kLightDirectional);
        sun->SetShadows(1);
        light.QueryTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.3f));
        sun->TransformChanged();
        GameObject& view = CreateGameObject("view", {"Transform", "Camera"});
        camera = static_cast<Camera*>(view.QueryComponentByType(&TypeOf::Camera));
        camera->SetFov(60.0f);
        camera->SetNear(0.5f);
        camera->SetFar(100.0f);
        view.QueryTransform()->SetPosition(Vector3f(0, 25, -45));
        view.QueryTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.6f));
    }

    bool Ready() const { return frame.Ready() && collector != nullptr; }
};

ForwardFrameBench& GetForwardFrameBench()
{
    static ForwardFrameBench* s_Bench = new ForwardFrameBench();
    return *s_Bench;
}
} // namespace

// Arg: 0 shadows off, 1 hard shadows sampled from the map, 2 hard shadows through the screen-space mask. One iteration:
// one whole camera frame, finished on the device.
void BM_ForwardFrameShadows(benchmark::State& state)
{
    ForwardFrameBench& bench = GetForwardFrameBench();
    if (!bench.Ready())
    {
        state.SkipWithError(("no OpenGL ES device or shader: " + osshim::LastGLContextError()).c_str());
        return;
    }
    bench.quality.GetCurrent().shadows = state.range(0) != 0 ? 1 : 0;
    for (int tier = 0; tier < GraphicsSettings::kTierCount; ++tier)
        bench.graphics.GetTierSettings(tier).useCascadedShadowMaps = state.range(0) == 2;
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
BENCHMARK(BM_ForwardFrameShadows)
    ->ArgName("shadows")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
