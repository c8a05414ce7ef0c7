// The hand-over to a rigid body: a tween on an object with a body steps in the fixed steps only and
// hands each step's move or turn to the body, leaving the transform where it was; a body removed
// meanwhile ends the step after the transform was put back. With a physics world running, the engine's
// body takes each move and the fixed step after it carries the transform there.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Tween/TweenTestSupport.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Shims/PhysicsKit/Actors.h"

namespace transformhandovertests
{
using Game::TweenEngine;
using tweentestsupport::NearVector;
using tweentestsupport::s_TweenFakes;
using tweentestsupport::SameVector;
using VantoEngine::GameObject;
using VantoEngine::Quaternion;
using VantoEngine::Vector3;

class TransformHandOverTest : public tweentestsupport::TweenFamilyTest
{
protected:
    // Steps a tween took: one per fixed step, each advancing its running time by the fixed step.
    static size_t StepsTaken(const TweenEngine* tween)
    {
        return static_cast<size_t>(std::lround(tween->runningTime / VantoEngine::Time::get_fixedDeltaTime()));
    }
};

TEST_F(TransformHandOverTest, AMoveOfABodyStepsInTheFixedStepsThroughMovePositionAndLeavesTheTransform)
{
    GameObject* object = MakeObject();
    AddRigidbody(object);
    TweenEngine::TranslateTo(object,
                             Table({{"position", Boxed(Vector3{10.0f, 0.0f, 0.0f})}, {"ease", Text("linear")}}));
    TweenEngine* tween = object->GetComponent<TweenEngine>();
    TweenFrames(2);
    ASSERT_TRUE(tween->usesPhysics);
    ASSERT_FALSE(s_TweenFakes.bodyMoves.empty());
    EXPECT_EQ(StepsTaken(tween), s_TweenFakes.bodyMoves.size());
    const float fixedStep = VantoEngine::Time::get_fixedDeltaTime();
    for (const tweentestsupport::TweenFakeNativeRecord::BodyMove& move : s_TweenFakes.bodyMoves)
    {
        EXPECT_FALSE(move.isRotation);
        EXPECT_EQ(fixedStep, move.deltaTime); // never in Update, whose delta time is the frame's
    }
    EXPECT_TRUE(SameVector(Vector3{}, Position(object)));
    // Each move asks for the eased position of its step: the last one for the percentage before the
    // advance that followed it.
    const float lastApplied = (tween->runningTime - fixedStep) / tween->duration;
    EXPECT_TRUE(NearVector(Vector3{10.0f * lastApplied, 0.0f, 0.0f}, s_TweenFakes.bodyMoves.back().position, 1e-4f));
    EXPECT_TRUE(SameVector(s_TweenFakes.bodyMoves.back().position, tween->poseAfter));
    EXPECT_TRUE(SameVector(Vector3{}, tween->poseBefore));
}

TEST_F(TransformHandOverTest, ATurnOfABodyGoesThroughMoveRotation)
{
    GameObject* object = MakeObject();
    AddRigidbody(object);
    TweenEngine::TurnTo(object, Table({{"rotation", Boxed(Vector3{0.0f, 90.0f, 0.0f})}, {"ease", Text("linear")}}));
    TweenFrames(6);
    ASSERT_FALSE(s_TweenFakes.bodyMoves.empty());
    for (const tweentestsupport::TweenFakeNativeRecord::BodyMove& move : s_TweenFakes.bodyMoves)
        EXPECT_TRUE(move.isRotation);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(0.0f, 90.0f, 0.0f), s_TweenFakes.bodyMoves.back().rotation), 0.05f);
    EXPECT_LT(Quaternion::Angle(Quaternion::get_identity(), TransformOf(object)->get_rotation()), 0.05f);
    EXPECT_EQ(0, RegistryCount());
}

