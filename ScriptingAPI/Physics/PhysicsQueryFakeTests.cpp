// The 3D and 2D scene queries over fake natives that record what reaches them: the defaults each short
// overload fills in, the line and sphere casts' arguments, and hit records zeroed before the engine
// writes them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics2D/Physics2D.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace physicsqueryfaketests
{
using scriptingapifakes::ScriptingApiFakeTest;
using VantoEngine::Collider;
using VantoEngine::Collider2D;
using VantoEngine::Physics;
using VantoEngine::Physics2D;
using VantoEngine::QueryTriggerInteraction;
using VantoEngine::Ray;
using VantoEngine::RaycastHit;
using VantoEngine::RaycastHit2D;
using VantoEngine::Vector2;
using VantoEngine::Vector3;

// Each test calls a Physics or Physics2D wrapper, and the call lands in a fake native that the
// fixture registered under the engine's name for it. The fakes and the tests share one global
// record, s_PhysicsQueryFakes: a test writes the answers into it first, the fake copies its
// arguments in and gives those answers back, and the test then compares both sides. The fixture
// resets that record around each test, and the table-driven tests reset it again before each row,
// so nothing recorded by an earlier call can satisfy a later check.
constexpr float kQueryInfinity = std::numeric_limits<float>::infinity();

// What the last query native was given, and what the fakes answer.
struct PhysicsQueryFakes
{
    // Tag written by the fake that ran. It stays empty when none did, so a wrapper that reaches no
    // native fails the name check.
    std::string native;
    Vector3 origin, direction; // ray casts; the capsule's direction
    Vector3 point1, point2;    // capsule cast
    // The starting values of radius, distance, mask and trigger differ from what the 3D table
    // expects (-1 against infinity or 7.5, mask 0 against -5 or 16, trigger -1 against 0 or 2). An
    // argument that was never recorded therefore cannot pass as a correct one.
    float radius = -1.0f;
    float distance = -1.0f;
    int32_t layerMask = 0;
    int32_t trigger = -1;
    Ray ray;
    Vector2 origin2D, direction2D, point2D;
    // Zero is neither a default depth (minus and plus infinity) nor one of the explicit depths in
    // the 2D table (-1 and 2), so unrecorded depths show up as well.
    float minDepth = 0.0f, maxDepth = 0.0f;
    bool recordZeroOnEntry = false; // the hit record the native was handed was all zero bytes

    bool hitAnything = false;           // whether casts report a hit (and write `hit`)
    RaycastHit hit{};                   // written by the 3D single-hit casts on a hit
    RaycastHit2D hit2D{};               // written by the 2D ray cast on a hit
    // Handed back as it stands, null included. The tests compare the pointer, not the elements.
    scriptrt::Array* allHits = nullptr; // what the "all" queries return
    Collider2D* overlapped = nullptr;   // what OverlapPoint returns
    Vector3 gravity{};                  // written when `writeGravity`
    bool writeGravity = false;
    bool queriesStartInColliders = false;
};
// Global because the natives are registered as plain function addresses and have no other way to
// reach the running test's state.
PhysicsQueryFakes s_PhysicsQueryFakes;

// Compares raw bytes, not fields, so padding counts and a float of -0.0 would fail on its sign
// bit. A record passes only if the whole of its storage was cleared.
template <class T> bool PhysicsQueryAllZero(const T& record)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (size_t i = 0; i < sizeof(T); ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Shared recorder for the 3D casts. It copies the vectors because the pointers are the caller's
// and need not outlive the call; both must be non-null. The trigger is stored as a plain integer
// so that the tables can list it as a number.
void PhysicsQueryNoteRay(const char* native, const Vector3* origin, const Vector3* direction, float distance,
                         int32_t layerMask, QueryTriggerInteraction trigger)
{
    s_PhysicsQueryFakes.native = native;
    s_PhysicsQueryFakes.origin = *origin;
    s_PhysicsQueryFakes.direction = *direction;
    s_PhysicsQueryFakes.distance = distance;
    s_PhysicsQueryFakes.layerMask = layerMask;
    s_PhysicsQueryFakes.trigger = static_cast<int32_t>(trigger);
}

// As the engine: a direction too short to normalise hits nothing.
bool PhysicsQueryHits(const Vector3& direction)
{
    // Both conditions must hold. With hitAnything set, a direction of (0, 1, 0) has length 1 and
    // hits, while (0, 0, 0) has length 0 and misses. The line cast from a point to itself relies
    // on this.
    return s_PhysicsQueryFakes.hitAnything && Vector3::Magnitude(direction) > 1e-5f;
}

// Writes to the output only on request. Otherwise the caller's variable keeps what it held before
// the call, which lets a test see how the wrapper initialised it.
void PhysicsQueryFakeGravity(Vector3* gravity)
{
    s_PhysicsQueryFakes.native = "gravity";
    if (s_PhysicsQueryFakes.writeGravity)
        *gravity = s_PhysicsQueryFakes.gravity;
}
// The native behind the overloads that take no hit record. It leaves recordZeroOnEntry alone, as
// there is no record to look at.
bool PhysicsQueryFakeRaycastTest(const Vector3* origin, const Vector3* direction, float distance, int32_t layerMask,
                                 QueryTriggerInteraction trigger)
{
    PhysicsQueryNoteRay("RaycastTest", origin, direction, distance, layerMask, trigger);
    return PhysicsQueryHits(*direction);
}
bool PhysicsQueryFakeRaycast(const Vector3* origin, const Vector3* direction, RaycastHit* hit, float distance,
                             int32_t layerMask, QueryTriggerInteraction trigger)
{
    PhysicsQueryNoteRay("Raycast", origin, direction, distance, layerMask, trigger);
    // Must come before the hit is written below, or the check would look at the fake's own answer
    // instead of what the wrapper passed in.
    s_PhysicsQueryFakes.recordZeroOnEntry = PhysicsQueryAllZero(*hit);
    // A miss returns without touching the record, so whatever the caller then sees in it was put
    // there by the wrapper.
    if (!PhysicsQueryHits(*direction))
        return false;
    *hit = s_PhysicsQueryFakes.hit;
    return true;
}
// Ignores hitAnything: the array set by the test is the whole answer, and it is null unless a test
// sets it.
scriptrt::Array* PhysicsQueryFakeRaycastAll(const Vector3* origin, const Vector3* direction, float distance,
                                            int32_t layerMask, QueryTriggerInteraction trigger)
{
    PhysicsQueryNoteRay("RaycastAll", origin, direction, distance, layerMask, trigger);
    return s_PhysicsQueryFakes.allHits;
}
bool PhysicsQueryFakeCapsuleCast(const Vector3* point1, const Vector3* point2, float radius, const Vector3* direction,
                                 RaycastHit* hit, float distance, int32_t layerMask, QueryTriggerInteraction trigger)
{
    // Passes point1 as the origin, so the 3D table can check sphere casts with the same origin
    // comparison as ray casts. Both points are also kept separately below.
    PhysicsQueryNoteRay("CapsuleCast", point1, direction, distance, layerMask, trigger);
    s_PhysicsQueryFakes.point1 = *point1;
    s_PhysicsQueryFakes.point2 = *point2;
    s_PhysicsQueryFakes.radius = radius;
    s_PhysicsQueryFakes.recordZeroOnEntry = PhysicsQueryAllZero(*hit);
    if (!PhysicsQueryHits(*direction))
        return false;
    *hit = s_PhysicsQueryFakes.hit;
    return true;
}
// Reads the same flag that the setter fake writes, so a value set through one wrapper comes back
// through the other. Neither fake changes the native tag.
bool PhysicsQueryFakeGetStartInColliders()
{
    return s_PhysicsQueryFakes.queriesStartInColliders;
}
void PhysicsQueryFakeSetStartInColliders(bool value)
{
    s_PhysicsQueryFakes.queriesStartInColliders = value;
}
// Answers with a count of 0 or 1 rather than a bool, and unlike the 3D casts it does not look at
// the direction's length: hitAnything alone decides.
int32_t PhysicsQueryFakeRaycast2D(const Vector2* origin, const Vector2* direction, float distance, int32_t layerMask,
                                  float minDepth, float maxDepth, RaycastHit2D* hit)
{
    s_PhysicsQueryFakes.native = "Raycast2D";
    s_PhysicsQueryFakes.origin2D = *origin;
    s_PhysicsQueryFakes.direction2D = *direction;
    s_PhysicsQueryFakes.distance = distance;
    s_PhysicsQueryFakes.layerMask = layerMask;
    s_PhysicsQueryFakes.minDepth = minDepth;
    s_PhysicsQueryFakes.maxDepth = maxDepth;
    // Taken before the record is overwritten, as in the 3D casts. On a miss the record is left as
    // it came in.
    s_PhysicsQueryFakes.recordZeroOnEntry = PhysicsQueryAllZero(*hit);
    if (!s_PhysicsQueryFakes.hitAnything)
        return 0;
    *hit = s_PhysicsQueryFakes.hit2D;
    return 1;
}
scriptrt::Array* PhysicsQueryFakeGetRayIntersectionAll(const Ray* ray, float distance, int32_t layerMask)
{
    s_PhysicsQueryFakes.native = "GetRayIntersectionAll";
    // Keeps the whole ray by value, so its origin and direction are compared through this field
    // and not through origin and direction above.
    s_PhysicsQueryFakes.ray = *ray;
    s_PhysicsQueryFakes.distance = distance;
    s_PhysicsQueryFakes.layerMask = layerMask;
    return s_PhysicsQueryFakes.allHits;
}
// Shared by both point queries. It does not write distance, since these queries have none; the 2D
// table allows for that by setting the field itself.
void PhysicsQueryNotePoint(const char* native, const Vector2* point, int32_t layerMask, float minDepth, float maxDepth)
{
    s_PhysicsQueryFakes.native = native;
    s_PhysicsQueryFakes.point2D = *point;
    s_PhysicsQueryFakes.layerMask = layerMask;
    s_PhysicsQueryFakes.minDepth = minDepth;
    s_PhysicsQueryFakes.maxDepth = maxDepth;
}
Collider2D* PhysicsQueryFakeOverlapPoint(const Vector2* point, int32_t layerMask, float minDepth, float maxDepth)
{
    PhysicsQueryNotePoint("OverlapPoint", point, layerMask, minDepth, maxDepth);
    return s_PhysicsQueryFakes.overlapped;
}
scriptrt::Array* PhysicsQueryFakeOverlapPointAll(const Vector2* point, int32_t layerMask, float minDepth,
                                                 float maxDepth)
{
    PhysicsQueryNotePoint("OverlapPointAll", point, layerMask, minDepth, maxDepth);
    return s_PhysicsQueryFakes.allHits;
}

// Registers the fakes and keeps the shared record clean between tests. Tests that need a non-null
// collider take the address of m_Native, which is only compared and never read through.
class PhysicsQueryFakeTest : public ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        // The generic parameter is needed because the fakes have different signatures. The cast to
        // void* drops the signature, so the compiler cannot notice a mismatch: each fake's
        // parameters and return type must be kept in step with what the wrapper calls under that
        // name.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.Physics::INTERNAL_get_gravity", &PhysicsQueryFakeGravity);
        add("VantoEngine.Physics::INTERNAL_CALL_Internal_RaycastTest", &PhysicsQueryFakeRaycastTest);
        add("VantoEngine.Physics::INTERNAL_CALL_Internal_Raycast", &PhysicsQueryFakeRaycast);
        add("VantoEngine.Physics::INTERNAL_CALL_RaycastAll", &PhysicsQueryFakeRaycastAll);
        add("VantoEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast", &PhysicsQueryFakeCapsuleCast);
        add("VantoEngine.Physics2D::get_queriesStartInColliders", &PhysicsQueryFakeGetStartInColliders);
        add("VantoEngine.Physics2D::set_queriesStartInColliders", &PhysicsQueryFakeSetStartInColliders);
        add("VantoEngine.Physics2D::INTERNAL_CALL_Internal_Raycast", &PhysicsQueryFakeRaycast2D);
        add("VantoEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll", &PhysicsQueryFakeGetRayIntersectionAll);
        add("VantoEngine.Physics2D::INTERNAL_CALL_OverlapPoint", &PhysicsQueryFakeOverlapPoint);
        add("VantoEngine.Physics2D::INTERNAL_CALL_OverlapPointAll", &PhysicsQueryFakeOverlapPointAll);
        // Every test starts from the field defaults: casts miss, arrays and colliders are null,
        // and gravity is not written.
        s_PhysicsQueryFakes = PhysicsQueryFakes{};
    }
    void TearDown() override
    {
        // Clears the record again because it may hold the address of m_Native, which dies with
        // this fixture object while the global lives on.
        s_PhysicsQueryFakes = PhysicsQueryFakes{};
        ScriptingApiFakeTest::TearDown();
    }

    int m_Native = 0; // the address live handles claim
};

