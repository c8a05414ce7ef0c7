/*
 * Tests canvases through the real object, message and player loop code, with a fake screen of 800
 * by 600. The CanvasTest fixture sets up the classes, registers the canvas module and replaces the
 * geometry step with a hook that only records its calls. Tests build hierarchies with MakeCanvas
 * and MakeCamera, drive frames by calling the player loop slots, and check layout, list order,
 * stored data and recorded events. A derived fixture adds a message receiver that destroys objects
 * in the middle of layout, and the last test covers the release of batch data at frame end.
 */
#include "Runtime/UI/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasModule.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
using UI::Canvas;

// The geometry hook is a plain function pointer and cannot carry a fixture, so its log lives in a
// function-level static. SetUp empties it for each test.
std::vector<std::string>& CanvasEvents()
{
    static std::vector<std::string> s_Events;
    return s_Events;
}

// Stands in for the geometry update and logs entries such as "update:First", or
// "update:First+layout" when layout was asked for.
void RecordCanvasUpdate(Canvas& canvas, bool layout)
{
    CanvasEvents().push_back(std::string("update:") + canvas.GetGameObject().GetName() + (layout ? "+layout" : ""));
    // Does the part of an update that later checks depend on: without it a canvas would still
    // report that it needs a rebuild.
    canvas.ClearGeometryFlags();
}

class CanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // The dispatcher outlives a test, since TearDown does not remove it, so it is created only
        // once.
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        MessageHandler& handler = GetMessageHandler();
        // Order matters: the handler is initialised first, then the classes and the derived
        // fixture register their callbacks, and only then are they resolved.
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        RectTransform::InitializeClass();
        Camera::InitializeClass();
        Canvas::InitializeClass();
        RegisterTestHandlers(handler);
        handler.ResolveCallbacks();
        // Sizes and centres expected below follow from this screen: full size 800 by 600, centre
        // (400, 300).
        m_Screen.SetScreenSize(800, 600);
        SetScreenManager(&m_Screen);
        UI::RegisterCanvasModule();
        UI::CanvasGeometryHooks hooks;
        hooks.updateCanvas = &RecordCanvasUpdate;
        UI::SetCanvasGeometryHooks(hooks);
        CanvasEvents().clear();
    }
    void TearDown() override
    {
        // Goes from the newest object to the oldest; with three entries the index takes 2, 1 and
        // 0. Tests may already have destroyed some, directly or with a parent, so each stored
        // identifier is looked up first and the pointer is used only if the registry still returns
        // it.
        for (size_t i = m_Created.size(); i-- > 0;)
            if (FindObjectInRegistry(m_CreatedIDs[i]) == m_Created[i])
                DestroyGameObjectHierarchy(*m_Created[i]);
        UI::SetCanvasGeometryHooks({});
        UI::UnregisterCanvasModule();
        RectTransform::CleanupClass();
        // The screen manager is a member of the fixture, so the global pointer must not outlive
        // it.
        SetScreenManager(nullptr);
        GetMessageHandler().Cleanup();
    }

    // Runs inside SetUp before callbacks are resolved, which is the point where a derived fixture
    // can still add its own.
    virtual void RegisterTestHandlers(MessageHandler&) {}

    // Returns its argument, so that a creation call can be wrapped in place. The identifier is
    // kept beside the pointer because a destroyed object can no longer be asked for it.
    GameObject& Track(GameObject& gameObject)
    {
        m_Created.push_back(&gameObject);
        m_CreatedIDs.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    // A canvas in the given stored mode, set before its game object activates, as a load has it.
    Canvas& MakeCanvas(const char* name, UI::RenderMode mode, Transform* parent = nullptr)
    {
        GameObject& gameObject = Track(CreateGameObjectWithHideFlags(name, false, 0, {"RectTransform"}));
        if (parent != nullptr)
        {
            // Parented while still inactive, so the canvas already has its final place in the
            // hierarchy when it activates.
            EXPECT_TRUE(gameObject.QueryTransform()->SetParent(parent, kLocalPositionStays));
        }
        // The component is created by its numeric class identifier; 223 yields the Canvas that the
        // cast expects.
        auto* canvas = static_cast<Canvas*>(AddComponent(gameObject, 223, nullptr, nullptr));
        EXPECT_NE(nullptr, canvas);
        canvas->SetStoredRenderMode(mode);
        gameObject.Activate();
        canvas->AwakeFromLoad(0x4);
        return *canvas;
    }
    Camera& MakeCamera(const char* name, Transform* parent = nullptr)
    {
        GameObject& gameObject = Track(CreateGameObject(name, {"Transform", "Camera"}));
        if (parent != nullptr)
        {
            EXPECT_TRUE(gameObject.QueryTransform()->SetParent(parent, kLocalPositionStays));
        }
        return *static_cast<Camera*>(gameObject.QueryComponentByType(&TypeOf::Camera));
    }
    // Names in the order of the manager's list. Nested canvases without their own sorting do not
    // appear there, as the nesting test shows.
    static std::vector<std::string> ListedNames()
    {
        std::vector<std::string> names;
        for (const Canvas* canvas : UI::GetCanvasManagerPtr()->GetCanvases())
            names.push_back(canvas->GetGameObject().GetName());
        return names;
    }

    // Tests change its size to make the next layout step see a different screen.
    ShellScreenManager m_Screen;
    std::vector<GameObject*> m_Created;
    std::vector<int32_t> m_CreatedIDs;
};

