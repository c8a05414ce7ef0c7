// The natives of VantoEngine.Camera (projection, clearing, conversions, the list of all cameras and
// the picking raycasts) and of VantoEngine.CullingGroup. Every camera native resolves its camera first.
// Structures arrive and leave by pointer, copied whole.

#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CullingGroup.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Serialize/PPtr.h"

namespace
{
// A pick reaches no farther than this, its direction is no shorter; layer 2 ignores queries.
constexpr float kPickingShortestDistance = 1.1920929e-7f;
// Compared with the ray's length before that length divides the direction, so a zero or near-zero
// vector is turned away instead of producing infinite or NaN components.
constexpr float kPickingShortestDirection = 1e-5f;
// Layer 2 as a mask bit, value 4. Both picks remove it with its complement, so a full mask of
// 0xFFFFFFFF becomes 0xFFFFFFFB.
constexpr uint32_t kIgnoreRaycastLayerBit = 1u << 2;

// Callers dereference the result at once, without a check, so they depend on the lookup never
// handing back null.
Camera* CameraSelf(ScriptingObject* self)
{
    return RequireNativeObject<Camera>(self);
}

// Takes any Object, not just a camera: the target texture getter uses it too. The null test turns
// "no object" into a null script reference, so callers can pass on a lookup that found nothing.
ScriptingObject* CameraWrapperOf(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}

float Camera_get_fieldOfView(ScriptingObject* self)
{
    return CameraSelf(self)->GetFov();
}

void Camera_set_fieldOfView(ScriptingObject* self, float value)
{
    CameraSelf(self)->SetFov(value);
}

float Camera_get_nearClipPlane(ScriptingObject* self)
{
    return CameraSelf(self)->GetNear();
}

void Camera_set_nearClipPlane(ScriptingObject* self, float value)
{
    CameraSelf(self)->SetNear(value);
}

float Camera_get_farClipPlane(ScriptingObject* self)
{
    return CameraSelf(self)->GetFar();
}

void Camera_set_farClipPlane(ScriptingObject* self, float value)
{
    CameraSelf(self)->SetFar(value);
}

// Stores the request as given. The path a render really uses is worked out later by
// CalculateRenderingPath, so a deferred path the device lacks is accepted here and falls back to
// forward there.
void Camera_set_renderingPath(ScriptingObject* self, int32_t value)
{
    CameraSelf(self)->SetRenderingPath(value);
}

// Answers what a render would use, not the stored flag that GetHDR returns; the two may differ,
// for instance on a device without a high-dynamic-range format.
bool Camera_get_hdr(ScriptingObject* self)
{
    return CameraSelf(self)->CalculateUsingHDR();
}

float Camera_get_orthographicSize(ScriptingObject* self)
{
    return CameraSelf(self)->GetOrthographicSize();
}

void Camera_set_orthographicSize(ScriptingObject* self, float value)
{
    CameraSelf(self)->SetOrthographicSize(value);
}

bool Camera_get_orthographic(ScriptingObject* self)
{
    return CameraSelf(self)->GetOrthographic();
}

void Camera_set_orthographic(ScriptingObject* self, bool value)
{
    CameraSelf(self)->SetOrthographic(value);
}

int32_t Camera_get_transparencySortMode(ScriptingObject* self)
{
    return CameraSelf(self)->GetTransparencySortMode();
}

void Camera_set_transparencySortMode(ScriptingObject* self, int32_t value)
{
    CameraSelf(self)->SetTransparencySortMode(value);
}

float Camera_get_depth(ScriptingObject* self)
{
    return CameraSelf(self)->GetDepth();
}

// More than a plain store: an active and enabled camera is registered again with the render
// manager, so its place among the cameras can change during this call.
void Camera_set_depth(ScriptingObject* self, float value)
{
    CameraSelf(self)->SetDepth(value);
}

float Camera_get_aspect(ScriptingObject* self)
{
    return CameraSelf(self)->GetAspect();
}

// Also switches off the automatic aspect: a later change of the pixel rectangle leaves this value
// alone until UpdateAspect or SetAutoAspect(true) is called.
void Camera_set_aspect(ScriptingObject* self, float value)
{
    CameraSelf(self)->SetAspect(value);
}

int32_t Camera_get_cullingMask(ScriptingObject* self)
{
    // Scripts see the mask as a signed integer with the same 32 bits, so a mask of all layers,
    // 0xFFFFFFFF, reads as -1.
    return static_cast<int32_t>(CameraSelf(self)->GetCullingMask());
}

void Camera_set_cullingMask(ScriptingObject* self, int32_t value)
{
    // The conversion back to unsigned keeps the bit pattern: -1 becomes 0xFFFFFFFF, and layer 31,
    // the sign bit on the script side, survives.
    CameraSelf(self)->SetCullingMask(static_cast<uint32_t>(value));
}

int32_t Camera_get_eventMask(ScriptingObject* self)
{
    // Same signed view as the culling mask; the default event mask, with all bits set, therefore
    // reads as -1.
    return static_cast<int32_t>(CameraSelf(self)->GetEventMask());
}

void Camera_set_eventMask(ScriptingObject* self, int32_t value)
{
    CameraSelf(self)->SetEventMask(static_cast<uint32_t>(value));
}

ScriptingObject* Camera_get_targetTexture(ScriptingObject* self)
{
    return CameraWrapperOf(CameraSelf(self)->GetTargetTexture());
}

void Camera_set_targetTexture(ScriptingObject* self, ScriptingObject* value)
{
    Camera* camera = CameraSelf(self);
    // Looked up without the Require call used for the camera itself, because null is a valid value
    // here: it means drawing to the screen.
    Object* texture = ScriptingObjectToNativePtr(value);
    // The type is tested before the static_cast, which checks nothing by itself. Null and any
    // object that is not a render texture both end as nullptr, so passing an ordinary texture also
    // sends the camera back to the screen.
    camera->SetTargetTexture(texture != nullptr && texture->IsDerivedFrom(&TypeOf::RenderTexture)
                                 ? static_cast<Texture*>(texture)
                                 : nullptr);
}

int32_t Camera_get_pixelWidth(ScriptingObject* self)
{
    // The rectangle is already rounded to whole pixels, so the cast loses nothing. Casting an
    // unrounded width would cut 100.6 down to 100.
    return static_cast<int32_t>(CameraSelf(self)->GetScreenPixelRect().width);
}

int32_t Camera_get_pixelHeight(ScriptingObject* self)
{
    return static_cast<int32_t>(CameraSelf(self)->GetScreenPixelRect().height);
}

int32_t Camera_get_clearFlags(ScriptingObject* self)
{
    return static_cast<int32_t>(CameraSelf(self)->GetClearFlags());
}

// One choice from ClearFlags, not a combination of bits: 3 means depth only, not skybox (1) plus
// solid colour (2).
void Camera_set_clearFlags(ScriptingObject* self, int32_t value)
{
    CameraSelf(self)->SetClearFlags(static_cast<uint32_t>(value));
}

int32_t Camera_get_depthTextureMode(ScriptingObject* self)
{
    return CameraSelf(self)->GetDepthTextureMode();
}

// The value read back can differ from the one set: 4, motion vectors alone, gains the depth bit
// and becomes 5.
void Camera_set_depthTextureMode(ScriptingObject* self, int32_t value)
{
    CameraSelf(self)->SetDepthTextureMode(value);
}

ScriptingObject* Camera_get_main()
{
    return CameraWrapperOf(FindMainCamera());
}

ScriptingObject* Camera_get_current()
{
    // Fetched as a pointer so that a script asking while there is no render manager gets null;
    // allCamerasCount answers 0 in the same case.
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? CameraWrapperOf(manager->GetCurrentCamera()) : nullptr;
}

int32_t Camera_get_allCamerasCount()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? static_cast<int32_t>(manager->GetCameraCount()) : 0;
}