// Exact comparison on purpose: the tests pass values that should arrive unchanged or that compute
// exactly. EXPECT rather than ASSERT lets one failure report all three components, with `where`
// naming the case.
void ExpectSameVector3(Vector3 expected, Vector3 actual, const std::string& where)
{
    EXPECT_EQ(expected.x, actual.x) << where;
    EXPECT_EQ(expected.y, actual.y) << where;
    EXPECT_EQ(expected.z, actual.z) << where;
}

void ExpectSameVector2(Vector2 expected, Vector2 actual, const std::string& where)
{
    EXPECT_EQ(expected.x, actual.x) << where;
    EXPECT_EQ(expected.y, actual.y) << where;
}

// One row of the 3D table: a label for failure messages, the call to make, and what the fake must
// have recorded afterwards.
struct PhysicsQueryForm
{
    const char* form;
    // The closures capture the test's locals by reference, so a row must not outlive the test body
    // that built it.
    std::function<void()> call;
    const char* native;
    float distance;
    int32_t layerMask;
    int32_t trigger;
};

// Every 3D overload: what reaches the engine, with each omitted argument at its default.
TEST_F(PhysicsQueryFakeTest, EveryPhysicsOverloadPassesItsArgumentsAndTheDefaults)
{
    const Vector3 o{1.0f, 2.0f, 3.0f};
    const Vector3 d{0.0f, 0.0f, 2.0f}; // not unit length: passed as given
    const Ray ray{o, d};
    // Differs from the 0 that the shorter forms must produce, so an overload that dropped the
    // argument would be caught.
    const auto trigger = static_cast<QueryTriggerInteraction>(2);
    // Shared by all rows that need a record. Its contents are not checked here; the casts miss,
    // since hitAnything is false after each reset.
    RaycastHit hit{};
    // The explicit values 7.5, 16 and 2 differ from the defaults infinity, -5 and 0, so each row
    // shows which arguments were forwarded and which were filled in. For example, (o, d, max) must
    // record 7.5, -5, 0. The native's name changes with the form too: with a hit record a ray cast
    // goes to Raycast, without one to RaycastTest. A new overload needs a row here.
    const std::vector<PhysicsQueryForm> forms = {
        {"(o, d)", [&] { Physics::Raycast(o, d); }, "RaycastTest", kQueryInfinity, -5, 0},
        {"(o, d, max)", [&] { Physics::Raycast(o, d, 7.5f); }, "RaycastTest", 7.5f, -5, 0},
        {"(o, d, max, mask)", [&] { Physics::Raycast(o, d, 7.5f, 16); }, "RaycastTest", 7.5f, 16, 0},
        {"(o, d, max, mask, trigger)", [&] { Physics::Raycast(o, d, 7.5f, 16, trigger); }, "RaycastTest", 7.5f, 16, 2},
        {"(o, d, h)", [&] { Physics::Raycast(o, d, &hit); }, "Raycast", kQueryInfinity, -5, 0},
        {"(o, d, h, max)", [&] { Physics::Raycast(o, d, &hit, 7.5f); }, "Raycast", 7.5f, -5, 0},
        {"(o, d, h, max, mask)", [&] { Physics::Raycast(o, d, &hit, 7.5f, 16); }, "Raycast", 7.5f, 16, 0},
        {"(o, d, h, max, mask, trigger)", [&] { Physics::Raycast(o, d, &hit, 7.5f, 16, trigger); }, "Raycast", 7.5f, 16,
         2},
        {"(ray)", [&] { Physics::Raycast(ray); }, "RaycastTest", kQueryInfinity, -5, 0},
        {"(ray, max)", [&] { Physics::Raycast(ray, 7.5f); }, "RaycastTest", 7.5f, -5, 0},
        {"(ray, max, mask)", [&] { Physics::Raycast(ray, 7.5f, 16); }, "RaycastTest", 7.5f, 16, 0},
        {"(ray, max, mask, trigger)", [&] { Physics::Raycast(ray, 7.5f, 16, trigger); }, "RaycastTest", 7.5f, 16, 2},
        {"(ray, h)", [&] { Physics::Raycast(ray, &hit); }, "Raycast", kQueryInfinity, -5, 0},
        {"(ray, h, max)", [&] { Physics::Raycast(ray, &hit, 7.5f); }, "Raycast", 7.5f, -5, 0},
        {"(ray, h, max, mask)", [&] { Physics::Raycast(ray, &hit, 7.5f, 16); }, "Raycast", 7.5f, 16, 0},
        {"(ray, h, max, mask, trigger)", [&] { Physics::Raycast(ray, &hit, 7.5f, 16, trigger); }, "Raycast", 7.5f, 16,
         2},
        {"All(ray)", [&] { Physics::RaycastAll(ray); }, "RaycastAll", kQueryInfinity, -5, 0},
        {"All(ray, max)", [&] { Physics::RaycastAll(ray, 7.5f); }, "RaycastAll", 7.5f, -5, 0},
        {"All(ray, max, mask)", [&] { Physics::RaycastAll(ray, 7.5f, 16); }, "RaycastAll", 7.5f, 16, 0},
        {"All(ray, max, mask, trigger)", [&] { Physics::RaycastAll(ray, 7.5f, 16, trigger); }, "RaycastAll", 7.5f, 16,
         2},
        {"All(o, d)", [&] { Physics::RaycastAll(o, d); }, "RaycastAll", kQueryInfinity, -5, 0},
        {"All(o, d, max)", [&] { Physics::RaycastAll(o, d, 7.5f); }, "RaycastAll", 7.5f, -5, 0},
        {"All(o, d, max, mask)", [&] { Physics::RaycastAll(o, d, 7.5f, 16); }, "RaycastAll", 7.5f, 16, 0},
        {"All(o, d, max, mask, trigger)", [&] { Physics::RaycastAll(o, d, 7.5f, 16, trigger); }, "RaycastAll", 7.5f, 16,
         2},
        {"SphereCast(ray, r, h, max, mask)", [&] { Physics::SphereCast(ray, 0.25f, &hit, 7.5f, 16); }, "CapsuleCast",
         7.5f, 16, 0},
        {"SphereCast(ray, r, h, max, mask, trigger)", [&] { Physics::SphereCast(ray, 0.25f, &hit, 7.5f, 16, trigger); },
         "CapsuleCast", 7.5f, 16, 2},
    };
    for (const PhysicsQueryForm& form : forms)
    {
        // Without this reset, a form that reached no native would pass on the values left by the
        // row before it.
        s_PhysicsQueryFakes = PhysicsQueryFakes{};
        form.call();
        EXPECT_EQ(form.native, s_PhysicsQueryFakes.native) << form.form;
        // For the sphere cast rows this is the capsule's first point, which must equal the ray's
        // origin.
        ExpectSameVector3(o, s_PhysicsQueryFakes.origin, form.form);
        ExpectSameVector3(d, s_PhysicsQueryFakes.direction, form.form);
        EXPECT_EQ(form.distance, s_PhysicsQueryFakes.distance) << form.form;
        EXPECT_EQ(form.layerMask, s_PhysicsQueryFakes.layerMask) << form.form;
        EXPECT_EQ(form.trigger, s_PhysicsQueryFakes.trigger) << form.form;
    }
}