// Compares component by component, because positions that pass through parent transforms pick up
// rounding errors.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-3f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The root takes the size of the screen and sits at half of it: 800 / 2 = 400 and 600 / 2 = 300.
TEST_F(CanvasTest, OverlayRootFillsTheScreen)
{
    Canvas& canvas = MakeCanvas("Overlay", UI::kScreenSpaceOverlay);
    RectTransform& rect = *canvas.GetRectTransform();
    EXPECT_EQ(Vector2f(800.0f, 600.0f), rect.GetSizeDelta());
    ExpectNear(Vector3f(400.0f, 300.0f, 0.0f), rect.GetPosition());
    EXPECT_EQ(UI::kScreenSpaceOverlay, canvas.GetRenderMode());
}

// GetRenderMode gives the effective mode, not the stored one: camera mode without a live camera
// reports overlay and is laid out the same way.
TEST_F(CanvasTest, CameraRootWithoutACameraBehavesAsOverlay)
{
    Canvas& overlay = MakeCanvas("Overlay", UI::kScreenSpaceOverlay);
    Canvas& cameraless = MakeCanvas("Cameraless", UI::kScreenSpaceCamera);
    EXPECT_EQ(UI::kScreenSpaceOverlay, cameraless.GetRenderMode());
    RectTransform& a = *overlay.GetRectTransform();
    RectTransform& b = *cameraless.GetRectTransform();
    EXPECT_EQ(a.GetSizeDelta(), b.GetSizeDelta());
    ExpectNear(a.GetPosition(), b.GetPosition());
    ExpectNear(a.GetLocalScale(), b.GetLocalScale());

    // The camera going away turns a camera canvas back into an overlay one.
    Camera& camera = MakeCamera("Eye");
    // The camera is referred to by instance identifier. Once it is destroyed the lookup fails and
    // the effective mode falls back, with no call on the canvas.
    cameraless.SetWorldCamera(camera.GetInstanceID());
    EXPECT_EQ(UI::kScreenSpaceCamera, cameraless.GetRenderMode());
    DestroyGameObjectHierarchy(camera.GetGameObject());
    EXPECT_EQ(UI::kScreenSpaceOverlay, cameraless.GetRenderMode());
}

TEST_F(CanvasTest, ScaleFactorIsClampedAndNaNIgnored)
{
    Canvas& canvas = MakeCanvas("Root", UI::kScreenSpaceOverlay);
    canvas.SetScaleFactor(2.0f);
    // Scale factor 2 halves the canvas units that cover the screen: 800 / 2 = 400 by 600 / 2 =
    // 300.
    EXPECT_EQ(Vector2f(400.0f, 300.0f), canvas.GetRectTransform()->GetSizeDelta());
    canvas.SetScaleFactor(0.0f);
    // The setter raises 0 to its lower limit, and NaN then leaves that value untouched.
    EXPECT_EQ(0.0001f, canvas.GetScaleFactor());
    canvas.SetScaleFactor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0.0001f, canvas.GetScaleFactor());
    canvas.CheckConsistency();
    // The consistency check has a higher floor than the setter: the 0.0001 accepted above must
    // come out as at least 0.001.
    EXPECT_GE(canvas.GetScaleFactor(), 0.001f);

    canvas.SetReferencePixelsPerUnit(-3.0f);
    EXPECT_EQ(0.0001f, canvas.GetReferencePixelsPerUnit());
    canvas.SetReferencePixelsPerUnit(64.0f);
    canvas.SetReferencePixelsPerUnit(std::numeric_limits<float>::quiet_NaN());
    // The value 64 is set first so that an ignored NaN can be told apart from one clamped to the
    // lower limit.
    EXPECT_EQ(64.0f, canvas.GetReferencePixelsPerUnit());
}

