// Pointer messages over a fake scene: cameras answer their rectangles, masks, clear modes and hits from
// a table, the GUI layer hits its element, and every message sent is written down as "object:message".

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "ScriptingAPI/UI/SendMouseEvents.h"

namespace sendmouseeventsfaketests
{
using scriptingapifakes::s_FakeEngine;
using scriptrt::ManagedObject;
using scriptrt::String;
using VantoEngine::Camera;
using VantoEngine::GameObject;
using VantoEngine::GUIElement;
using VantoEngine::GUILayer;
using VantoEngine::Ray;
using VantoEngine::Rect;
using VantoEngine::SendMessageOptions;
using VantoEngine::SendMouseEvents;
using VantoEngine::Vector3;

constexpr int32_t kObjectCount = 4;
// An index into this table identifies an object throughout the tests: its name here, its game
// object and its GUI element all share the same position.
const char* const kObjectNames[kObjectCount] = {"cube", "sphere", "badge", "sprite"};

// One camera's answers to the engine calls, with a record of what the 3D raycast received. The
// defaults describe a camera that covers the pointer, clears the screen and hits nothing, so a
// test sets only what it is about.
struct FakeCamera
{
    Rect pixelRect{0.0f, 0.0f, 100.0f, 100.0f};
    bool rendersToTexture = false;
    int32_t eventMask = -1, cullingMask = 0x0F, clearFlags = 1;
    float nearClip = 1.0f, farClip = 101.0f;
    // The z of 2 is deliberately not 1, so that a ray length computed without dividing by it would
    // show up as 100 instead of 50.
    Vector3 rayDirection{0.0f, 0.0f, 2.0f};
    int32_t hit3D = -1, hit2D = -1, element = -1; // object indexes, -1 for none
    bool hasLayer = false;
    // What the raycasts were given.
    float distance = 0.0f;
    int32_t mask = 0;
    int32_t raycasts = 0;
};
// A deque keeps references to its elements valid when more are appended at the end. Both the
// camera handles and the references returned by AddCamera rely on that.
std::deque<FakeCamera> s_CameraPool;

// The scene; a static object, so the handles in its arrays are collector roots.
struct PointerScene
{
    Vector3 pointer{50.0f, 50.0f, 0.0f};
    bool down = false, held = false;
    int32_t cameraCount = 0;
    // Room for four cameras; AddCamera does no bounds check, so a test that needs more has to
    // enlarge both arrays.
    Camera* cameras[4] = {};
    GUILayer* layers[4] = {};
    GameObject* objects[kObjectCount] = {};
    GUIElement* elements[kObjectCount] = {};
    VantoEngine::RenderTexture* texture = nullptr;
    std::vector<std::string> messages;
    // Starts true and is cleared by the first message sent with other options, so one check at the
    // end covers every message of the test.
    bool everyMessageOptional = true;
    std::string destroyOn; // "object:message" whose handler destroys its own object
};
PointerScene s_Scene;

// The native pointer of a camera handle is its FakeCamera. It must not be called for a destroyed
// camera, whose pointer is null.
FakeCamera& FakeOf(Camera* camera)
{
    return *static_cast<FakeCamera*>(camera->m_NativePtr);
}
// Accepts a game object or a GUI element and gives the shared index, or -1 for a handle that
// belongs to neither array.
int32_t IndexOf(ManagedObject* object)
{
    for (int32_t i = 0; i < kObjectCount; ++i)
        if (s_Scene.objects[i] == object || s_Scene.elements[i] == object)
            return i;
    return -1;
}

namespace natives
{
void MousePosition(Vector3* out)
{
    *out = s_Scene.pointer;
}
bool MouseButton(int32_t button)
{
    // Only button 0 exists in this scene; other buttons read as released.
    return button == 0 && s_Scene.held;
}
bool MouseButtonDown(int32_t button)
{
    return button == 0 && s_Scene.down;
}
int32_t CameraCount()
{
    return s_Scene.cameraCount;
}
int32_t AllCameras(scriptrt::TypedArray<Camera*>* cameras)
{
    // Bounded by the array as well as by the scene, so a buffer of the wrong length is never
    // overrun. The return value is the full count either way.
    for (int32_t i = 0; i < s_Scene.cameraCount && i < static_cast<int32_t>(cameras->Length()); ++i)
        (*cameras)[i] = s_Scene.cameras[i];
    return s_Scene.cameraCount;
}
void PixelRect(Camera* camera, Rect* out)
{
    *out = FakeOf(camera).pixelRect;
}
VantoEngine::RenderTexture* TargetTexture(Camera* camera)
{
    return FakeOf(camera).rendersToTexture ? s_Scene.texture : nullptr;
}
int32_t EventMask(Camera* camera)
{
    return FakeOf(camera).eventMask;
}
int32_t CullingMask(Camera* camera)
{
    return FakeOf(camera).cullingMask;
}
float NearClip(Camera* camera)
{
    return FakeOf(camera).nearClip;
}
float FarClip(Camera* camera)
{
    return FakeOf(camera).farClip;
}
VantoEngine::CameraClearFlags ClearFlags(Camera* camera)
{
    return static_cast<VantoEngine::CameraClearFlags>(FakeOf(camera).clearFlags);
}
// Records the length and mask for the tests to inspect. The ray itself is ignored, and the hit
// comes straight from the table.
GameObject* Raycast(Camera* camera, const Ray*, float distance, int32_t mask)
{
    FakeCamera& fake = FakeOf(camera);
    fake.distance = distance;
    fake.mask = mask;
    ++fake.raycasts;
    return fake.hit3D >= 0 ? s_Scene.objects[fake.hit3D] : nullptr;
}
GameObject* Raycast3D(Camera* camera, const Ray* ray, float distance, int32_t mask, int32_t)
{
    return Raycast(camera, ray, distance, mask);
}
// Records nothing, so the raycast counter and the stored distance and mask speak for the 3D
// raycast alone.
GameObject* Raycast2D(Camera* camera, const Ray*, float, int32_t)
{
    FakeCamera& fake = FakeOf(camera);
    return fake.hit2D >= 0 ? s_Scene.objects[fake.hit2D] : nullptr;
}
void ScreenPointToRay(Camera* camera, const Vector3* position, Ray* result)
{
    // The screen position serves as the origin unchanged; the dispatch takes only the direction's
    // z from this ray for its length calculation.
    result->m_Origin = *position;
    result->m_Direction = FakeOf(camera).rayDirection;
}
// The camera's GUI layer, stored one pointer before the address received.
void ComponentFastPath(VantoEngine::Component* self, ManagedObject*, void* address)
{
    // Writes nothing for a camera without a layer, so the lookup then finds no component.
    for (int32_t i = 0; i < s_Scene.cameraCount; ++i)
        if (s_Scene.cameras[i] == self && FakeOf(s_Scene.cameras[i]).hasLayer)
            static_cast<ManagedObject**>(address)[-1] = s_Scene.layers[i];
}
GUIElement* LayerHitTest(GUILayer* layer, const Vector3*)
{
    // Finds the camera that owns the layer and answers with its element, without looking at the
    // pointer position.
    for (int32_t i = 0; i < s_Scene.cameraCount; ++i)
        if (s_Scene.layers[i] == layer)
        {
            const int32_t element = FakeOf(s_Scene.cameras[i]).element;
            return element >= 0 ? s_Scene.elements[element] : nullptr;
        }
    return nullptr;
}
GameObject* ElementGameObject(VantoEngine::Component* component)
{
    // The element's index is also that of its game object, so elements[2] leads to the object
    // named badge.
    const int32_t index = IndexOf(component);
    return index >= 0 ? s_Scene.objects[index] : nullptr;
}
void SendMessage(GameObject* self, String* name, ManagedObject*, SendMessageOptions options)
{
    if (self->m_NativePtr == nullptr) // as the engine does for a destroyed object
        VantoEngine::RaiseNullReference();
    const int32_t index = IndexOf(self);
    s_Scene.messages.push_back(std::string(index >= 0 ? kObjectNames[index] : "?") + ":" +
                               scriptrt::StringToUTF8(name));
    if (options != SendMessageOptions::DontRequireReceiver)
        s_Scene.everyMessageOptional = false;
    // The message is recorded before the object dies, so the fatal message itself still appears in
    // the expected lists. Clearing the native pointer is how an object is destroyed here.
    if (s_Scene.messages.back() == s_Scene.destroyOn)
        self->m_NativePtr = nullptr;
}
} // namespace natives

class SendMouseEventsFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        // The cast to void* discards the function's type, so the compiler cannot check a fake
        // against the call it replaces. Each signature has to be kept in step by hand.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.Input::INTERNAL_get_mousePosition", &natives::MousePosition);
        add("VantoEngine.Input::GetMouseButton", &natives::MouseButton);
        add("VantoEngine.Input::GetMouseButtonDown", &natives::MouseButtonDown);
        add("VantoEngine.Camera::get_allCamerasCount", &natives::CameraCount);
        add("VantoEngine.Camera::GetAllCameras", &natives::AllCameras);
        add("VantoEngine.Camera::INTERNAL_get_pixelRect", &natives::PixelRect);
        add("VantoEngine.Camera::get_targetTexture", &natives::TargetTexture);
        add("VantoEngine.Camera::get_eventMask", &natives::EventMask);
        add("VantoEngine.Camera::get_cullingMask", &natives::CullingMask);
        add("VantoEngine.Camera::get_nearClipPlane", &natives::NearClip);
        add("VantoEngine.Camera::get_farClipPlane", &natives::FarClip);
        add("VantoEngine.Camera::get_clearFlags", &natives::ClearFlags);
        add("VantoEngine.Component::GetComponentFastPath", &natives::ComponentFastPath);
        add("VantoEngine.GUILayer::INTERNAL_CALL_HitTest", &natives::LayerHitTest);
        add("VantoEngine.GameObject::SendMessage", &natives::SendMessage);
        // These four calls are routed through the fake engine's own table instead of being
        // registered by name.
        s_FakeEngine.cameraRaycast = &natives::Raycast3D;
        s_FakeEngine.cameraRaycast2D = &natives::Raycast2D;
        s_FakeEngine.cameraScreenPointToRay = &natives::ScreenPointToRay;
        s_FakeEngine.componentGameObject = &natives::ElementGameObject;
        // The scene is emptied first, because the handles created next are stored in it.
        s_Scene = PointerScene{};
        for (int32_t i = 0; i < kObjectCount; ++i)
        {
            // The address only has to be non-null for the object to count as alive; nothing reads
            // through it. Cameras are different, since their pointer leads to their table entry.
            s_Scene.objects[i] = Handle<GameObject>(&s_Scene);
            s_Scene.elements[i] = Handle<GUIElement>(&s_Scene);
        }
        s_Scene.texture = Handle<VantoEngine::RenderTexture>(&s_Scene);
        ResetDispatch();
    }
    void TearDown() override
    {
        // The static arrays and the scene hold handles, so both let go of them before the base
        // fixture is torn down.
        ResetDispatch();
        s_Scene = PointerScene{};
        ScriptingApiFakeTest::TearDown();
    }
    // The dispatch's statics, as a fresh start of the program has them.
    static void ResetDispatch()
    {
        SendMouseEvents::s_MouseUsed = false;
        // With s_LastHit null, the next dispatch creates all three arrays again, which leaves no
        // pressed or previous hit behind.
        SendMouseEvents::s_LastHit = SendMouseEvents::s_MouseDownHit = SendMouseEvents::s_CurrentHit = nullptr;
        SendMouseEvents::s_Cameras = nullptr;
    }
    static FakeCamera& AddCamera()
    {
        FakeCamera& fake = s_CameraPool.emplace_back();
        const int32_t index = s_Scene.cameraCount++;
        // The index is taken before the count goes up, so a camera and its layer share a position,
        // as the layer fakes expect.
        s_Scene.cameras[index] = Handle<Camera>(&fake);
        s_Scene.layers[index] = Handle<GUILayer>(&fake);
        return fake;
    }
    // One frame with the button's state; the messages it sent.
    static std::vector<std::string> Frame(bool down, bool held)
    {
        s_Scene.down = down;
        s_Scene.held = held;
        s_Scene.messages.clear();
        // The argument 1 asks the dispatch to ignore cameras that render into a texture. The list
        // is cleared first, so each result holds the messages of this frame only.
        SendMouseEvents::DoSendMouseEvents(1);
        return s_Scene.messages;
    }
    using Messages = std::vector<std::string>;
};

