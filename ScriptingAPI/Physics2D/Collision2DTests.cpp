// A script hears a 2D collision through the engine: the world's contact, the listener's record, the
// message to the behaviour and the managed Collision2D the 2D physics fills for it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Physics2D/Collision2D.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"

namespace collision2dapitests
{
constexpr const char* kCollision2DAssembly = "Collision2DApiTests.dll";

// What one side heard in its first OnCollisionEnter2D, copied out of the managed collision.
struct HeardCollision
{
    VantoEngine::NovaBehaviour* hearer = nullptr;
    scriptrt::ManagedObject* collider = nullptr;
    scriptrt::ManagedObject* rigidbody = nullptr;
    std::vector<VantoEngine::ContactPoint2D> contacts;
    VantoEngine::Vector2 relativeVelocity;
    bool enabled = false;
};

std::vector<HeardCollision> s_Heard;

class CollisionHearer : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CollisionHearer)
public:
    void OnCollisionEnter2D(VantoEngine::Collision2D* collision)
    {
        HeardCollision heard;
        heard.hearer = this;
        if (collision != nullptr)
        {
            heard.collider = collision->get_collider();
            heard.rigidbody = collision->get_rigidbody();
            if (auto* contacts = collision->get_contacts())
                for (size_t i = 0; i < contacts->Length(); ++i)
                    heard.contacts.push_back((*contacts)[i]);
            heard.relativeVelocity = collision->get_relativeVelocity();
            heard.enabled = collision->get_enabled();
        }
        s_Heard.push_back(heard);
    }
};

SCRIPTRT_CLASS(CollisionHearer, kCollision2DAssembly, "Game", "CollisionHearer", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&CollisionHearer::OnCollisionEnter2D>("OnCollisionEnter2D");
}

class Collision2DApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    Collision2DApiTest() : ScriptingApiEngineTest(kCollision2DAssembly) {}

    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        s_Heard.clear();
        Collider2D::InitializeClass();
        Rigidbody2D::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_Settings = static_cast<Physics2DSettings*>(
            Object::Produce(&TypeOf::Physics2DSettings, 0, kMemTest, kCreateObjectDefault));
        m_Settings->Reset();
        SetManagerByIndex(ManagerContext::kPhysics2DSettings, m_Settings);
        m_PreviousPhysics2D = GetIPhysics2D();
        m_Physics = std::make_unique<Physics2DManager>();
        SetIPhysics2D(m_Physics.get());
        Physics2DState::Create();
    }

    void TearDown() override
    {
        DestroyGameObjects(); // before the world they live in
        Physics2DState::Destroy();
        SetIPhysics2D(m_PreviousPhysics2D);
        m_Physics.reset();
        SetManagerByIndex(ManagerContext::kPhysics2DSettings, nullptr);
        DestroyAndFreeObject(m_Settings);
        s_Heard.clear();
        ScriptingApiEngineTest::TearDown();
    }

    struct Hearing
    {
        NovaBehaviour* script = nullptr;
        BoxCollider2D* box = nullptr;
        Rigidbody2D* body = nullptr;
    };

    // A hearing behaviour's object with a box at `position`, and a body when asked.
    Hearing MakeBox(const char* name, const Vector3f& position, const Vector2f& size, bool withBody)
    {
        NovaBehaviour& behaviour = MakeBehaviour(CollisionHearer::StaticClass(), name);
        GameObject& gameObject = behaviour.GetGameObject();
        gameObject.QueryTransform()->SetPosition(position);
        auto& box =
            *static_cast<BoxCollider2D*>(AddComponentInternal(gameObject, TypeOf::BoxCollider2D.persistentTypeID));
        box.SetSize(size);
        Hearing made{&behaviour, &box, nullptr};
        if (withBody)
            made.body =
                static_cast<Rigidbody2D*>(AddComponentInternal(gameObject, TypeOf::Rigidbody2D.persistentTypeID));
        return made;
    }

    static scriptrt::ManagedObject* Wrap(Object* object) { return GetOrCreateScriptingWrapper(object); }

    static const HeardCollision* HeardBy(Object* hearer)
    {
        for (const HeardCollision& heard : s_Heard)
            if (static_cast<scriptrt::ManagedObject*>(heard.hearer) == Wrap(hearer))
                return &heard;
        return nullptr;
    }

    Physics2DSettings* m_Settings = nullptr;
    std::unique_ptr<Physics2DManager> m_Physics;
    IPhysics2D* m_PreviousPhysics2D = nullptr;
};

TEST_F(Collision2DApiTest, AFallingBoxsScriptAndTheGroundsHearEachOtherWithTheContactTurnedTheirWay)
{
    const Hearing ground = MakeBox("Ground", Vector3f(0, -0.5f, 0), Vector2f(40, 1), false);
    const Hearing box = MakeBox("Box", Vector3f(0, 1, 0), Vector2f::one, true);
    ASSERT_NE(nullptr, box.body);
    for (int i = 0; i < 200 && s_Heard.size() < 2; ++i)
        m_Physics->FixedUpdate();
    ASSERT_EQ(2u, s_Heard.size()) << "one enter for each side";

    const HeardCollision* boxHeard = HeardBy(box.script);
    const HeardCollision* groundHeard = HeardBy(ground.script);
    ASSERT_NE(nullptr, boxHeard);
    ASSERT_NE(nullptr, groundHeard);

    EXPECT_EQ(Wrap(ground.box), boxHeard->collider) << "the box hears of the ground";
    EXPECT_EQ(nullptr, boxHeard->rigidbody) << "the ground has no body";
    EXPECT_EQ(Wrap(box.box), groundHeard->collider);
    EXPECT_EQ(Wrap(box.body), groundHeard->rigidbody);
    EXPECT_TRUE(boxHeard->enabled);
    EXPECT_TRUE(groundHeard->enabled);

    ASSERT_EQ(2u, boxHeard->contacts.size()) << "a box flat on the ground touches at two corners";
    ASSERT_EQ(2u, groundHeard->contacts.size());
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(0.0f, boxHeard->contacts[i].m_Point.y, 0.05f);
        EXPECT_NEAR(0.5f, std::abs(boxHeard->contacts[i].m_Point.x), 0.05f);
        // The normal points from the other party to the receiver; the contact names the other's collider first.
        EXPECT_NEAR(1.0f, boxHeard->contacts[i].m_Normal.y, 1e-5f);
        EXPECT_NEAR(-1.0f, groundHeard->contacts[i].m_Normal.y, 1e-5f);
        EXPECT_EQ(Wrap(ground.box), boxHeard->contacts[i].m_Collider);
        EXPECT_EQ(Wrap(box.box), boxHeard->contacts[i].m_OtherCollider);
        EXPECT_EQ(Wrap(box.box), groundHeard->contacts[i].m_Collider);
        EXPECT_EQ(Wrap(ground.box), groundHeard->contacts[i].m_OtherCollider);
    }
    // The receiver's own velocity less the other's: the falling box sees itself going down.
    EXPECT_LT(boxHeard->relativeVelocity.y, -0.5f);
    EXPECT_NEAR(-groundHeard->relativeVelocity.y, boxHeard->relativeVelocity.y, 1e-5f);
}
} // namespace collision2dapitests
