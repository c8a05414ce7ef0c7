#include "ScriptingAPI/Graphics/Camera.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
using scriptrt::String;

const Binding::InternalCall<float(Camera*)> s_CameraGetFieldOfView("VantoEngine.Camera::get_fieldOfView()");
const Binding::InternalCall<void(Camera*, float)>
    s_CameraSetFieldOfView("VantoEngine.Camera::set_fieldOfView(System.Single)");
const Binding::InternalCall<float(Camera*)> s_CameraGetNearClipPlane("VantoEngine.Camera::get_nearClipPlane()");
const Binding::InternalCall<void(Camera*, float)>
    s_CameraSetNearClipPlane("VantoEngine.Camera::set_nearClipPlane(System.Single)");
const Binding::InternalCall<float(Camera*)> s_CameraGetFarClipPlane("VantoEngine.Camera::get_farClipPlane()");
const Binding::InternalCall<void(Camera*, float)>
    s_CameraSetFarClipPlane("VantoEngine.Camera::set_farClipPlane(System.Single)");
const Binding::InternalCall<void(Camera*, RenderingPath)>
    s_CameraSetRenderingPath("VantoEngine.Camera::set_renderingPath(VantoEngine.RenderingPath)");
const Binding::InternalCall<bool(Camera*)> s_CameraGetHdr("VantoEngine.Camera::get_hdr()");
const Binding::InternalCall<float(Camera*)> s_CameraGetOrthographicSize("VantoEngine.Camera::get_orthographicSize()");
const Binding::InternalCall<void(Camera*, float)>
    s_CameraSetOrthographicSize("VantoEngine.Camera::set_orthographicSize(System.Single)");
const Binding::InternalCall<bool(Camera*)> s_CameraGetOrthographic("VantoEngine.Camera::get_orthographic()");
const Binding::InternalCall<void(Camera*, bool)>
    s_CameraSetOrthographic("VantoEngine.Camera::set_orthographic(System.Boolean)");
const Binding::InternalCall<TransparencySortMode(Camera*)>
    s_CameraGetTransparencySortMode("VantoEngine.Camera::get_transparencySortMode()");
const Binding::InternalCall<void(Camera*, TransparencySortMode)>
    s_CameraSetTransparencySortMode("VantoEngine.Camera::set_transparencySortMode(VantoEngine.TransparencySortMode)");
const Binding::InternalCall<float(Camera*)> s_CameraGetDepth("VantoEngine.Camera::get_depth()");
const Binding::InternalCall<void(Camera*, float)> s_CameraSetDepth("VantoEngine.Camera::set_depth(System.Single)");
const Binding::InternalCall<float(Camera*)> s_CameraGetAspect("VantoEngine.Camera::get_aspect()");
const Binding::InternalCall<void(Camera*, float)> s_CameraSetAspect("VantoEngine.Camera::set_aspect(System.Single)");
const Binding::InternalCall<int32_t(Camera*)> s_CameraGetCullingMask("VantoEngine.Camera::get_cullingMask()");
const Binding::InternalCall<void(Camera*, int32_t)>
    s_CameraSetCullingMask("VantoEngine.Camera::set_cullingMask(System.Int32)");
const Binding::InternalCall<int32_t(Camera*)> s_CameraGetEventMask("VantoEngine.Camera::get_eventMask()");
const Binding::InternalCall<void(Camera*, int32_t)>
    s_CameraSetEventMask("VantoEngine.Camera::set_eventMask(System.Int32)");
const Binding::InternalCall<RenderTexture*(Camera*)>
    s_CameraGetTargetTexture("VantoEngine.Camera::get_targetTexture()");
const Binding::InternalCall<void(Camera*, RenderTexture*)>
    s_CameraSetTargetTexture("VantoEngine.Camera::set_targetTexture(VantoEngine.RenderTexture)");
