// Collision and controller-hit reports as the physics integrations fill them: which component a report
// stands for (the rigid body while alive, else the collider), the null-reference error without one, the
// contacts' enumerator and the layout the engine writes field by field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Physics/Collision.h"
#include "ScriptingAPI/Physics/ControllerColliderHit.h"
#include "ScriptingAPI/Physics/PhysicsFakeEngine.h"
#include "ScriptingAPI/Physics2D/Collision2D.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace collisionfaketests
{
using physicsfakes::s_PhysicsFakeComponents;
using scriptingapifakes::s_FakeEngine;
using scriptingapifakes::ScriptingApiFakeTest;
using scriptingapitests::Raised;
using VantoEngine::CharacterController;
using VantoEngine::Collider;
using VantoEngine::Collider2D;
using VantoEngine::Collision;
using VantoEngine::Collision2D;
using VantoEngine::ContactPoint;
using VantoEngine::ContactPoint2D;
using VantoEngine::ControllerColliderHit;
using VantoEngine::GameObject;
using VantoEngine::Rigidbody;
using VantoEngine::Rigidbody2D;
using VantoEngine::Transform;
using VantoEngine::Vector3;

// Only the start of what Raised returns is compared with this, so text after the type name does
// not matter.
constexpr const char* kCollisionNullReference = "System.NullReferenceException";

// Gives each test a live body transform, collider transform and game object to be answered with.
// The fakes are global objects the tests write to and read back, so set-up and tear-down have to
// bracket every test.
class CollisionFakeTest : public ScriptingApiFakeTest
{
protected:
    // The base fixture goes first, so the physics fakes and the handles are added on top of what
    // it prepares.
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        physicsfakes::InstallPhysicsComponentFakes();
        // All these handles claim the same native address. The expectations therefore compare
        // handle pointers, which is how a body's transform is told from a collider's.
        s_PhysicsFakeComponents.bodyTransform = Handle<Transform>(&m_Native);
        s_PhysicsFakeComponents.colliderTransform = Handle<Transform>(&m_Native);
        s_FakeEngine.gameObject = Handle<GameObject>(&m_Native);
    }
    void TearDown() override
    {
        // The fakes outlive the fixture while m_Native does not. Assigning a fresh value drops
        // handles to the old address and the recorded questions before the next test.
        s_PhysicsFakeComponents = physicsfakes::PhysicsFakeComponents{};
        ScriptingApiFakeTest::TearDown();
    }

    // Allocation goes through the runtime by class rather than with C++ new, since the tests later
    // use a report as a managed object, for instance as the target of RuntimeInvoke.
    template <class T> static T* NewReport() { return static_cast<T*>(scriptrt::ObjectNew(T::StaticClass())); }

    int m_Native = 0; // the address live handles claim
};

// rfind with position 0 can match at the start alone, which makes this a prefix test. An empty
// string, as from a call that raised nothing, gives false.
bool CollisionRaisedNullReference(const std::string& raised)
{
    return raised.rfind(kCollisionNullReference, 0) == 0;
}