TEST_F(SendMouseEventsFakeTest, PressAndReleaseOnOneCollider)
{
    AddCamera().hit3D = 0;
    // Nothing was hit before this frame, so the object is entered and hovered at once.
    EXPECT_EQ(Frame(false, false), (Messages{"cube:OnMouseEnter", "cube:OnMouseOver"}));
    EXPECT_EQ(Frame(true, true), (Messages{"cube:OnMouseDown", "cube:OnMouseOver"}));
    EXPECT_EQ(Frame(false, true), (Messages{"cube:OnMouseDrag", "cube:OnMouseOver"}));
    // Release over the pressed object gives the click message, then the plain release, and the
    // hover goes on.
    EXPECT_EQ(Frame(false, false), (Messages{"cube:OnMouseUpAsButton", "cube:OnMouseUp", "cube:OnMouseOver"}));
    EXPECT_TRUE(s_Scene.everyMessageOptional);
}

TEST_F(SendMouseEventsFakeTest, DraggingOffSendsDragThenOnlyUp)
{
    FakeCamera& camera = AddCamera();
    camera.hit3D = 0;
    // The press is handled before the hover change, so the down message comes ahead of the enter
    // message when both fall in one frame.
    EXPECT_EQ(Frame(true, true), (Messages{"cube:OnMouseDown", "cube:OnMouseEnter", "cube:OnMouseOver"}));
    camera.hit3D = -1;
    // The default camera clears the screen, so its miss empties the slot and the object is left.
    // The drag still goes to the object that was pressed.
    EXPECT_EQ(Frame(false, true), (Messages{"cube:OnMouseDrag", "cube:OnMouseExit"}));
    EXPECT_EQ(Frame(false, true), (Messages{"cube:OnMouseDrag"}));
    // The pointer is over nothing at release, which rules out the click message. The pressed slot
    // is then emptied, so the next frame is silent.
    EXPECT_EQ(Frame(false, false), (Messages{"cube:OnMouseUp"}));
    EXPECT_EQ(Frame(false, false), Messages{});
}

