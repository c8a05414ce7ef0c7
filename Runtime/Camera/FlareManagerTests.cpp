/*
 * Checks how flare slots are handed out, how a camera's fades move and which rays decide
 * visibility, first on a manager owned by the fixture and then through flare layers on the shared
 * one. The fixture's camera is made current because a visibility update touches that camera's
 * fades only. The usual order is to fill slots, add the camera's record, update with a chosen
 * step, then compare fades or recorded rays. A blocking double takes the global raycast slot where
 * a test needs occlusion; with that slot empty, nothing hides a flare by blocking it.
 */
#include "Runtime/Camera/FlareManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
// Stands in for the physics scene: a ray is blocked when its layer mask takes in any of the blocking layers. Every
// ray asked is written down.
class BlockingRaycast final : public IRaycast
{
public:
    // The arguments of one call. They are kept in calling order, so a test can match the n-th
    // entry to the n-th flare tested.
    struct Cast
    {
        Ray ray;
        int32_t layerMask;
        int32_t triggerInteraction;
        float length;
    };

    void BatchIntersect(const CollisionRay*, size_t, int32_t, dynamic_array<ParticleCollisionInfo>&, int32_t, bool,
                        int32_t, int32_t, bool) override
    {
    }
    void BatchTriggerTest(ParticleTriggerQuery*, size_t, Vanto::Component* const*, size_t) override {}
    // The mask holds the layers the ray may hit. With layer 4 blocking, a mask of ~(1 << 4) shares
    // no bit and the ray passes, while ~0 shares bit 4 and the ray is blocked. The hit record is
    // left untouched, so callers must go by the returned bool alone.
    bool Raycast(const Ray& ray, int32_t layerMask, int32_t triggerInteraction, RaycastHit&, float length) override
    {
        casts.push_back({ray, layerMask, triggerInteraction, length});
        return (static_cast<uint32_t>(layerMask) & blockingLayers) != 0;
    }
    void RaycastAll(const Ray&, int32_t, int32_t, dynamic_array<RaycastHit>&, float) override {}
    GameObject* GetHitGameObject(const RaycastHit&) override { return nullptr; }

    // Bit n stands for layer n. At 0 nothing blocks, so a fresh object lets rays with any mask
    // through.
    uint32_t blockingLayers = 0;
    std::vector<Cast> casts;
};

// A camera at the origin looking along +z over an 800 × 600 screen, current in the render manager, with a flare
// manager of the test's own; the raycast slot is the test's.
class FlareManagerTest : public CameraTestBase
{
protected:
    // The raycast slot is emptied so that results do not hang on whatever physics is registered; a
    // test that wants occlusion puts its own object there.
    void SetUp() override
    {
        CameraTestBase::SetUp();
        m_PreviousRaycast = GetIRaycast();
        SetIRaycast(nullptr);
        camera = &MakeCamera("flares");
        GetRenderManager().SetCurrentCamera(camera);
    }
    // The render manager lets go of the camera and the earlier raycast returns to its slot before
    // the base class cleans up.
    void TearDown() override
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        SetIRaycast(m_PreviousRaycast);
        CameraTestBase::TearDown();
    }

    // A point flare in use at the position, with fade speed 3.
    int32_t AddPointFlare(const Vector3f& position, uint32_t ignoredLayers = 0)
    {
        // With ignoredLayers at 0 the ray tests every layer, unlike the struct's default of ~0,
        // which makes a flare ignore all blockers.
        const int32_t slot = flares.AddFlare();
        FlareManager::Flare flare;
        flare.position = position;
        flare.ignoredLayers = ignoredLayers;
        flares.UpdateFlare(slot, flare);
        return slot;
    }
    // Reads the record without a null check, so the fixture's camera must have been added and not
    // removed, and the slot must be in range.
    float Fade(int32_t slot) const { return (*flares.GetCameraFades(camera->GetInstanceID()))[slot]; }

    FlareManager flares;
    Camera* camera = nullptr;

private:
    IRaycast* m_PreviousRaycast = nullptr;
};

