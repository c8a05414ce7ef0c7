/*
 * Drives a trail through hand-picked times and positions and checks which points it samples, keeps
 * and drops. The fixture builds one game object with a transform and a trail; a test moves the
 * transform, calls UpdateTrail with an absolute time and reads the points back, so no test depends
 * on a real clock. Further tests cover the vertex count against the line builder, clamping of
 * parameters, reading and writing including version 1 data, the data tool's writer, and animation
 * of the width. The classes are set up and cleaned up around each test, so a test that
 * reinitializes them must leave them initialized for TearDown.
 */
#include "Runtime/Graphics/TrailRenderer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Runtime/Animation/AnimationModuleTestSupport.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineParametersPropertyBinding.h"
#include "Runtime/Graphics/LineRibbon.h"
#include "Runtime/Graphics/MeshRendererTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Tools/Serialize/TrailRendererWriter.h"

namespace
{
// Owns one object that carries the trail under test. The lifetime and minimum distance are the
// trail's defaults, 5 and 0.1, unless a test sets them.
class TrailRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The classes are initialized and the message callbacks resolved before the object is
        // created, because moving the transform has to reach the trail as a change message.
        InitializeMeshRendererClassesForTests();
        TrailRenderer::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_GameObject = &CreateGameObject("trail", {"Transform", "TrailRenderer"});
        m_Trail = static_cast<TrailRenderer*>(m_GameObject->QueryComponentByType(&TypeOf::TrailRenderer));
        ASSERT_NE(nullptr, m_Trail);
    }
    void TearDown() override
    {
        // An identifier of 0 means the test never gave the object a chance to destroy itself, so
        // it is destroyed here. A recorded identifier is looked up first, since m_GameObject
        // dangles once the object has gone.
        if (FindObjectInRegistry(m_GameObjectID) != nullptr || m_GameObjectID == 0)
            DestroyGameObjectHierarchy(*m_GameObject);
        // Pending renderers are worked off before the class they belong to is cleaned up.
        Renderer::ProcessPendingRenderers(true);
        TrailRenderer::CleanupClass();
        ResetMessageHandlerForTests();
    }

    void MoveTo(float x, float y = 0.0f, float z = 0.0f) { m_GameObject->QueryTransform()->SetPosition({x, y, z}); }
    // Index k counts from the oldest living point, not from the first slot of the ring.
    Vector3f PointPosition(int32_t k) const
    {
        const TrailRenderer::TrailPoint& p = m_Trail->GetPoint(k);
        return Vector3f(p.x, p.y, p.z);
    }

    GameObject* m_GameObject = nullptr;
    // Stays 0 except in a test that may lose the object; TearDown reads it to decide whether
    // m_GameObject may still be used.
    int32_t m_GameObjectID = 0;
    TrailRenderer* m_Trail = nullptr;
};

// The point is born at time 1 and the lifetime is 5. At 6.0 its age is exactly 5 and it stays; at
// 6.001 it is older than the lifetime and goes. A point expires only when its age exceeds the
// lifetime.
TEST_F(TrailRendererTest, StationaryTransformKeepsOnePointUntilItsLifetimeEnds)
{
    EXPECT_EQ(5.0f, m_Trail->GetTime());
    EXPECT_EQ(0.1f, m_Trail->GetMinVertexDistance());
    m_Trail->UpdateTrail(1.0f);
    ASSERT_EQ(1, m_Trail->GetPointCount());
    EXPECT_EQ(1.0f, m_Trail->GetPoint(0).time);
    // Updated again next frame.
    EXPECT_TRUE(m_Trail->IsInGlobalRendererList());
    // Distance 0 adds nothing, however often the transform reports a change.
    for (float t : {2.0f, 3.0f, 6.0f})
    {
        // The message is sent by hand because the transform does not move here; it makes the trail
        // consider a sample, which the distance of 0 then rejects.
        m_Trail->OnTransformChanged(0);
        m_Trail->UpdateTrail(t);
        EXPECT_EQ(1, m_Trail->GetPointCount()) << t;
    }
    m_Trail->UpdateTrail(6.001f);
    EXPECT_EQ(0, m_Trail->GetPointCount());
}