// A nested canvas takes its sorting from the root until it overrides it, and only then gets its
// own place in the manager's list.
TEST_F(CanvasTest, NestedCanvasReadsItsSortingAncestor)
{
    Canvas& root = MakeCanvas("Root", UI::kScreenSpaceOverlay);
    root.SetSortingOrder(7);
    Canvas& nested = MakeCanvas("Nested", UI::kScreenSpaceOverlay, root.GetRectTransform());
    ASSERT_EQ(&root, nested.GetParentCanvas());
    EXPECT_TRUE(root.HasChildCanvas(nested));
    EXPECT_EQ(std::vector<std::string>{"Root"}, ListedNames());

    nested.SetSortingOrder(3);
    // The order 3 was ignored because the canvas does not override sorting, so its own value stays
    // 0 and the effective order is the root's 7.
    EXPECT_EQ(0, nested.GetSortingOrder());
    EXPECT_EQ(7, nested.GetSortingCanvas().GetSortingOrder());

    nested.SetOverrideSorting(true);
    EXPECT_FALSE(root.HasChildCanvas(nested));
    // Has to be set again, as the first attempt was dropped. With 3 against 7 the nested canvas
    // now comes before the root.
    nested.SetSortingOrder(3);
    EXPECT_EQ(3, nested.GetSortingCanvas().GetSortingOrder());
    EXPECT_EQ((std::vector<std::string>{"Nested", "Root"}), ListedNames());
}

// Both canvases end at 0 for different reasons: the overlay ignores sorting layers altogether,
// while the camera canvas accepts them but does not know this identifier.
TEST_F(CanvasTest, SortingLayersOnOverlayAreIgnoredUnknownOnesBecomeZero)
{
    Canvas& overlay = MakeCanvas("Overlay", UI::kScreenSpaceOverlay);
    overlay.SetSortingLayerID(12345);
    EXPECT_EQ(0, overlay.GetSortingLayerID());

    Camera& camera = MakeCamera("Eye");
    Canvas& onCamera = MakeCanvas("OnCamera", UI::kScreenSpaceCamera);
    onCamera.SetWorldCamera(camera.GetInstanceID());
    onCamera.SetSortingLayerID(12345);
    EXPECT_EQ(0, onCamera.GetSortingLayerID());
}

TEST_F(CanvasTest, ManagerListOrdersOverlaysBySortingOrderThenIDAndCamerasByDistance)
{
    Camera& camera = MakeCamera("Eye");
    Canvas& near = MakeCanvas("Near", UI::kScreenSpaceCamera);
    near.SetWorldCamera(camera.GetInstanceID());
    near.SetPlaneDistance(10.0f);
    // The sorting orders run against the distances: by order Near (-5) would precede Far (9), so a
    // list with Far first shows that distance decides between camera canvases.
    near.SetSortingOrder(-5);
    Canvas& far = MakeCanvas("Far", UI::kScreenSpaceCamera);
    far.SetWorldCamera(camera.GetInstanceID());
    far.SetPlaneDistance(50.0f);
    far.SetSortingOrder(9);
    Canvas& a = MakeCanvas("A", UI::kScreenSpaceOverlay);
    Canvas& b = MakeCanvas("B", UI::kScreenSpaceOverlay);
    Canvas& top = MakeCanvas("Top", UI::kScreenSpaceOverlay);
    top.SetSortingOrder(4);
    // A and B share order 0, so the tie falls to the instance identifier. Nothing here fixes which
    // one is lower, so the expectation is built from the actual identifiers.
    const bool aFirst = a.GetInstanceID() < b.GetInstanceID();

    UI::GetCanvasManagerPtr()->Sort();
    const std::vector<std::string> expected = {aFirst ? "A" : "B", aFirst ? "B" : "A", "Top", "Far", "Near"};
    EXPECT_EQ(expected, ListedNames());
    // The render order is the position in the sorted list: Top is at index 2, after the two
    // overlays of order 0, and Near at index 4.
    EXPECT_EQ(2, top.GetRenderOrder());
    EXPECT_EQ(4, near.GetRenderOrder());
}

