/*
 * Drives culling groups the way script code does and checks the state bytes and events that come
 * out. The fixture points the engine's SendEvents method at RecordingCullingGroup, whose calls
 * pile up in Sent(); a test makes groups, runs Cull for a camera identifier and compares what was
 * recorded. Groups are made and disposed through the bound natives and join a list shared by the
 * whole process, so TearDown has to clear out a test's groups before the next one.
 */
#include "Runtime/Graphics/CullingGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/CullingTestSupport.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace cullinggrouptests
{
// One SendEvents call. The events are copied, because the native buffer behind them is cleared and
// refilled for the next pass.
struct SentEvents
{
    ScriptingObject* group = nullptr;
    std::vector<CullingGroupStateEvent> events;
};
std::vector<SentEvents>& Sent()
{
    static std::vector<SentEvents> sent;
    return sent;
}

// The managed class as the engine's events reach it: its static SendEvents records each call.
class RecordingCullingGroup : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RecordingCullingGroup)
public:
    // Takes its arguments in the order CullingGroup::SendEvents adds them: object, address, count.
    // A call with count 0 is recorded too, which lets tests count calls as well as events.
    static void SendEvents(RecordingCullingGroup* group, void* events, int32_t count)
    {
        const auto* records = static_cast<const CullingGroupStateEvent*>(events);
        Sent().push_back({group, std::vector<CullingGroupStateEvent>(records, records + count)});
        if (OnSend())
            OnSend()(group);
    }
    // What a handler does after each call is recorded.
    static std::function<void(RecordingCullingGroup*)>& OnSend()
    {
        static std::function<void(RecordingCullingGroup*)> handler;
        return handler;
    }
    // Address of the native CullingGroup: set by Init and null again after Dispose.
    void* pointer = nullptr;
};
struct RecordingBoundingSphere
{
    SCRIPTRT_MANAGED_CLASS(RecordingBoundingSphere)
    float x = 0, y = 0, z = 0, radius = 0;
};
class RecordingCullingObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RecordingCullingObject)
public:
    void* cachedPtr = nullptr;
};
} // namespace cullinggrouptests

using cullinggrouptests::RecordingBoundingSphere;
using cullinggrouptests::RecordingCullingGroup;
using cullinggrouptests::RecordingCullingObject;
using cullinggrouptests::Sent;

SCRIPTRT_CLASS(RecordingCullingGroup, "CullingGroupTests.dll", "VantoEngine", "CullingGroup", ::scriptrt::ManagedObject)
{
    c.AddField("m_Ptr", &RecordingCullingGroup::pointer, ::scriptrt::kFieldPrivate);
    c.AddMethod<&RecordingCullingGroup::SendEvents>("SendEvents");
}
SCRIPTRT_VALUE_TYPE(RecordingBoundingSphere, "CullingGroupTests.dll", "VantoEngine", "BoundingSphere") {}
SCRIPTRT_CLASS(RecordingCullingObject, "CullingGroupTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &RecordingCullingObject::cachedPtr, ::scriptrt::kFieldPrivate);
}