// The distance has to exceed the minimum, not just reach it. It is measured from the last stored
// point and not from the last position seen: the step from 0.1 to 0.1001 is tiny, yet 0.1001 from
// the point at the origin is enough.
TEST_F(TrailRendererTest, MovingExactlyTheMinimumDistanceAddsNoPoint)
{
    m_Trail->UpdateTrail(0.0f);
    // The transform's own change message marks the move.
    MoveTo(0.1f);
    m_Trail->UpdateTrail(0.1f);
    EXPECT_EQ(1, m_Trail->GetPointCount());
    MoveTo(0.1001f);
    m_Trail->UpdateTrail(0.2f);
    ASSERT_EQ(2, m_Trail->GetPointCount());
    EXPECT_EQ(Vector3f(0.1001f, 0.0f, 0.0f), PointPosition(1));
    // Without a change message nothing is sampled.
    m_Trail->UpdateTrail(0.3f);
    EXPECT_EQ(2, m_Trail->GetPointCount());
}

// With lifetime 0 a point born at 1.0 has age 0 on the second update at 1.0, which does not exceed
// 0, so it survives any number of updates at the same time.
TEST_F(TrailRendererTest, ZeroLifetimeExpiresOnTheFirstLaterUpdate)
{
    m_Trail->SetTime(0.0f);
    m_Trail->UpdateTrail(1.0f);
    EXPECT_EQ(1, m_Trail->GetPointCount());
    m_Trail->UpdateTrail(1.0f);
    EXPECT_EQ(1, m_Trail->GetPointCount());
    m_Trail->UpdateTrail(1.0001f);
    EXPECT_EQ(0, m_Trail->GetPointCount());
}

TEST_F(TrailRendererTest, DisabledRendererSamplesNothing)
{
    // The move comes after disabling, so a change is waiting when UpdateTrail runs and only the
    // disabled state can keep the point out.
    m_Trail->SetEnabled(false);
    MoveTo(3.0f);
    m_Trail->UpdateTrail(0.0f);
    EXPECT_EQ(0, m_Trail->GetPointCount());
}

// Points lie at the origin (time 0) and at (4, 2, -1) (time 1). At 5.5 the first has age 5.5 and
// expires, the second has age 4.5 and stays, yet the box still spans both: centre (2, 1, -0.5),
// extent (2, 1, 0.5).
TEST_F(TrailRendererTest, BoundsKeepExpiredPoints)
{
    m_Trail->UpdateTrail(0.0f);
    MoveTo(4.0f, 2.0f, -1.0f);
    m_Trail->UpdateTrail(1.0f);
    m_Trail->UpdateTrail(5.5f);
    ASSERT_EQ(1, m_Trail->GetPointCount());
    const AABB& world = m_Trail->GetWorldAABB();
    EXPECT_EQ(Vector3f(2.0f, 1.0f, -0.5f), world.m_Center);
    EXPECT_EQ(Vector3f(2.0f, 1.0f, 0.5f), world.m_Extent);
    // Local bounds are the world bounds seen from the transform.
    const AABB& local = m_Trail->GetLocalAABB();
    // The transform stands at (4, 2, -1), so the world centre minus that position gives (-2, -1,
    // 0.5).
    EXPECT_EQ(Vector3f(-2.0f, -1.0f, 0.5f), local.m_Center);
    m_Trail->Reset();
    EXPECT_EQ(0, m_Trail->GetPointCount());
    // After Reset the minimum lies above the maximum, the inverted box that the first new point
    // can replace without a special case.
    EXPECT_GT(m_Trail->GetBoundsMin().x, m_Trail->GetBoundsMax().x);
}

TEST_F(TrailRendererTest, EmptyTrailHasZeroBounds)
{
    // With no points the box is reported as zero size at the origin, so the inverted minimum and
    // maximum never reach a caller.
    const AABB& world = m_Trail->GetWorldAABB();
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), world.m_Center);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), world.m_Extent);
}