const Binding::InternalCall<int32_t(Camera*)> s_CameraGetPixelWidth("VantoEngine.Camera::get_pixelWidth()");
const Binding::InternalCall<int32_t(Camera*)> s_CameraGetPixelHeight("VantoEngine.Camera::get_pixelHeight()");
const Binding::InternalCall<CameraClearFlags(Camera*)> s_CameraGetClearFlags("VantoEngine.Camera::get_clearFlags()");
const Binding::InternalCall<void(Camera*, CameraClearFlags)>
    s_CameraSetClearFlags("VantoEngine.Camera::set_clearFlags(VantoEngine.CameraClearFlags)");
const Binding::InternalCall<DepthTextureMode(Camera*)>
    s_CameraGetDepthTextureMode("VantoEngine.Camera::get_depthTextureMode()");
const Binding::InternalCall<void(Camera*, DepthTextureMode)>
    s_CameraSetDepthTextureMode("VantoEngine.Camera::set_depthTextureMode(VantoEngine.DepthTextureMode)");
const Binding::InternalCall<Camera*()> s_CameraGetMain("VantoEngine.Camera::get_main()");
const Binding::InternalCall<Camera*()> s_CameraGetCurrent("VantoEngine.Camera::get_current()");
const Binding::InternalCall<int32_t()> s_CameraGetAllCamerasCount("VantoEngine.Camera::get_allCamerasCount()");
const Binding::InternalCall<void(Camera*, Color*)>
    s_CameraGetBackgroundColor("VantoEngine.Camera::INTERNAL_get_backgroundColor(VantoEngine.Color&)");
const Binding::InternalCall<void(Camera*, const Color*)>
    s_CameraSetBackgroundColor("VantoEngine.Camera::INTERNAL_set_backgroundColor(VantoEngine.Color&)");
const Binding::InternalCall<void(Camera*, Rect*)>
    s_CameraGetRect("VantoEngine.Camera::INTERNAL_get_rect(VantoEngine.Rect&)");
const Binding::InternalCall<void(Camera*, const Rect*)>
    s_CameraSetRect("VantoEngine.Camera::INTERNAL_set_rect(VantoEngine.Rect&)");
const Binding::InternalCall<void(Camera*, Rect*)>
    s_CameraGetPixelRect("VantoEngine.Camera::INTERNAL_get_pixelRect(VantoEngine.Rect&)");
const Binding::InternalCall<void(Camera*, Matrix4x4*)>
    s_CameraGetWorldToCameraMatrix("VantoEngine.Camera::INTERNAL_get_worldToCameraMatrix(VantoEngine.Matrix4x4&)");
const Binding::InternalCall<void(Camera*, const Matrix4x4*)>
    s_CameraSetWorldToCameraMatrix("VantoEngine.Camera::INTERNAL_set_worldToCameraMatrix(VantoEngine.Matrix4x4&)");
const Binding::InternalCall<void(Camera*, Matrix4x4*)>
    s_CameraGetProjectionMatrix("VantoEngine.Camera::INTERNAL_get_projectionMatrix(VantoEngine.Matrix4x4&)");
const Binding::InternalCall<void(Camera*, const Matrix4x4*)>
    s_CameraSetProjectionMatrix("VantoEngine.Camera::INTERNAL_set_projectionMatrix(VantoEngine.Matrix4x4&)");
const Binding::InternalCall<void(Camera*, const Vector3*, Vector3*)>
    s_CameraWorldToScreenPoint("VantoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(VantoEngine.Camera,VantoEngine."
                               "Vector3&,VantoEngine.Vector3&)");
const Binding::InternalCall<void(Camera*, const Vector3*, Vector3*)>
    s_CameraWorldToViewportPoint("VantoEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(VantoEngine.Camera,"
                                 "VantoEngine.Vector3&,VantoEngine.Vector3&)");
const Binding::InternalCall<void(Camera*, const Vector3*, Vector3*)>
    s_CameraViewportToWorldPoint("VantoEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint(VantoEngine.Camera,"
                                 "VantoEngine.Vector3&,VantoEngine.Vector3&)");
const Binding::InternalCall<void(Camera*, const Vector3*, Vector3*)>
    s_CameraScreenToWorldPoint("VantoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(VantoEngine.Camera,VantoEngine."
                               "Vector3&,VantoEngine.Vector3&)");