namespace
{
using scriptingtests::Raised;

// Whether the body raised an exception whose text holds `text`.
bool GroupRaisedWith(const std::function<void()>& body, const std::string& text)
{
    return Raised(body).find(text) != std::string::npos;
}

// The cast checks nothing: Signature has to match the bound function exactly, in its parameters as
// well as its result.
template <class Signature> Signature* GroupNative(const char* name)
{
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

constexpr int32_t kGroupCameraA = 1001;
constexpr int32_t kGroupCameraB = 1002;

// One plane: everything with x + radius >= 0 is visible.
SceneCullingParameters GroupHalfSpaceX()
{
    SceneCullingParameters parameters;
    parameters.cullingPlanes[0] = Plane(Vector3f(1.0f, 0.0f, 0.0f), 0.0f);
    // The planes and their count are the parts of the parameters that ProcessCullingGroups reads;
    // the rest keeps its defaults.
    parameters.cullingPlaneCount = 1;
    return parameters;
}

// Keeps the engine's SendEvents method in m_PreviousSendEvents, puts the recording one in its
// place for one test, and puts the saved one back.
class CullingGroupTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("CullingGroupTests.dll");
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        SetScriptingClassForNativeType(TypeOf::Object, RecordingCullingObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Camera, RecordingCullingObject::StaticClass());
        RegisterAllInternalCalls();
        CommonScriptingClasses& common = *CommonScriptingClasses::GetOrCreate();
        m_PreviousSendEvents = common.cullingGroupSendEvents;
        common.cullingGroupSendEvents = {
            scriptrt::ClassGetMethodFromName(RecordingCullingGroup::StaticClass(), "SendEvents", 3), 0};
        Sent().clear();
    }
    void TearDown() override
    {
        // Wrappers already disposed by a test are in this list too; the native accepts a second
        // Dispose.
        for (ScriptingObject* wrapper : m_Wrappers)
            GroupNative<void(ScriptingObject*)>("VantoEngine.CullingGroup::Dispose")(wrapper);
        CommonScriptingClasses::GetOrCreate()->cullingGroupSendEvents = m_PreviousSendEvents;
        Sent().clear();
        // A handler may capture a test's locals or a group that is now gone, so none may outlive
        // the test.
        RecordingCullingGroup::OnSend() = nullptr;
        CameraTestBase::TearDown();
        ClearLoadedScriptingAssemblies();
    }

    // A listed group made through its natives, of these spheres, aimed at `camera`.
    CullingGroup& MakeGroup(const std::vector<Vector4f>& spheres, int32_t camera)
    {
        auto* wrapper = static_cast<RecordingCullingGroup*>(scriptrt::ObjectNew(RecordingCullingGroup::StaticClass()));
        // Kept in creation order, so m_Wrappers[0] belongs to the first group a test makes.
        m_Wrappers.push_back(wrapper);
        GroupNative<void(ScriptingObject*)>("VantoEngine.CullingGroup::Init")(wrapper);
        auto& group = *static_cast<CullingGroup*>(wrapper->pointer);
        group.SetSpheres(spheres.data(), static_cast<int>(spheres.size()));
        group.SetTargetCamera(camera);
        return group;
    }
    static void Cull(int32_t camera, const SceneCullingParameters& parameters = GroupHalfSpaceX())
    {
        ProcessCullingGroups(GetCullingGroupList(), parameters, camera);
    }

    std::vector<ScriptingObject*> m_Wrappers;
    ScriptingMethod m_PreviousSendEvents;
};

// Turns the events into nested pairs of index, previous and current state, which compare with a
// braced list; the states become ints so that a failure prints numbers.
std::vector<std::pair<uint32_t, std::pair<int, int>>> GroupEventList(const cullinggrouptests::SentEvents& sent)
{
    std::vector<std::pair<uint32_t, std::pair<int, int>>> list;
    for (const CullingGroupStateEvent& event : sent.events)
        list.push_back({event.index, {event.previousState, event.currentState}});
    return list;
}
using GroupEvents = std::vector<std::pair<uint32_t, std::pair<int, int>>>;
} // namespace

TEST_F(CullingGroupTest, AnotherCamerasCullClearsTheVisibleBitsAndSendsNothing)
{
    CullingGroup& group = MakeGroup({{1, 0, 0, 0.5f}, {-5, 0, 0, 1}, {2, 0, 0, 1}}, kGroupCameraA);
    // With the radius added, x = 1 gives 1.5 and x = 2 gives 3, both inside, while x = -5 gives -4
    // and is out. No thresholds are set, so the band is 0 and visible spheres read 0x80.
    Cull(kGroupCameraA);
    ASSERT_EQ(2u, Sent().size()) << "two calls per cull of the target camera";
    EXPECT_EQ((GroupEvents{{0, {0, 0x80}}, {2, {0, 0x80}}}), GroupEventList(Sent()[0]));
    EXPECT_TRUE(Sent()[1].events.empty());
    EXPECT_EQ(m_Wrappers[0], Sent()[0].group);

    Sent().clear();
    // The target differs and there are no thresholds, so the kind falls to kEvaluateClearVisible:
    // current states lose bit 7, while previous states keep 0x80 for spheres 0 and 2.
    Cull(kGroupCameraB);
    EXPECT_TRUE(Sent().empty()) << "no events for another camera";
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0}),
              std::vector<uint8_t>(group.GetCurrentStates(), group.GetCurrentStates() + 3));

    // Camera A's next cull compares with what it last reported: nothing changed for it.
    Cull(kGroupCameraA);
    ASSERT_EQ(2u, Sent().size());
    EXPECT_TRUE(Sent()[0].events.empty());
    EXPECT_TRUE(Sent()[1].events.empty());
}