// Walks one report through three states of its body (live, destroyed, null), then repeats the
// first two for the 2D report.
TEST_F(CollisionFakeTest, AReportStandsForTheLiveRigidBodyElseTheCollider)
{
    auto* collision = NewReport<Collision>();
    collision->m_Rigidbody = Handle<Rigidbody>(&m_Native);
    collision->m_Collider = Handle<Collider>(&m_Native);
    // Tells the fakes which component is the body, so that its transform can differ from the
    // collider's.
    s_PhysicsFakeComponents.body = collision->m_Rigidbody;
    EXPECT_EQ(collision->m_Rigidbody, collision->get_bodyOrCollider());
    EXPECT_EQ(s_PhysicsFakeComponents.bodyTransform, collision->get_transform());
    EXPECT_EQ(s_FakeEngine.gameObject, collision->get_gameObject());
    // Body and collider would both yield the same fake game object, so the returned value proves
    // little. The recorded component shows which of them was asked.
    EXPECT_EQ(collision->m_Rigidbody, s_FakeEngine.gameObjectAskedOf);

    // The body was destroyed: its handle stays in the report, but the collider answers.
    collision->m_Rigidbody = Handle<Rigidbody>();
    // get_rigidbody hands back the stored handle even when it is dead; the liveness test belongs
    // to get_bodyOrCollider.
    EXPECT_EQ(collision->m_Rigidbody, collision->get_rigidbody());
    EXPECT_EQ(collision->m_Collider, collision->get_bodyOrCollider());
    EXPECT_EQ(s_PhysicsFakeComponents.colliderTransform, collision->get_transform());
    EXPECT_EQ(collision->m_Collider, s_PhysicsFakeComponents.transformAskedOf);
    // The result is dropped on purpose: the call is made for the component it leaves in
    // gameObjectAskedOf.
    collision->get_gameObject();
    EXPECT_EQ(collision->m_Collider, s_FakeEngine.gameObjectAskedOf);

    // No body at all.
    collision->m_Rigidbody = nullptr;
    EXPECT_EQ(collision->m_Collider, collision->get_bodyOrCollider());

    auto* collision2D = NewReport<Collision2D>();
    collision2D->m_Rigidbody = Handle<Rigidbody2D>(&m_Native);
    collision2D->m_Collider = Handle<Collider2D>(&m_Native);
    // The 2D report has its own body slot in the fakes but shares the two transforms with the 3D
    // one.
    s_PhysicsFakeComponents.body2D = collision2D->m_Rigidbody;
    EXPECT_EQ(s_PhysicsFakeComponents.bodyTransform, collision2D->get_transform());
    collision2D->get_gameObject();
    EXPECT_EQ(collision2D->m_Rigidbody, s_FakeEngine.gameObjectAskedOf);
    collision2D->m_Rigidbody = Handle<Rigidbody2D>();
    EXPECT_EQ(s_PhysicsFakeComponents.colliderTransform, collision2D->get_transform());
    collision2D->get_gameObject();
    EXPECT_EQ(collision2D->m_Collider, s_FakeEngine.gameObjectAskedOf);
}

// With a dead body and no collider, or with neither, there is nothing to ask: the null-reference error,
// before any engine call.
TEST_F(CollisionFakeTest, AReportWithNothingToStandForRaisesTheNullReferenceError)
{
    auto* collision = NewReport<Collision>();
    collision->m_Rigidbody = Handle<Rigidbody>();
    // Finding nothing is not itself an error: get_bodyOrCollider returns null, and the getters
    // that need a component raise.
    EXPECT_EQ(nullptr, collision->get_bodyOrCollider());
    EXPECT_TRUE(CollisionRaisedNullReference(Raised([&] { collision->get_transform(); })));
    EXPECT_TRUE(CollisionRaisedNullReference(Raised([&] { collision->get_gameObject(); })));

    // This report has neither a body nor a collider, whereas the 3D one above holds a dead body.
    auto* collision2D = NewReport<Collision2D>();
    EXPECT_TRUE(CollisionRaisedNullReference(Raised([&] { collision2D->get_transform(); })));
    EXPECT_TRUE(CollisionRaisedNullReference(Raised([&] { collision2D->get_gameObject(); })));

    // A controller hit has no body field of its own, so a null collider is enough to make all
    // three getters raise.
    auto* hit = NewReport<ControllerColliderHit>();
    EXPECT_TRUE(CollisionRaisedNullReference(Raised([&] { hit->get_rigidbody(); })));
    EXPECT_TRUE(CollisionRaisedNullReference(Raised([&] { hit->get_gameObject(); })));
    EXPECT_TRUE(CollisionRaisedNullReference(Raised([&] { hit->get_transform(); })));
    // These three records together show that no transform, attached body or other logged engine
    // call was requested before the errors.
    EXPECT_EQ(nullptr, s_PhysicsFakeComponents.transformAskedOf);
    EXPECT_EQ(0, s_PhysicsFakeComponents.attachedAsked);
    EXPECT_TRUE(s_FakeEngine.calls.empty());
}

