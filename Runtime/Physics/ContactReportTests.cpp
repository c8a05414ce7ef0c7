/*
 * Checks which collision and trigger messages game objects receive, how often and in what order.
 * Probes attached to the objects write each message into one shared log as receiver, message and
 * other party, and the tests count or compare entries after a number of fixed steps. Two tests run
 * no step: they hand made-up contact pairs to OnContact and then call ProcessEvents, which sends
 * what was collected. Tests with several phases clear the log in between, so that each count
 * belongs to one phase.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Physics/TestData/PhysicsWorldTestSupport.h"
#include "Shims/PhysicsKit/SimulationEvents.h"

namespace
{
using physicstests::PhysicsMessageProbe;

constexpr int32_t kCollisionMessages = kHasCollisionEnterExit | kHasCollisionStay;

class ContactReportTest : public physicstests::PhysicsWorldTest
{
protected:
    // The top face lies at -0.5 + 0.5 = 0, so a unit box at rest has its centre at y = 0.5.
    BoxCollider& MakeGround() { return MakeBox("Ground", Vector3f(0.0f, -0.5f, 0.0f), Vector3f(40.0f, 1.0f, 40.0f)); }

    // A unit box with a body, its probe attached first so its shapes ask for the reports.
    Rigidbody& MakeBody(const char* name, const Vector3f& position, int32_t messages)
    {
        GameObject& holder = MakeObject(name, position);
        PhysicsMessageProbe::Attach(holder, name, messages, m_Log);
        Rigidbody& body = AddBody(holder);
        Add<BoxCollider>(holder, TypeOf::BoxCollider);
        return body;
    }

    // A static trigger box of size 2 at the origin with a probe.
    BoxCollider& MakeTrigger(int32_t messages = 0)
    {
        // No body is added, which keeps the trigger static. With size 2 it reaches from -1 to 1 on
        // each axis.
        GameObject& holder = MakeObject("Trigger");
        PhysicsMessageProbe::Attach(holder, "Trigger", messages, m_Log);
        BoxCollider& box = Add<BoxCollider>(holder, TypeOf::BoxCollider);
        box.SetSize(Vector3f(2.0f, 2.0f, 2.0f));
        box.SetIsTrigger(true);
        return box;
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Manager->FixedUpdate();
    }

    // Compares whole entries, so receiver, message and other party must all match.
    size_t Count(const std::string& entry) const { return std::count(m_Log.begin(), m_Log.end(), entry); }

    // One log for all probes of a test keeps the order of messages across receivers.
    std::vector<std::string> m_Log;
};

TEST_F(ContactReportTest, AFallingBodyEntersStaysOnTheGroundAndExitsWhenLifted)
{
    MakeGround();
    Rigidbody& body = MakeBody("Box", Vector3f(0.0f, 2.0f, 0.0f), kCollisionMessages);
    // Enough steps to fall the 1.5 units from 2.0 to 0.5 and settle there.
    Steps(150);
    Transform& transform = *body.GetGameObject().QueryTransform();
    EXPECT_NEAR(0.5f, transform.GetPosition().y, 0.01f);
    EXPECT_EQ(1u, Count("Box:OnCollisionEnter:Ground"));
    EXPECT_EQ(0u, Count("Box:OnCollisionExit:Ground"));
    const auto enter = std::find(m_Log.begin(), m_Log.end(), "Box:OnCollisionEnter:Ground");
    const auto stay = std::find(m_Log.begin(), m_Log.end(), "Box:OnCollisionStay:Ground");
    // A missing stay would be end(), which lies after the enter and would pass the order check
    // below, so the test stops here instead.
    ASSERT_NE(m_Log.end(), stay);
    EXPECT_LT(enter, stay) << "stay only after the enter";

    // Resting bodies sleep; a touching pair keeps reporting while awake.
    m_Log.clear();
    body.WakeUp();
    Steps(1);
    EXPECT_EQ(1u, Count("Box:OnCollisionStay:Ground"));

    m_Log.clear();
    transform.SetPosition(Vector3f(0.0f, 10.0f, 0.0f));
    // The first step without contact gives the exit; the second shows that it is not repeated and
    // that no stay follows.
    Steps(2);
    EXPECT_EQ(1u, Count("Box:OnCollisionExit:Ground"));
    EXPECT_EQ(0u, Count("Box:OnCollisionStay:Ground"));
}

TEST_F(ContactReportTest, APairFoundAndLostInOneStepHearsEnterThenExit)
{
    BoxCollider& ground = MakeGround();
    Rigidbody& body = MakeBody("Box", Vector3f(0.0f, 5.0f, 0.0f), kCollisionMessages);
    Collider& box = *static_cast<Collider*>(body.GetGameObject().QueryComponentByType(&TypeOf::BoxCollider));
    // The box hangs well above the ground and no step is run, so this report is the only source of
    // messages.
    physkit::ContactPairHeader header;
    header.actors[0] = body.GetActor();
    header.actors[1] = ground.GetShape()->GetActor();
    physkit::ContactPair pair;
    pair.shapes[0] = box.GetShape();
    pair.shapes[1] = ground.GetShape();
    // Both bits in one pair stand for a touch that began and ended within a single step. The enter
    // must be sent first, or the receiver would end up believing that it still touches.
    pair.events = physkit::kPairNotifyTouchFound | physkit::kPairNotifyTouchLost;
    m_Manager->OnContact(header, &pair, 1);
    m_Manager->ProcessEvents();
    // Comparing the whole log also rules out a stay between the two.
    EXPECT_EQ((std::vector<std::string>{"Box:OnCollisionEnter:Ground", "Box:OnCollisionExit:Ground"}), m_Log);
}

TEST_F(ContactReportTest, AReportOfARemovedActorOrShapeSendsNothing)
{
    BoxCollider& ground = MakeGround();
    Rigidbody& body = MakeBody("Box", Vector3f(0.0f, 5.0f, 0.0f), kCollisionMessages);
    Collider& box = *static_cast<Collider*>(body.GetGameObject().QueryComponentByType(&TypeOf::BoxCollider));
    physkit::ContactPairHeader header;
    header.actors[0] = body.GetActor();
    header.actors[1] = ground.GetShape()->GetActor();
    physkit::ContactPair pair;
    pair.shapes[0] = box.GetShape();
    pair.shapes[1] = ground.GetShape();
    // A found touch would normally send an enter, so an empty log can only come from the removal
    // flags.
    pair.events = physkit::kPairNotifyTouchFound;

    header.flags = physkit::kRemovedActor1;
    m_Manager->OnContact(header, &pair, 1);
    // The header flag is cleared so that the second report is refused for its removed shape alone.
    header.flags = 0;
    pair.flags = physkit::kRemovedShape0;
    m_Manager->OnContact(header, &pair, 1);
    m_Manager->ProcessEvents();
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(ContactReportTest, AColliderDestroyedBeforeTheDispatchIsPassedOver)
{
    BoxCollider& ground = MakeGround();
    PhysicsMessageProbe::Attach(ground.GetGameObject(), "Ground", kCollisionMessages, m_Log);
    // At y = 0.5 the box already touches the ground, so the first step reports the contact.
    Rigidbody& body = MakeBody("Box", Vector3f(0.0f, 0.5f, 0.0f), kCollisionMessages | kHasOnDidVelocityChange);
    // The probe is found under the FlareLayer type, here and in the next test.
    auto& probe = *static_cast<PhysicsMessageProbe*>(body.GetGameObject().QueryComponentByType(&TypeOf::FlareLayer));
    // The write-back's velocity message comes after the fetch collected the contact, before it is sent.
    Collider* doomed = &ground;
    // Captures the local by reference, which holds because the callback is needed only during the
    // step below. Clearing the pointer keeps a later call from destroying the collider twice.
    probe.onVelocityChange = [&doomed]
    {
        if (doomed != nullptr)
            DestroyObjectWithChecks(doomed);
        doomed = nullptr;
    };
    Steps(1);
    EXPECT_EQ(1u, Count("Box:OnDidVelocityChange:"));
    // The surviving side still gets its enter, with "gone" in place of the other party's name.
    EXPECT_EQ(1u, Count("Box:OnCollisionEnter:gone"));
    EXPECT_EQ(0u, Count("Ground:OnCollisionEnter:Box")) << "the gone collider's game object hears nothing";
}

TEST_F(ContactReportTest, ABodyThatAsksHearsItsVelocityAfterEachStep)
{
    Rigidbody& body = MakeBody("Box", Vector3f(0.0f, 5.0f, 0.0f), kHasOnDidVelocityChange);
    auto& probe = *static_cast<PhysicsMessageProbe*>(body.GetGameObject().QueryComponentByType(&TypeOf::FlareLayer));
    Steps(3);
    EXPECT_EQ(3u, Count("Box:OnDidVelocityChange:"));
    // The velocity handed to the handler is the one the body has after the step, not the one it
    // started with.
    EXPECT_FLOAT_EQ(body.GetVelocity().y, probe.lastVelocity.y);
    EXPECT_LT(probe.lastVelocity.y, 0.0f);
}

TEST_F(ContactReportTest, ATriggerHearsEnterAndExitOnceEach)
{
    MakeTrigger();
    // At x = 10 the unit box begins at 9.5, well clear of the trigger's edge at 1. Both probes ask
    // for no messages, yet both must hear enter and exit; only stay depends on a handler.
    Rigidbody& body = MakeBody("Box", Vector3f(10.0f, 0.0f, 0.0f), 0);
    // Without gravity the box stays where it is put, so only SetPosition starts or ends the
    // overlap.
    body.SetUseGravity(false);
    Transform& transform = *body.GetGameObject().QueryTransform();
    Steps(1);
    transform.SetPosition(Vector3f::zero);
    Steps(5);
    EXPECT_EQ(1u, Count("Trigger:OnTriggerEnter:Box"));
    EXPECT_EQ(1u, Count("Box:OnTriggerEnter:Trigger"));
    EXPECT_EQ(0u, Count("Trigger:OnTriggerStay:Box")) << "no one handles stay";
    transform.SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    Steps(5);
    EXPECT_EQ(1u, Count("Trigger:OnTriggerExit:Box"));
    EXPECT_EQ(1u, Count("Box:OnTriggerExit:Trigger"));
    // Two enters and two exits are the whole log, so no other message was sent.
    EXPECT_EQ(4u, m_Log.size());
}

TEST_F(ContactReportTest, AColliderDisabledInsideATriggerGetsNoExit)
{
    // The trigger handles stay, so a pair wrongly kept alive after the disabling would show up in
    // the log at each step.
    MakeTrigger(kHasOnTriggerStay);
    Rigidbody& body = MakeBody("Box", Vector3f::zero, 0);
    body.SetUseGravity(false);
    Steps(2);
    ASSERT_EQ(1u, Count("Trigger:OnTriggerEnter:Box"));
    m_Log.clear();
    auto& box = *static_cast<Collider*>(body.GetGameObject().QueryComponentByType(&TypeOf::BoxCollider));
    box.SetEnabled(false);
    Steps(3);
    // The text after << is evaluated only when the check fails, and then the log has a first
    // entry.
    EXPECT_TRUE(m_Log.empty()) << m_Log.front();
}

TEST_F(ContactReportTest, ATriggerShapeRemadeWhileTouchingGivesExitToTheRememberedColliders)
{
    BoxCollider& trigger = MakeTrigger();
    Rigidbody& body = MakeBody("Box", Vector3f::zero, 0);
    body.SetUseGravity(false);
    Steps(2);
    ASSERT_EQ(1u, Count("Box:OnTriggerEnter:Trigger"));
    m_Log.clear();
    // The old shape goes: the kit reports its pair lost under a key no collider holds any more.
    trigger.ReCreate();
    Steps(1);
    EXPECT_EQ(1u, Count("Box:OnTriggerExit:Trigger"));
    EXPECT_EQ(1u, Count("Trigger:OnTriggerExit:Box"));
}

TEST_F(ContactReportTest, AHandlerOfStayAddedInsideATriggerHearsStayFromTheNextStep)
{
    MakeTrigger();
    Rigidbody& body = MakeBody("Box", Vector3f::zero, 0);
    body.SetUseGravity(false);
    Steps(2);
    ASSERT_EQ(1u, Count("Box:OnTriggerEnter:Trigger"));
    EXPECT_EQ(0u, Count("Box:OnTriggerStay:Trigger"));
    m_Log.clear();
    // A second probe on the same object, under its own name, so that its entries can be told from
    // those of the first.
    PhysicsMessageProbe::Attach(body.GetGameObject(), "Listener", kHasOnTriggerStay, m_Log);
    EXPECT_TRUE(m_Log.empty());
    Steps(2);
    EXPECT_EQ(2u, Count("Listener:OnTriggerStay:Trigger"));
    // The trigger's own probe asks for nothing and still hears stay: a handler on the other party
    // is enough for both sides to be told.
    EXPECT_EQ(2u, Count("Trigger:OnTriggerStay:Box"));
}
} // namespace