TEST_F(SendMouseEventsFakeTest, ACameraRenderingIntoATextureIsIgnored)
{
    FakeCamera& camera = AddCamera();
    camera.hit3D = 0;
    camera.rendersToTexture = true;
    EXPECT_EQ(Frame(false, false), Messages{});
    // The camera is rejected before any raycast, which shows that the silence does not come from a
    // miss.
    EXPECT_EQ(0, camera.raycasts);
    SendMouseEvents::DoSendMouseEvents(0); // asked to keep them, it does
    EXPECT_EQ(s_Scene.messages, (Messages{"cube:OnMouseEnter", "cube:OnMouseOver"}));
}

TEST_F(SendMouseEventsFakeTest, ADestroyedCameraIsSkipped)
{
    FakeCamera& camera = AddCamera();
    camera.hit3D = 0;
    // A null native pointer makes the handle count as dead while it remains in the camera list.
    s_Scene.cameras[0]->m_NativePtr = nullptr;
    EXPECT_EQ(Frame(false, false), Messages{});
    EXPECT_EQ(0, camera.raycasts);
}

// A handler that destroys its own object stops that object's remaining messages of the frame; the other
// slots are still dispatched.
TEST_F(SendMouseEventsFakeTest, AHandlerDestroyingItsObjectEndsOnlyThatObjectsMessages)
{
    FakeCamera& camera = AddCamera();
    camera.hit3D = 0;
    camera.hit2D = 3;
    // The cube would normally get a hover message right after the enter message; it is missing
    // below because the cube is dead by then.
    s_Scene.destroyOn = "cube:OnMouseEnter";
    EXPECT_EQ(Frame(false, false), (Messages{"cube:OnMouseEnter", "sprite:OnMouseEnter", "sprite:OnMouseOver"}));
    // The raycast still returns the dead cube, but it no longer counts as a hit, and a dead
    // previous target gets no exit message.
    EXPECT_EQ(Frame(false, false), (Messages{"sprite:OnMouseOver"}));

    ResetDispatch();
    // A new handle brings the cube back to life, and the reset makes both objects enter again in
    // the next press.
    s_Scene.objects[0] = Handle<GameObject>(&s_Scene);
    s_Scene.destroyOn = "cube:OnMouseUpAsButton";
    Frame(true, true);
    // The cube dies between the click message and the plain release, so it misses the release and
    // the hover. The sprite in the 2D slot receives all three.
    EXPECT_EQ(Frame(false, false), (Messages{"cube:OnMouseUpAsButton", "sprite:OnMouseUpAsButton", "sprite:OnMouseUp",
                                             "sprite:OnMouseOver"}));
    EXPECT_EQ(Frame(false, false), (Messages{"sprite:OnMouseOver"}));
}