// Both capsule points at the ray's origin, the radius and the direction unchanged.
TEST_F(PhysicsQueryFakeTest, SphereCastIsACapsuleCastWithBothPointsAtTheOrigin)
{
    const Ray ray{{1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f}};
    // The ray's direction has length 1, so this flag is enough to make the fake report a hit.
    s_PhysicsQueryFakes.hitAnything = true;
    s_PhysicsQueryFakes.hit.m_Distance = 4.0f;
    RaycastHit hit{};
    EXPECT_TRUE(Physics::SphereCast(ray, 0.25f, &hit, 10.0f, 1));
    ExpectSameVector3(ray.m_Origin, s_PhysicsQueryFakes.point1, "point1");
    ExpectSameVector3(ray.m_Origin, s_PhysicsQueryFakes.point2, "point2");
    ExpectSameVector3(ray.m_Direction, s_PhysicsQueryFakes.direction, "direction");
    EXPECT_EQ(0.25f, s_PhysicsQueryFakes.radius);
    // The 4.0 was set on the fake's record, so reading it here shows that the capsule cast's
    // result reached the caller's record.
    EXPECT_EQ(4.0f, hit.get_distance());
}

// The segment itself, not normalised, and its length as the distance; a point to itself hits nothing.
TEST_F(PhysicsQueryFakeTest, LinecastCastsAlongTheSegmentForItsLength)
{
    s_PhysicsQueryFakes.hitAnything = true;
    RaycastHit hit{};
    // The segment is (4, 5, 1) - (1, 1, 1) = (3, 4, 0), and its length is the square root of 9 +
    // 16, which is exactly 5. A normalised direction would have arrived as (0.6, 0.8, 0) instead.
    EXPECT_TRUE(Physics::Linecast({1.0f, 1.0f, 1.0f}, {4.0f, 5.0f, 1.0f}, &hit, 8));
    EXPECT_EQ("Raycast", s_PhysicsQueryFakes.native);
    ExpectSameVector3({1.0f, 1.0f, 1.0f}, s_PhysicsQueryFakes.origin, "start");
    ExpectSameVector3({3.0f, 4.0f, 0.0f}, s_PhysicsQueryFakes.direction, "direction");
    EXPECT_EQ(5.0f, s_PhysicsQueryFakes.distance);
    EXPECT_EQ(8, s_PhysicsQueryFakes.layerMask);
    // The trigger was left out of this call, so it must arrive as 0; the second call below passes
    // 1 and expects 1.
    EXPECT_EQ(0, s_PhysicsQueryFakes.trigger);

    const Vector3 point{2.0f, -3.0f, 0.5f};
    // hitAnything is still true here, so the false result comes from the zero-length direction.
    // The native must still be reached, because the direction, distance and trigger of this call
    // are checked next.
    EXPECT_FALSE(Physics::Linecast(point, point, &hit, 8, static_cast<QueryTriggerInteraction>(1)));
    ExpectSameVector3({0.0f, 0.0f, 0.0f}, s_PhysicsQueryFakes.direction, "direction to itself");
    EXPECT_EQ(0.0f, s_PhysicsQueryFakes.distance);
    EXPECT_EQ(1, s_PhysicsQueryFakes.trigger);
}

