// The physics queries and the collider members through the API against the engine's natives and a
// physics scene made in code.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CollisionScriptingObject.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/TestData/PhysicsMessageProbe.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/BoxCollider.h"
#include "ScriptingAPI/Physics/CharacterController.h"
#include "ScriptingAPI/Physics/Collision.h"
#include "ScriptingAPI/Physics/ControllerColliderHit.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Physics/SpringJoint.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Testing/LogCapture.h"

namespace physicsnativetests
{
using VantoEngine::Physics;
using VantoEngine::Ray;
using VantoEngine::RaycastHit;
using VantoEngine::Vector3;

// Passed as the maximum distance of a query to leave its length unlimited.
constexpr float kNativesFar = std::numeric_limits<float>::infinity();

// What a script heard in its OnCollisionEnter, copied out of the managed collision.
struct HeardCollision
{
    // Values are copied while the callback runs, so the test can look at them after the physics
    // step without going back to the managed collision or its contact array.
    Vector3 relativeVelocity;
    std::vector<VantoEngine::ContactPoint> contacts;
    // Kept as a plain managed pointer, since the test only compares it with the wrapper of the
    // ground's collider.
    scriptrt::ManagedObject* collider = nullptr;
};
// Global because the test never holds the script object's own type, so the callback has no other
// way to hand its results back. The falling box test clears it before and after use.
std::vector<HeardCollision> s_HeardCollisions;

// A script class that exists for one purpose: it turns each OnCollisionEnter into one
// HeardCollision, so the length of the list is the number of messages heard.
class CollisionHearer : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CollisionHearer)
public:
    void OnCollisionEnter(VantoEngine::Collision* collision)
    {
        HeardCollision heard;
        heard.relativeVelocity = collision->get_relativeVelocity();
        heard.collider = collision->get_collider();
        // A null contact array is skipped, which leaves `contacts` empty, and the test's check for
        // four contacts then fails instead of crashing.
        if (auto* contacts = collision->get_contacts())
            for (size_t i = 0; i < contacts->Length(); ++i)
                heard.contacts.push_back((*contacts)[i]);
        s_HeardCollisions.push_back(heard);
    }
};

// The assembly name has to be the one the fixture gives its base constructor, and the base class
// here has to agree with the C++ one.
SCRIPTRT_CLASS(CollisionHearer, "PhysicsNativesTests.dll", "Game", "CollisionHearer", VantoEngine::NovaBehaviour)
{
    // The string is the name the method is known by to the scripting side. Renaming only the C++
    // method would change nothing there, while changing the string would cut off the message.
    c.AddMethod<&CollisionHearer::OnCollisionEnter>("OnCollisionEnter");
}

// Runs API handles against real engine components. Names with a leading :: are engine classes and
// those in VantoEngine are their script-side counterparts; tests act through one side and check
// the other.
class PhysicsNativesTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    PhysicsNativesTest() : ScriptingApiEngineTest("PhysicsNativesTests.dll") {}

    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        Collider::InitializeClass();
        // Runs after the collider class has been initialised. A test that registers more callbacks
        // later, as the controller test does, has to resolve again.
        GetMessageHandler().ResolveCallbacks();
        PhysicsManager::InitializeClass();
        // The fixture owns this manager: TearDown frees it, unless a test has freed it already and
        // set the pointer to null.
        m_Manager =
            static_cast<PhysicsManager*>(Object::Produce(&TypeOf::PhysicsManager, 0, kMemTest, kCreateObjectDefault));
        // Makes the object the engine's current physics manager. A test may take it away to see
        // how queries behave without one.
        SetManagerByIndex(ManagerContext::kPhysicsManager, m_Manager);
    }

    void TearDown() override
    {
        // Game objects go first, while the manager and the physics classes their components rely
        // on still exist. The rest follows in the reverse order of SetUp.
        DestroyGameObjects();
        // Null when a test destroyed the manager itself; freeing it a second time here would be a
        // double free.
        if (m_Manager != nullptr)
            DestroyAndFreeObject(m_Manager);
        PhysicsManager::CleanupClass();
        ScriptingApiEngineTest::TearDown();
    }

    ::BoxCollider& MakeBox(const char* name, const Vector3f& position, const Vector3f& size = Vector3f::one)
    {
        // Makes an object with a transform and a box collider but no body. The size is the full
        // edge length, not half of it: a box of size 2 at z = 5 has its near face at z = 4. Many
        // expected distances below follow from this.
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        Track(gameObject);
        gameObject.QueryTransform()->SetPosition(position);
        auto& box =
            *static_cast<::BoxCollider*>(AddComponentInternal(gameObject, TypeOf::BoxCollider.persistentTypeID));
        box.SetSize(size);
        return box;
    }

    // Gives the script-side object of an engine collider. Asking again for the same collider gives
    // the same object, which is why tests can compare wrappers by pointer.
    static VantoEngine::BoxCollider* Wrap(::BoxCollider& box)
    {
        return static_cast<VantoEngine::BoxCollider*>(GetOrCreateScriptingWrapper(&box));
    }

    // May be null within a test, so TearDown checks it before use.
    PhysicsManager* m_Manager = nullptr;
};