TEST_F(FlareManagerTest, ANewSlotHasTheDefaultsAndAFreedSlotIsTakenAgainWithItsFadesReset)
{
    EXPECT_EQ(0, flares.AddFlare());
    const FlareManager::Flare& fresh = *flares.GetFlare(0);
    EXPECT_TRUE(fresh.used);
    EXPECT_EQ(~0u, fresh.layerMask);
    EXPECT_EQ(~0u, fresh.ignoredLayers);
    EXPECT_EQ(3.0f, fresh.fadeSpeed);
    EXPECT_EQ(0.0f, fresh.strength);
    EXPECT_EQ(0, fresh.flare);

    EXPECT_EQ(1, AddPointFlare(Vector3f(0, 0, 10)));
    EXPECT_EQ(2, flares.AddFlare());
    flares.AddCamera(camera);
    // The step is 3 × 1, capped at 1, so slot 1 becomes fully visible at once. Only from a raised
    // value can the later reset to 0 be told apart from a fade that never moved.
    flares.UpdateVisibility(1.0f);
    ASSERT_EQ(1.0f, Fade(1));

    flares.DeleteFlare(1);
    EXPECT_FALSE(flares.GetFlare(1)->used);
    EXPECT_EQ(1.0f, Fade(1)) << "giving a slot back leaves its fades";
    // Slot 1 is the only unused one, so it is returned instead of a new index 3. The reset belongs
    // to this call and not to the deletion, after which the fade still read 1.
    EXPECT_EQ(1, flares.AddFlare());
    EXPECT_EQ(0.0f, Fade(1));
    EXPECT_EQ(Vector3f(0, 0, 10), flares.GetFlare(1)->position) << "the caller fills a reused slot";
    // With no unused slot left the list grows, and the camera's existing record has to grow with
    // it because fades are indexed by slot.
    EXPECT_EQ(3, flares.AddFlare());
    EXPECT_EQ(4u, flares.GetCameraFades(camera->GetInstanceID())->size());
}

TEST_F(FlareManagerTest, FadesStepWithTheTimeAndFadeOutAtHalfTheRate)
{
    auto raycast = std::make_unique<BlockingRaycast>();
    SetIRaycast(raycast.get());
    raycast->blockingLayers = 1u << 4;
    const int32_t slot = AddPointFlare(Vector3f(0, 0, 10), 1u << 4);
    flares.AddCamera(camera);
    EXPECT_EQ(0.0f, Fade(slot));
    // The flare ignores the one blocking layer, so each update adds 3 × 0.1 = 0.3 until the cap at
    // 1 holds it.
    for (const float expected : {0.3f, 0.6f, 0.9f, 1.0f, 1.0f})
    {
        flares.UpdateVisibility(0.1f);
        EXPECT_NEAR(expected, Fade(slot), 1e-5f);
    }
    // Something on layer 4 comes between: the flare fades out.
    FlareManager::Flare blocked = *flares.GetFlare(slot);
    // With nothing ignored, the ray's mask takes in layer 4 and the same blocker now counts.
    blocked.ignoredLayers = 0;
    flares.UpdateFlare(slot, blocked);
    // Half the rate is 3 × 0.1 / 2 = 0.15 an update, going down from 1.
    for (const float expected : {0.85f, 0.7f, 0.55f})
    {
        flares.UpdateVisibility(0.1f);
        EXPECT_NEAR(expected, Fade(slot), 1e-5f);
    }
    // The slot holds a plain pointer and the raycast object dies with this scope, so it is taken
    // out first.
    SetIRaycast(nullptr);
}

TEST_F(FlareManagerTest, OutsidePlayAStepIsTheFadeSpeedItself)
{
    auto raycast = std::make_unique<BlockingRaycast>();
    SetIRaycast(raycast.get());
    const int32_t slot = AddPointFlare(Vector3f(0, 0, 10));
    flares.AddCamera(camera);
    // A step time of 1 makes the step the fade speed itself: 3 going in and 1.5 going out. Both
    // exceed the whole range of 0 to 1, so one update reaches either end.
    flares.UpdateVisibility(1.0f);
    EXPECT_EQ(1.0f, Fade(slot)) << "fully visible in one update";
    raycast->blockingLayers = ~0u;
    flares.UpdateVisibility(1.0f);
    EXPECT_EQ(0.0f, Fade(slot)) << "and gone in one";
    SetIRaycast(nullptr);
}

TEST_F(FlareManagerTest, TheFrameStepIsTheTimeManagersDeltaTime)
{
    TimeManager time(kMemTest);
    time.ResetTime(true);
    // The time manager is a local object, so the table's earlier entry is kept and must be put
    // back before this scope ends.
    Object* previous = GetManagerByIndex(ManagerContext::kTimeManager);
    SetManagerByIndex(ManagerContext::kTimeManager, &time);
    const int32_t slot = AddPointFlare(Vector3f(0, 0, 10));
    flares.AddCamera(camera);
    flares.UpdateVisibility();
    ASSERT_GT(time.GetDeltaTime(), 0.0f);
    // The fade starts at 0, so after one update it equals the step. This holds as long as 3 ×
    // delta time stays below the cap of 1.
    EXPECT_NEAR(3.0f * time.GetDeltaTime(), Fade(slot), 1e-6f);
    SetManagerByIndex(ManagerContext::kTimeManager, previous);
}