// The engine gets a zeroed record, so a miss leaves the caller's record zero (null collider) rather
// than what the caller held before; a hit returns exactly what the engine wrote.
TEST_F(PhysicsQueryFakeTest, HitRecordsAreZeroedBeforeTheEngineFillsThem)
{
    RaycastHit hit{};
    // Stale values that must be gone after the miss; if the wrapper did not clear the record, they
    // would survive.
    hit.m_Distance = 99.0f;
    hit.m_Collider = Handle<Collider>(&m_Native);
    EXPECT_FALSE(Physics::Raycast(Vector3{}, Vector3{0.0f, 0.0f, 1.0f}, &hit));
    EXPECT_TRUE(s_PhysicsQueryFakes.recordZeroOnEntry);
    // Covers the whole record after the call. The fake writes nothing on a miss, so zero bytes
    // here come from the wrapper's clearing.
    EXPECT_TRUE(PhysicsQueryAllZero(hit));

    // Makes the record non-zero again, since the first call left it cleared. The capsule fake then
    // records its own finding in recordZeroOnEntry, replacing the one from the ray cast.
    hit.m_Distance = 99.0f;
    EXPECT_FALSE(Physics::SphereCast(Ray{{}, {0.0f, 0.0f, 1.0f}}, 1.0f, &hit, 1.0f, 1));
    EXPECT_TRUE(s_PhysicsQueryFakes.recordZeroOnEntry);
    EXPECT_EQ(nullptr, hit.get_collider());

    // From here on the fake hits, and the values set below must come back through the getters
    // unaltered.
    s_PhysicsQueryFakes.hitAnything = true;
    s_PhysicsQueryFakes.hit.m_Point = {1.0f, 2.0f, 3.0f};
    s_PhysicsQueryFakes.hit.m_Distance = 6.5f;
    s_PhysicsQueryFakes.hit.m_Collider = Handle<Collider>(&m_Native);
    EXPECT_TRUE(Physics::Raycast(Ray{{}, {0.0f, 0.0f, 1.0f}}, &hit));
    EXPECT_EQ(s_PhysicsQueryFakes.hit.m_Collider, hit.get_collider());
    EXPECT_EQ(6.5f, hit.get_distance());
    ExpectSameVector3({1.0f, 2.0f, 3.0f}, hit.get_point(), "point");
}