// The screen cameras first, then the texture cameras; a camera the registry no longer knows leaves a
// null entry.
int32_t Camera_GetAllCameras(ScriptingArray* cameras)
{
    // The lines below use the array without another test, so they rely on the raise not returning.
    if (cameras == nullptr)
        RaiseNullException("(null)");
    const RenderManager& manager = GetRenderManager();
    const size_t length = GetScriptingArrayLength(cameras);
    // Tested before the first write, so a refused array keeps its contents. With three cameras, an
    // array of two raises and an array of five is accepted.
    if (length < manager.GetCameraCount())
        RaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                               "Camera.allCamerasCount to get the needed size.");
    // Runs on across both lists: two screen cameras take entries 0 and 1, and the first texture
    // camera takes entry 2.
    size_t index = 0;
    // Iterates over pointers to the two lists, so neither is copied. The lists hold instance
    // identifiers, which are turned into script objects one at a time.
    for (const RenderManager::CameraList* list : {&manager.GetOnscreenCameras(), &manager.GetOffscreenCameras()})
        for (int32_t instanceID : *list)
            SetScriptingArrayElement(cameras, index++, InstanceIDToScriptingObject(instanceID));
    // Clears the tail, so an array reused between calls keeps no camera from an earlier one: with
    // five entries and three cameras, entries 3 and 4 become null.
    for (size_t i = index; i < length; ++i)
        SetScriptingArrayElement(cameras, i, nullptr);
    // The manager's count, not the number of non-null entries: a caller going through the array
    // still has to test each one.
    return static_cast<int32_t>(manager.GetCameraCount());
}