TEST_F(PhysicsNativesTest, AScriptedRaycastHitsTheBoxAndNamesItsCollider)
{
    ::BoxCollider& box = MakeBox("Crate", Vector3f(0.0f, 0.0f, 5.0f), Vector3f(2.0f, 2.0f, 2.0f));
    RaycastHit hit;
    // The direction has length 3 on purpose. The distance still comes out as 4, measured in world
    // units along the ray and not in multiples of the given vector.
    ASSERT_TRUE(Physics::Raycast(Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 3.0f}, &hit));
    EXPECT_EQ(Wrap(box), hit.get_collider());
    // The box is centred at z = 5 with an edge of 2, so the ray from the origin meets its near
    // face at 5 - 1 = 4. The normal there points back along the ray, hence -1 in z.
    EXPECT_FLOAT_EQ(4.0f, hit.get_distance());
    EXPECT_FLOAT_EQ(4.0f, hit.get_point().z);
    EXPECT_FLOAT_EQ(-1.0f, hit.get_normal().z);
    EXPECT_EQ(uint32_t(0xFFFFFFFF), hit.m_FaceID);
    // The crate has no Rigidbody, so the hit names none and its transform is the collider's own.
    EXPECT_EQ(nullptr, hit.get_rigidbody());
    EXPECT_EQ(Wrap(box)->get_transform(), hit.get_transform());
    EXPECT_TRUE(Physics::Raycast(Ray{Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}}));
    // The limit of 3 ends the ray before the face at 4, so the same box is missed.
    EXPECT_FALSE(Physics::Raycast(Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}, 3.0f));
}

TEST_F(PhysicsNativesTest, RaycastAllGivesEveryHitAndZeroDirectionsHitNothing)
{
    // The centres are at z = 2, 3 and 4 with an edge of 2, so the near faces lie at 1, 2 and 3.
    // The boxes overlap, and the ray still has to report one hit for each.
    for (int i = 0; i < 3; ++i)
        MakeBox("Box", Vector3f(0.0f, 0.0f, 2.0f + static_cast<float>(i)), Vector3f(2.0f, 2.0f, 2.0f));
    const Ray ray{Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}};
    scriptrt::TypedArray<RaycastHit>* hits = Physics::RaycastAll(ray);
    ASSERT_NE(nullptr, hits);
    ASSERT_EQ(3u, hits->Length());
    std::vector<float> distances;
    for (size_t i = 0; i < hits->Length(); ++i)
    {
        distances.push_back((*hits)[i].get_distance());
        EXPECT_NE(nullptr, (*hits)[i].get_collider());
    }
    // Sorted because the test does not rely on the order in which the hits come back.
    std::sort(distances.begin(), distances.end());
    EXPECT_EQ((std::vector<float>{1.0f, 2.0f, 3.0f}), distances);

    const Vector3 origin{0.0f, 0.0f, 0.0f};
    const Vector3 none{0.0f, 0.0f, 0.0f};
    // Not zero, but below the 1e-5 length under which a direction counts as too short, so it must
    // behave like `none`.
    const Vector3 tiny{0.0f, 0.0f, 1e-6f};
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(origin, none, kNativesFar, -1));
    EXPECT_FALSE(Physics::Raycast(origin, tiny, &hit, kNativesFar, -1));
    EXPECT_EQ(nullptr, hit.get_collider());
    hits = Physics::RaycastAll(origin, none);
    // A query with no hits gives an empty array and not null, so scripts can loop over the result
    // without a check.
    ASSERT_NE(nullptr, hits);
    EXPECT_EQ(0u, hits->Length());
    EXPECT_FALSE(Physics::SphereCast(Ray{origin, none}, 0.5f, &hit, 100.0f, -1));
}