TEST_F(CanvasTest, CameraCanvasSitsInFrontOfItsCameraUnlessTheCameraIsItsChild)
{
    Camera& camera = MakeCamera("Eye");
    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    Canvas& canvas = MakeCanvas("Front", UI::kScreenSpaceCamera);
    canvas.SetPlaneDistance(20.0f);
    canvas.SetWorldCamera(camera.GetInstanceID());
    // The unrotated camera looks along positive z, so the plane lies at 3 + 20 = 23 with x and y
    // unchanged.
    ExpectNear(Vector3f(1.0f, 2.0f, 23.0f), canvas.GetRectTransform()->GetPosition());

    Canvas& carrier = MakeCanvas("Carrier", UI::kScreenSpaceCamera);
    // This camera hangs below the canvas. Placing the canvas in front of it would move the camera
    // too and push both further away each frame, so the canvas must stay where it is.
    Camera& inner = MakeCamera("Inner", carrier.GetRectTransform());
    carrier.SetWorldCamera(inner.GetInstanceID());
    const Vector3f before = carrier.GetRectTransform()->GetPosition();
    GetPlayerLoopSlots().canvasBeforeRenderA();
    ExpectNear(before, carrier.GetRectTransform()->GetPosition());
}

TEST_F(CanvasTest, OverlayRootUnderAParentEndsAtTheScreenCentre)
{
    GameObject& holder = Track(CreateGameObject("Holder", {"Transform"}));
    Transform& parent = *holder.QueryTransform();
    parent.SetPosition(Vector3f(13.0f, -7.0f, 5.0f));
    parent.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    // A turn of 45 degrees about y: sin(22.5°) is 0.38268 and cos(22.5°) is 0.92388. With the
    // offset and the scale of 2, each part of the parent transform has to be cancelled out.
    parent.SetRotation(Quaternionf(0.0f, 0.38268343f, 0.0f, 0.92387953f));
    Canvas& canvas = MakeCanvas("Child", UI::kScreenSpaceOverlay, &parent);
    // Still a root canvas, because the parent is a plain transform without a canvas above it.
    ASSERT_TRUE(canvas.IsRootCanvas());
    Canvas::UpdateCanvasRectTransform(canvas, false);
    RectTransform& rect = *canvas.GetRectTransform();
    ExpectNear(Vector3f(400.0f, 300.0f, 0.0f), rect.GetPosition(), 1e-2f);
    const Quaternionf rotation = rect.GetRotation();
    // The absolute value is used because a quaternion and its negative describe the same rotation;
    // 1 means no rotation.
    EXPECT_NEAR(1.0f, std::fabs(rotation.w), 1e-5f);
    ExpectNear(Vector3f(1.0f, 1.0f, 1.0f), rect.GetLossyScale(), 1e-4f);
}

// Disabling takes a nested canvas out of its parent's child list and out of the manager, yet the
// component search from an element still finds it. The element therefore does not pass to the root
// canvas.
TEST_F(CanvasTest, DisabledNestedCanvasLeavesItsParentButStillOwnsItsRenderers)
{
    Canvas& root = MakeCanvas("Root", UI::kScreenSpaceOverlay);
    Canvas& nested = MakeCanvas("Nested", UI::kScreenSpaceOverlay, root.GetRectTransform());
    GameObject& element = Track(CreateGameObject("Element", {"RectTransform", "CanvasRenderer"}));
    ASSERT_TRUE(element.QueryTransform()->SetParent(nested.GetRectTransform(), kLocalPositionStays));
    ASSERT_TRUE(root.HasChildCanvas(nested));

    nested.SetEnabled(false);
    EXPECT_FALSE(root.HasChildCanvas(nested));
    EXPECT_FALSE(UI::GetCanvasManagerPtr()->Contains(nested));
    EXPECT_EQ(&nested, GetComponentInParent(element, 223)) << "the enclosing canvas skips this renderer";

    nested.SetEnabled(true);
    EXPECT_TRUE(root.HasChildCanvas(nested));
}