void Camera_INTERNAL_get_backgroundColor(ScriptingObject* self, ColorRGBAf* out)
{
    *out = CameraSelf(self)->GetBackgroundColor();
}

void Camera_INTERNAL_set_backgroundColor(ScriptingObject* self, const ColorRGBAf* value)
{
    CameraSelf(self)->SetBackgroundColor(*value);
}

void Camera_INTERNAL_get_rect(ScriptingObject* self, Rectf* out)
{
    *out = CameraSelf(self)->GetNormalizedViewportRect();
}

void Camera_INTERNAL_set_rect(ScriptingObject* self, const Rectf* value)
{
    CameraSelf(self)->SetNormalizedViewportRect(*value);
}

// Reads the viewport rectangle, not the whole-pixel one behind pixelWidth and pixelHeight, so its
// size may differ from theirs by a fraction of a pixel.
void Camera_INTERNAL_get_pixelRect(ScriptingObject* self, Rectf* out)
{
    *out = CameraSelf(self)->GetScreenViewportRect();
}

// Not a passive read: the getter first refreshes the cached matrix when it is stale. The copy in
// the script does not follow later changes.
void Camera_INTERNAL_get_worldToCameraMatrix(ScriptingObject* self, Matrix4x4f* out)
{
    *out = CameraSelf(self)->GetWorldToCameraMatrix();
}

// Detaches the view from the transform: moving the camera's object no longer changes what it sees
// until ResetWorldToCameraMatrix is called.
void Camera_INTERNAL_set_worldToCameraMatrix(ScriptingObject* self, const Matrix4x4f* value)
{
    CameraSelf(self)->SetWorldToCameraMatrix(*value);
}

void Camera_INTERNAL_get_projectionMatrix(ScriptingObject* self, Matrix4x4f* out)
{
    *out = CameraSelf(self)->GetProjectionMatrix();
}

// The matrix affects more than projecting points: an oblique one makes deferred paths fall back to
// forward and is ignored when the skybox projection is built.
void Camera_INTERNAL_set_projectionMatrix(ScriptingObject* self, const Matrix4x4f* value)
{
    CameraSelf(self)->SetProjectionMatrix(*value);
}

void Camera_INTERNAL_CALL_WorldToScreenPoint(ScriptingObject* camera, const Vector3f* position, Vector3f* out)
{
    *out = CameraSelf(camera)->WorldToScreenPoint(*position);
}

void Camera_INTERNAL_CALL_WorldToViewportPoint(ScriptingObject* camera, const Vector3f* position, Vector3f* out)
{
    *out = CameraSelf(camera)->WorldToViewportPoint(*position);
}

void Camera_INTERNAL_CALL_ViewportToWorldPoint(ScriptingObject* camera, const Vector3f* position, Vector3f* out)
{
    *out = CameraSelf(camera)->ViewportToWorldPoint(*position);
}

void Camera_INTERNAL_CALL_ScreenToWorldPoint(ScriptingObject* camera, const Vector3f* position, Vector3f* out)
{
    *out = CameraSelf(camera)->ScreenToWorldPoint(*position);
}