const Binding::InternalCall<void(Camera*, const Vector3*, Vector3*)>
    s_CameraScreenToViewportPoint("VantoEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(VantoEngine.Camera,"
                                  "VantoEngine.Vector3&,VantoEngine.Vector3&)");
const Binding::InternalCall<void(Camera*, const Vector3*, Vector3*)>
    s_CameraViewportToScreenPoint("VantoEngine.Camera::INTERNAL_CALL_ViewportToScreenPoint(VantoEngine.Camera,"
                                  "VantoEngine.Vector3&,VantoEngine.Vector3&)");
const Binding::InternalCall<void(Camera*, const Vector3*, Ray*)> s_CameraViewportPointToRay(
    "VantoEngine.Camera::INTERNAL_CALL_ViewportPointToRay(VantoEngine.Camera,VantoEngine.Vector3&,VantoEngine.Ray&)");
const Binding::InternalCall<void(Camera*, const Vector3*, Ray*)> s_CameraScreenPointToRay(
    "VantoEngine.Camera::INTERNAL_CALL_ScreenPointToRay(VantoEngine.Camera,VantoEngine.Vector3&,VantoEngine.Ray&)");
const Binding::InternalCall<int32_t(scriptrt::TypedArray<Camera*>*)>
    s_CameraGetAllCameras("VantoEngine.Camera::GetAllCameras(VantoEngine.Camera[])");
const Binding::InternalCall<void(Camera*)> s_CameraRender("VantoEngine.Camera::Render()");
const Binding::InternalCall<void(Camera*, Shader*, String*)>
    s_CameraRenderWithShader("VantoEngine.Camera::RenderWithShader(VantoEngine.Shader,System.String)");
const Binding::InternalCall<void(Camera*, Camera*)>
    s_CameraCopyFrom("VantoEngine.Camera::CopyFrom(VantoEngine.Camera)");
const Binding::InternalCall<GameObject*(Camera*, const Ray*, float, int32_t, QueryTriggerInteraction)>
    s_CameraRaycastTry("VantoEngine.Camera::INTERNAL_CALL_RaycastTry(VantoEngine.Camera,VantoEngine.Ray&,System.Single,"
                       "System.Int32,VantoEngine.QueryTriggerInteraction)");
const Binding::InternalCall<GameObject*(Camera*, const Ray*, float, int32_t)> s_CameraRaycastTry2D(
    "VantoEngine.Camera::INTERNAL_CALL_RaycastTry2D(VantoEngine.Camera,VantoEngine.Ray&,System.Single,System.Int32)");

// The field is read once: a handler that changes it affects the next call only.
void CameraFire(Camera::CameraCallback* const& field, Camera* camera)
{
    Camera::CameraCallback* callback = field;
    if (callback != nullptr)
        scriptrt::DelegateCall(callback, camera);
}
} // namespace

Camera::CameraCallback* Camera::onPreCull = nullptr;
Camera::CameraCallback* Camera::onPreRender = nullptr;
Camera::CameraCallback* Camera::onPostRender = nullptr;

float Camera::get_fieldOfView()
{
    return s_CameraGetFieldOfView(this);
}

void Camera::set_fieldOfView(float value)
{
    s_CameraSetFieldOfView(this, value);
}

float Camera::get_nearClipPlane()
{
    return s_CameraGetNearClipPlane(this);
}

void Camera::set_nearClipPlane(float value)
{
    s_CameraSetNearClipPlane(this, value);
}

float Camera::get_farClipPlane()
{
    return s_CameraGetFarClipPlane(this);
}

void Camera::set_farClipPlane(float value)
{
    s_CameraSetFarClipPlane(this, value);
}

void Camera::set_renderingPath(RenderingPath value)
{
    s_CameraSetRenderingPath(this, value);
}

bool Camera::get_hdr()
{
    return s_CameraGetHdr(this);
}

float Camera::get_orthographicSize()
{
    return s_CameraGetOrthographicSize(this);
}