// The ring reuses expired slots and grows by one only when full, keeping the order from the oldest; long
// trails move their points through the heap instead of the stack.
TEST_F(TrailRendererTest, RingGrowsByOneOnlyWhenFull)
{
    // The order of the two counts matters. The run of 200 fills under the lifetime of 1000 that
    // the run of 3 leaves behind, as Reset does not restore it; under the default of 5 the early
    // points would expire long before 200 were stored.
    for (int count : {3, 200})
    {
        m_Trail->Reset();
        float t = 0.0f;
        for (int i = 0; i < count; ++i, t += 1.0f)
        {
            MoveTo(static_cast<float>(i));
            m_Trail->UpdateTrail(t);
        }
        m_Trail->SetTime(static_cast<float>(count) + 10.0f);
        ASSERT_EQ(count, m_Trail->GetPointCount());
        EXPECT_EQ(static_cast<size_t>(count), m_Trail->GetRingSize());
        // The two oldest expire; two new points take their slots.
        m_Trail->SetTime(t - 1.5f);
        // For a count of 3, t is 3 and the lifetime 1.5: the points have ages 3, 2 and 1, so two
        // expire and one stays. The transform has not moved since the last sample, so this update
        // adds none.
        m_Trail->UpdateTrail(t);
        ASSERT_EQ(count - 2, m_Trail->GetPointCount());
        // A long lifetime keeps the remaining points alive while new ones arrive, so from here the
        // count changes only by adding.
        m_Trail->SetTime(1000.0f);
        for (int i = 0; i < 2; ++i, t += 1.0f)
        {
            MoveTo(static_cast<float>(count + i));
            m_Trail->UpdateTrail(t);
        }
        EXPECT_EQ(static_cast<size_t>(count), m_Trail->GetRingSize()) << count;
        // Full again and wrapped: one more grows the ring by one.
        MoveTo(static_cast<float>(count + 2));
        m_Trail->UpdateTrail(t);
        ASSERT_EQ(count + 1, m_Trail->GetPointCount()) << count;
        EXPECT_EQ(static_cast<size_t>(count + 1), m_Trail->GetRingSize()) << count;
        // Points 0 and 1 have expired, so point k sits at x = k + 2. For a count of 3 that is 2,
        // 3, 4, 5, which fails if growing the wrapped ring mixes up the order.
        for (int32_t k = 0; k < m_Trail->GetPointCount(); ++k)
            ASSERT_EQ(static_cast<float>(k + 2), PointPosition(k).x) << count << " point " << k;
    }
}

// A second holder of the point storage must keep seeing the points as they were when it took its
// reference, so the trail moves to its own copy before it adds one.
TEST_F(TrailRendererTest, SharedPointStorageIsCopiedBeforeAWrite)
{
    m_Trail->UpdateTrail(0.0f);
    auto* held = const_cast<TrailRenderer::TrailPoints*>(m_Trail->GetPointStorage());
    // This reference is what makes the storage shared; without it the trail could write in place
    // and the pointer would stay the same.
    held->AddRef();
    MoveTo(1.0f);
    m_Trail->UpdateTrail(0.5f);
    EXPECT_NE(held, m_Trail->GetPointStorage());
    EXPECT_EQ(2, m_Trail->GetPointCount());
    ASSERT_EQ(1u, held->points.size());
    EXPECT_EQ(0.0f, held->points[0].x);
    // The count is back to 1 because the trail gave up its reference when it switched to the copy.
    // The Release below ends the last one.
    EXPECT_EQ(1, held->GetRefCount());
    held->Release();
}

// One row of the autodestruct test: the setting, how many points are laid down, and whether the
// object is expected to be gone once the delayed calls have run.
struct AutodestructCase
{
    bool autodestruct;
    int moves; // points the trail holds before they expire
    bool destroyed;
};

TEST_F(TrailRendererTest, AutodestructNeedsTwoPointsThatRanOut)
{
    const AutodestructCase cases[] = {{true, 2, true}, {true, 1, false}, {false, 2, false}};
    for (const AutodestructCase& c : cases)
    {
        // The manager must be in the table before the trail runs out, and its Update must run
        // before the registry is asked. It lives on the stack, so the table entry is set back to
        // null before it goes out of scope.
        DelayedCallManager calls{kMemTest};
        SetManagerByIndex(ManagerContext::kDelayedCallManager, &calls);
        // Recorded while the object still exists; both the check below and TearDown need it after
        // the object may have gone.
        m_GameObjectID = m_GameObject->GetInstanceID();
        m_Trail->Reset();
        m_Trail->SetAutodestruct(c.autodestruct);
        for (int i = 0; i < c.moves; ++i)
        {
            MoveTo(static_cast<float>(i));
            m_Trail->UpdateTrail(static_cast<float>(i) * 0.1f);
        }
        EXPECT_EQ(c.moves >= 2, m_Trail->HasEmitted());
        // Time 100 is far beyond the lifetime of 5, so every point laid down at 0 and 0.1 expires
        // in this one update.
        m_Trail->UpdateTrail(100.0f);
        EXPECT_EQ(0, m_Trail->GetPointCount());
        calls.Update(kRunFixedFrameRate | kRunDynamicFrameRate);
        const bool gone = FindObjectInRegistry(m_GameObjectID) == nullptr;
        SetManagerByIndex(ManagerContext::kDelayedCallManager, nullptr);
        EXPECT_EQ(c.destroyed, gone) << c.autodestruct << " " << c.moves;
        if (gone)
            return;
    }
}