TEST_F(CanvasTest, StoredLayoutNamesItsFieldsInOrderAndReadsBack)
{
    Canvas& source = MakeCanvas("Source", UI::kScreenSpaceCamera);
    source.SetPlaneDistance(42.0f);
    source.SetStoredPixelPerfect(true);
    source.SetStoredTargetDisplay(3);

    TypeTree tree(kMemTest);
    GenerateTypeTree(source, tree, 0);
    EXPECT_STREQ("Base", tree.Root().GetName());
    EXPECT_STREQ("Canvas", tree.Root().GetType());
    std::vector<std::string> fields;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.Next())
        fields.push_back(std::string(child.GetName()) + ":" + child.GetType());
    // Only the last eleven fields are compared, so the fields that come before them are left open.
    // A changed name, type or order among these would break existing stored data.
    const std::vector<std::string> tail = {"m_RenderMode:int",
                                           "m_Camera:PPtr<Camera>",
                                           "m_PlaneDistance:float",
                                           "m_PixelPerfect:bool",
                                           "m_ReceivesEvents:bool",
                                           "m_OverrideSorting:bool",
                                           "m_OverridePixelPerfect:bool",
                                           "m_SortingBucketNormalizedSize:float",
                                           "m_SortingLayerID:int",
                                           "m_SortingOrder:SInt16",
                                           "m_TargetDisplay:SInt8"};
    // Must be an assertion: with fewer fields the iterator subtraction on the next line would run
    // before the start of the vector.
    ASSERT_GE(fields.size(), tail.size());
    EXPECT_EQ(tail, std::vector<std::string>(fields.end() - static_cast<std::ptrdiff_t>(tail.size()), fields.end()));

    // Created as overlay, so the camera mode can only come from the read.
    Canvas& target = MakeCanvas("Target", UI::kScreenSpaceOverlay);
    ASSERT_TRUE(SafeReadObject(source, target));
    // The stored mode is checked because the effective one would be overlay here, as no camera is
    // set.
    EXPECT_EQ(UI::kScreenSpaceCamera, target.GetStoredRenderMode());
    EXPECT_EQ(42.0f, target.GetPlaneDistance());
    EXPECT_EQ(3, target.GetTargetDisplay());
}

// Writes the same canvas with and without a camera and compares the bytes to find where the
// reference is stored. No object has to exist under this identifier.
TEST_F(CanvasTest, CameraIsStoredAsItsInstanceIdentifierAndRemapped)
{
    Canvas& source = MakeCanvas("Source", UI::kScreenSpaceCamera);
    const dynamic_array<uint8_t> without = WriteObjectBytes(source);
    // No byte of this value is zero and all four differ, so the first difference falls on the
    // start of the identifier and a swapped byte order would show.
    constexpr int32_t kCameraID = 0x01020304;
    source.SetWorldCamera(kCameraID);
    const dynamic_array<uint8_t> with = WriteObjectBytes(source);
    ASSERT_EQ(without.size(), with.size());
    // Without file-relative references: the 4-byte identifier, then 8 zero bytes of path identifier.
    size_t at = 0;
    // Stops at the first differing byte. If nothing differed, it would stop at the end and the
    // assertion below would fail.
    while (at < with.size() && with[at] == without[at])
        ++at;
    ASSERT_LE(at + 12, with.size());
    int32_t stored = 0;
    // Copied rather than cast, because the position in the stream need not be aligned for an
    // int32_t.
    std::memcpy(&stored, with.data() + at, 4);
    EXPECT_EQ(kCameraID, stored);
    for (size_t i = at + 4; i < at + 12; ++i)
        EXPECT_EQ(0, with[i]) << i;
    // Everything after the identifier must match as well, so setting the camera changes these 4
    // bytes and nothing else.
    EXPECT_TRUE(std::equal(with.begin() + static_cast<std::ptrdiff_t>(at + 4), with.end(),
                           without.begin() + static_cast<std::ptrdiff_t>(at + 4)));

    Canvas& target = MakeCanvas("Target", UI::kScreenSpaceCamera);
    ReadObjectBytes(target, with);
    EXPECT_EQ(kCameraID, target.GetWorldCamera());

    dynamic_array<TempRemapEntry> table(kMemTest);
    // Maps the one identifier to 77, so reading back 77 proves that remapping visits the camera
    // field.
    table.push_back({kCameraID, 77});
    RemapFunctorTempRemapTable remap(table);
    ReferenceRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&remap);
    target.TransferRemap(remapper);
    EXPECT_EQ(77, target.GetWorldCamera());
}