TEST_F(CullingGroupTest, BandsAndVisibilityChangesArriveInTheirPass)
{
    // Reference at the origin, thresholds 4 and 16 on |centre|^2 - radius^2.
    CullingGroup& group = MakeGroup({{2.5f, 0, 0, 1}, {-3, 0, 0, 0.5f}}, kGroupCameraA);
    const float thresholds[] = {4.0f, 16.0f};
    group.SetThresholds(thresholds, 2);
    group.SetKeepBeyondLastBand(true);
    Cull(kGroupCameraA);
    // Sphere 0: m = 5.25, band 1, visible: 0x81. Sphere 1: m = 8.75, band 1, behind the plane: 0x01.
    ASSERT_EQ(2u, Sent().size());
    EXPECT_EQ((GroupEvents{{0, {0, 0x81}}}), GroupEventList(Sent()[0]));
    EXPECT_EQ((GroupEvents{{1, {0, 0x01}}}), GroupEventList(Sent()[1]));

    // Sphere 0 leaves to band 2 behind the plane; sphere 1 comes into view.
    Vector4f moved[] = {{-4.5f, 0, 0, 0.5f}, {0.5f, 0, 3, 0.5f}};
    // Sphere 0 now measures 20.25 - 0.25 = 20, past 16, and -4.5 + 0.5 = -4 is out: 0x02. Sphere 1
    // measures 0.25 + 9 - 0.25 = 9, band 1, and 0.5 + 0.5 = 1 is inside: 0x81.
    group.SetSpheres(moved, 2);
    Sent().clear();
    Cull(kGroupCameraA);
    ASSERT_EQ(2u, Sent().size());
    // As many spheres again: their states are kept, so each change is reported from what was last reported.
    EXPECT_EQ((GroupEvents{{1, {0x01, 0x81}}}), GroupEventList(Sent()[0]));
    // The pass follows the current state: sphere 0 was visible but no longer is, so it waits for
    // the second call.
    EXPECT_EQ((GroupEvents{{0, {0x81, 0x02}}}), GroupEventList(Sent()[1]));
}

// Every centre has a positive x and so passes the plane, which leaves the last-band rule as the
// one thing that can clear the visible bit.
TEST_F(CullingGroupTest, ThresholdsBandsAndTheLastBand)
{
    struct Case
    {
        Vector4f sphere; // m = |centre|^2 - radius^2
        bool keepBeyond;
        uint8_t state;
    };
    // With limits 4 and 16, m = 20 passes both and gives band 2, the number of thresholds; there
    // keepBeyond decides. A sphere at 5 with radius 3 gives 25 - 9 = 16, which passes only the 4.
    const Case cases[] = {
        {{std::sqrt(20.0f), 0, 0, 0}, false, 0x02}, // beyond the last band: never visible
        {{std::sqrt(20.0f), 0, 0, 0}, true, 0x82},
        {{2, 0, 0, 0}, false, 0x80}, // m = 4 exactly is not beyond 4
        {{4, 0, 0, 0}, true, 0x81},  // m = 16 exactly: band 1
        {{5, 0, 0, 3}, false, 0x81}, // m = 16 by the radius
    };
    for (const Case& c : cases)
    {
        CullingGroup& group = MakeGroup({c.sphere}, kGroupCameraA);
        const float thresholds[] = {4.0f, 16.0f};
        group.SetThresholds(thresholds, 2);
        group.SetKeepBeyondLastBand(c.keepBeyond);
        Cull(kGroupCameraA);
        EXPECT_EQ(c.state, group.GetCurrentStates()[0]) << c.sphere.x << " r " << c.sphere.w << " " << c.keepBeyond;
        // Disposed here so that the next case is evaluated alone; group is a dead reference from
        // this line on.
        GroupNative<void(ScriptingObject*)>("VantoEngine.CullingGroup::Dispose")(m_Wrappers.back());
    }
}

