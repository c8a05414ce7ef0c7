/*
 * Each dispatch collects one hit for each kind of target from the cameras under the pointer, then
 * compares it with the stored hits to decide which messages go out. DoSendMouseEvents fills
 * s_CurrentHit camera by camera, so later cameras can replace or erase what earlier ones found,
 * and passes each slot to SendEvents. SendEvents works with two memories per slot: s_MouseDownHit,
 * held from press to release, and s_LastHit, the hit of the previous dispatch. The arrays are
 * created on first use and live across frames.
 */
#include "ScriptingAPI/UI/SendMouseEvents.h"

#include <cmath>
#include <limits>

#include "ScriptingAPI/Core/SendMessageOptions.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using HitInfo = SendMouseEvents::HitInfo;

// Camera clear modes after which a camera's miss erases what earlier cameras hit.
constexpr int32_t kClearSkybox = 1, kClearSolidColor = 2;

scriptrt::String* MessageName(const char* name)
{
    return scriptrt::StringNew(name);
}

// The rectangle is half open: with x from 0 to 100, a pointer at 0 is inside and one at 100 is
// outside. Two views that share an edge therefore never both claim the same pixel.
bool ContainsPointer(const Rect& rect, const Vector3& p)
{
    return p.x >= rect.get_xMin() && p.x < rect.get_xMax() && p.y >= rect.get_yMin() && p.y < rect.get_yMax();
}

// A handler may destroy its own object (or the one pressed) while this frame's messages are still going
// out: the rest of them stop silently instead of failing the whole dispatch on a dead object.
void SendTo(HitInfo& hit, const char* name)
{
    if (IsAlive(hit.target))
        hit.SendMessage(MessageName(name));
}
} // namespace

bool SendMouseEvents::s_MouseUsed = false;
scriptrt::TypedArray<HitInfo>* SendMouseEvents::s_LastHit = nullptr;
scriptrt::TypedArray<HitInfo>* SendMouseEvents::s_MouseDownHit = nullptr;
scriptrt::TypedArray<HitInfo>* SendMouseEvents::s_CurrentHit = nullptr;
scriptrt::TypedArray<Camera*>* SendMouseEvents::s_Cameras = nullptr;

// ---- HitInfo --------------------------------------------------------------------------------------

void HitInfo::SendMessage(scriptrt::String* name)
{
    if (target == nullptr)
        RaiseNullReference();
    target->SendMessage(name, nullptr, SendMessageOptions::DontRequireReceiver);
}

bool HitInfo::Compare(HitInfo lhs, HitInfo rhs)
{
    return Object::op_Equality(lhs.target, rhs.target) && Object::op_Equality(lhs.camera, rhs.camera);
}

bool HitInfo::op_Implicit(HitInfo hit)
{
    // Both parts have to be alive, so a hit also stops counting as set when only its camera is
    // destroyed.
    return IsAlive(hit.target) && IsAlive(hit.camera);
}

// ---- SendMouseEvents ------------------------------------------------------------------------------

void SendMouseEvents::EnsureStatics()
{
    // s_LastHit stands for all three arrays, which are created together.
    if (s_LastHit != nullptr)
        return;
    s_LastHit = scriptrt::NewArray<HitInfo>(kSlotCount);
    s_MouseDownHit = scriptrt::NewArray<HitInfo>(kSlotCount);
    s_CurrentHit = scriptrt::NewArray<HitInfo>(kSlotCount);
}

void SendMouseEvents::SetMouseMoved()
{
    s_MouseUsed = true;
}

void SendMouseEvents::DoSendMouseEvents(int32_t skipRTCameras)
{
    EnsureStatics();
    const Vector3 pointer = Input::get_mousePosition();
    const int32_t cameraCount = Camera::get_allCamerasCount();
    // The camera buffer is reused while the count stays the same, which saves an allocation per
    // frame. A negative count is treated as zero.
    if (s_Cameras == nullptr || static_cast<int32_t>(s_Cameras->Length()) != cameraCount)
        s_Cameras = scriptrt::NewArray<Camera*>(static_cast<size_t>(cameraCount < 0 ? 0 : cameraCount));
    Camera::GetAllCameras(s_Cameras);
    // The hits are cleared even when the camera loop is skipped below, so SendEvents then sees the
    // pointer over nothing and can still send exit and release messages.
    for (int32_t i = 0; i < kSlotCount; ++i)
        (*s_CurrentHit)[i] = HitInfo{};

    if (!s_MouseUsed)
    {
        for (size_t index = 0; index < s_Cameras->Length(); ++index)
        {
            Camera* camera = (*s_Cameras)[index];
            if (!IsAlive(camera) || (skipRTCameras != 0 && IsAlive(camera->get_targetTexture())))
                continue;
            if (!ContainsPointer(camera->get_pixelRect(), pointer))
                continue;

            GUILayer* layer = camera->GetComponent<GUILayer>();
            // A camera with a live GUI layer decides this slot by itself: a miss clears the slot
            // whatever the clear mode. A camera without a layer leaves an earlier camera's element
            // in place.
            if (IsAlive(layer))
            {
                GUIElement* element = layer->HitTest(pointer);
                if (IsAlive(element))
                    (*s_CurrentHit)[kGUIElementSlot] = HitInfo{element->get_gameObject(), camera};
                else
                    (*s_CurrentHit)[kGUIElementSlot] = HitInfo{};
            }

            // With no events wanted, the raycasts are skipped. The GUI test above has already run,
            // so the event mask does not affect GUI elements.
            if (camera->get_eventMask() == 0)
                continue;

            const Ray ray = camera->ScreenPointToRay(pointer);
            const float dz = ray.m_Direction.z;
            // The depth between the clip planes is divided by the ray's z component to get the
            // length along the ray. Planes at 1 and 101 with a z of 2 give 50. A ray with almost
            // no z would divide by zero, so its length is infinite.
            const float distance = Mathf::Approximately(0.0f, dz)
                                       ? std::numeric_limits<float>::infinity()
                                       : std::fabs((camera->get_farClipPlane() - camera->get_nearClipPlane()) / dz);
            // A layer has to be both drawn by the camera and open to events: 0x0F and 0x3C leave
            // 0x0C.
            const int32_t mask = camera->get_cullingMask() & camera->get_eventMask();
            const auto clearMode = static_cast<int32_t>(camera->get_clearFlags());
            const bool clearsScreen = clearMode == kClearSkybox || clearMode == kClearSolidColor;

            GameObject* hit3D = camera->RaycastTry(ray, distance, mask);
            // A hit replaces that of earlier cameras. A miss erases it only if this camera clears
            // the screen, since otherwise the earlier picture is still visible behind it.
            if (IsAlive(hit3D))
                (*s_CurrentHit)[kColliderSlot] = HitInfo{hit3D, camera};
            else if (clearsScreen)
                (*s_CurrentHit)[kColliderSlot] = HitInfo{};

            GameObject* hit2D = camera->RaycastTry2D(ray, distance, mask);
            if (IsAlive(hit2D))
                (*s_CurrentHit)[kCollider2DSlot] = HitInfo{hit2D, camera};
            else if (clearsScreen)
                (*s_CurrentHit)[kCollider2DSlot] = HitInfo{};
        }
    }

    for (int32_t i = 0; i < kSlotCount; ++i)
        SendEvents(i, (*s_CurrentHit)[i]);
    // The flag is dropped after one dispatch, so a GUI pass has to set it again to suppress the
    // next.
    s_MouseUsed = false;
}