// Viewport x and y must lie strictly inside 0..1, a point flare in front of the far plane; a directional one is
// infinitely far and never clipped.
TEST_F(FlareManagerTest, ScreenEdgesAndTheFarPlaneHideFlares)
{
    // An orthographic camera two units across: the screen's edges lie exactly at x = -1 and 1.
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);
    camera->SetAspect(1.0f);
    camera->SetFar(100.0f);
    const Vector3f left = camera->ViewportToWorldPoint(Vector3f(0.0f, 0.5f, 10.0f));
    const Vector3f right = camera->ViewportToWorldPoint(Vector3f(1.0f, 0.5f, 10.0f));
    // Just inside two edges at once, 0.001 from the left and 0.001 from the top.
    const Vector3f inside = camera->ViewportToWorldPoint(Vector3f(0.001f, 0.999f, 10.0f));
    // The equality has to be exact: the edge cases test a strict comparison only if these points
    // land on 0 and 1 without rounding.
    ASSERT_EQ(0.0f, camera->WorldToViewportPoint(left).x);
    ASSERT_EQ(1.0f, camera->WorldToViewportPoint(right).x);
    const struct
    {
        // For a directional case this is the stored vector and not a place in the world. Added to
        // the camera at the origin, (-1, 0, 200) lands on viewport x = 0 and is hidden.
        Vector3f position;
        bool directional;
        float fade;
    } cases[] = {
        {left, false, 0.0f},
        {right, false, 0.0f},
        {inside, false, 1.0f},
        {Vector3f(0, 0, 99.9f), false, 1.0f},
        {Vector3f(0, 0, 100.0f), false, 0.0f},
        // The screen test takes the camera's position plus a directional slot's vector, as stored: far beyond the
        // far plane, yet never clipped by it.
        {Vector3f(0, 0, 200.0f), true, 1.0f},
        {Vector3f(0, 0, 200.0f), false, 0.0f},
        {Vector3f(-1.0f, 0, 200.0f), true, 0.0f},
    };
    for (const auto& c : cases)
    {
        // A new manager for each case starts the fade at 0, so a single step of 3 × 1 leaves a
        // hidden flare at 0 and a visible one at 1.
        FlareManager local;
        const int32_t slot = local.AddFlare();
        FlareManager::Flare flare;
        flare.position = c.position;
        flare.directional = c.directional;
        local.UpdateFlare(slot, flare);
        local.AddCamera(camera);
        local.UpdateVisibility(1.0f);
        EXPECT_EQ(c.fade, (*local.GetCameraFades(camera->GetInstanceID()))[slot])
            << c.position.x << " " << c.position.y << " " << c.position.z << (c.directional ? " directional" : "");
    }
}

TEST_F(FlareManagerTest, OcclusionRaysGoFromTheCameraToTheFlareOrTenThousandUnitsTowardsTheSun)
{
    auto raycast = std::make_unique<BlockingRaycast>();
    SetIRaycast(raycast.get());
    // Moved off the origin so that a ray starting at zero, or a length measured from there, would
    // show up. The point flare then lies 13 - 3 = 10 units ahead.
    TransformOf(*camera).SetPosition(Vector3f(1, 2, 3));
    AddPointFlare(Vector3f(1, 2, 13), 1u << 2);
    const int32_t sun = flares.AddFlare();
    FlareManager::Flare directional;
    directional.directional = true;
    directional.ignoredLayers = 0;
    directional.position = Vector3f(0, 0, -1); // the light shines along -z: the sun lies ahead
    flares.UpdateFlare(sun, directional);
    flares.AddCamera(camera);
    flares.UpdateVisibility(1.0f);

    // The rays come in slot order: the point flare is slot 0 and the sun is slot 1.
    ASSERT_EQ(2u, raycast->casts.size());
    const BlockingRaycast::Cast& point = raycast->casts[0];
    EXPECT_EQ(Vector3f(1, 2, 3), point.ray.m_Origin);
    EXPECT_NEAR(1.0f, point.ray.m_Direction.z, 1e-6f);
    EXPECT_NEAR(10.0f, point.length, 1e-4f);
    // The ignored layers are inverted into the ray's mask. Ignoring layer 2 clears only bit 2,
    // while ignoring none leaves all bits set, which reads as -1 in a signed integer.
    EXPECT_EQ(static_cast<int32_t>(~(1u << 2)), point.layerMask);
    EXPECT_EQ(0, point.triggerInteraction) << "the physics settings decide on triggers";
    const BlockingRaycast::Cast& toSun = raycast->casts[1];
    // The slot stores the way the light shines, so the ray takes the opposite: (0, 0, -1) becomes
    // (0, 0, 1).
    EXPECT_EQ(Vector3f(0, 0, 1), toSun.ray.m_Direction);
    EXPECT_EQ(10000.0f, toSun.length);
    EXPECT_EQ(-1, toSun.layerMask);
    SetIRaycast(nullptr);
}

