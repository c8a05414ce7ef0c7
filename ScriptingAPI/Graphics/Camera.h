#pragma once

// VantoEngine.Camera: projection, viewport, masks, target texture and matrices of a camera; the
// conversions between world, screen and viewport space; the main, current and all cameras. The engine
// calls FireOnPreCull, FireOnPreRender and FireOnPostRender on the main thread around each camera's
// culling and rendering, and they hand the camera to the scripts' static callbacks.

#include <cstdint>

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/QueryTriggerInteraction.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
// The engine numbers these; they pass through as integers.
enum class CameraClearFlags : int32_t
{
};
enum class RenderingPath : int32_t
{
};
enum class TransparencySortMode : int32_t
{
};
enum class DepthTextureMode : int32_t
{
};

class Camera final : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(Camera)
public:
    // Camera.CameraCallback(Camera): no result.
    class CameraCallback final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(CameraCallback)
    };

    float get_fieldOfView();
    void set_fieldOfView(float value);
    float get_nearClipPlane();
    void set_nearClipPlane(float value);
    float get_farClipPlane();
    void set_farClipPlane(float value);
    void set_renderingPath(RenderingPath value);
    bool get_hdr();
    float get_orthographicSize();
    void set_orthographicSize(float value);
    bool get_orthographic();
    void set_orthographic(bool value);
    TransparencySortMode get_transparencySortMode();
    void set_transparencySortMode(TransparencySortMode value);
    float get_depth();
    void set_depth(float value);
    float get_aspect();
    void set_aspect(float value);
    int32_t get_cullingMask();
    void set_cullingMask(int32_t value);
    int32_t get_eventMask();
    void set_eventMask(int32_t value);
    RenderTexture* get_targetTexture();
    void set_targetTexture(RenderTexture* value);
    int32_t get_pixelWidth();
    int32_t get_pixelHeight();
    CameraClearFlags get_clearFlags();
    void set_clearFlags(CameraClearFlags value);
    DepthTextureMode get_depthTextureMode();
    void set_depthTextureMode(DepthTextureMode value);
    static Camera* get_main();
    static Camera* get_current();
    static int32_t get_allCamerasCount();

    Color get_backgroundColor();
    void set_backgroundColor(Color value);
    Rect get_rect();
    void set_rect(Rect value);
    Rect get_pixelRect();
    Matrix4x4 get_worldToCameraMatrix();
    void set_worldToCameraMatrix(Matrix4x4 value);
    Matrix4x4 get_projectionMatrix();
    void set_projectionMatrix(Matrix4x4 value);

    Vector3 WorldToScreenPoint(Vector3 position);
    Vector3 WorldToViewportPoint(Vector3 position);
    Vector3 ViewportToWorldPoint(Vector3 position);
    Vector3 ScreenToWorldPoint(Vector3 position);
    Vector3 ScreenToViewportPoint(Vector3 position);
    Vector3 ViewportToScreenPoint(Vector3 position);
    Ray ViewportPointToRay(Vector3 position);
    Ray ScreenPointToRay(Vector3 position);

    // Fills `cameras` and returns how many it wrote; size it from allCamerasCount first.
    static int32_t GetAllCameras(scriptrt::TypedArray<Camera*>* cameras);
    void Render();
    void RenderWithShader(Shader* shader, scriptrt::String* replacementTag);
    void CopyFrom(Camera* other);

    // For the pointer-message dispatch: the game object a ray through the camera hits within the
    // distance and layer mask, or null. The 3D form lets the physics settings decide about triggers.
    GameObject* RaycastTry(Ray ray, float distance, int32_t layerMask);
    GameObject* RaycastTry2D(Ray ray, float distance, int32_t layerMask);

    // Called by the engine. Each reads its field once: a callback changed by a handler takes effect
    // from the next call; an exception leaves with the rest of the chain not called.
    static void FireOnPreCull(Camera* camera);
    static void FireOnPreRender(Camera* camera);
    static void FireOnPostRender(Camera* camera);

    // Set by scripts directly; main thread only (collector roots).
    static CameraCallback* onPreCull;
    static CameraCallback* onPreRender;
    static CameraCallback* onPostRender;
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::CameraClearFlags)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::RenderingPath)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::TransparencySortMode)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::DepthTextureMode)