TEST_F(SendMouseEventsFakeTest, EventMaskZeroStillHitsGUIElementsButNoColliders)
{
    FakeCamera& camera = AddCamera();
    camera.hasLayer = true;
    camera.element = 2;
    // The collider is there to be hit, so its absence from the messages comes from the event mask
    // alone.
    camera.hit3D = 0;
    camera.eventMask = 0;
    EXPECT_EQ(Frame(false, false), (Messages{"badge:OnMouseEnter", "badge:OnMouseOver"}));
    EXPECT_EQ(0, camera.raycasts);
}

TEST_F(SendMouseEventsFakeTest, LaterCamerasOverrideWhereTheyHitOrClear)
{
    struct Case
    {
        int32_t laterHit, laterClear;
        Messages expected;
    };
    // The first camera always hits the cube, so each row shows what the second camera's result
    // does to that earlier hit.
    const Case cases[] = {
        {1, 3, {"sphere:OnMouseEnter", "sphere:OnMouseOver"}}, // a later hit replaces the earlier one
        {-1, 1, {}},                                           // a miss that clears erases it
        {-1, 2, {}},
        {-1, 3, {"cube:OnMouseEnter", "cube:OnMouseOver"}}, // a depth-only miss keeps it
    };
    for (const Case& c : cases)
    {
        // Without the reset, the previous case's hit would be remembered and the enter messages
        // would depend on the order of the rows.
        ResetDispatch();
        s_Scene.cameraCount = 0;
        AddCamera().hit3D = 0;
        FakeCamera& later = AddCamera();
        later.hit3D = c.laterHit;
        later.clearFlags = c.laterClear;
        EXPECT_EQ(Frame(false, false), c.expected) << c.laterHit << " " << c.laterClear;
    }
}