TEST_F(PhysicsNativesTest, TheMapsSphereCastPicksTheNearerBox)
{
    ::BoxCollider& near = MakeBox("Near", Vector3f(0.2f, 0.0f, 10.0f));
    MakeBox("Far", Vector3f(0.0f, 0.0f, 30.0f), Vector3f(5.0f, 5.0f, 1.0f));
    // Nearest of the three and straight in the way, but on layer 8, so it would win if the mask
    // were ignored.
    MakeBox("Skipped", Vector3f(0.0f, 0.0f, 4.0f)).GetGameObject().SetLayer(8);
    RaycastHit hit;
    // The mask -257 is ~256, which is every bit except 1 << 8, so layer 8 alone is left out.
    ASSERT_TRUE(
        Physics::SphereCast(Ray{Vector3{0.0f, 0.0f, -1.0f}, Vector3{0.0f, 0.0f, 1.0f}}, 0.04f, &hit, 100.0f, -257));
    EXPECT_EQ(Wrap(near), hit.get_collider());
    // The sphere starts at z = -1 and the near box's face is at 10 - 0.5 = 9.5, a gap of 10.5. The
    // sphere touches when its centre is one radius short of that: 10.5 - 0.04 = 10.46.
    EXPECT_NEAR(10.46f, hit.get_distance(), 1e-3f);
}

TEST_F(PhysicsNativesTest, WithoutPhysicsSettingsNothingIsHitAndNothingIsReported)
{
    // There is something to hit, so the misses below come from the absent manager and not from an
    // empty scene.
    MakeBox("Crate", Vector3f(0.0f, 0.0f, 5.0f));
    DestroyAndFreeObject(m_Manager);
    // Tells TearDown that the manager is already gone.
    m_Manager = nullptr;
    // Started after the manager is destroyed, so the final count covers the queries alone and not
    // the destruction.
    LogCapture log;
    const Vector3 origin{0.0f, 0.0f, 0.0f};
    const Vector3 forward{0.0f, 0.0f, 1.0f};
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(origin, forward));
    EXPECT_FALSE(Physics::Raycast(origin, forward, &hit));
    // Dereferenced straight away: even without a manager the result is an empty array rather than
    // null.
    EXPECT_EQ(0u, Physics::RaycastAll(origin, forward)->Length());
    EXPECT_FALSE(Physics::SphereCast(Ray{origin, forward}, 0.5f, &hit, 100.0f, -1));
    // With the manager in place the same call gives -9.81, as the collider test checks, so zero is
    // the answer for having no settings.
    EXPECT_EQ(0.0f, Physics::get_gravity().y);
    EXPECT_EQ(0u, log.Count());
}