TEST_F(PhysicsQueryFakeTest, RaycastAllReturnsTheEnginesArrayAndGravityTheZeroFilledLocal)
{
    // Two elements so that a real array exists; what matters is that the wrapper returns this same
    // pointer and not a copy.
    s_PhysicsQueryFakes.allHits = scriptrt::NewArray<RaycastHit>(2);
    EXPECT_EQ(s_PhysicsQueryFakes.allHits, Physics::RaycastAll(Vector3{}, Vector3{1.0f, 0.0f, 0.0f}));

    // writeGravity is still false, so the fake leaves the output untouched and the zeros can only
    // come from the wrapper's own variable.
    ExpectSameVector3({0.0f, 0.0f, 0.0f}, Physics::get_gravity(), "unwritten gravity");
    s_PhysicsQueryFakes.writeGravity = true;
    s_PhysicsQueryFakes.gravity = {0.0f, -9.81f, 0.0f};
    ExpectSameVector3({0.0f, -9.81f, 0.0f}, Physics::get_gravity(), "gravity");
}

// The 2D counterpart of PhysicsQueryForm, with a depth range in place of the trigger.
struct Physics2DQueryForm
{
    const char* form;
    std::function<void()> call;
    const char* native;
    // Rows for the point queries use 0, matching the value the loop puts into the record
    // beforehand.
    float distance;
    int32_t layerMask;
    float minDepth;
    float maxDepth;
};