TEST_F(CanvasTest, FrameSlotsLayOutThenUpdateInListOrder)
{
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    ASSERT_NE(nullptr, slots.frame[kUpdateCanvasRectTransforms]);
    ASSERT_NE(nullptr, slots.frame[kUpdateCanvasRectTransformsLate]);
    ASSERT_NE(nullptr, slots.canvasBeforeRenderA);
    // Created first but with order 2, so the expected event order comes from sorting and not from
    // creation.
    Canvas& second = MakeCanvas("Second", UI::kScreenSpaceOverlay);
    second.SetSortingOrder(2);
    Canvas& first = MakeCanvas("First", UI::kScreenSpaceOverlay);
    static_cast<void>(first);

    // The size changes before each of the two layout slots, so each has to read the screen itself;
    // one that did nothing would leave the earlier size in place.
    m_Screen.SetScreenSize(1024, 768);
    slots.frame[kUpdateCanvasRectTransforms]();
    EXPECT_EQ(Vector2f(1024.0f, 768.0f), second.GetRectTransform()->GetSizeDelta());
    m_Screen.SetScreenSize(640, 480);
    slots.frame[kUpdateCanvasRectTransformsLate]();
    EXPECT_EQ(Vector2f(640.0f, 480.0f), second.GetRectTransform()->GetSizeDelta());
    slots.canvasBeforeRenderA();
    // Neither entry ends in "+layout", so the update hook was called without a layout request, in
    // list order.
    EXPECT_EQ((std::vector<std::string>{"update:First", "update:Second"}), CanvasEvents());
}
} // namespace

namespace
{
// Destroying a parent canvas alone (its game object stays) must not leave nested canvases holding it.
TEST_F(CanvasTest, DestroyingAParentCanvasReHomesItsNestedCanvases)
{
    // Runs once with an enabled parent and once with a disabled one, because disabling has already
    // taken the parent out of the lists by the time it is destroyed.
    for (const bool disableFirst : {false, true})
    {
        SCOPED_TRACE(disableFirst ? "parent disabled before it is destroyed" : "enabled parent destroyed");
        Canvas& root = MakeCanvas("Root", UI::kScreenSpaceOverlay);
        Canvas& middle = MakeCanvas("Middle", UI::kScreenSpaceOverlay, root.GetRectTransform());
        Canvas& nested = MakeCanvas("Nested", UI::kScreenSpaceOverlay, middle.GetRectTransform());
        // Overriding canvases are held in the manager's list and not in a child list, so their
        // parent pointer needs a check of its own.
        Canvas& overriding = MakeCanvas("Overriding", UI::kScreenSpaceOverlay, middle.GetRectTransform());
        overriding.SetOverrideSorting(true);
        ASSERT_EQ(&middle, nested.GetParentCanvas());
        ASSERT_EQ(&middle, overriding.GetParentCanvas());
        if (disableFirst)
            middle.SetEnabled(false);
        // Kept only for comparing addresses; after the next line it must not be dereferenced.
        const Canvas* gone = &middle;
        DestroyObjectWithChecks(&middle);

        // Both canvases move up to the next canvas above, the root, since the game object of the
        // destroyed one still links them to it.
        EXPECT_EQ(&root, nested.GetParentCanvas());
        EXPECT_EQ(&root, overriding.GetParentCanvas());
        EXPECT_TRUE(root.HasChildCanvas(nested));
        EXPECT_TRUE(UI::GetCanvasManagerPtr()->Contains(overriding));
        for (const Canvas* listed : UI::GetCanvasManagerPtr()->GetCanvases())
            EXPECT_NE(gone, listed);
        for (const Canvas* child : root.GetChildCanvases())
            EXPECT_NE(gone, child);
        // The frame's steps walk the parents and child lists.
        GetPlayerLoopSlots().frame[kUpdateCanvasRectTransforms]();
        GetPlayerLoopSlots().canvasBeforeRenderA();
        EXPECT_EQ(&root, &nested.GetRootCanvas());
        // Clears the hierarchy so that the second pass starts with fresh canvases.
        DestroyGameObjectHierarchy(root.GetGameObject());
    }
}
} // namespace

namespace
{
// A receiver of the layout's messages that destroys a game object (its own, or its parent's), as a
// script may.
int32_t s_DestroyTrigger = 0;
// Instance identifiers rather than pointers, as either object may be gone by the time the message
// arrives. A trigger of 0 means nothing is armed.
int32_t s_DestroyTarget = 0;

// Acts only for the armed game object and only once.
void DestroyOnDimensionsChange(Object* receiver, int, const MessageData&)
{
    GameObject* gameObject = static_cast<UI::CanvasGroup*>(receiver)->GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetInstanceID() != s_DestroyTrigger)
        return;
    // Disarmed before destroying, since the destruction can send further messages that would lead
    // back here.
    s_DestroyTrigger = 0;
    if (auto* target = static_cast<GameObject*>(FindObjectInRegistry(s_DestroyTarget)))
        DestroyGameObjectHierarchy(*target);
}