TEST_F(PhysicsNativesTest, TheColliderMembersReachTheEngine)
{
    ::BoxCollider& box = MakeBox("Crate", Vector3f(1.0f, 2.0f, 3.0f), Vector3f(2.0f, 2.0f, 2.0f));
    VantoEngine::BoxCollider* api = Wrap(box);
    EXPECT_TRUE(api->get_enabled());
    api->set_enabled(false);
    EXPECT_FALSE(box.GetEnabled());
    // Disabling does more than clear a flag: the collider gives up its physics shape. Enabling it
    // again comes before the remaining calls.
    EXPECT_EQ(nullptr, box.GetShape());
    api->set_enabled(true);
    api->set_isTrigger(true);
    EXPECT_TRUE(box.GetIsTrigger());
    // The centre is an offset from the object's position, not a world position, which the bounds
    // below depend on.
    api->set_center(Vector3{0.0f, 1.0f, 0.0f});
    EXPECT_EQ(1.0f, api->get_center().y);
    api->set_size(Vector3{4.0f, 2.0f, 2.0f});
    // Bounds are in world space with half sizes. The object is at (1, 2, 3) and the centre offset
    // is (0, 1, 0), so the centre's y is 2 + 1 = 3; the width of 4 gives an x extent of 2.
    const VantoEngine::Bounds bounds = api->get_bounds();
    EXPECT_NEAR(1.0f, bounds.m_Center.x, 1e-4f);
    EXPECT_NEAR(3.0f, bounds.m_Center.y, 1e-4f);
    EXPECT_NEAR(2.0f, bounds.m_Extents.x, 1e-4f);
    EXPECT_EQ(nullptr, api->get_attachedRigidbody());

    // Added to the collider's own object after the collider exists. The null just read has to turn
    // into this body without the collider being touched.
    auto& body =
        *static_cast<::Rigidbody*>(AddComponentInternal(box.GetGameObject(), TypeOf::Rigidbody.persistentTypeID));
    EXPECT_EQ(GetOrCreateScriptingWrapper(&body), api->get_attachedRigidbody());
    EXPECT_EQ(-9.81f, Physics::get_gravity().y);
}
TEST_F(PhysicsNativesTest, AScriptedMoveReachesTheControllerAndItsHitsNameWhatItRanInto)
{
    std::vector<std::string> log;
    // These callbacks arrive after SetUp has resolved the handler once, so it has to be resolved
    // again before the probe can hear anything.
    physicstests::PhysicsMessageProbe::RegisterCallbacks(GetMessageHandler());
    GetMessageHandler().ResolveCallbacks();
    // Centred at -0.5 with a thickness of 1, so the top of the ground is at y = 0. The wall is
    // centred at x = 1.5 with a width of 1, so the face towards the walker is at x = 1.
    MakeBox("Ground", Vector3f(0.0f, -0.5f, 0.0f), Vector3f(40.0f, 1.0f, 40.0f));
    ::BoxCollider& wall = MakeBox("Wall", Vector3f(1.5f, 2.0f, 0.0f), Vector3f(1.0f, 4.0f, 40.0f));
    GameObject& walker = CreateGameObject("Walker", {"Transform"});
    Track(walker);
    walker.QueryTransform()->SetPosition(Vector3f(0.0f, 1.08f, 0.0f));
    auto& controller = *static_cast<::CharacterController*>(
        AddComponentInternal(walker, TypeOf::CharacterController.persistentTypeID));
    // Attached before the move, because the controller reports its hits during Move.
    auto& probe = physicstests::PhysicsMessageProbe::Attach(walker, "Walker", -1, log);
    auto* api = static_cast<VantoEngine::CharacterController*>(GetOrCreateScriptingWrapper(&controller));

    // The sideways part runs into the wall and the small downward part presses the walker onto the
    // ground, so one move produces both kinds of contact.
    const int32_t flags = static_cast<int32_t>(api->Move(Vector3{1.0f, -0.1f, 0.0f}));
    EXPECT_EQ(flags, 1 | 4) << "sides and below";
    EXPECT_TRUE(api->get_isGrounded());
    EXPECT_EQ(api->get_velocity().y, controller.GetVelocity().y);
    // The walker doesn't get the full unit it asked for: its centre stops 0.58 before the wall's
    // face at x = 1, at about 0.42.
    EXPECT_NEAR(walker.QueryTransform()->GetPosition().x, 1.0f - 0.58f, 0.01f);
    // Stops the test here if nothing was reported, since front() on an empty list is undefined.
    ASSERT_FALSE(probe.controllerHits.empty());
    auto* hit = static_cast<VantoEngine::ControllerColliderHit*>(probe.controllerHits.front());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->get_controller(), api);
    // The first hit reported is the wall, although the move touches the ground as well.
    EXPECT_EQ(hit->get_collider(), GetOrCreateScriptingWrapper(&wall));
    EXPECT_NEAR(hit->get_normal().x, -1.0f, 1e-3f);
    // The length of the move as asked for, sqrt(1² + 0.1²) = sqrt(1.01), about 1.005, and not the
    // roughly 0.42 that was covered.
    EXPECT_NEAR(hit->get_moveLength(), std::sqrt(1.01f), 1e-4f);
    // The attempted move's direction, made unit length.
    EXPECT_NEAR(hit->get_moveDirection().x, 1.0f / std::sqrt(1.01f), 1e-4f);
    EXPECT_NEAR(hit->get_moveDirection().y, -0.1f / std::sqrt(1.01f), 1e-4f);
    EXPECT_NEAR(hit->get_moveDirection().z, 0.0f, 1e-6f);
    EXPECT_FALSE(hit->get_push());
}