// Every 2D overload: what reaches the engine, with each omitted argument at its default.
TEST_F(PhysicsQueryFakeTest, EveryPhysics2DOverloadPassesItsArgumentsAndTheDefaults)
{
    // Serves as the ray's origin in the cast rows and as the tested point in the overlap rows.
    const Vector2 o{1.0f, 2.0f};
    const Vector2 d{0.0f, 3.0f};
    const Ray ray{{1.0f, 2.0f, -10.0f}, {0.0f, 0.0f, 1.0f}};
    // Omitted arguments must arrive as infinite distance, mask -5 and depths from minus to plus
    // infinity. For example, the form that stops at min records 4, 32, -1 and plus infinity, so
    // only the upper depth is filled in.
    const std::vector<Physics2DQueryForm> forms = {
        {"(o, d)", [&] { Physics2D::Raycast(o, d); }, "Raycast2D", kQueryInfinity, -5, -kQueryInfinity, kQueryInfinity},
        {"(o, d, distance)", [&] { Physics2D::Raycast(o, d, 4.0f); }, "Raycast2D", 4.0f, -5, -kQueryInfinity,
         kQueryInfinity},
        {"(o, d, distance, mask)", [&] { Physics2D::Raycast(o, d, 4.0f, 32); }, "Raycast2D", 4.0f, 32, -kQueryInfinity,
         kQueryInfinity},
        {"(o, d, distance, mask, min)", [&] { Physics2D::Raycast(o, d, 4.0f, 32, -1.0f); }, "Raycast2D", 4.0f, 32,
         -1.0f, kQueryInfinity},
        {"(o, d, distance, mask, min, max)", [&] { Physics2D::Raycast(o, d, 4.0f, 32, -1.0f, 2.0f); }, "Raycast2D",
         4.0f, 32, -1.0f, 2.0f},
        {"OverlapPoint(p, mask)", [&] { Physics2D::OverlapPoint(o, 32); }, "OverlapPoint", 0.0f, 32, -kQueryInfinity,
         kQueryInfinity},
        {"OverlapPointAll(p, mask)", [&] { Physics2D::OverlapPointAll(o, 32); }, "OverlapPointAll", 0.0f, 32,
         -kQueryInfinity, kQueryInfinity},
    };
    for (const Physics2DQueryForm& form : forms)
    {
        s_PhysicsQueryFakes = PhysicsQueryFakes{};
        // The point fakes never write distance, so the reset value of -1 would fail against the 0
        // in their rows. The ray cast fake overwrites this, so its rows still check the real
        // argument.
        s_PhysicsQueryFakes.distance = 0.0f;
        form.call();
        EXPECT_EQ(form.native, s_PhysicsQueryFakes.native) << form.form;
        // The fakes fill different fields: the ray cast records an origin and a direction, the
        // point queries only a point. Comparing the wrong ones would look at values still at their
        // defaults.
        if (s_PhysicsQueryFakes.native == "Raycast2D")
        {
            ExpectSameVector2(o, s_PhysicsQueryFakes.origin2D, form.form);
            ExpectSameVector2(d, s_PhysicsQueryFakes.direction2D, form.form);
        }
        else
            ExpectSameVector2(o, s_PhysicsQueryFakes.point2D, form.form);
        EXPECT_EQ(form.distance, s_PhysicsQueryFakes.distance) << form.form;
        EXPECT_EQ(form.layerMask, s_PhysicsQueryFakes.layerMask) << form.form;
        EXPECT_EQ(form.minDepth, s_PhysicsQueryFakes.minDepth) << form.form;
        EXPECT_EQ(form.maxDepth, s_PhysicsQueryFakes.maxDepth) << form.form;
    }

    // Kept apart from the table above because this native takes a whole ray and no depth range.
    // Each entry pairs a call with the distance and mask it must record.
    const std::vector<std::pair<std::function<void()>, std::pair<float, int32_t>>> rayForms = {
        {[&] { Physics2D::GetRayIntersectionAll(ray); }, {kQueryInfinity, -5}},
        {[&] { Physics2D::GetRayIntersectionAll(ray, 4.0f); }, {4.0f, -5}},
        {[&] { Physics2D::GetRayIntersectionAll(ray, 4.0f, 32); }, {4.0f, 32}},
    };
    for (size_t i = 0; i < rayForms.size(); ++i)
    {
        // No distance needs presetting here, because the native behind all three forms records it.
        s_PhysicsQueryFakes = PhysicsQueryFakes{};
        rayForms[i].first();
        // The entries carry no label, so failures name the index: form 1 is the one that gives a
        // distance of 4 and leaves out the mask.
        const std::string where = "GetRayIntersectionAll form " + std::to_string(i);
        EXPECT_EQ("GetRayIntersectionAll", s_PhysicsQueryFakes.native) << where;
        ExpectSameVector3(ray.m_Origin, s_PhysicsQueryFakes.ray.m_Origin, where);
        ExpectSameVector3(ray.m_Direction, s_PhysicsQueryFakes.ray.m_Direction, where);
        EXPECT_EQ(rayForms[i].second.first, s_PhysicsQueryFakes.distance) << where;
        EXPECT_EQ(rayForms[i].second.second, s_PhysicsQueryFakes.layerMask) << where;
    }
}