TEST_F(CullingGroupTest, ForAnotherCameraBandsAreStillComputedFromTheReferenceTransform)
{
    CullingGroup& group = MakeGroup({{10, 0, 0, 1}}, kGroupCameraA);
    const float thresholds[] = {4.0f};
    group.SetThresholds(thresholds, 1);
    group.SetKeepBeyondLastBand(true);
    GameObject& reference = CreateGameObject("reference", {"Transform"});
    reference.QueryTransform()->SetPosition(Vector3f(9, 0, 0));
    // Chosen to land in a different band: from 100 the measure is 90 * 90 - 1 = 8099, band 1,
    // while from the transform at 9 it is 1 - 1 = 0, band 0.
    group.SetReferencePoint(Vector3f(100, 0, 0));
    group.SetReferenceTransform(reference.QueryTransform()->GetInstanceID());
    Cull(kGroupCameraB);
    EXPECT_EQ(0x00, group.GetCurrentStates()[0]) << "m = 0 from the transform, the visible bit cleared";
    group.SetReferenceTransform(0);
    Cull(kGroupCameraB);
    EXPECT_EQ(0x01, group.GetCurrentStates()[0]) << "the stored point once no transform is set";
    EXPECT_TRUE(Sent().empty());
    DestroyGameObjectHierarchy(reference);
}

// Thousands of spheres over several groups and job blocks, evaluated by workers, equal a plain loop.
TEST_F(CullingGroupTest, ManySpheresOnWorkersMatchAPlainEvaluation)
{
    CullingTestWorkers workers(4);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
    std::uniform_real_distribution<float> radius(0.0f, 2.0f);
    std::vector<CullingGroup*> groups;
    std::vector<std::vector<Vector4f>> spheres;
    for (int g = 0; g < 5; ++g)
    {
        std::vector<Vector4f> list;
        // The sizes are 700, 1033, 1366, 1699 and 2032, 6830 in all; being uneven, groups can
        // begin and end inside a block.
        for (int i = 0; i < 700 + 333 * g; ++i)
            list.push_back({coordinate(rng), coordinate(rng), coordinate(rng), radius(rng)});
        // Groups 0, 2 and 4 aim at camera A, 1 and 3 at camera B. Group 1 gets no thresholds, so
        // one cull of camera A covers clearing only (group 1), bands only (group 3) and bands with
        // visibility (the others).
        CullingGroup& group = MakeGroup(list, g % 2 == 0 ? kGroupCameraA : kGroupCameraB);
        const float thresholds[] = {25.0f, 100.0f, 225.0f};
        if (g != 1)
            group.SetThresholds(thresholds, 3);
        group.SetKeepBeyondLastBand(g == 2);
        groups.push_back(&group);
        spheres.push_back(list);
    }
    Cull(kGroupCameraA);
    EXPECT_EQ(6u, Sent().size()) << "two calls for each of the three groups aimed at this camera";
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t i = 0; i < spheres[g].size(); ++i)
        {
            const Vector4f& s = spheres[g][i];
            // For example, m = 120 with x >= 0 passes 25 and 100, so group 0 expects 0x82. With m
            // = 300 all three are passed: group 0 drops the visible bit and expects 0x03, while
            // group 2 keeps it as 0x83.
            const float m = s.x * s.x + s.y * s.y + s.z * s.z - s.w * s.w;
            const int band = g == 1 ? 0 : (m > 25.0f) + (m > 100.0f) + (m > 225.0f);
            bool visible = g % 2 == 0 && s.x + s.w >= 0.0f;
            if (g != 1 && g != 2 && band >= 3)
                visible = false;
            const uint8_t expected = static_cast<uint8_t>(band | (visible ? 0x80 : 0));
            ASSERT_EQ(expected, groups[g]->GetCurrentStates()[i]) << "group " << g << " sphere " << i;
        }
}