TEST_F(PhysicsNativesTest, TheRigidbodyMembersReachTheEngine)
{
    ::BoxCollider& box = MakeBox("Crate", Vector3f::zero);
    auto& body =
        *static_cast<::Rigidbody*>(AddComponentInternal(box.GetGameObject(), TypeOf::Rigidbody.persistentTypeID));
    auto* api = static_cast<VantoEngine::Rigidbody*>(GetOrCreateScriptingWrapper(&body));
    api->set_drag(2.0f);
    EXPECT_EQ(2.0f, body.GetDrag());
    api->set_freezeRotation(true);
    // 0x70 is 0x10 | 0x20 | 0x40, one bit for each rotation axis.
    EXPECT_EQ(0x70, body.GetConstraints());
    // Comes before MovePosition because the test reads the move back as the actor's kinematic
    // target, which takes a kinematic body.
    api->set_isKinematic(true);
    EXPECT_TRUE(body.GetIsKinematic());
    api->MovePosition(Vector3{0.0f, 0.0f, 6.0f});
    physkit::Transform target;
    // No physics step runs in this test, so the move is looked for as a target on the actor and
    // not in the object's position.
    ASSERT_TRUE(body.GetActor()->GetKinematicTarget(target));
    EXPECT_EQ(6.0f, target.p.z);
    LogCapture log;
    // The quaternion has length 3. The log capture starts just before this call, so the single
    // message belongs to it.
    api->MoveRotation(VantoEngine::Quaternion{0.0f, 0.0f, 0.0f, 3.0f});
    EXPECT_EQ(1u, log.CountOf("Rotation quaternions must be unit length."));
}

TEST_F(PhysicsNativesTest, ACollisionNamesTheOtherPartyWithTheReceiversColliderFirstInItsContacts)
{
    ::BoxCollider& ground = MakeBox("Ground", Vector3f::zero);
    ::BoxCollider& crate = MakeBox("Crate", Vector3f(0.0f, 1.0f, 0.0f));
    auto& body =
        *static_cast<::Rigidbody*>(AddComponentInternal(crate.GetGameObject(), TypeOf::Rigidbody.persistentTypeID));
    // One contact built by hand, with the crate as party 0 and the ground as party 1. The normal
    // points up, from the ground towards the crate, which is how party 0 should see it.
    CollisionContact contact;
    contact.point = Vector3f(0.0f, 0.5f, 0.0f);
    contact.normal = Vector3f(0.0f, 1.0f, 0.0f);
    contact.separation = -0.01f;
    contact.colliders[0] = crate.GetInstanceID();
    contact.colliders[1] = ground.GetInstanceID();
    CollisionRecord record;
    // Only the crate's slot is filled. The ground has no body, so the second slot keeps its
    // default.
    record.bodies[0] = body.GetInstanceID();
    record.colliders[0] = crate.GetInstanceID();
    record.colliders[1] = ground.GetInstanceID();
    record.impulse = Vector3f(0.0f, 3.0f, 0.0f);
    record.contactCount = 1;
    // The record points at the local contact and does not own it, so `contact` has to outlive both
    // conversions below.
    record.contacts = &contact;

    // `side` picks the receiver. With 0 the crate is listening, so the collision names the ground
    // and the contact normal keeps its direction.
    record.side = 0;
    auto* crateHears = static_cast<VantoEngine::Collision*>(CreateCollisionScriptingObject(record));
    ASSERT_NE(nullptr, crateHears);
    EXPECT_EQ(GetOrCreateScriptingWrapper(&ground), crateHears->get_collider());
    EXPECT_EQ(nullptr, crateHears->get_rigidbody()) << "the ground has no body";
    EXPECT_EQ(3.0f, crateHears->get_impulse().y);
    ASSERT_EQ(1, static_cast<int>(crateHears->get_contacts()->Length()));
    EXPECT_EQ(1.0f, crateHears->get_contacts()->operator[](0).get_normal().y);

    // The same record heard by party 1. The other party is now the crate, which does have a body,
    // so the rigidbody is no longer null.
    record.side = 1;
    auto* groundHears = static_cast<VantoEngine::Collision*>(CreateCollisionScriptingObject(record));
    ASSERT_NE(nullptr, groundHears);
    EXPECT_EQ(GetOrCreateScriptingWrapper(&crate), groundHears->get_collider());
    EXPECT_EQ(GetOrCreateScriptingWrapper(&body), groundHears->get_rigidbody());
    ASSERT_EQ(1, static_cast<int>(groundHears->get_contacts()->Length()));
    EXPECT_EQ(-1.0f, groundHears->get_contacts()->operator[](0).get_normal().y) << "turned the receiver's way";
    // The separation is a depth between the two surfaces and keeps its sign whichever party
    // listens; only the normal is turned.
    EXPECT_EQ(-0.01f, groundHears->get_contacts()->operator[](0).get_separation());
}
// The direction is made unit length before the query: any length above 1e-5 finds the same hits at the same
// distances; at 1e-5 or below nothing is asked and nothing is hit.
TEST_F(PhysicsNativesTest, RaycastAllNormalisesTheDirectionOrHitsNothingWhenItIsTooShort)
{
    // Both boxes have an edge of 1, so their near faces are at 2 - 0.5 = 1.5 and 6 - 0.5 = 5.5.
    MakeBox("Near", Vector3f(0.0f, 0.0f, 2.0f));
    MakeBox("Far", Vector3f(0.0f, 0.0f, 6.0f));
    const Vector3 origin{0.0f, 0.0f, 0.0f};
    // Lengths 5 and 0.001 must give the same distances, which would differ if the direction were
    // used as given. The last row is exactly 1e-5 long and pins the limit itself as too short.
    const struct
    {
        Vector3 direction;
        std::vector<float> distances;
    } cases[] = {
        {{0.0f, 0.0f, 5.0f}, {1.5f, 5.5f}}, {{0.0f, 0.0f, 0.001f}, {1.5f, 5.5f}},
        {{0.0f, 0.0f, 1e-6f}, {}},          {{0.0f, 0.0f, 0.0f}, {}},
        {{0.0f, 1e-5f, 0.0f}, {}},
    };
    for (const auto& test : cases)
    {
        scriptrt::TypedArray<RaycastHit>* hits = Physics::RaycastAll(origin, test.direction, kNativesFar, -1);
        ASSERT_NE(nullptr, hits) << test.direction.z;
        std::vector<float> distances;
        for (size_t i = 0; i < hits->Length(); ++i)
        {
            distances.push_back((*hits)[i].get_distance());
            EXPECT_NEAR(-1.0f, (*hits)[i].get_normal().z, 1e-5f);
        }
        std::sort(distances.begin(), distances.end());
        // Fatal on purpose: the loop after it indexes both lists by the same count.
        ASSERT_EQ(test.distances.size(), distances.size()) << test.direction.z;
        for (size_t i = 0; i < distances.size(); ++i)
            EXPECT_NEAR(test.distances[i], distances[i], 1e-4f) << test.direction.z;
    }
    // Limited by the distance along the unit direction, not along the given vector.
    EXPECT_EQ(1u, Physics::RaycastAll(origin, Vector3{0.0f, 0.0f, 5.0f}, 3.0f, -1)->Length());
}