// No points need no vertices, whatever the other counts. One point and the head form a single
// segment, so there is no inner corner and 7 corner vertices change nothing; two cap vertices
// raise the 4 of the plain segment to 20.
TEST(TrailVertexCount, OnePointWithTwoCapVerticesIsTwenty)
{
    EXPECT_EQ(0u, TrailVertexCount(0, 5, 5));
    EXPECT_EQ(4u, TrailVertexCount(1, 0, 0));
    EXPECT_EQ(20u, TrailVertexCount(1, 0, 2));
    EXPECT_EQ(20u, TrailVertexCount(1, 7, 2));
}

// The device is asked for exactly the vertices the line builder writes for the head and the points.
TEST(TrailVertexCount, MatchesWhatTheLineBuilderWrites)
{
    // The head is one more position than the stored points, hence points + 1 for the builder.
    // Corners and caps run through 0 to 90, the limits CheckConsistency clamps to, so the two
    // counts must agree for each allowed setting.
    for (int32_t points : {1, 2, 5, 200})
        for (int32_t corners = 0; corners <= 90; ++corners)
            for (int32_t caps = 0; caps <= 90; caps += 1)
                ASSERT_EQ(LineRibbonVertexCount(size_t(points) + 1, corners, caps),
                          TrailVertexCount(points, corners, caps))
                    << points << " " << corners << " " << caps;
}

TEST_F(TrailRendererTest, ConsistencyClampsVertexCountsAndWidth)
{
    LineParameters& p = m_Trail->GetParametersForWrite();
    p.widthMultiplier = -2.0f;
    p.numCornerVertices = 91;
    p.numCapVertices = -1;
    m_Trail->CheckConsistency();
    EXPECT_EQ(0.0f, m_Trail->GetParameters().widthMultiplier);
    EXPECT_EQ(90, m_Trail->GetParameters().numCornerVertices);
    EXPECT_EQ(0, m_Trail->GetParameters().numCapVertices);
    // A NaN fails every ordered comparison, so a plain test for "less than 0" would let it
    // through; it has to end up as 0 as well.
    m_Trail->GetParametersForWrite().widthMultiplier = std::numeric_limits<float>::quiet_NaN();
    m_Trail->CheckConsistency();
    EXPECT_EQ(0.0f, m_Trail->GetParameters().widthMultiplier);
}

// The same trail is read once from its raw bytes and once through SafeReadObject. Time and minimum
// distance differ from their defaults of 5 and 0.1, so a field that a reader skips shows up.
TEST_F(TrailRendererTest, FieldsRoundTripInBothReaders)
{
    m_Trail->SetTime(2.5f);
    m_Trail->SetMinVertexDistance(0.25f);
    m_Trail->SetAutodestruct(true);
    m_Trail->GetParametersForWrite().numCapVertices = 3;
    m_Trail->GetParametersForWrite().widthMultiplier = 4.0f;
    GameObject& other = CreateGameObject("read", {"Transform", "TrailRenderer"});
    auto* read = static_cast<TrailRenderer*>(other.QueryComponentByType(&TypeOf::TrailRenderer));
    GameObject& third = CreateGameObject("safe", {"Transform", "TrailRenderer"});
    auto* safe = static_cast<TrailRenderer*>(third.QueryComponentByType(&TypeOf::TrailRenderer));
    ReadObjectBytes(*read, WriteObjectBytes(*m_Trail));
    ASSERT_TRUE(SafeReadObject(*m_Trail, *safe));
    for (TrailRenderer* r : {read, safe})
    {
        EXPECT_EQ(2.5f, r->GetTime());
        EXPECT_EQ(0.25f, r->GetMinVertexDistance());
        EXPECT_TRUE(r->GetAutodestruct());
        EXPECT_EQ(3, r->GetParameters().numCapVertices);
        EXPECT_EQ(4.0f, r->GetParameters().widthMultiplier);
    }
    TypeTree tree(kMemTest);
    GenerateTypeTree(*m_Trail, tree, 0);
    EXPECT_STREQ("LineParameters", tree.Root().FindByPath("m_Parameters").GetType());
    EXPECT_STREQ("bool", tree.Root().FindByPath("m_Autodestruct").GetType());
    // TearDown destroys only the fixture's own object, so these two are destroyed here.
    DestroyGameObjectHierarchy(other);
    DestroyGameObjectHierarchy(third);
}