class CanvasDestroyedMidLayoutTest : public CanvasTest
{
protected:
    // Called by the base SetUp. CanvasGroup serves merely as a component that can receive the
    // dimension message.
    void RegisterTestHandlers(MessageHandler& handler) override
    {
        handler.RegisterMessageCallback(&TypeOf::CanvasGroup, kOnRectTransformDimensionsChange,
                                        &DestroyOnDimensionsChange, nullptr);
    }
    void TearDown() override
    {
        // The identifiers are globals, so they are reset before the base class destroys objects
        // and possibly sends messages.
        s_DestroyTrigger = 0;
        s_DestroyTarget = 0;
        CanvasTest::TearDown();
    }
    // The receiver is added first and armed afterwards, so messages sent while it is being added
    // do nothing.
    static void DestroyWhenReached(GameObject& trigger, GameObject& target)
    {
        EXPECT_NE(nullptr, AddComponent(trigger, 225, nullptr, nullptr));
        s_DestroyTrigger = trigger.GetInstanceID();
        s_DestroyTarget = target.GetInstanceID();
    }
    // Anchors from 0 to 1 with a zero size delta give the child exactly its parent's size, so a
    // resized parent also resizes the child and triggers its dimension message.
    static RectTransform& Stretched(GameObject& gameObject, Transform& parent)
    {
        EXPECT_TRUE(gameObject.QueryTransform()->SetParent(&parent, kLocalPositionStays));
        auto& rect = static_cast<RectTransform&>(*gameObject.QueryTransform());
        rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
        rect.SetAnchorMax(Vector2f(1.0f, 1.0f));
        rect.SetSizeDelta(Vector2f(0.0f, 0.0f));
        return rect;
    }
};

TEST_F(CanvasDestroyedMidLayoutTest, LayoutGoesOnWhenAMessageDestroysACanvas)
{
    Canvas& doomed = MakeCanvas("Doomed", UI::kScreenSpaceOverlay);
    Canvas& nested = MakeCanvas("Nested", UI::kScreenSpaceOverlay, doomed.GetRectTransform());
    static_cast<void>(nested);
    Canvas& other = MakeCanvas("Other", UI::kScreenSpaceOverlay);
    // Order 5 puts this canvas behind the doomed one, so the layout has to continue past an entry
    // that vanished while the list was being walked.
    other.SetSortingOrder(5);
    const int32_t doomedID = doomed.GetInstanceID();
    // The canvas is both trigger and target: its own resize destroys it together with its nested
    // canvas.
    DestroyWhenReached(doomed.GetGameObject(), doomed.GetGameObject());

    m_Screen.SetScreenSize(1024, 768);
    GetPlayerLoopSlots().frame[kUpdateCanvasRectTransforms]();
    EXPECT_EQ(nullptr, FindObjectInRegistry(doomedID));
    EXPECT_EQ(Vector2f(1024.0f, 768.0f), other.GetRectTransform()->GetSizeDelta());
    EXPECT_EQ(std::vector<std::string>{"Other"}, ListedNames());
}

TEST_F(CanvasDestroyedMidLayoutTest, ScaleFactorStopsWhenAMessageDestroysTheRoot)
{
    Canvas& doomed = MakeCanvas("Doomed", UI::kScreenSpaceOverlay);
    GameObject& element = Track(CreateGameObject("Element", {"RectTransform"}));
    Stretched(element, *doomed.GetRectTransform());
    DestroyWhenReached(element, doomed.GetGameObject());
    // Resizes the root, which resizes the stretched element, whose message destroys the root while
    // this call is still running. The reference is dead afterwards, so only the list is checked.
    doomed.SetScaleFactor(2.0f);
    EXPECT_TRUE(ListedNames().empty());
}