TEST_F(SendMouseEventsFakeTest, AFrameAfterTheGUIUsedTheMouseHitsNothingOnce)
{
    AddCamera().hit2D = 3;
    EXPECT_EQ(Frame(false, false), (Messages{"sprite:OnMouseEnter", "sprite:OnMouseOver"}));
    SendMouseEvents::SetMouseMoved();
    // The sprite is still under the pointer, but the suppressed dispatch counts as leaving it, so
    // an exit message goes out.
    EXPECT_EQ(Frame(false, false), (Messages{"sprite:OnMouseExit"}));
    EXPECT_FALSE(SendMouseEvents::s_MouseUsed);
    // The flag lasted for one dispatch only; the sprite is therefore entered anew and not merely
    // hovered.
    EXPECT_EQ(Frame(false, false), (Messages{"sprite:OnMouseEnter", "sprite:OnMouseOver"}));
}

TEST_F(SendMouseEventsFakeTest, RayLengthMaskAndPointerRectangle)
{
    FakeCamera& camera = AddCamera();
    camera.cullingMask = 0x0F;
    camera.eventMask = 0x3C;
    Frame(false, false);
    EXPECT_EQ(50.0f, camera.distance); // |(101 - 1) / 2|
    EXPECT_EQ(0x0C, camera.mask);
    // A ray parallel to the clip planes has a z of 0, the case in which the division is replaced
    // by infinity.
    camera.rayDirection = {1.0f, 0.0f, 0.0f};
    Frame(false, false);
    EXPECT_TRUE(std::isinf(camera.distance));
    // The count is noted before the pointer moves, so an unchanged value proves that the camera
    // was skipped before its raycast.
    const int32_t raycasts = camera.raycasts;
    s_Scene.pointer = {100.0f, 50.0f, 0.0f}; // the right edge is outside
    Frame(false, false);
    EXPECT_EQ(raycasts, camera.raycasts);
}

TEST_F(SendMouseEventsFakeTest, TheEngineFindsBothEntriesByName)
{
    // The lookup goes by name and argument count, so renaming either registration or changing its
    // parameters makes this fail.
    EXPECT_NE(nullptr, scriptrt::ClassGetMethodFromName(SendMouseEvents::StaticClass(), "DoSendMouseEvents", 1));
    EXPECT_NE(nullptr, scriptrt::ClassGetMethodFromName(SendMouseEvents::StaticClass(), "SetMouseMoved", 0));
}
} // namespace sendmouseeventsfaketests