TEST_F(PhysicsNativesTest, AMissedRaycastAnswersFalseAndClearsTheColliderOfTheHitBefore)
{
    ::BoxCollider& box = MakeBox("Crate", Vector3f(0.0f, 0.0f, 5.0f));
    const Vector3 origin{0.0f, 0.0f, 0.0f};
    RaycastHit hit;
    // Fills the hit first, so that the null seen after the miss is known to come from the miss and
    // not from a fresh RaycastHit.
    ASSERT_TRUE(Physics::Raycast(origin, Vector3{0.0f, 0.0f, 1.0f}, &hit));
    ASSERT_EQ(Wrap(box), hit.get_collider());
    EXPECT_FALSE(Physics::Raycast(origin, Vector3{0.0f, 1.0f, 0.0f}, &hit));
    EXPECT_EQ(nullptr, hit.get_collider());
    // Fills the hit again. A direction that is too short is turned down before any query is made,
    // so its clearing of the hit has to be shown separately.
    ASSERT_TRUE(Physics::Raycast(origin, Vector3{0.0f, 0.0f, 1.0f}, &hit));
    EXPECT_FALSE(Physics::Raycast(origin, Vector3{0.0f, 0.0f, 0.0f}, &hit)) << "too short to ask";
    EXPECT_EQ(nullptr, hit.get_collider());
}