TEST_F(FlareManagerTest, ABlockerOnlyOnIgnoredLayersLeavesTheFlareVisible)
{
    auto raycast = std::make_unique<BlockingRaycast>();
    SetIRaycast(raycast.get());
    // Layers 1 and 2 both block. The first flare's mask leaves out both and its ray passes; the
    // second's leaves out only layer 1, so layer 2 still blocks it.
    raycast->blockingLayers = (1u << 1) | (1u << 2);
    const int32_t ignoring = AddPointFlare(Vector3f(0, 0, 10), (1u << 1) | (1u << 2));
    const int32_t seeing = AddPointFlare(Vector3f(0, 1, 10), 1u << 1);
    flares.AddCamera(camera);
    flares.UpdateVisibility(1.0f);
    EXPECT_EQ(1.0f, Fade(ignoring));
    EXPECT_EQ(0.0f, Fade(seeing));
    SetIRaycast(nullptr);
}

// More flares than one batch holds, some slots free: every used slot of the current camera moves, nothing else.
TEST_F(FlareManagerTest, OnlyTheCurrentCamerasFadesOfUsedSlotsChange)
{
    Camera& other = MakeCamera("other");
    // Five rows of five, with x and y from -2 to 2 at depth 20, all within view. Two are freed
    // below, and the 23 left still need three batches of at most 10.
    for (int i = 0; i < 25; ++i)
        AddPointFlare(Vector3f(float(i % 5) - 2.0f, float(i / 5) - 2.0f, 20.0f));
    // Freed before any record exists, so these fades begin at 0 and must stay there.
    flares.DeleteFlare(7);
    flares.DeleteFlare(19);
    flares.AddCamera(camera);
    flares.AddCamera(&other);
    flares.UpdateVisibility(1.0f);
    for (int32_t i = 0; i < 25; ++i)
    {
        EXPECT_EQ(i == 7 || i == 19 ? 0.0f : 1.0f, Fade(i)) << i;
        EXPECT_EQ(0.0f, (*flares.GetCameraFades(other.GetInstanceID()))[i]) << i;
    }
    // The camera stays current, so the next update meets a current camera without a record and
    // must not make one for it.
    flares.RemoveCamera(camera->GetInstanceID());
    flares.UpdateVisibility(1.0f);
    EXPECT_EQ(nullptr, flares.GetCameraFades(camera->GetInstanceID())) << "a camera without a record is left alone";
}

// ---- Flare layer ----

class FlareLayerTest : public FlareManagerTest
{
protected:
    // Layers work on the shared manager and not on the fixture's own, so the flare under test goes
    // there. Its index is remembered because that manager may already hold other slots.
    void SetUp() override
    {
        FlareManagerTest::SetUp();
        m_Slot = GetFlareManager().AddFlare();
        FlareManager::Flare flare;
        flare.position = Vector3f(0, 0, 10);
        GetFlareManager().UpdateFlare(m_Slot, flare);
    }
    // The shared manager outlives the test, so the slot is given back for reuse.
    void TearDown() override
    {
        GetFlareManager().DeleteFlare(m_Slot);
        FlareManagerTest::TearDown();
    }
    // Attached as a scene file holds them, so a camera can have two.
    FlareLayer& AddLayer(Camera& target)
    {
        auto* layer = static_cast<FlareLayer*>(Object::Produce(&TypeOf::FlareLayer, 0, kMemTest, kCreateObjectDefault));
        target.GetGameObject().AttachComponent(*layer);
        return *layer;
    }
    // Looks the record up under the key a layer uses: the camera's instance identifier, or 0 for
    // no camera.
    const dynamic_array<float>* Record(const Camera* target) const
    {
        return GetFlareManager().GetCameraFades(target != nullptr ? target->GetInstanceID() : 0);
    }