void SendMouseEvents::SendEvents(int32_t slot, HitInfo hit)
{
    // This method is registered with the runtime too, so it can be the first one called.
    EnsureStatics();
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    // A reference into the array, so assignments below are remembered for the following frames.
    HitInfo& pressed = (*s_MouseDownHit)[slot];
    if (down)
    {
        // Only a hit that is set takes the slot. Since the press branch comes first, the frame of
        // the press sends no drag message.
        if (HitInfo::op_Implicit(hit))
        {
            pressed = hit;
            SendTo(pressed, kMouseDownMessage);
        }
    }
    else if (held)
    {
        if (HitInfo::op_Implicit(pressed))
            SendTo(pressed, kMouseDragMessage);
    }
    else if (HitInfo::op_Implicit(pressed))
    {
        // The click message needs the same target through the same camera, and it goes out before
        // the plain release message. The slot is emptied afterwards, so a release is reported
        // once.
        if (HitInfo::Compare(hit, pressed))
            SendTo(pressed, kMouseUpAsButtonMessage);
        SendTo(pressed, kMouseUpMessage);
        pressed = HitInfo{};
    }

    HitInfo& last = (*s_LastHit)[slot];
    if (!HitInfo::Compare(hit, last))
    {
        // A previous target that has been destroyed gets no exit message. Exit goes out before
        // enter when the pointer moves from one object to another.
        if (HitInfo::op_Implicit(last))
            SendTo(last, kMouseExitMessage);
        if (HitInfo::op_Implicit(hit))
        {
            SendTo(hit, kMouseEnterMessage);
            SendTo(hit, kMouseOverMessage);
        }
    }
    else if (HitInfo::op_Implicit(hit))
    {
        SendTo(hit, kMouseOverMessage);
    }
    // Stored after the messages, because the comparison above needs the previous frame's value.
    last = hit;
}

// ---- Registration ---------------------------------------------------------------------------------

// Registered on its own and linked as nested by SendMouseEvents.
SCRIPTRT_VALUE_TYPE(HitInfo, "VantoEngine.dll", "", "HitInfo")
{
    c.AddField("target", &HitInfo::target);
    c.AddField("camera", &HitInfo::camera);
    c.AddMethod<&HitInfo::SendMessage>("SendMessage");
    c.AddMethod<&HitInfo::Compare>("Compare");
    c.AddMethod<&HitInfo::op_Implicit>("op_Implicit");
}

SCRIPTRT_CLASS(SendMouseEvents, "VantoEngine.dll", "VantoEngine", "SendMouseEvents", scriptrt::ManagedObject)
{
    using Self = SendMouseEvents;
    c.Nested(HitInfo::StaticClass());
    // The registered names of the arrays differ from the C++ ones, for example s_PressedHits for
    // s_MouseDownHit. A lookup by name has to use the registered string.
    c.AddStaticField("s_MouseUsed", &Self::s_MouseUsed, scriptrt::kFieldPrivate);
    c.AddStaticField("s_LastHits", &Self::s_LastHit, scriptrt::kFieldPrivate);
    c.AddStaticField("s_PressedHits", &Self::s_MouseDownHit, scriptrt::kFieldPrivate);
    c.AddStaticField("s_CurrentHits", &Self::s_CurrentHit, scriptrt::kFieldPrivate);
    c.AddStaticField("s_CameraBuffer", &Self::s_Cameras, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::DoSendMouseEvents>("DoSendMouseEvents");
    c.AddMethod<&Self::SetMouseMoved>("SetMouseMoved");
    c.AddMethod<&Self::SendEvents>("SendEvents");
}
} // namespace VantoEngine