TEST_F(TransformHandOverTest, ABodyRemovedMidTweenEndsEachStepWithTheTransformPutBack)
{
    GameObject* object = MakeObject();
    AddRigidbody(object);
    TweenEngine::TranslateTo(object, Table({{"position", Boxed(Vector3{10.0f, 0.0f, 0.0f})}}));
    TweenEngine* tween = object->GetComponent<TweenEngine>();
    TweenFrame();
    VantoEngine::Object::DestroyImmediate(object->GetComponent<VantoEngine::Rigidbody>());
    const size_t moves = s_TweenFakes.bodyMoves.size();
    const float percentage = tween->percentage;
    LogCapture log;
    TweenFrame();
    EXPECT_EQ(moves, s_TweenFakes.bodyMoves.size());
    EXPECT_EQ(percentage, tween->percentage); // no advance after a failed step
    EXPECT_TRUE(SameVector(Vector3{}, Position(object)));
    bool raised = false;
    for (const LogCapture::Message& message : log.Messages())
        raised = raised || message.text.find("NullReferenceException") != std::string::npos;
    EXPECT_TRUE(raised);
}
// The engine's physics world in the fixture: its manager in its slot and its fixed step after each
// FixedUpdate, so a tween's moves reach the engine's body and the simulation carries them out.
class TransformHandOverPhysicsTest : public TransformHandOverTest
{
protected:
    void SetUp() override
    {
        UseEngineBodyMoves([] { GetPhysicsManager().FixedUpdate(); });
        TransformHandOverTest::SetUp();
        Collider::InitializeClass();
        ::Rigidbody::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        PhysicsManager::InitializeClass();
        m_Manager =
            static_cast<PhysicsManager*>(Object::Produce(&TypeOf::PhysicsManager, 0, kMemTest, kCreateObjectDefault));
        SetManagerByIndex(ManagerContext::kPhysicsManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }

    void TearDown() override
    {
        TransformHandOverTest::TearDown();
        SetManagerByIndex(ManagerContext::kPhysicsManager, nullptr);
        DestroyAndFreeObject(m_Manager);
        PhysicsManager::CleanupClass();
    }

    // A kinematic engine body on the object, as a tweened rig has.
    static ::Rigidbody& AddKinematicBody(GameObject* object)
    {
        AddRigidbody(object);
        VantoEngine::Rigidbody* body = object->GetComponent<VantoEngine::Rigidbody>();
        body->set_isKinematic(true);
        return *static_cast<::Rigidbody*>(body->GetNativePtr());
    }

    // Where the simulation has the body.
    static Vector3 ActorPosition(const ::Rigidbody& body)
    {
        const Vector3f at = FromKit(body.GetActor()->GetGlobalPose().p);
        return Vector3{at.x, at.y, at.z};
    }

    PhysicsManager* m_Manager = nullptr;
};

TEST_F(TransformHandOverPhysicsTest, EachMoveOfAKinematicBodyIsReachedAtTheFixedStepAfterIt)
{
    GameObject* object = MakeObject();
    ::Rigidbody& body = AddKinematicBody(object);
    TweenEngine::TranslateTo(object,
                             Table({{"position", Boxed(Vector3{10.0f, 0.0f, 0.0f})}, {"ease", Text("linear")}}));
    TweenEngine* tween = object->GetComponent<TweenEngine>();
    TweenFrames(2);
    ASSERT_GE(s_TweenFakes.bodyMoves.size(), 20u);
    // The body was where the step before had sent it, and no further: one fixed step per move.
    EXPECT_TRUE(SameVector(Vector3{}, s_TweenFakes.bodyMoves.front().bodyAt));
    for (size_t i = 1; i < s_TweenFakes.bodyMoves.size(); ++i)
        EXPECT_TRUE(NearVector(s_TweenFakes.bodyMoves[i - 1].position, s_TweenFakes.bodyMoves[i].bodyAt, 1e-4f)) << i;
    EXPECT_TRUE(NearVector(s_TweenFakes.bodyMoves.back().position, Position(object), 1e-4f));
    EXPECT_GT(X(object), 1.0f);

    TweenFrames(4);
    EXPECT_FALSE(Alive(tween));
    EXPECT_TRUE(NearVector(Vector3{10.0f, 0.0f, 0.0f}, Position(object), 1e-4f));
    EXPECT_TRUE(NearVector(Vector3{10.0f, 0.0f, 0.0f}, ActorPosition(body), 1e-4f));
}

TEST_F(TransformHandOverPhysicsTest, ATurnOfAKinematicBodyEndsWithTheTransformTurned)
{
    GameObject* object = MakeObject();
    AddKinematicBody(object);
    TweenEngine::TurnTo(object, Table({{"rotation", Boxed(Vector3{0.0f, 90.0f, 0.0f})}, {"ease", Text("linear")}}));
    TweenFrames(6);
    ASSERT_FALSE(s_TweenFakes.bodyMoves.empty());
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(0.0f, 90.0f, 0.0f), TransformOf(object)->get_rotation()), 0.05f);
    EXPECT_TRUE(SameVector(Vector3{}, Position(object)));
}
} // namespace transformhandovertests