void Camera_INTERNAL_CALL_ScreenToViewportPoint(ScriptingObject* camera, const Vector3f* position, Vector3f* out)
{
    *out = CameraSelf(camera)->ScreenToViewportPoint(*position);
}

void Camera_INTERNAL_CALL_ViewportToScreenPoint(ScriptingObject* camera, const Vector3f* position, Vector3f* out)
{
    *out = CameraSelf(camera)->ViewportToScreenPoint(*position);
}

// Scripts pass three components, but z is dropped: the ray through a given x and y is the same
// whatever the depth.
void Camera_INTERNAL_CALL_ViewportPointToRay(ScriptingObject* camera, const Vector3f* position, Ray* out)
{
    *out = CameraSelf(camera)->ViewportPointToRay(Vector2f(position->x, position->y));
}

void Camera_INTERNAL_CALL_ScreenPointToRay(ScriptingObject* camera, const Vector3f* position, Ray* out)
{
    *out = CameraSelf(camera)->ScreenPointToRay(Vector2f(position->x, position->y));
}

void Camera_CopyFrom(ScriptingObject* self, ScriptingObject* other)
{
    // Resolved before the source is looked at, both because a bad target must fail first and
    // because the message below needs its identifier.
    Camera* camera = CameraSelf(self);
    Object* source = ScriptingObjectToNativePtr(other);
    if (source == nullptr || !source->IsDerivedFrom(&TypeOf::Camera))
    {
        // A null source or one of another type is logged, not raised: the script carries on and
        // this camera keeps its settings. The identifier passed along ties the message to the
        // camera being copied into.
        ReportLogMessage("Camera to copy from must not be null", 0, "", 0, kLogModeError, camera->GetInstanceID(), 0,
                         0);
        return;
    }
    camera->CopyFrom(*static_cast<Camera*>(source));
}

// The pick of the pointer events, answered by the 3D physics module's raycast interface: the game object
// the ray hits first within the distance, among the layers the camera both draws and sends events to (the
// layer-mask argument is not used, and the layer queries ignore, 2, never counts). Nothing without the
// interface, within no distance or along a direction too short to normalise.
ScriptingObject* Camera_INTERNAL_CALL_RaycastTry(ScriptingObject* self, const Ray* ray, float distance, int32_t,
                                                 int32_t triggerInteraction)
{
    const Camera* camera = CameraSelf(self);
    IRaycast* raycast = GetIRaycast();
    // Serves twice: as the test against the shortest direction, and as the divisor that makes the
    // direction a unit vector.
    const float length = Magnitude(ray->m_Direction);
    // The comparisons are written negated so that NaN is refused too: NaN >= x is false, and its
    // negation leads to the null return. Turning them into "distance < ..." would let NaN through
    // to the physics query.
    if (!(distance >= kPickingShortestDistance) || raycast == nullptr || !(length > kPickingShortestDirection))
        return nullptr;
    // A layer must be in both masks. With culling layers 0, 1 and 2 (binary 0111) and event layers
    // 1, 2 and 3 (1110), the overlap is 0110; removing layer 2 leaves 0010, so only layer 1 can be
    // hit.
    const uint32_t layers = camera->GetCullingMask() & camera->GetEventMask() & ~kIgnoreRaycastLayerBit;
    RaycastHit hit;
    // The unit direction makes the distance a world length: a ray along (0, 0, 2) is sent as (0,
    // 0, 1), so a distance of 10 reaches 10 units and not 20.
    if (!raycast->Raycast(Ray(ray->m_Origin, ray->m_Direction / length), static_cast<int32_t>(layers),
                          triggerInteraction, hit, distance))
        return nullptr;
    return GetOrCreateScriptingWrapper(raycast->GetHitGameObject(hit));
}