// A trail as version 1 stored it: widths at both ends and five colours.
class Version1Trail final : public Behaviour
{
public:
    explicit Version1Trail(MemLabelIdentifier label) : Behaviour(label) {}
    // Claims the trail's type, so the stored data is taken for a TrailRenderer although this class
    // derives only from Behaviour.
    const TypeRecord* GetType() const override { return &TypeOf::TrailRenderer; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "TrailRenderer", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

    // Both widths are chosen so that one is above 1, which makes the reader scale them; a test
    // overwrites them for the other case.
    float startWidth = 2.0f;
    float endWidth = 0.5f;
    ColorRGBA32 colors[5] = {{255, 0, 0, 255}, {0, 255, 0, 204}, {0, 0, 255, 153}, {255, 255, 0, 102}, {0, 0, 0, 51}};
    // Only the first storedColors entries are written, which lets a test leave the later colours
    // out of the data.
    int storedColors = 5;

protected:
    // Left empty so that this stand-alone object never joins the renderers that are updated.
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    // Gives the colours a nested level of their own in the data, under the old type name. It holds
    // only a pointer to its owner, so it must not outlive the Transfer call that creates it.
    struct Colors
    {
        Version1Trail* owner;
        static const char* GetTypeString() { return "DeprecatedColors"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            static const char* const kNames[5] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]"};
            for (int i = 0; i < owner->storedColors; ++i)
                transfer.Transfer(owner->colors[i], kNames[i]);
        }
    };
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The version is set before any field is transferred. The time of 3 differs from the
        // default of 5, so the test can tell that it was read.
        transfer.SetVersion(1);
        float time = 3.0f;
        transfer.Transfer(time, "m_Time");
        transfer.Transfer(startWidth, "m_StartWidth");
        transfer.Transfer(endWidth, "m_EndWidth");
        Colors stored{this};
        transfer.Transfer(stored, "m_Colors");
    }
};

TEST_F(TrailRendererTest, Version1WidthsAndColoursBecomeLineParameters)
{
    Version1Trail old(kMemTest);
    ASSERT_TRUE(SafeReadObject(old, *m_Trail));
    EXPECT_EQ(3.0f, m_Trail->GetTime());
    const LineParameters& p = m_Trail->GetParameters();
    EXPECT_EQ(2.0f, p.widthMultiplier);
    ASSERT_EQ(2, p.widthCurve.GetKeyCount());
    EXPECT_EQ(0.0f, p.widthCurve.GetKey(0).time);
    EXPECT_EQ(1.0f, p.widthCurve.GetKey(0).value);
    EXPECT_EQ(1.0f, p.widthCurve.GetKey(1).time);
    EXPECT_EQ(0.25f, p.widthCurve.GetKey(1).value);
    ASSERT_EQ(5, p.colorGradient.GetNumColorKeys());
    ASSERT_EQ(5, p.colorGradient.GetNumAlphaKeys());
    for (int i = 0; i < 5; ++i)
    {
        // One key carries both colour and alpha, so each old colour must come back whole, with its
        // colour time equal to its alpha time.
        const ColorRGBA32& key = p.colorGradient.GetKey(i);
        EXPECT_EQ(old.colors[i].r, key.r) << i;
        EXPECT_EQ(old.colors[i].g, key.g) << i;
        EXPECT_EQ(old.colors[i].b, key.b) << i;
        EXPECT_EQ(old.colors[i].a, key.a) << i;
        EXPECT_EQ(p.colorGradient.GetColorTime(i), p.colorGradient.GetAlphaTime(i)) << i;
    }
    EXPECT_EQ(0, p.colorGradient.GetColorTime(0));
    EXPECT_EQ(65535, p.colorGradient.GetColorTime(4));
}

