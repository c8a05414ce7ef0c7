#pragma once

// The mirror image of the scene above a water object: one disabled mirror camera renders, at most once per camera
// and frame, the scene reflected in the water plane into a half-resolution texture that the water material samples
// (WATER_MODE_REFLECT). The tiles tell it when a camera is about to draw them; the late update forgets the cameras
// served. A mirror render never starts another: the water layer is culled from it, and a request that arrives
// while a mirror render runs is refused. Needs the water's material controller on its object. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Camera;
class Material;
class RenderTexture;
class Transform;
} // namespace VantoEngine

namespace Game
{
class WaterMirrorRenderer : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WaterMirrorRenderer)
public:
    // The engine's clear modes and forward rendering path.
    static constexpr int32_t kClearSkybox = 1;
    static constexpr int32_t kClearSolidColour = 2;
    static constexpr int32_t kForwardPath = 1;

    // Scene data.
    VantoEngine::LayerMask mirrorLayers{}; // the water layer is always taken out
    bool mirrorSkybox = false;             // clear with the served camera's sky, else with clearColour
    VantoEngine::Color clearColour{0.5f, 0.5f, 0.5f, 1.0f};
    scriptrt::String* mirrorTextureProperty = nullptr; // the water shader's reflection map when none is set
    float mirrorPlaneOffset = 0.07f;
    // State.
    VantoEngine::Camera* mirrorCamera = nullptr; // made on first use, kept for the scene's life
    VantoEngine::Material* waterMaterial = nullptr;
    scriptrt::Dictionary<VantoEngine::Camera*, bool>* camerasDone = nullptr; // served this frame
    // Mirror renders made so far, and the mark of one in progress (a request meanwhile is refused).
    int32_t mirrorRenders = 0;
    bool renderingMirror = false;

    void Start();
    void OnEnable();
    void OnDisable();
    void LateUpdate();
    void OnTileRendered(VantoEngine::Transform* tile, VantoEngine::Camera* camera);

    void RenderOncePerCamera(VantoEngine::Camera* camera);
    VantoEngine::Camera* CreateMirrorCamera(VantoEngine::Camera* camera);
    static void ApplyStandardCameraSetup(VantoEngine::Camera* mirror, VantoEngine::LayerMask mask);
    static VantoEngine::RenderTexture* CreateMirrorTexture(VantoEngine::Camera* camera);
    void RenderMirror(VantoEngine::Camera* served, VantoEngine::Camera* mirror);
    static void ResetCameraState(VantoEngine::Camera* camera);
    // The mask without the water layer's bit.
    static int32_t WithoutWaterLayer(VantoEngine::LayerMask mask);

private:
    scriptrt::String* TextureProperty();
};
} // namespace Game