// The same pick among the 2D colliders, answered by the 2D physics module's interface: the game object of
// the first collider the ray meets within the distance.
ScriptingObject* Camera_INTERNAL_CALL_RaycastTry2D(ScriptingObject* self, const Ray* ray, float distance, int32_t)
{
    const Camera* camera = CameraSelf(self);
    IPhysics2D* physics2D = GetIPhysics2D();
    const float length = Magnitude(ray->m_Direction);
    // The same refusals as in the 3D pick, NaN included; change both together, or a ray could be
    // valid for one kind of collider and not for the other.
    if (!(distance >= kPickingShortestDistance) || physics2D == nullptr || !(length > kPickingShortestDirection))
        return nullptr;
    // Must match the mask of the 3D pick, so that an object's layer decides in the same way
    // whichever physics module answers.
    const uint32_t layers = camera->GetCullingMask() & camera->GetEventMask() & ~kIgnoreRaycastLayerBit;
    RaycastHit2D hit;
    if (!physics2D->GetRayIntersection(Ray(ray->m_Origin, ray->m_Direction / length), static_cast<int32_t>(layers), hit,
                                       distance))
        return nullptr;
    return GetOrCreateScriptingWrapper(physics2D->GetHitGameObject(hit));
}

// The native group of a CullingGroup wrapper; none raises NullReferenceException "GetRef".
CullingGroup* CullingGroupSelf(ScriptingObject* self)
{
    return RequireNativeStructure<CullingGroup>(self);
}

// Creates and lists the group of a new wrapper; a wrapper that has one keeps it.
void CullingGroup_Init(ScriptingObject* self)
{
    if (self == nullptr)
        RaiseNullException("(null)");
    // The wrapper's pointer is the owning one, released by CullingGroup_Dispose. Without this test
    // a second Init would overwrite it and leak the first group.
    if (GetScriptingWrapperPointer(self) == nullptr)
        SetScriptingWrapperPointer(self, VANTO_NEW(CullingGroup, kMemRenderer)(self));
}

void CullingGroup_Dispose(ScriptingObject* self)
{
    // A null wrapper is ignored here, where Init raises for it.
    if (self == nullptr)
        return;
    // The memory label must be the one Init allocated with.
    if (auto* group = static_cast<CullingGroup*>(GetScriptingWrapperPointer(self)))
        VantoDelete(group, kMemRenderer);
    // Clearing the pointer lets Dispose be called twice, since the second call finds no group to
    // delete. Later calls on the wrapper then fail in CullingGroupSelf instead of reaching freed
    // memory.
    SetScriptingWrapperPointer(self, nullptr);
}

// Reports the forgotten Dispose and then performs it anyway, so the group is still deleted and its
// wrapper's pointer cleared.
void CullingGroup_FinalizerFailure(ScriptingObject* self)
{
    ReportLogMessage("Culling group was not disposed. You have to call Dispose explicitly from the main thread. This "
                     "will likely result in a crash.",
                     0, "", 0, kLogModeError, 0, 0, 0);
    CullingGroup_Dispose(self);
}

// The spheres (BoundingSphere: position, radius) are copied into the group; null clears them.
void CullingGroup_SetBoundingSpheres(ScriptingObject* self, ScriptingArray* spheres)
{
    CullingGroup* group = CullingGroupSelf(self);
    // A null array and an empty one both give 0, and the next line then passes a null pointer
    // without asking for the start of an array that has no elements.
    const int count = spheres != nullptr ? static_cast<int>(GetScriptingArrayLength(spheres)) : 0;
    // Each script-side sphere is read as one Vector4f, the position in x, y, z and the radius in
    // w. The script structure must keep exactly four floats in that order.
    group->SetSpheres(count != 0 ? GetScriptingArrayStart<Vector4f>(spheres) : nullptr, count);
}

void CullingGroup_SetBoundingSphereCount(ScriptingObject* self, int32_t count)
{
    CullingGroup* group = CullingGroupSelf(self);
    // The limit is the length of the array last given, so the spheres have to be set before their
    // count. With 100 spheres given, 0 to 100 pass and 101 raises.
    if (count < 0 || count > group->GetSphereArrayLength())
        RaiseArgumentException("Count must not be negative nor beyond the bounding spheres given (%d)",
                               group->GetSphereArrayLength());
    group->SetSphereCount(count);
}