// Game code tests `hit.collider` against null: a miss must give the all-zero record.
TEST_F(PhysicsQueryFakeTest, A2DMissReturnsANullColliderAndAHitWhatTheEngineWrote)
{
    // Misses because the fixture left hitAnything false. The 2D cast returns its record by value,
    // so here the zeroed record is the wrapper's own and not one the caller passed in.
    const RaycastHit2D miss = Physics2D::Raycast(Vector2{}, Vector2{1.0f, 0.0f});
    EXPECT_TRUE(s_PhysicsQueryFakes.recordZeroOnEntry);
    EXPECT_EQ(nullptr, miss.get_collider());
    // Checks every byte of the returned record, which covers the fields that the collider check
    // above does not look at.
    EXPECT_TRUE(PhysicsQueryAllZero(miss));

    s_PhysicsQueryFakes.hitAnything = true;
    s_PhysicsQueryFakes.hit2D.m_Point = {3.0f, 0.0f};
    s_PhysicsQueryFakes.hit2D.m_Fraction = 0.5f;
    s_PhysicsQueryFakes.hit2D.m_Collider = Handle<Collider2D>(&m_Native);
    // The distance of 6 does not enter into the result: the fraction read below is the 0.5 set on
    // the fake, passed through without any scaling.
    const RaycastHit2D hit = Physics2D::Raycast(Vector2{}, Vector2{1.0f, 0.0f}, 6.0f);
    EXPECT_TRUE(s_PhysicsQueryFakes.recordZeroOnEntry);
    EXPECT_EQ(s_PhysicsQueryFakes.hit2D.m_Collider, hit.get_collider());
    EXPECT_EQ(0.5f, hit.get_fraction());
    ExpectSameVector2({3.0f, 0.0f}, hit.get_point(), "point");
}