void Camera::set_orthographicSize(float value)
{
    s_CameraSetOrthographicSize(this, value);
}

bool Camera::get_orthographic()
{
    return s_CameraGetOrthographic(this);
}

void Camera::set_orthographic(bool value)
{
    s_CameraSetOrthographic(this, value);
}

TransparencySortMode Camera::get_transparencySortMode()
{
    return s_CameraGetTransparencySortMode(this);
}

void Camera::set_transparencySortMode(TransparencySortMode value)
{
    s_CameraSetTransparencySortMode(this, value);
}

float Camera::get_depth()
{
    return s_CameraGetDepth(this);
}

void Camera::set_depth(float value)
{
    s_CameraSetDepth(this, value);
}

float Camera::get_aspect()
{
    return s_CameraGetAspect(this);
}

void Camera::set_aspect(float value)
{
    s_CameraSetAspect(this, value);
}

int32_t Camera::get_cullingMask()
{
    return s_CameraGetCullingMask(this);
}

void Camera::set_cullingMask(int32_t value)
{
    s_CameraSetCullingMask(this, value);
}

int32_t Camera::get_eventMask()
{
    return s_CameraGetEventMask(this);
}

void Camera::set_eventMask(int32_t value)
{
    s_CameraSetEventMask(this, value);
}

RenderTexture* Camera::get_targetTexture()
{
    return s_CameraGetTargetTexture(this);
}

void Camera::set_targetTexture(RenderTexture* value)
{
    s_CameraSetTargetTexture(this, value);
}

int32_t Camera::get_pixelWidth()
{
    return s_CameraGetPixelWidth(this);
}

int32_t Camera::get_pixelHeight()
{
    return s_CameraGetPixelHeight(this);
}

CameraClearFlags Camera::get_clearFlags()
{
    return s_CameraGetClearFlags(this);
}

void Camera::set_clearFlags(CameraClearFlags value)
{
    s_CameraSetClearFlags(this, value);
}

DepthTextureMode Camera::get_depthTextureMode()
{
    return s_CameraGetDepthTextureMode(this);
}

void Camera::set_depthTextureMode(DepthTextureMode value)
{
    s_CameraSetDepthTextureMode(this, value);
}

Camera* Camera::get_main()
{
    return s_CameraGetMain();
}

Camera* Camera::get_current()
{
    return s_CameraGetCurrent();
}

int32_t Camera::get_allCamerasCount()
{
    return s_CameraGetAllCamerasCount();
}

Color Camera::get_backgroundColor()
{
    Color value{};
    s_CameraGetBackgroundColor(this, &value);
    return value;
}

void Camera::set_backgroundColor(Color value)
{
    s_CameraSetBackgroundColor(this, &value);
}

Rect Camera::get_rect()
{
    Rect value{};
    s_CameraGetRect(this, &value);
    return value;
}

void Camera::set_rect(Rect value)
{
    s_CameraSetRect(this, &value);
}

Rect Camera::get_pixelRect()
{
    Rect value{};
    s_CameraGetPixelRect(this, &value);
    return value;
}

Matrix4x4 Camera::get_worldToCameraMatrix()
{
    Matrix4x4 value{};
    s_CameraGetWorldToCameraMatrix(this, &value);
    return value;
}

void Camera::set_worldToCameraMatrix(Matrix4x4 value)
{
    s_CameraSetWorldToCameraMatrix(this, &value);
}

Matrix4x4 Camera::get_projectionMatrix()
{
    Matrix4x4 value{};
    s_CameraGetProjectionMatrix(this, &value);
    return value;
}

void Camera::set_projectionMatrix(Matrix4x4 value)
{
    s_CameraSetProjectionMatrix(this, &value);
}

Vector3 Camera::WorldToScreenPoint(Vector3 position)
{
    Vector3 result{};
    s_CameraWorldToScreenPoint(this, &position, &result);
    return result;
}

