// The hand-over to a rigid body: a tween on an object with a body steps in the fixed steps only and
// hands each step's move or turn to the body, leaving the transform where it was; a body removed
// meanwhile ends the step after the transform was put back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Tween/TweenTestSupport.h"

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
} // namespace transformhandovertests