TEST_F(PhysicsNativesTest, TheSpringSettersHoldTheirValuesBetweenZeroAndTheLargestFloatBelowTheMaximum)
{
    ::BoxCollider& box = MakeBox("Hanging", Vector3f::zero);
    // The joint needs a body on its own object, so the body is added first.
    AddComponentInternal(box.GetGameObject(), TypeOf::Rigidbody.persistentTypeID);
    auto& joint = *static_cast<Vanto::SpringJoint*>(
        AddComponentInternal(box.GetGameObject(), TypeOf::SpringJoint.persistentTypeID));
    auto* api = static_cast<VantoEngine::SpringJoint*>(GetOrCreateScriptingWrapper(&joint));
    // The neighbour of FLT_MAX in the direction of zero, which is the largest float strictly below
    // it.
    const float below = std::nextafter(FLT_MAX, 0.0f);
    // The order matters at the end: -FLT_MAX comes straight after a row that leaves `below` in
    // place, so reading 0 shows that the value was clamped and not just refused.
    const struct
    {
        float given;
        float held;
    } cases[] = {{-4.0f, 0.0f}, {0.0f, 0.0f}, {2.5f, 2.5f}, {FLT_MAX, below}, {-FLT_MAX, 0.0f}};
    for (const auto& test : cases)
    {
        api->set_spring(test.given);
        api->set_damper(test.given);
        api->set_maxDistance(test.given);
        // Exact comparison, because `below` and FLT_MAX are adjacent floats and a tolerance could
        // not tell them apart reliably.
        EXPECT_EQ(test.held, joint.GetSpring()) << test.given;
        EXPECT_EQ(test.held, joint.GetDamper()) << test.given;
        EXPECT_EQ(test.held, joint.GetMaxDistance()) << test.given;
    }
}

TEST_F(PhysicsNativesTest, FreezeRotationOnAndOffLeavesTheOtherConstraintsAsTheyWere)
{
    ::BoxCollider& box = MakeBox("Crate", Vector3f::zero);
    auto& body =
        *static_cast<::Rigidbody*>(AddComponentInternal(box.GetGameObject(), TypeOf::Rigidbody.persistentTypeID));
    auto* api = static_cast<VantoEngine::Rigidbody*>(GetOrCreateScriptingWrapper(&body));
    // Combinations of bits outside the rotation mask 0x70, including none at all.
    for (const int32_t others : {0x00, 0x0E, 0x0A, 0x04})
    {
        // With others = 0x0A the body starts at 0x1A, goes to 0x7A when frozen and ends at 0x0A.
        // The 0x10 set beforehand is gone too: turning the freeze off clears all three rotation
        // bits and does not bring back an earlier state.
        body.SetConstraints(others | 0x10); // one rotation bit already set
        api->set_freezeRotation(true);
        EXPECT_EQ(others | 0x70, body.GetConstraints()) << others;
        api->set_freezeRotation(false);
        EXPECT_EQ(others, body.GetConstraints()) << others;
    }
}