Vector3 Camera::WorldToViewportPoint(Vector3 position)
{
    Vector3 result{};
    s_CameraWorldToViewportPoint(this, &position, &result);
    return result;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position)
{
    Vector3 result{};
    s_CameraViewportToWorldPoint(this, &position, &result);
    return result;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position)
{
    Vector3 result{};
    s_CameraScreenToWorldPoint(this, &position, &result);
    return result;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position)
{
    Vector3 result{};
    s_CameraScreenToViewportPoint(this, &position, &result);
    return result;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position)
{
    Vector3 result{};
    s_CameraViewportToScreenPoint(this, &position, &result);
    return result;
}

Ray Camera::ViewportPointToRay(Vector3 position)
{
    Ray result{};
    s_CameraViewportPointToRay(this, &position, &result);
    return result;
}

Ray Camera::ScreenPointToRay(Vector3 position)
{
    Ray result{};
    s_CameraScreenPointToRay(this, &position, &result);
    return result;
}

int32_t Camera::GetAllCameras(scriptrt::TypedArray<Camera*>* cameras)
{
    return s_CameraGetAllCameras(cameras);
}

void Camera::Render()
{
    s_CameraRender(this);
}

void Camera::RenderWithShader(Shader* shader, String* replacementTag)
{
    s_CameraRenderWithShader(this, shader, replacementTag);
}

void Camera::CopyFrom(Camera* other)
{
    s_CameraCopyFrom(this, other);
}

GameObject* Camera::RaycastTry(Ray ray, float distance, int32_t layerMask)
{
    return s_CameraRaycastTry(this, &ray, distance, layerMask, QueryTriggerInteraction::UseGlobal);
}

GameObject* Camera::RaycastTry2D(Ray ray, float distance, int32_t layerMask)
{
    return s_CameraRaycastTry2D(this, &ray, distance, layerMask);
}

void Camera::FireOnPreCull(Camera* camera)
{
    CameraFire(onPreCull, camera);
}

void Camera::FireOnPreRender(Camera* camera)
{
    CameraFire(onPreRender, camera);
}

void Camera::FireOnPostRender(Camera* camera)
{
    CameraFire(onPostRender, camera);
}

using CameraCallback = Camera::CameraCallback;
// Registered on its own and linked as nested by Camera: creating it never waits on Camera.
SCRIPTRT_CLASS(CameraCallback, "VantoEngine.dll", "", "CameraCallback", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void(Camera*)>::Add(c);
}