TEST_F(PhysicsQueryFakeTest, OverlapPointAndTheStartInCollidersSwitchAnswerWhatTheEngineSays)
{
    // overlapped is still null at this point, so the wrapper must pass a null answer on as null.
    EXPECT_EQ(nullptr, Physics2D::OverlapPoint(Vector2{}, 1));
    s_PhysicsQueryFakes.overlapped = Handle<Collider2D>(&m_Native);
    EXPECT_EQ(s_PhysicsQueryFakes.overlapped, Physics2D::OverlapPoint(Vector2{}, 1));
    // The pointer's identity is the whole check; the single element is never filled or read.
    s_PhysicsQueryFakes.allHits = scriptrt::NewArray<Collider2D*>(1);
    EXPECT_EQ(s_PhysicsQueryFakes.allHits, Physics2D::OverlapPointAll(Vector2{}, 1));

    // True goes first because the flag starts as false: a setter that never reached the native
    // would fail here, whereas setting false first would prove nothing.
    Physics2D::set_queriesStartInColliders(true);
    EXPECT_TRUE(Physics2D::get_queriesStartInColliders());
    Physics2D::set_queriesStartInColliders(false);
    EXPECT_FALSE(Physics2D::get_queriesStartInColliders());
}

// Scripts reach the forms without a hit record by name through the runtime.
TEST_F(PhysicsQueryFakeTest, TheRuntimeFindsTheQueriesByName)
{
    // The 2 is the number of parameters, which does not single out one overload: (origin,
    // direction), (ray, max) and (ray, &hit) all have two. The arguments below fit only the first,
    // so the lookup has to return that one.
    const scriptrt::Method* raycast = scriptrt::ClassGetMethodFromName(Physics::StaticClass(), "Raycast", 2);
    // Stops the test here if the lookup failed, because the method is invoked below.
    ASSERT_NE(nullptr, raycast);
    Vector3 origin{1.0f, 0.0f, 0.0f};
    Vector3 direction{0.0f, 1.0f, 0.0f};
    // The invoke call takes the address of each value, in parameter order, so both vectors must
    // stay alive until it returns. They are non-const because the array holds void*.
    void* arguments[] = {&origin, &direction};
    scriptrt::ManagedObject* exception = nullptr;
    // The instance is null because Raycast is static. A script exception would come back through
    // the last argument, which is why it is checked before the recorded values.
    scriptrt::RuntimeInvoke(raycast, nullptr, arguments, &exception);
    ASSERT_EQ(nullptr, exception);
    // Together these two checks confirm the overload: the name shows that no hit record was
    // involved, and the infinite distance shows that the second argument was taken as a direction
    // and not as a maximum.
    EXPECT_EQ("RaycastTest", s_PhysicsQueryFakes.native);
    EXPECT_EQ(kQueryInfinity, s_PhysicsQueryFakes.distance);
    // Only the lookup is checked for the 2D query; it is not invoked.
    EXPECT_NE(nullptr, scriptrt::ClassGetMethodFromName(Physics2D::StaticClass(), "OverlapPoint", 2));
}
} // namespace physicsqueryfaketests
