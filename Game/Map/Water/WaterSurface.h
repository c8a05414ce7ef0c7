#pragma once

// A self-contained reflective and refractive water: on an object with a renderer and a water material it renders,
// for each camera about to draw it, the reflected scene and (at the highest mode) the scene behind the surface into
// two small square textures through hidden cameras of that camera, hands them to the shared material and selects
// the mode keyword; every frame it scrolls two wave layers. A render reached from inside another surface's hidden
// render is skipped (one flag for all surfaces). Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Camera;
class RenderTexture;
} // namespace VantoEngine

namespace Game
{
enum class WaterSurfaceMode : int32_t
{
    Plain = 0,
    Reflect = 1,
    ReflectRefract = 2,
};

// The two wave layers' scroll and scale, as the surface writes them.
struct WaveLayers
{
    VantoEngine::Vector4 scroll;  // _WaveScroll
    VantoEngine::Vector4 tiling;  // _WaveTiling4
    VantoEngine::Matrix4x4 first; // _WaveTransformA
    VantoEngine::Matrix4x4 second;
};

class WaterSurface : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WaterSurface)
public:
    static constexpr int32_t kClearSkybox = 1;

    // Scene data.
    WaterSurfaceMode surfaceMode = WaterSurfaceMode::ReflectRefract;
    bool suppressPixelLights = true;
    int32_t textureSize = 256;
    float mirrorPlaneOffset = 0.07f;
    VantoEngine::LayerMask reflectionLayers{-1};
    VantoEngine::LayerMask refractionLayers{-1};
    // State.
    scriptrt::Dictionary<VantoEngine::Camera*, VantoEngine::Camera*>* reflectionCameras = nullptr;
    scriptrt::Dictionary<VantoEngine::Camera*, VantoEngine::Camera*>* refractionCameras = nullptr;
    VantoEngine::RenderTexture* reflectionTexture = nullptr;
    VantoEngine::RenderTexture* refractionTexture = nullptr;
    WaterSurfaceMode supportedMode = WaterSurfaceMode::ReflectRefract;
    int32_t reflectionTextureSize = 0;
    int32_t refractionTextureSize = 0;
    // Renders of the hidden cameras so far (for tests and benchmarks).
    int32_t hiddenRenders = 0;

    // True while any surface is inside its render step.
    static bool renderingWater;

    // The wave layers at `seconds` since the level loaded, for speeds v, tiling s and the renderer's world size.
    static WaveLayers Waves(VantoEngine::Vector4 speeds, float tiling, double seconds, VantoEngine::Vector3 size);

    void OnWillRenderObject() { RenderHiddenViews(); }
    void RenderHiddenViews();
    void Update() { AnimateWaves(); }
    void AnimateWaves();
    void OnDisable() { ReleaseHiddenViews(); }
    void ReleaseHiddenViews();

    WaterSurfaceMode DetectSupportedMode();
    WaterSurfaceMode EffectiveMode() const;
    void PrepareHiddenCameras(VantoEngine::Camera* drawing, VantoEngine::Camera** reflection,
                              VantoEngine::Camera** refraction);
    static void CopyCameraSettings(VantoEngine::Camera* source, VantoEngine::Camera* hidden);

private:
    VantoEngine::Camera* HiddenCamera(scriptrt::Dictionary<VantoEngine::Camera*, VantoEngine::Camera*>*& cameras,
                                      VantoEngine::Camera* drawing, const char* prefix);
};

// Wave scrolling only, for water without hidden cameras. Main thread only.
class WaterWaveScroller : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WaterWaveScroller)
public:
    // The scroll and the two layers' matrices at `seconds` of game time, for speeds v and tiling s.
    static WaveLayers Waves(VantoEngine::Vector4 speeds, float tiling, float seconds);
    void Update();
};
} // namespace Game

SCRIPTRT_ENUM_CLASS_OF(Game::WaterSurfaceMode)