    int32_t m_Slot = -1;
};

TEST_F(FlareLayerTest, TwoLayersShareOneRecordThatEitherRemoves)
{
    EXPECT_EQ(nullptr, Record(camera));
    EXPECT_FALSE(CameraHasFlareLayer(*camera));
    FlareLayer& first = AddLayer(*camera);
    FlareLayer& second = AddLayer(*camera);
    ASSERT_NE(nullptr, Record(camera));
    EXPECT_EQ(GetFlareManager().GetFlares().size(), Record(camera)->size());
    EXPECT_TRUE(CameraHasFlareLayer(*camera));
    // Records are not counted per layer: switching off one layer removes the record both were
    // sharing.
    second.SetEnabled(false);
    EXPECT_EQ(nullptr, Record(camera));
    EXPECT_TRUE(CameraHasFlareLayer(*camera)) << "the first layer is still on, without a record to fade";
    first.SetEnabled(false);
    EXPECT_FALSE(CameraHasFlareLayer(*camera));
}

TEST_F(FlareLayerTest, ReEnablingFadesEveryFlareInAgainFromNothing)
{
    FlareLayer& layer = AddLayer(*camera);
    // Raises the fade to 1 first, so that a 0 after re-enabling proves the record was made anew.
    GetFlareManager().UpdateVisibility(1.0f);
    ASSERT_EQ(1.0f, (*Record(camera))[m_Slot]);
    layer.SetEnabled(false);
    layer.SetEnabled(true);
    EXPECT_EQ(0.0f, (*Record(camera))[m_Slot]);
    GetFlareManager().UpdateVisibility(0.1f);
    EXPECT_NEAR(0.3f, (*Record(camera))[m_Slot], 1e-6f);
    layer.SetEnabled(false);
}

TEST_F(FlareLayerTest, ALayerWithoutACameraKeepsARecordNoCameraDrawsWith)
{
    // As a scene file may hold it: the component rules that add a camera are not asked.
    GameObject& loose = CreateGameObjectWithHideFlags("loose", false, 0, {"Transform"});
    auto* layer = static_cast<FlareLayer*>(Object::Produce(&TypeOf::FlareLayer, 0, kMemTest, kCreateObjectDefault));
    ASSERT_NE(nullptr, layer);
    EXPECT_TRUE(layer->GetEnabled());
    loose.AttachComponent(*layer);
    loose.Activate();
    ASSERT_EQ(nullptr, loose.QueryComponentByType(&TypeOf::Camera));
    EXPECT_NE(nullptr, Record(nullptr));
    EXPECT_EQ(nullptr, Record(camera));
    // The layer goes with its object and takes the record kept under 0 with it.
    DestroyGameObjectHierarchy(loose);
    EXPECT_EQ(nullptr, Record(nullptr));
}

TEST_F(FlareLayerTest, DestroyingTheCamerasObjectForgetsItsRecord)
{
    Camera& doomed = MakeCamera("doomed");
    AddLayer(doomed);
    ASSERT_NE(nullptr, Record(&doomed));
    // Read while the camera is alive, since afterwards this number is the only way to ask for its
    // record.
    const int32_t doomedID = doomed.GetInstanceID();
    DestroyGameObjectHierarchy(doomed.GetGameObject());
    EXPECT_EQ(nullptr, GetFlareManager().GetCameraFades(doomedID));
    EXPECT_EQ(nullptr, Record(nullptr));
}

// The camera goes first (its dependency check skipped) and its layer after: the layer still removes the record it
// added, not the record of "no camera", and a camera made later has none.
TEST_F(FlareLayerTest, ALayerOutlivingItsCameraRemovesTheRecordItAdded)
{
    Camera& doomed = MakeCamera("doomed");
    FlareLayer& layer = AddLayer(doomed);
    const int32_t doomedID = doomed.GetInstanceID();
    ASSERT_NE(nullptr, GetFlareManager().GetCameraFades(doomedID));
    DestroyObjectWithChecks(&doomed, true);
    ASSERT_EQ(nullptr, layer.GetGameObject().QueryComponentByType(&TypeOf::Camera));
    // No camera can be found on the object any more, so the layer has to remove by the identifier
    // it added. Looking the camera up now would give 0 and leave the old record in place.
    layer.SetEnabled(false);
    EXPECT_EQ(nullptr, GetFlareManager().GetCameraFades(doomedID));
    EXPECT_EQ(nullptr, Record(nullptr));
    Camera& later = MakeCamera("later");
    EXPECT_EQ(nullptr, Record(&later));
}
} // namespace