TEST_F(TrailRendererTest, Version1WithoutWidthsOrSomeColoursTakesTheDefaults)
{
    Version1Trail old(kMemTest);
    old.startWidth = 0.5f;
    old.endWidth = 0.25f;
    old.storedColors = 2;
    ASSERT_TRUE(SafeReadObject(old, *m_Trail));
    const LineParameters& p = m_Trail->GetParameters();
    EXPECT_EQ(1.0f, p.widthMultiplier) << "widths up to 1 keep the multiplier 1";
    EXPECT_EQ(0.5f, p.widthCurve.GetKey(0).value);
    EXPECT_EQ(0.25f, p.widthCurve.GetKey(1).value);
    // The second stored colour is green with red 0; the default is white with red 255, so this
    // shows that the stored value was used.
    EXPECT_EQ(0, p.colorGradient.GetKey(1).r);
    // Colours 2 to 4 are not in the data and come out as opaque white.
    for (int i = 2; i < 5; ++i)
    {
        const ColorRGBA32& key = p.colorGradient.GetKey(i);
        EXPECT_EQ(255, key.r) << i;
        EXPECT_EQ(255, key.g) << i;
        EXPECT_EQ(255, key.b) << i;
        EXPECT_EQ(255, key.a) << i;
    }
}
// The data tool's writer stores byte for byte what the trail itself writes, defaults and set fields alike.
TEST_F(TrailRendererTest, TheDataToolWriterStoresWhatTheTrailWrites)
{
    // The unchanged pass has to come first: the record is new in each pass, but the trail keeps
    // what the second pass sets.
    for (bool changed : {false, true})
    {
        TrailRendererRecord record;
        // Without a file a reference is stored as the instance identifier.
        record.renderer.gameObject = {m_GameObject->GetInstanceID(), 0};
        // A default trail stores one empty material reference, so the record needs one too or the
        // bytes would differ in length.
        record.renderer.materials.resize_initialized(1, SerializedReference());
        if (changed)
        {
            m_Trail->SetTime(1.5f);
            m_Trail->SetMinVertexDistance(0.5f);
            m_Trail->SetAutodestruct(true);
            LineParameters& p = m_Trail->GetParametersForWrite();
            p.widthMultiplier = 0.25f;
            p.numCornerVertices = 4;
            p.numCapVertices = 2;
            p.alignment = LineParameters::kFaceLocalXY;
            p.textureMode = LineParameters::kPerUnitLength;
            record.time = 1.5f;
            record.minVertexDistance = 0.5f;
            record.autodestruct = true;
            record.widthMultiplier = 0.25f;
            record.numCornerVertices = 4;
            record.numCapVertices = 2;
            // The record takes plain numbers where the trail takes enumerators; equal bytes show
            // that kFaceLocalXY and kPerUnitLength are both stored as 1.
            record.alignment = 1;
            record.textureMode = 1;
        }
        dynamic_array<uint8_t> written(kMemTest);
        WriteTrailRenderer(record, false, written);
        const dynamic_array<uint8_t> expected = WriteObjectBytes(*m_Trail);
        EXPECT_EQ(std::vector<uint8_t>(expected.begin(), expected.end()),
                  std::vector<uint8_t>(written.begin(), written.end()))
            << changed;
    }
}
// With an animation module the width multiplier is animated through the trail's own parameters, copied first
// when a geometry job still holds them.
TEST_F(TrailRendererTest, AnimationDrivesTheWidthMultiplierThroughTheBinding)
{
    // The classes are taken down, the derived one first, and initialized again while the module
    // exists, because the binding is registered with the module during initialization.
    TrailRenderer::CleanupClass();
    Renderer::CleanupClass();
    {
        RecordingAnimationModule animation;
        Renderer::InitializeClass();
        TrailRenderer::InitializeClass();
        const IAnimationBinding* binding = animation.Find(96, 30);
        ASSERT_NE(nullptr, binding);
        BoundCurve curve;
        curve.targetObject = m_Trail;
        EXPECT_EQ(1.0f, binding->ReadFloat(curve));
        // The extra reference plays the part of a job that still reads the parameters. The write
        // must then go to a copy: the trail reads 3 while the held parameters keep 1.
        auto& held = const_cast<LineParameters&>(m_Trail->GetParameters());
        held.AddRef();
        binding->WriteFloat(curve, 3.0f);
        EXPECT_EQ(3.0f, m_Trail->GetParameters().widthMultiplier);
        EXPECT_EQ(1.0f, held.widthMultiplier);
        held.Release();
        // Cleaned up inside the block, so that the classes let go of the module before it is
        // destroyed.
        TrailRenderer::CleanupClass();
        Renderer::CleanupClass();
    }
    // Puts the classes back without a module, since TearDown cleans them up once more.
    Renderer::InitializeClass();
    TrailRenderer::InitializeClass();
}
} // namespace