TEST_F(PhysicsNativesTest, ConnectingAJointToItsOwnBodyLogsTheErrorAndKeepsTheConnection)
{
    ::BoxCollider& box = MakeBox("Hanging", Vector3f::zero);
    // The body on the joint's own object, which is the one it must refuse to connect to.
    auto& own =
        *static_cast<::Rigidbody*>(AddComponentInternal(box.GetGameObject(), TypeOf::Rigidbody.persistentTypeID));
    auto& joint = *static_cast<Vanto::SpringJoint*>(
        AddComponentInternal(box.GetGameObject(), TypeOf::SpringJoint.persistentTypeID));
    ::BoxCollider& anchorBox = MakeBox("Anchor", Vector3f(0.0f, 3.0f, 0.0f));
    auto& other =
        *static_cast<::Rigidbody*>(AddComponentInternal(anchorBox.GetGameObject(), TypeOf::Rigidbody.persistentTypeID));
    auto* api = static_cast<VantoEngine::SpringJoint*>(GetOrCreateScriptingWrapper(&joint));
    auto* otherApi = static_cast<VantoEngine::Rigidbody*>(GetOrCreateScriptingWrapper(&other));
    auto* ownApi = static_cast<VantoEngine::Rigidbody*>(GetOrCreateScriptingWrapper(&own));

    // A valid connection is made first, so that keeping it can be told apart from having none.
    api->set_connectedBody(otherApi);
    ASSERT_EQ(otherApi, api->get_connectedBody());
    LogCapture log;
    api->set_connectedBody(ownApi);
    EXPECT_EQ(1u, log.CountOf("A joint can't connect the body to itself."));
    // Checked through the API and on the engine's joint, so a change on either side would show.
    EXPECT_EQ(otherApi, api->get_connectedBody());
    EXPECT_EQ(&other, joint.GetConnectedBody());

    api->set_connectedBody(nullptr);
    EXPECT_EQ(nullptr, api->get_connectedBody()) << "null disconnects";
}
// The report a falling box's script hears carries the engine's values: the ground's velocity relative to the
// box, which is the box's velocity at impact turned round, and the contacts of the face that landed.
TEST_F(PhysicsNativesTest, ABoxFallingOntoTheGroundHearsItsImpactVelocityAndTheContactsOfItsLandedFace)
{
    // The list is global, so anything left from before would end the stepping loop at once and
    // spoil the count.
    s_HeardCollisions.clear();
    // The module hands scripts their collision objects.
    struct PublishedModule
    {
        PublishedModule() { PhysicsModule::Initialize(); }
        ~PublishedModule() { PhysicsModule::Cleanup(); }
    } module;
    ::BoxCollider& ground = MakeBox("Ground", Vector3f(0.0f, -0.5f, 0.0f), Vector3f(40.0f, 1.0f, 40.0f));
    // Makes the object with the script on it. Position, collider and body follow, so the box
    // already stands at y = 2 when physics first learns of it.
    NovaBehaviour& script = MakeBehaviour(CollisionHearer::StaticClass(), "Falling");
    GameObject& falling = script.GetGameObject();
    falling.QueryTransform()->SetPosition(Vector3f(0.0f, 2.0f, 0.0f));
    AddComponentInternal(falling, TypeOf::BoxCollider.persistentTypeID);
    auto& body = *static_cast<::Rigidbody*>(AddComponentInternal(falling, TypeOf::Rigidbody.persistentTypeID));

    Vector3f before = body.GetVelocity();
    // Steps until the first message is heard. The limit of 200 keeps a box that never lands from
    // looping for ever, and the count check after the loop then fails.
    for (int step = 0; step < 200 && s_HeardCollisions.empty(); ++step)
    {
        // Read before every step because the step that reports the impact also changes the
        // velocity. After the loop this holds the speed the box had going into that step.
        before = body.GetVelocity();
        m_Manager->FixedUpdate();
    }
    ASSERT_EQ(1u, s_HeardCollisions.size());
    const HeardCollision& heard = s_HeardCollisions.front();
    EXPECT_EQ(GetOrCreateScriptingWrapper(&ground), heard.collider);
    // Makes sure the comparison below is about a real fall; near zero speed the sign of the
    // relative velocity would hardly matter.
    ASSERT_LT(before.y, -1.0f) << "fell for a while";
    // The ground is at rest, so its velocity relative to the box is 0 - before.y, which is
    // positive for a falling box.
    EXPECT_NEAR(-before.y, heard.relativeVelocity.y, 1e-4f) << "the velocity the step began with";
    EXPECT_NEAR(0.0f, heard.relativeVelocity.x, 1e-4f);
    EXPECT_NEAR(0.0f, heard.relativeVelocity.z, 1e-4f);
    // One contact for each corner of the square face that landed.
    ASSERT_EQ(4u, heard.contacts.size());
    for (const VantoEngine::ContactPoint& contact : heard.contacts)
    {
        // At a corner of the box's face that sank into the ground, the separation back to its top face.
        EXPECT_NEAR(0.0f, contact.get_point().y - contact.get_separation(), 1e-4f);
        // The box has sunk in slightly, so the separation is negative. At a depth of 0.02 the
        // point is at y = -0.02, and taking away -0.02 gives the ground's top at 0.
        EXPECT_LT(contact.get_separation(), 0.0f);
        // The box has an edge of 1 and fell straight down at x = 0 and z = 0, so its corners are
        // at plus or minus 0.5. The absolute value avoids relying on the order of the corners.
        EXPECT_NEAR(0.5f, std::fabs(contact.get_point().x), 1e-3f);
        EXPECT_NEAR(0.5f, std::fabs(contact.get_point().z), 1e-3f);
        // Up, from the ground towards the box that hears the message.
        EXPECT_NEAR(1.0f, contact.get_normal().y, 1e-4f);
    }
    // Lets go of the collider pointer so that the global list doesn't carry it beyond this test.
    s_HeardCollisions.clear();
}
} // namespace physicsnativetests