TEST_F(CanvasDestroyedMidLayoutTest, ChildWhoseMessageDestroysItselfOrItsParent)
{
    for (const bool parentGoes : {false, true})
    {
        SCOPED_TRACE(parentGoes ? "the first child destroys its parent" : "the first child destroys itself");
        Canvas& root = MakeCanvas("Root", UI::kScreenSpaceOverlay);
        GameObject& panel = Track(CreateGameObject("Panel", {"RectTransform"}));
        // Stretched from root to panel to children, so a change of the screen size reaches the
        // children through each level.
        RectTransform& panelRect = Stretched(panel, *root.GetRectTransform());
        std::vector<GameObject*> children;
        for (const char* name : {"First", "Second", "Third"})
        {
            GameObject& child = Track(CreateGameObject(name, {"RectTransform"}));
            Stretched(child, panelRect);
            children.push_back(&child);
        }
        // Taken now because the objects may not exist after the layout.
        const int32_t panelID = panel.GetInstanceID();
        const int32_t secondID = children[1]->GetInstanceID();
        DestroyWhenReached(*children[0], parentGoes ? panel : *children[0]);
        // Each pass needs a size different from the one its root was created with, or there would
        // be no resize and no message: the first goes from 800 to 1280, the second from 1280 to
        // 1024.
        m_Screen.SetScreenSize(parentGoes ? 1024 : 1280, 768);
        GetPlayerLoopSlots().frame[kUpdateCanvasRectTransforms]();
        EXPECT_EQ(Vector2f(parentGoes ? 1024.0f : 1280.0f, 768.0f), root.GetRectTransform()->GetSizeDelta());
        if (parentGoes)
            EXPECT_EQ(nullptr, FindObjectInRegistry(panelID));
        else
        {
            // The sibling that moved into the destroyed child's place is still laid out.
            ASSERT_EQ(children[1], FindObjectInRegistry(secondID));
            // The panel's children shift when the first is destroyed. A walk by plain index would
            // skip the second child and leave it at its old width.
            EXPECT_EQ(1280.0f, static_cast<RectTransform&>(*children[1]->QueryTransform()).GetRect().width);
            EXPECT_EQ(1280.0f, static_cast<RectTransform&>(*children[2]->QueryTransform()).GetRect().width);
        }
        DestroyGameObjectHierarchy(root.GetGameObject());
    }
}
} // namespace

namespace
{
// Log of the release hook, a static for the same reason as CanvasEvents. Only the test below uses
// it, so it is cleared there and not in SetUp.
std::vector<std::string>& ReleasedCanvases()
{
    static std::vector<std::string> s_Released;
    return s_Released;
}

void RecordBatchRelease(Canvas& canvas)
{
    ReleasedCanvases().push_back(canvas.GetGameObject().GetName());
}

// A release request made on another thread must wait for the end of the frame, reach enabled and
// disabled canvases alike, and be used up by one run.
TEST_F(CanvasTest, DeviceReleaseRequestReachesEveryLoadedCanvasOnceAtFrameEnd)
{
    UI::CanvasGeometryHooks hooks;
    hooks.updateCanvas = &RecordCanvasUpdate;
    hooks.releaseBatchData = &RecordBatchRelease;
    // Replaces the hooks from SetUp as a whole, so the update hook is set again along with the
    // release hook.
    UI::SetCanvasGeometryHooks(hooks);
    ReleasedCanvases().clear();
    RunGfxDeviceFrameEndCallbacks(); // nothing left over from elsewhere

    Canvas& shown = MakeCanvas("Shown", UI::kScreenSpaceOverlay);
    Canvas& hidden = MakeCanvas("Hidden", UI::kScreenSpaceOverlay);
    // Disabled canvases are not in the manager's list but can still hold batch data, so the
    // release has to find them by another way.
    hidden.SetEnabled(false);
    // Runs the recording update, which clears the geometry flags. Without this step the later
    // check for a needed rebuild would prove nothing.
    GetPlayerLoopSlots().canvasBeforeRenderA();
    ASSERT_FALSE(shown.NeedsRebuild());

    // Requested from another thread (a lost context is handled on the device's worker); runs on this one.
    std::thread requester(&RequestGfxDeviceResourceRelease);
    // After the join the request has certainly been made, so an empty log means that it was
    // deferred and not merely late.
    requester.join();
    EXPECT_TRUE(ReleasedCanvases().empty()) << "nothing runs before the frame ends";
    RunGfxDeviceFrameEndCallbacks();
    std::vector<std::string> released = ReleasedCanvases();
    // The order in which canvases are released is not part of the expectation, so the names are
    // sorted before comparing.
    std::sort(released.begin(), released.end());
    EXPECT_EQ((std::vector<std::string>{"Hidden", "Shown"}), released);
    // With its batch data gone, a canvas must rebuild before it can draw again.
    EXPECT_TRUE(shown.NeedsRebuild());

    ReleasedCanvases().clear();
    RunGfxDeviceFrameEndCallbacks();
    EXPECT_TRUE(ReleasedCanvases().empty()) << "one request, one release";
}
} // namespace