// Band distances, ascending: a sphere's band is the number of them its nearest point lies beyond. Stored squared,
// as the evaluation compares squared distances.
void CullingGroup_SetDistances(ScriptingObject* self, ScriptingArray* distances)
{
    CullingGroup* group = CullingGroupSelf(self);
    const int count = distances != nullptr ? static_cast<int>(GetScriptingArrayLength(distances)) : 0;
    const float* values = count != 0 ? GetScriptingArrayStart<float>(distances) : nullptr;
    // Collects the squares aside, so the group is touched only once the whole array has passed the
    // checks; a refused array leaves its earlier distances in force.
    dynamic_array<float> squared(kMemTempAlloc);
    for (int i = 0; i < count; ++i)
    {
        // The negated test also refuses NaN. Equal neighbours pass, since only a smaller value
        // than the one before is an error.
        if (!(values[i] >= 0.0f) || (i > 0 && values[i] < values[i - 1]))
            RaiseArgumentException("Distances must be ascending and not negative");
        // Squaring keeps the order because no value is negative. Distances 10 and 20 are stored as
        // 100 and 400; a sphere whose nearest point is 15 away compares as 225, lies beyond the
        // first only, and is in band 1.
        squared.push_back(values[i] * values[i]);
    }
    // A null or empty array arrives here with a count of 0, which leaves the group without
    // distances.
    group->SetThresholds(squared.data(), count);
}

void CullingGroup_set_keepBeyondLastBand(ScriptingObject* self, bool keep)
{
    CullingGroupSelf(self)->SetKeepBeyondLastBand(keep);
}

void CullingGroup_INTERNAL_CALL_SetDistanceReferencePoint(ScriptingObject* self, const Vector3f* point)
{
    CullingGroup* group = CullingGroupSelf(self);
    // Drops a transform set earlier, so that distances are measured from the point given here and
    // not from that transform.
    group->SetReferenceTransform(0);
    group->SetReferencePoint(*point);
}

void CullingGroup_SetDistanceReferenceTransform(ScriptingObject* self, ScriptingObject* transform)
{
    // Kept as an instance identifier, so the group holds no pointer to a transform that may be
    // destroyed before it.
    CullingGroupSelf(self)->SetReferenceTransform(ScriptingObjectToInstanceID(transform));
}

ScriptingObject* CullingGroup_get_targetCamera(ScriptingObject* self)
{
    // The group stores an identifier, which is resolved again on each read; one that no longer
    // leads to a camera gives the script null.
    return CameraWrapperOf(PPtr<Camera>(CullingGroupSelf(self)->GetTargetCamera()).Resolve());
}

void CullingGroup_set_targetCamera(ScriptingObject* self, ScriptingObject* camera)
{
    CullingGroupSelf(self)->SetTargetCamera(ScriptingObjectToInstanceID(camera));
}

// Builds a table entry from one name: CAMERA_CALL(get_depth) gives the string "get_depth" and the
// address of Camera_get_depth. The cast erases the function's signature, so the compiler cannot
// tell when parameters stop matching the script declaration; both sides have to be changed
// together.
#define CAMERA_CALL(name)                                                                                              \
    {                                                                                                                  \
#name, reinterpret_cast < const void*>(&Camera_##name)                                                         \
    }