TEST_F(CullingGroupTest, NativesFillTheGroupAndDisposeFindsIt)
{
    // Made without MakeGroup, so TearDown does not know this wrapper and the test has to dispose
    // of it itself.
    auto* wrapper = static_cast<RecordingCullingGroup*>(scriptrt::ObjectNew(RecordingCullingGroup::StaticClass()));
    const size_t listed = GetCullingGroupList().size();
    GroupNative<void(ScriptingObject*)>("VantoEngine.CullingGroup::Init")(wrapper);
    ASSERT_NE(nullptr, wrapper->pointer);
    auto& group = *static_cast<CullingGroup*>(wrapper->pointer);
    EXPECT_EQ(listed + 1, GetCullingGroupList().size());

    ScriptingArray* spheres = CreateScriptingArray(RecordingBoundingSphere::StaticClass(), sizeof(Vector4f), 3);
    GetScriptingArrayStart<Vector4f>(spheres)[1] = Vector4f(1, 2, 3, 4);
    GroupNative<void(ScriptingObject*, ScriptingArray*)>("VantoEngine.CullingGroup::SetBoundingSpheres")(wrapper,
                                                                                                         spheres);
    EXPECT_EQ(3, group.GetSphereCount());
    EXPECT_EQ(Vector4f(1, 2, 3, 4), group.GetSpheres()[1]);
    auto* setCount = GroupNative<void(ScriptingObject*, int32_t)>("VantoEngine.CullingGroup::SetBoundingSphereCount");
    setCount(wrapper, 2);
    EXPECT_EQ(2, group.GetSphereCount());
    // The binding refuses what CullingGroup::SetSphereCount would clamp: 4 is above the three
    // spheres of the array and -1 is below 0.
    EXPECT_TRUE(GroupRaisedWith([&] { setCount(wrapper, 4); }, "System.ArgumentException"));
    EXPECT_TRUE(GroupRaisedWith([&] { setCount(wrapper, -1); }, "System.ArgumentException"));

    ScriptingArray* distances = CreateScriptingArray(scriptrt::ClassFor<float>(), sizeof(float), 2);
    GetScriptingArrayStart<float>(distances)[0] = 2.0f;
    GetScriptingArrayStart<float>(distances)[1] = 4.0f;
    auto* setDistances = GroupNative<void(ScriptingObject*, ScriptingArray*)>("VantoEngine.CullingGroup::SetDistances");
    // Scripts give plain distances; the binding squares them, 2 and 4 becoming 4 and 16, to suit
    // the squared measure in SphereBand.
    setDistances(wrapper, distances);
    ASSERT_EQ(2, group.GetThresholdCount());
    EXPECT_EQ(4.0f, group.GetThresholds()[0]) << "stored squared";
    EXPECT_EQ(16.0f, group.GetThresholds()[1]);
    GetScriptingArrayStart<float>(distances)[1] = 1.0f;
    // The array now holds 2 and 1. SphereBand counts the limits passed, and that count names a
    // band only if they ascend.
    EXPECT_TRUE(GroupRaisedWith([&] { setDistances(wrapper, distances); }, "System.ArgumentException")) << "descending";
    GroupNative<void(ScriptingObject*, bool)>("VantoEngine.CullingGroup::set_keepBeyondLastBand")(wrapper, true);
    EXPECT_TRUE(group.GetKeepBeyondLastBand());
    const Vector3f point(7, 8, 9);
    GroupNative<void(ScriptingObject*, const Vector3f*)>(
        "VantoEngine.CullingGroup::INTERNAL_CALL_SetDistanceReferencePoint")(wrapper, &point);
    EXPECT_EQ(point, group.GetReferencePoint());

    Camera& camera = MakeCamera("target");
    ScriptingObject* cameraWrapper = GetOrCreateScriptingWrapper(&camera);
    GroupNative<void(ScriptingObject*, ScriptingObject*)>("VantoEngine.CullingGroup::set_targetCamera")(wrapper,
                                                                                                        cameraWrapper);
    EXPECT_EQ(camera.GetInstanceID(), group.GetTargetCamera());
    EXPECT_EQ(cameraWrapper,
              GroupNative<ScriptingObject*(ScriptingObject*)>("VantoEngine.CullingGroup::get_targetCamera")(wrapper));

    GroupNative<void(ScriptingObject*)>("VantoEngine.CullingGroup::Dispose")(wrapper);
    EXPECT_EQ(nullptr, wrapper->pointer);
    EXPECT_EQ(listed, GetCullingGroupList().size()) << "the group left the list";
    // A count of 0 would be valid for a live group; it is the cleared pointer that makes the call
    // raise.
    EXPECT_EQ("System.NullReferenceException: GetRef", Raised([&] { setCount(wrapper, 0); }));
    GroupNative<void(ScriptingObject*)>("VantoEngine.CullingGroup::Dispose")(wrapper); // twice is harmless
}

