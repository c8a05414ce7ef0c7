/*
 * Checks which enter, stay and exit messages two touching colliders produce and in what order. The
 * fixture puts a probe, a box collider and, when asked, a rigid body on a game object; probes
 * write lines such as Box:OnCollisionEnter2D:Ground to one shared log, which the tests read. Some
 * tests step the world and so exercise its own listener, while others feed a real contact by hand
 * to a second listener that the world does not call. The log is cleared after preparatory steps so
 * that what follows is counted alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/TestData/Physics2DMessageProbe.h"
#include "Runtime/Physics2D/TestData/Physics2DWorldTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using physics2dtests::Physics2DMessageProbe;
using physics2dtests::Physics2DWorldTest;

class CollisionListener2DTest : public Physics2DWorldTest
{
protected:
    void SetUp() override
    {
        Physics2DWorldTest::SetUp();
        Physics2DMessageProbe::RegisterCallbacks(GetMessageHandler());
        GetMessageHandler().ResolveCallbacks();
    }

    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            m_Manager->FixedUpdate();
    }

    // A probe on the game object first, then the box (and a body when asked).
    BoxCollider2D& MakeProbed(const char* name, const Vector3f& position, const Vector2f& size, bool withBody,
                              Physics2DMessageProbe** probe = nullptr)
    {
        GameObject& gameObject = MakeObject(name, position);
        Physics2DMessageProbe& attached = Physics2DMessageProbe::Attach(gameObject, name, m_Log);
        if (probe != nullptr)
            *probe = &attached;
        BoxCollider2D& box = AddBox(gameObject, size);
        if (withBody)
            AddBody(gameObject);
        return box;
    }

    // The top edge lies at y = 0, as the centre is at -0.5 and the height is 1. A unit box placed
    // at y = 0.49 therefore reaches down to -0.01 and overlaps the ground from the first step.
    BoxCollider2D& MakeGround() { return MakeProbed("Ground", Vector3f(0, -0.5f, 0), Vector2f(40, 1), false); }

    // Null when the body has no contact, so callers assert before using the result. A step has to
    // run first, since the world makes contacts while stepping.
    static b2Contact* FirstContact(const Collider2D& collider)
    {
        b2ContactLink* link = collider.GetShapesBody()->GetContactList();
        return link != nullptr ? link->contact : nullptr;
    }

    // The log without its order: the two sides of a record hear it in the contact's shape order.
    std::vector<std::string> Sorted() const
    {
        std::vector<std::string> sorted = m_Log;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    size_t Count(const std::string& entry) const { return size_t(std::count(m_Log.begin(), m_Log.end(), entry)); }

    std::vector<std::string> m_Log;
};

// The box starts with its lower edge at y = 0.5, so it has to fall before it touches; the 40 steps
// leave room for the fall and for some resting contact. However long that lasts, one enter per
// side is expected.
TEST_F(CollisionListener2DTest, AFallingBoxEntersStaysAndExitsOncePerSide)
{
    MakeGround();
    BoxCollider2D& box = MakeProbed("Box", Vector3f(0, 1, 0), Vector2f::one, true);
    Step(40);
    EXPECT_EQ(1u, Count("Box:OnCollisionEnter2D:Ground"));
    EXPECT_EQ(1u, Count("Ground:OnCollisionEnter2D:Box"));
    EXPECT_GT(Count("Box:OnCollisionStay2D:Ground"), 0u);
    const auto enter = std::find(m_Log.begin(), m_Log.end(), "Box:OnCollisionEnter2D:Ground");
    const auto stay = std::find(m_Log.begin(), m_Log.end(), "Box:OnCollisionStay2D:Ground");
    EXPECT_LT(enter, stay);

    m_Log.clear();
    // Moving the box far off ends the contact; of the two steps that follow, the second would show
    // a stray stay or a repeated exit.
    box.GetGameObject().QueryTransform()->SetPosition(Vector3f(0, 10, 0));
    Step(2);
    EXPECT_EQ((std::vector<std::string>{"Box:OnCollisionExit2D:Ground", "Ground:OnCollisionExit2D:Box"}), Sorted())
        << "no stay after the end";
}

// Two core contacts between one pair of colliders are one pair: one enter, and the exit only with the last.
TEST_F(CollisionListener2DTest, TwoShapePairsOfOneColliderPairReportOneEnterAndOneExit)
{
    MakeGround();
    BoxCollider2D& box = MakeProbed("Box", Vector3f(0, 0.49f, 0), Vector2f::one, true);
    // Not attached to the world, so it hears just the calls made below. The world's own listener
    // logs the same pair during the step, hence the clear before the first call.
    CollisionListener2D listener;
    Step(); // the world makes the core contact
    b2Contact* contact = FirstContact(box);
    ASSERT_NE(nullptr, contact);
    m_Log.clear();
    listener.BeginContact(contact);
    // Passing the same contact again is enough, because the listener counts calls per collider
    // pair: the count goes from 1 to 2.
    listener.BeginContact(contact); // a second shape pair of the same colliders
    listener.ReportCollisions();
    EXPECT_EQ(1u, Count("Box:OnCollisionEnter2D:Ground"));
    m_Log.clear();
    listener.EndContact(contact);
    // The count is back at 1 and the pair is still kTouching, so with the box awake a stay goes
    // out.
    listener.ReportCollisions();
    EXPECT_EQ(0u, Count("Box:OnCollisionExit2D:Ground")) << "one shape pair still touches";
    EXPECT_EQ(1u, Count("Box:OnCollisionStay2D:Ground"));
    m_Log.clear();
    listener.EndContact(contact);
    // The count reaches 0 after a reported enter, so the pair becomes kEnded, sends its exit to
    // both sides and is erased.
    listener.ReportCollisions();
    EXPECT_EQ((std::vector<std::string>{"Box:OnCollisionExit2D:Ground", "Ground:OnCollisionExit2D:Box"}), Sorted());
    EXPECT_EQ(0u, listener.GetPairCount());
}

// A begin and an end with no report between them leave kBeganAndEnded, which queues two reports
// with two receivers each, hence four lines. The first two must be enters and the last two exits;
// inside each half the order depends on which shape came first, so the halves are sorted. Triggers
// are run as well because Send picks other messages for them.
TEST_F(CollisionListener2DTest, APairBegunAndEndedBeforeAReportHearsEnterThenExit)
{
    for (const bool trigger : {false, true})
    {
        SCOPED_TRACE(trigger ? "trigger" : "collision");
        m_Log.clear();
        BoxCollider2D& ground = MakeGround();
        ground.SetIsTrigger(trigger);
        BoxCollider2D& box = MakeProbed("Box", Vector3f(0, 0.49f, 0), Vector2f::one, true);
        Step();
        b2Contact* contact = FirstContact(box);
        ASSERT_NE(nullptr, contact);
        CollisionListener2D listener;
        m_Log.clear();
        listener.BeginContact(contact);
        listener.EndContact(contact);
        listener.ReportCollisions();
        const std::string kind = trigger ? "OnTrigger" : "OnCollision";
        // Stops the test here on a wrong count, since the ranges built from begin() + 2 below need
        // the lines to exist.
        ASSERT_EQ(4u, m_Log.size());
        std::vector<std::string> enters(m_Log.begin(), m_Log.begin() + 2);
        std::vector<std::string> exits(m_Log.begin() + 2, m_Log.end());
        std::sort(enters.begin(), enters.end());
        std::sort(exits.begin(), exits.end());
        EXPECT_EQ((std::vector<std::string>{"Box:" + kind + "Enter2D:Ground", "Ground:" + kind + "Enter2D:Box"}),
                  enters);
        EXPECT_EQ((std::vector<std::string>{"Box:" + kind + "Exit2D:Ground", "Ground:" + kind + "Exit2D:Box"}), exits);
        DestroyObjectWithChecks(&box.GetGameObject());
        DestroyObjectWithChecks(&ground.GetGameObject());
    }
}

// A rebuilt collider that touches again before the report neither exits nor enters again; one that no
// longer touches exits.
TEST_F(CollisionListener2DTest, RebuildingATouchingColliderReportsOnlyARealEnd)
{
    struct Case
    {
        const char* what;
        Vector2f newSize;
        bool exits;
    };
    // From a centre at y = 0.49 the first size keeps the lower edge near -0.01. The second, with
    // its offset of 0.3, puts it near 0.49 + 0.3 - 0.25 = 0.54, clear of the ground's top at 0.
    const Case cases[] = {
        {"still touching", Vector2f(1.2f, 1.0f), false},
        {"lifted off", Vector2f(1.0f, 0.5f), true},
    };
    for (const bool trigger : {false, true})
        for (const Case& test : cases)
        {
            SCOPED_TRACE(testing::Message() << test.what << (trigger ? " trigger" : " collision"));
            BoxCollider2D& ground = MakeGround();
            ground.SetIsTrigger(trigger);
            // Offset up so a shorter box no longer reaches the ground.
            BoxCollider2D& box = MakeProbed("Box", Vector3f(0, 0.49f, 0), Vector2f::one, true);
            // Without gravity the box does not fall back after being lifted, and a body that does
            // not sleep keeps its pair eligible for the stay counted at the end.
            box.GetAttachedRigidbody(false)->SetGravityScale(0.0f);
            box.GetAttachedRigidbody(false)->SetSleepMode(Rigidbody2D::kNeverSleep);
            box.SetOffset(Vector2f(0, 0.0f));
            Step(2);
            const std::string kind = trigger ? "OnTrigger" : "OnCollision";
            ASSERT_EQ(1u, Count("Box:" + kind + "Enter2D:Ground"));
            m_Log.clear();
            box.SetOffset(Vector2f(0, test.exits ? 0.3f : 0.0f));
            box.SetSize(test.newSize);
            // This one step decides: if the shapes begin touching again before the report, the
            // pair returns to kTouching and sends a stay; if not, kEndedByChange turns into an
            // exit.
            Step();
            EXPECT_EQ(0u, Count("Box:" + kind + "Enter2D:Ground"));
            EXPECT_EQ(test.exits ? 1u : 0u, Count("Box:" + kind + "Exit2D:Ground"));
            EXPECT_EQ(test.exits ? 0u : 1u, Count("Box:" + kind + "Stay2D:Ground"));
            m_Log.clear();
            DestroyObjectWithChecks(&box.GetGameObject());
            DestroyObjectWithChecks(&ground.GetGameObject());
        }
}

// Disabling must end the pair silently, unlike moving the box away. Two steps are run so that a
// late exit or stay would show up too.
TEST_F(CollisionListener2DTest, DisablingATouchingColliderReportsNoExit)
{
    MakeGround();
    BoxCollider2D& box = MakeProbed("Box", Vector3f(0, 0.49f, 0), Vector2f::one, true);
    Step(2);
    ASSERT_EQ(1u, Count("Box:OnCollisionEnter2D:Ground"));
    m_Log.clear();
    box.SetEnabled(false);
    Step(2);
    // The streamed part is evaluated just when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(m_Log.empty()) << m_Log.front();
}

// The ground has no rigid body and does not count as awake, so putting the box to sleep is enough
// to silence the stay. The pair is kept meanwhile, which is why waking the box brings a stay
// again.
TEST_F(CollisionListener2DTest, SleepingBodiesHearNoStays)
{
    MakeGround();
    BoxCollider2D& box = MakeProbed("Box", Vector3f(0, 0.49f, 0), Vector2f::one, true);
    Step(2);
    m_Log.clear();
    box.GetAttachedRigidbody(false)->SetSleeping(true);
    Step();
    EXPECT_EQ(0u, Count("Box:OnCollisionStay2D:Ground"));
    box.GetAttachedRigidbody(false)->SetSleeping(false);
    Step();
    EXPECT_EQ(1u, Count("Box:OnCollisionStay2D:Ground"));
}

// The side A receiver is handed the record flipped (it hears of B); side B's the record as it is.
TEST_F(CollisionListener2DTest, EachSideIsHandedTheRecordFacingTheOther)
{
    Physics2DMessageProbe* groundProbe = nullptr;
    Physics2DMessageProbe* boxProbe = nullptr;
    MakeProbed("Ground", Vector3f(0, -0.5f, 0), Vector2f(40, 1), false, &groundProbe);
    MakeProbed("Box", Vector3f(0, 0.49f, 0), Vector2f::one, true, &boxProbe);
    Step();
    ASSERT_EQ(2u, m_Log.size());
    const Collision2DRecord& heardByBox = boxProbe->lastRecord;
    const Collision2DRecord& heardByGround = groundProbe->lastRecord;
    // Which collider is A depends on the contact's shape order, so the test reads it from the
    // record and derives both expected flags. The normal's sign depends on it too, hence the
    // absolute value below.
    const bool boxIsA = heardByBox.colliderA->GetGameObject().GetName() == std::string("Box");
    EXPECT_EQ(boxIsA, heardByBox.flipped);
    EXPECT_EQ(!boxIsA, heardByGround.flipped);
    EXPECT_GT(heardByBox.pointCount, 0);
    EXPECT_NEAR(1.0f, std::abs(heardByBox.manifold.normal.y), 1e-4f);
}

// The box is disabled from inside the first enter. With the setting on, Send stops before the
// other side and the log has one line; with it off, both sides hear the enter and it has two.
TEST_F(CollisionListener2DTest, AChangeInACallbackStopsTheRestOnlyWhenTheSettingsSaySo)
{
    for (const bool stops : {true, false})
    {
        SCOPED_TRACE(stops ? "stops" : "goes on");
        m_Settings->SetChangeStopsCallbacks(stops);
        m_Log.clear();
        Physics2DMessageProbe* boxProbe = nullptr;
        Physics2DMessageProbe* groundProbe = nullptr;
        BoxCollider2D& ground = MakeProbed("Ground", Vector3f(0, -0.5f, 0), Vector2f(40, 1), false, &groundProbe);
        BoxCollider2D& box = MakeProbed("Box", Vector3f(0, 0.49f, 0), Vector2f::one, true, &boxProbe);
        // Whichever side hears the enter first disables the box.
        auto disable = [&] { box.SetEnabled(false); };
        boxProbe->onMessage = groundProbe->onMessage = disable;
        Step();
        EXPECT_EQ(stops ? 1u : 2u, m_Log.size());
        // Cleared before the objects go, since the callback holds a reference to the box.
        boxProbe->onMessage = groundProbe->onMessage = nullptr;
        DestroyObjectWithChecks(&box.GetGameObject());
        DestroyObjectWithChecks(&ground.GetGameObject());
    }
}
} // namespace

namespace
{
// A receiver that destroys a collider, a body or a whole object from its callback: refused while the
// step reports (a script's Destroy waits for the step's end), and done after the step the pair ends cleanly.
TEST_F(CollisionListener2DTest, DestroyingFromACallbackWaitsForTheStepAndThenEndsThePair)
{
    enum class Target
    {
        OwnCollider,
        OwnBody,
        OtherObject
    };
    struct Case
    {
        const char* name;
        bool trigger; // the ground is a trigger and the box destroys on its first stay
        Target target;
    };
    const Case cases[] = {
        {"collision enter, own collider", false, Target::OwnCollider},
        {"collision enter, own body", false, Target::OwnBody},
        {"collision enter, the other object", false, Target::OtherObject},
        {"trigger stay, own collider", true, Target::OwnCollider},
        {"trigger stay, own body", true, Target::OwnBody},
        {"trigger stay, the other object", true, Target::OtherObject},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_Log.clear();
        Physics2DMessageProbe* groundProbe = nullptr;
        BoxCollider2D& ground = MakeProbed("Ground", Vector3f(0, -0.5f, 0), Vector2f(40, 1), false, &groundProbe);
        ground.SetIsTrigger(test.trigger);
        Physics2DMessageProbe* boxProbe = nullptr;
        BoxCollider2D& box = MakeProbed("Box", Vector3f(0, 0.49f, 0), Vector2f::one, true, &boxProbe);
        GameObject& boxObject = box.GetGameObject();
        const int32_t groundId = ground.GetGameObject().GetInstanceID();
        auto target = [&]() -> Object*
        {
            if (test.target == Target::OwnCollider)
                return &box;
            if (test.target == Target::OwnBody)
                return boxObject.QueryComponentByType(&TypeOf::Rigidbody2D);
            return &ground.GetGameObject();
        };
        // Taken while the target exists: after the destroy its address is stale, and the id is
        // what can still be looked up.
        const int32_t targetId = target()->GetInstanceID();
        const std::string when = test.trigger ? "Box:OnTriggerStay2D:Ground" : "Box:OnCollisionEnter2D:Ground";
        bool asked = false;
        boxProbe->onMessage = [&]
        {
            // Comparing the last log line relies on the probe logging a message before it calls
            // this. The flag limits the attempt to one, which the single expected log message
            // depends on.
            if (!asked && m_Log.back() == when)
            {
                asked = true;
                DestroyObjectWithChecks(target());
            }
        };
        {
            LogCapture refused;
            // The trigger cases need at least two steps, because the first brings the enter and
            // the stay follows in a later one.
            Step(3);
            EXPECT_TRUE(asked);
            const auto messages = refused.Messages();
            ASSERT_EQ(1u, messages.size());
            EXPECT_NE(std::string::npos, messages[0].text.find("immediately is not permitted during physics"));
        }
        boxProbe->onMessage = nullptr;
        ASSERT_NE(nullptr, FindObjectInRegistry(targetId)) << "nothing is destroyed under the listener";
        DestroyObjectWithChecks(target()); // where the delayed destroy runs: between steps
        EXPECT_EQ(nullptr, FindObjectInRegistry(targetId));
        m_Log.clear();
        // An exit line is accepted here; a stay would mean that the listener still holds the pair.
        Step(3);
        for (const std::string& entry : m_Log)
            EXPECT_EQ(std::string::npos, entry.find("Stay")) << entry << ": the pair is gone";
        // In the cases that destroy the other object the ground is already gone, so it is looked
        // up by id and not through the reference.
        if (Object* groundLeft = FindObjectInRegistry(groundId))
            DestroyObjectWithChecks(groundLeft);
        DestroyObjectWithChecks(&boxObject);
        Step();
    }
}
} // namespace