// The functions above have internal linkage, so this table is how scripts reach them: a new native
// needs a line here. Renaming a function also renames its entry, which must stay equal to the
// method name on the script side.
const InternalCallEntry kCameraCalls[] = {
    CAMERA_CALL(get_fieldOfView),
    CAMERA_CALL(set_fieldOfView),
    CAMERA_CALL(get_nearClipPlane),
    CAMERA_CALL(set_nearClipPlane),
    CAMERA_CALL(get_farClipPlane),
    CAMERA_CALL(set_farClipPlane),
    CAMERA_CALL(set_renderingPath),
    CAMERA_CALL(get_hdr),
    CAMERA_CALL(get_orthographicSize),
    CAMERA_CALL(set_orthographicSize),
    CAMERA_CALL(get_orthographic),
    CAMERA_CALL(set_orthographic),
    CAMERA_CALL(get_transparencySortMode),
    CAMERA_CALL(set_transparencySortMode),
    CAMERA_CALL(get_depth),
    CAMERA_CALL(set_depth),
    CAMERA_CALL(get_aspect),
    CAMERA_CALL(set_aspect),
    CAMERA_CALL(get_cullingMask),
    CAMERA_CALL(set_cullingMask),
    CAMERA_CALL(get_eventMask),
    CAMERA_CALL(set_eventMask),
    CAMERA_CALL(get_targetTexture),
    CAMERA_CALL(set_targetTexture),
    CAMERA_CALL(get_pixelWidth),
    CAMERA_CALL(get_pixelHeight),
    CAMERA_CALL(get_clearFlags),
    CAMERA_CALL(set_clearFlags),
    CAMERA_CALL(get_depthTextureMode),
    CAMERA_CALL(set_depthTextureMode),
    CAMERA_CALL(get_main),
    CAMERA_CALL(get_current),
    CAMERA_CALL(get_allCamerasCount),
    CAMERA_CALL(GetAllCameras),
    CAMERA_CALL(INTERNAL_get_backgroundColor),
    CAMERA_CALL(INTERNAL_set_backgroundColor),
    CAMERA_CALL(INTERNAL_get_rect),
    CAMERA_CALL(INTERNAL_set_rect),
    CAMERA_CALL(INTERNAL_get_pixelRect),
    CAMERA_CALL(INTERNAL_get_worldToCameraMatrix),
    CAMERA_CALL(INTERNAL_set_worldToCameraMatrix),
    CAMERA_CALL(INTERNAL_get_projectionMatrix),
    CAMERA_CALL(INTERNAL_set_projectionMatrix),
    CAMERA_CALL(INTERNAL_CALL_WorldToScreenPoint),
    CAMERA_CALL(INTERNAL_CALL_WorldToViewportPoint),
    CAMERA_CALL(INTERNAL_CALL_ViewportToWorldPoint),
    CAMERA_CALL(INTERNAL_CALL_ScreenToWorldPoint),
    CAMERA_CALL(INTERNAL_CALL_ScreenToViewportPoint),
    CAMERA_CALL(INTERNAL_CALL_ViewportToScreenPoint),
    CAMERA_CALL(INTERNAL_CALL_ViewportPointToRay),
    CAMERA_CALL(INTERNAL_CALL_ScreenPointToRay),
    CAMERA_CALL(CopyFrom),
    CAMERA_CALL(INTERNAL_CALL_RaycastTry),
    CAMERA_CALL(INTERNAL_CALL_RaycastTry2D),
};
// Registration happens in this object's constructor, during static initialisation. It has to stay
// below the table, because objects in one source file are initialised in the order they are
// defined.
const InternalCallRegistrar s_CameraCalls("VantoEngine.Camera", kCameraCalls);
#undef CAMERA_CALL

// Written out by hand, as the macro above only pastes the Camera_ prefix. Here the string and the
// function are separate, so renaming one does not change the other.
const InternalCallEntry kCullingGroupCalls[] = {
    {"Init", reinterpret_cast<const void*>(&CullingGroup_Init)},
    {"Dispose", reinterpret_cast<const void*>(&CullingGroup_Dispose)},
    {"FinalizerFailure", reinterpret_cast<const void*>(&CullingGroup_FinalizerFailure)},
    {"SetBoundingSpheres", reinterpret_cast<const void*>(&CullingGroup_SetBoundingSpheres)},
    {"SetBoundingSphereCount", reinterpret_cast<const void*>(&CullingGroup_SetBoundingSphereCount)},
    {"SetDistances", reinterpret_cast<const void*>(&CullingGroup_SetDistances)},
    {"set_keepBeyondLastBand", reinterpret_cast<const void*>(&CullingGroup_set_keepBeyondLastBand)},
    {"INTERNAL_CALL_SetDistanceReferencePoint",
     reinterpret_cast<const void*>(&CullingGroup_INTERNAL_CALL_SetDistanceReferencePoint)},
    {"SetDistanceReferenceTransform", reinterpret_cast<const void*>(&CullingGroup_SetDistanceReferenceTransform)},
    {"get_targetCamera", reinterpret_cast<const void*>(&CullingGroup_get_targetCamera)},
    {"set_targetCamera", reinterpret_cast<const void*>(&CullingGroup_set_targetCamera)},
};
// Like the camera registrar, it must follow the table it is given.
const InternalCallRegistrar s_CullingGroupCalls("VantoEngine.CullingGroup", kCullingGroupCalls);
} // namespace