TEST_F(CullingGroupTest, RemovalMovesTheLastGroupIntoTheGap)
{
    CullingGroup& first = MakeGroup({}, kGroupCameraA);
    MakeGroup({}, kGroupCameraA);
    CullingGroup& last = MakeGroup({}, kGroupCameraA);
    const int32_t firstIndex = first.GetListIndex();
    GroupNative<void(ScriptingObject*)>("VantoEngine.CullingGroup::Dispose")(m_Wrappers[0]);
    // The destructor moved the last group into the slot and rewrote its index to match; a stale
    // index would make its own removal miss the list entry.
    EXPECT_EQ(firstIndex, last.GetListIndex());
    EXPECT_EQ(&last, GetCullingGroupList()[static_cast<size_t>(firstIndex)]);
    Cull(kGroupCameraA);
    EXPECT_TRUE(Sent().empty()) << "no sphere in any group: nothing is evaluated and nothing sent";
}

// A handler that disposes of its own group in the first call gets no second call for it, and the last group, moved
// into the freed slot, still gets both of its calls in the same cull; one that gives its group fewer spheres has the
// second pass read the new states.
TEST_F(CullingGroupTest, AGroupDisposedOrRefilledInItsOwnHandler)
{
    MakeGroup({{1, 0, 0, 0.5f}, {-5, 0, 0, 1}}, kGroupCameraA);
    MakeGroup({{2, 0, 0, 1}}, kGroupCameraA);
    ScriptingObject* first = m_Wrappers[0];
    // The handler runs inside SendEvents, so the group dies while DispatchCullingGroupEvents is
    // still at work on it. The dispatch frame carries that news back, and the second pass is left
    // out.
    RecordingCullingGroup::OnSend() = [first](RecordingCullingGroup* group)
    {
        if (group == first)
            GroupNative<void(ScriptingObject*)>("VantoEngine.CullingGroup::Dispose")(group);
    };
    Cull(kGroupCameraA);
    // One call for the disposed group and two for the other.
    ASSERT_EQ(3u, Sent().size());
    EXPECT_EQ(first, Sent()[0].group);
    EXPECT_EQ(m_Wrappers[1], Sent()[1].group) << "the moved group is handled in the same cull";
    // All groups were evaluated before the first event was sent, so changing its slot costs the
    // moved group nothing.
    EXPECT_EQ((GroupEvents{{0, {0, 0x80}}}), GroupEventList(Sent()[1]));
    EXPECT_EQ(m_Wrappers[1], Sent()[2].group);
    EXPECT_EQ(1u, GetCullingGroupList().size());

    CullingGroup& refilled = *static_cast<CullingGroup*>(static_cast<RecordingCullingGroup*>(m_Wrappers[1])->pointer);
    Vector4f moved[] = {{-3, 0, 0, 1}};
    refilled.SetSpheres(moved, 1); // sphere 0 leaves the view: reported in the second pass
    RecordingCullingGroup::OnSend() = [&refilled](RecordingCullingGroup*)
    {
        std::vector<Vector4f> many(64, Vector4f(5, 0, 0, 1));
        // Growing from 1 to 64 may move the state arrays, which is why each pass fetches its
        // pointers again. Index 0 keeps its previous 0x80 and current 0, still to be reported,
        // while the 63 added entries start equal at 0 and are not evaluated until the next cull.
        refilled.SetSpheres(many.data(), 64);
    };
    Sent().clear();
    Cull(kGroupCameraA);
    ASSERT_EQ(2u, Sent().size());
    EXPECT_TRUE(Sent()[0].events.empty());
    EXPECT_EQ((GroupEvents{{0, {0x80, 0}}}), GroupEventList(Sent()[1])) << "the new spheres have nothing to report";
}