TEST_F(CollisionFakeTest, ZeroForceIsZeroAndTheFieldsReadAsTheEngineWroteThem)
{
    auto* collision = NewReport<Collision>();
    // The components differ from one another, so a getter that returned the wrong field or axis
    // would not match.
    collision->m_Impulse = {1.0f, 2.0f, 3.0f};
    collision->m_RelativeVelocity = {-4.0f, 0.0f, 0.5f};
    const Vector3 zero = Collision::get_zeroForce();
    EXPECT_EQ(0.0f, zero.x);
    EXPECT_EQ(0.0f, zero.y);
    EXPECT_EQ(0.0f, zero.z);
    EXPECT_EQ(3.0f, collision->get_impulse().z);
    EXPECT_EQ(-4.0f, collision->get_relativeVelocity().x);

    auto* collision2D = NewReport<Collision2D>();
    // A newly made report reads as disabled because its word is still zero. The 2 that follows has
    // its lowest bit clear, so a getter that tested that bit or compared with 1 would fail.
    EXPECT_FALSE(collision2D->get_enabled());
    collision2D->m_Enabled = 2; // any nonzero word is set
    EXPECT_TRUE(collision2D->get_enabled());
}

// The contacts enumerate in order, each boxed as a contact point; without contacts the enumerator is
// the null-reference error.
TEST_F(CollisionFakeTest, TheEnumeratorWalksTheContactsInOrder)
{
    auto* collision = NewReport<Collision>();
    // A new report has a null contacts array, which is a different case from an array of length
    // zero.
    EXPECT_TRUE(CollisionRaisedNullReference(Raised([&] { collision->GetEnumerator(); })));

    collision->m_Contacts = scriptrt::NewArray<ContactPoint>(3);
    // Separations become 0.5, 1.5 and 2.5. A float holds these exactly, so the final comparison
    // can be exact.
    for (int i = 0; i < 3; ++i)
        (*collision->m_Contacts)[static_cast<size_t>(i)].m_Separation = static_cast<float>(i) + 0.5f;
    // As a script's loop over the report gets it: through the enumerable interface.
    scriptrt::ManagedObject* exception = nullptr;
    // The method is looked up on the interface and invoked on the report, so this also checks that
    // the report's class implements it.
    scriptrt::ManagedObject* enumerator = scriptrt::RuntimeInvoke(
        scriptrt::ClassGetMethodFromName(scriptrt::IEnumerable::StaticClass(), "GetEnumerator", 0), collision, nullptr,
        &exception);
    // Assertions rather than expectations, since the steps below use the enumerator and would have
    // nothing to work on.
    ASSERT_EQ(nullptr, exception);
    ASSERT_NE(nullptr, enumerator);
    // The enumerator's concrete class is taken from the object itself, so the test does not depend
    // on its name.
    scriptrt::Class* klass = scriptrt::ObjectGetClass(enumerator);
    const scriptrt::Method* moveNext = scriptrt::ClassGetMethodFromName(klass, "MoveNext", 0);
    const scriptrt::Method* current = scriptrt::ClassGetMethodFromName(klass, "get_Current", 0);
    ASSERT_NE(nullptr, moveNext);
    ASSERT_NE(nullptr, current);
    std::vector<float> separations;
    // MoveNext's bool comes back boxed and has to be unboxed to be read. With three contacts it is
    // true three times, and the fourth call ends the loop.
    while (
        *static_cast<bool*>(scriptrt::ObjectUnbox(scriptrt::RuntimeInvoke(moveNext, enumerator, nullptr, &exception))))
    {
        scriptrt::ManagedObject* boxed = scriptrt::RuntimeInvoke(current, enumerator, nullptr, &exception);
        ASSERT_EQ(nullptr, exception);
        // The class is checked before the unboxed pointer is cast, because the cast itself checks
        // nothing.
        ASSERT_EQ(ContactPoint::StaticClass(), scriptrt::ObjectGetClass(boxed));
        separations.push_back(static_cast<ContactPoint*>(scriptrt::ObjectUnbox(boxed))->get_separation());
    }
    // Covers the last MoveNext, whose false result skipped the check inside the loop.
    EXPECT_EQ(nullptr, exception);
    // Comparing whole vectors checks count, order and values at once.
    EXPECT_EQ((std::vector<float>{0.5f, 1.5f, 2.5f}), separations);
}