SCRIPTRT_CLASS(Camera, "VantoEngine.dll", "VantoEngine", "Camera", Behaviour)
{
    using Self = Camera;
    c.Nested(CameraCallback::StaticClass());
    c.Sealed();
    c.AddStaticField("onPreCull", &Self::onPreCull);
    c.AddStaticField("onPreRender", &Self::onPreRender);
    c.AddStaticField("onPostRender", &Self::onPostRender);
    c.AddMethod<&Self::get_fieldOfView>("get_fieldOfView");
    c.AddMethod<&Self::set_fieldOfView>("set_fieldOfView");
    c.AddMethod<&Self::get_nearClipPlane>("get_nearClipPlane");
    c.AddMethod<&Self::set_nearClipPlane>("set_nearClipPlane");
    c.AddMethod<&Self::get_farClipPlane>("get_farClipPlane");
    c.AddMethod<&Self::set_farClipPlane>("set_farClipPlane");
    c.AddMethod<&Self::set_renderingPath>("set_renderingPath");
    c.AddMethod<&Self::get_hdr>("get_hdr");
    c.AddMethod<&Self::get_orthographicSize>("get_orthographicSize");
    c.AddMethod<&Self::set_orthographicSize>("set_orthographicSize");
    c.AddMethod<&Self::get_orthographic>("get_orthographic");
    c.AddMethod<&Self::set_orthographic>("set_orthographic");
    c.AddMethod<&Self::get_transparencySortMode>("get_transparencySortMode");
    c.AddMethod<&Self::set_transparencySortMode>("set_transparencySortMode");
    c.AddMethod<&Self::get_depth>("get_depth");
    c.AddMethod<&Self::set_depth>("set_depth");
    c.AddMethod<&Self::get_aspect>("get_aspect");
    c.AddMethod<&Self::set_aspect>("set_aspect");
    c.AddMethod<&Self::get_cullingMask>("get_cullingMask");
    c.AddMethod<&Self::set_cullingMask>("set_cullingMask");
    c.AddMethod<&Self::get_eventMask>("get_eventMask");
    c.AddMethod<&Self::set_eventMask>("set_eventMask");
    c.AddMethod<&Self::get_targetTexture>("get_targetTexture");
    c.AddMethod<&Self::set_targetTexture>("set_targetTexture");
    c.AddMethod<&Self::get_pixelWidth>("get_pixelWidth");
    c.AddMethod<&Self::get_pixelHeight>("get_pixelHeight");
    c.AddMethod<&Self::get_clearFlags>("get_clearFlags");
    c.AddMethod<&Self::set_clearFlags>("set_clearFlags");
    c.AddMethod<&Self::get_depthTextureMode>("get_depthTextureMode");
    c.AddMethod<&Self::set_depthTextureMode>("set_depthTextureMode");
    c.AddMethod<&Self::get_main>("get_main");
    c.AddMethod<&Self::get_current>("get_current");
    c.AddMethod<&Self::get_allCamerasCount>("get_allCamerasCount");
    c.AddMethod<&Self::get_backgroundColor>("get_backgroundColor");
    c.AddMethod<&Self::set_backgroundColor>("set_backgroundColor");
    c.AddMethod<&Self::get_rect>("get_rect");
    c.AddMethod<&Self::set_rect>("set_rect");
    c.AddMethod<&Self::get_pixelRect>("get_pixelRect");
    c.AddMethod<&Self::get_worldToCameraMatrix>("get_worldToCameraMatrix");
    c.AddMethod<&Self::set_worldToCameraMatrix>("set_worldToCameraMatrix");
    c.AddMethod<&Self::get_projectionMatrix>("get_projectionMatrix");
    c.AddMethod<&Self::set_projectionMatrix>("set_projectionMatrix");
    c.AddMethod<&Self::WorldToScreenPoint>("WorldToScreenPoint");
    c.AddMethod<&Self::WorldToViewportPoint>("WorldToViewportPoint");
    c.AddMethod<&Self::ViewportToWorldPoint>("ViewportToWorldPoint");
    c.AddMethod<&Self::ScreenToWorldPoint>("ScreenToWorldPoint");
    c.AddMethod<&Self::ScreenToViewportPoint>("ScreenToViewportPoint");
    c.AddMethod<&Self::ViewportToScreenPoint>("ViewportToScreenPoint");
    c.AddMethod<&Self::ViewportPointToRay>("ViewportPointToRay");
    c.AddMethod<&Self::ScreenPointToRay>("ScreenPointToRay");
    c.AddMethod<&Self::GetAllCameras>("GetAllCameras");
    c.AddMethod<&Self::Render>("Render");
    c.AddMethod<&Self::RenderWithShader>("RenderWithShader");
    c.AddMethod<&Self::CopyFrom>("CopyFrom");
    c.AddMethod<&Self::RaycastTry>("RaycastTry");
    c.AddMethod<&Self::RaycastTry2D>("RaycastTry2D");
    c.AddMethod<&Self::FireOnPreCull>("FireOnPreCull");
    c.AddMethod<&Self::FireOnPreRender>("FireOnPreRender");
    c.AddMethod<&Self::FireOnPostRender>("FireOnPostRender");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::CameraClearFlags, CameraClearFlags, "VantoEngine.dll", "VantoEngine", "CameraClearFlags") {}
SCRIPTRT_ENUM(VantoEngine::RenderingPath, RenderingPath, "VantoEngine.dll", "VantoEngine", "RenderingPath") {}
SCRIPTRT_ENUM(VantoEngine::TransparencySortMode, TransparencySortMode, "VantoEngine.dll", "VantoEngine",
              "TransparencySortMode")
{
}
SCRIPTRT_ENUM(VantoEngine::DepthTextureMode, DepthTextureMode, "VantoEngine.dll", "VantoEngine", "DepthTextureMode") {}