TEST_F(CollisionFakeTest, ANewControllerHitDoesNotPushUntilSetAndAsksTheCollidersBody)
{
    auto* hit = NewReport<ControllerColliderHit>();
    EXPECT_FALSE(hit->get_push());
    hit->set_push(true);
    EXPECT_TRUE(hit->get_push());
    // Reads the raw word as well, since the engine side sees the field and not the getter: true is
    // stored as exactly 1.
    EXPECT_EQ(1, hit->m_Push);
    hit->set_push(false);
    EXPECT_FALSE(hit->get_push());

    // The controller is live too, so the checks below also show that the collider is asked and not
    // the controller.
    hit->m_Controller = Handle<CharacterController>(&m_Native);
    hit->m_Collider = Handle<Collider>(&m_Native);
    s_PhysicsFakeComponents.body = Handle<Rigidbody>(&m_Native);
    EXPECT_EQ(s_PhysicsFakeComponents.body, hit->get_rigidbody());
    EXPECT_EQ(hit->m_Collider, s_PhysicsFakeComponents.attachedAskedOf);
    // The collider's own transform and game object, even with a body attached.
    EXPECT_EQ(s_PhysicsFakeComponents.colliderTransform, hit->get_transform());
    EXPECT_EQ(hit->m_Collider, s_PhysicsFakeComponents.transformAskedOf);
    EXPECT_EQ(s_FakeEngine.gameObject, hit->get_gameObject());
    EXPECT_EQ(hit->m_Collider, s_FakeEngine.gameObjectAskedOf);
}

// The integrations fill the reports field by field in this order; the collector must see every reference.
TEST_F(CollisionFakeTest, ReportFieldsKeepTheirOrderAndTheirReferencesAreScanned)
{
    // Returns the offsets in the order of the names. An unknown field yields 0, which matches no
    // expected offset, so a renamed field fails the comparison instead of dereferencing null.
    const auto offsets = [](scriptrt::Class* klass, std::initializer_list<const char*> names)
    {
        std::vector<uint32_t> found;
        for (const char* name : names)
        {
            const scriptrt::Field* field = scriptrt::ClassGetFieldFromName(klass, name);
            found.push_back(field != nullptr ? field->offset : 0u);
        }
        return found;
    };
    // Fields start at 16. Each Vector3 takes 12 bytes, giving 28 and 40, and each reference takes
    // 8, giving 48 and 56.
    EXPECT_EQ((std::vector<uint32_t>{16, 28, 40, 48, 56}),
              offsets(Collision::StaticClass(),
                      {"m_Impulse", "m_RelativeVelocity", "m_Rigidbody", "m_Collider", "m_Contacts"}));
    // Here the three references come first, at 16, 24 and 32. The relative velocity takes 8 bytes,
    // from 40 to 48.
    EXPECT_EQ((std::vector<uint32_t>{16, 24, 32, 40, 48}),
              offsets(Collision2D::StaticClass(),
                      {"m_Rigidbody", "m_Collider", "m_Contacts", "m_RelativeVelocity", "m_Enabled"}));
    // Two references, then three vectors at 32, 44 and 56; the move length at 68 and the push word
    // at 72 take 4 bytes each.
    EXPECT_EQ((std::vector<uint32_t>{16, 24, 32, 44, 56, 68, 72}),
              offsets(ControllerColliderHit::StaticClass(), {"m_Controller", "m_Collider", "m_Point", "m_Normal",
                                                             "m_MoveDirection", "m_MoveLength", "m_Push"}));
    // Offsets of a value type are counted as in its boxed form, so they start at 16 as well.
    EXPECT_EQ((std::vector<uint32_t>{16, 28, 40, 44, 48}),
              offsets(ContactPoint::StaticClass(), {"m_Point", "m_Normal", "m_ThisColliderInstanceID",
                                                    "m_OtherColliderInstanceID", "m_Separation"}));
    // A 2D contact holds references, so its class must carry the flag for arrays of contacts to be
    // scanned.
    EXPECT_TRUE(ContactPoint2D::StaticClass()->hasReferences);
    EXPECT_EQ(32u, scriptrt::ClassArrayElementSize(ContactPoint2D::StaticClass()));
    // Array elements carry no object header: the last field ends at 48 + 4 = 52, and 52 - 16 = 36.
    EXPECT_EQ(36u, scriptrt::ClassArrayElementSize(ContactPoint::StaticClass()));
}
} // namespace collisionfaketests
