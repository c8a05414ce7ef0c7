// A controller asset's clip layout and how changes of its clips, and its own end, reach its users.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ControllerFixtureTestSupport.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tools/Serialize/AnimationClipWriter.h"

namespace
{
// One message as a user received it, kept in order of arrival.
struct Heard
{
    int32_t receiver;
    // Whether the controller the user plays still had its compiled controller when told.
    bool controllerStillThere;
};
// These are globals because the message callback is a plain function without access to the
// fixture. SetUp empties the list and TearDown clears the pointer, so nothing carries over between
// tests.
std::vector<Heard> s_Heard;
const AnimatorController* s_Played = nullptr;

void RecordControllerChange(Object* receiver, int, const MessageData&)
{
    // The flag is also false when no controller is being watched, so it means something only while
    // s_Played is set.
    s_Heard.push_back({receiver->GetInstanceID(), s_Played != nullptr && s_Played->GetControllerConstant() != nullptr});
}

// Users stand in for animators: objects linked to a controller's user list that hear its message.
class AnimatorControllerLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // The handler is shared by the whole process, so it is emptied and set up again for each
        // test, with its callbacks resolved last. TearDown resets it once more.
        MessageHandler& handler = GetMessageHandler();
        handler.Cleanup();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        AnimatorController::InitializeClass();
        handler.RegisterMessageCallback(&TypeOf::TextAsset, kOnDidModifyAnimatorController, &RecordControllerChange,
                                        nullptr);
        handler.ResolveCallbacks();
        s_Heard.clear();
        m_Clip =
            static_cast<AnimationClip*>(Object::Produce(&TypeOf::AnimationClip, 0, kMemTest, kCreateObjectDefault));
        // The clip needs no curves: these tests look at who is linked to it, not at what it plays.
        AnimationClipRecord record;
        record.muscleClipSize = 4096;
        record.muscleClip.stopTime = 1.0f;
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteAnimationClip(record, false, bytes);
        ReadObjectBytes(*m_Clip, bytes);
        m_Clip->AwakeFromLoad(0);
    }
    void TearDown() override
    {
        s_Played = nullptr;
        // The user lists go before the objects they were created for, since each list was given a
        // pointer to its object.
        m_Users.clear();
        for (Object* user : m_UserObjects)
            DestroyAndFreeObject(user);
        // Null when a test has already destroyed the clip itself.
        if (m_Clip != nullptr)
            DestroyAndFreeObject(m_Clip);
        ResetMessageHandlerForTests();
    }

    AnimatorControllerDescription Description() const
    {
        // The same clip fills four places, which is where the four links per controller in the
        // tests below come from.
        const SerializedReference clip{m_Clip->GetInstanceID(), 0};
        return ThreeStateController({clip, clip, clip, clip});
    }
    // A new user of the controller.
    Object& Use(AnimatorController& controller)
    {
        Object* user = Object::Produce(&TypeOf::TextAsset, 0, kMemTest, kCreateObjectDefault);
        m_UserObjects.push_back(user);
        // The list is held through a unique_ptr, so its address stays the same when m_Users grows
        // while the controller is linked to it.
        m_Users.push_back(std::make_unique<UserList>(user));
        m_Users.back()->AddUser(controller.GetUserList());
        return *user;
    }

    AnimationClip* m_Clip = nullptr;
    std::vector<Object*> m_UserObjects;
    std::vector<std::unique_ptr<UserList>> m_Users;
};

TEST_F(AnimatorControllerLinksTest, AHashTheTableLacksGivesTheEmptyString)
{
    LoadedController controller(Description());
    EXPECT_STREQ("Go", controller->GetStringFromHash(AnimatorNameHash("Go")).c_str());
    EXPECT_STREQ("", controller->GetStringFromHash(AnimatorNameHash("Jump")).c_str());
}

TEST_F(AnimatorControllerLinksTest, TheLayoutIsBuiltOnceAtTheFirstAwake)
{
    LoadedController controller(Description());
    const AnimationSetBindings* first = controller->GetAnimationSet();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(4u, first->clipSet->m_ClipCount);
    // Index 3 is the last of the four clip slots, so the repeated clip was not merged into one.
    EXPECT_EQ(m_Clip, first->clipSet->m_Clips[3].m_Clip);
    EXPECT_EQ(4u, m_Clip->GetUserList().GetSize()) << "one link per use of the clip";
    // Building the layout a second time would show up as a new address or as 8 links instead of 4.
    controller->AwakeFromLoad(0);
    EXPECT_EQ(first, controller->GetAnimationSet()) << "the second awake keeps the first layout";
    EXPECT_EQ(4u, m_Clip->GetUserList().GetSize());
}

TEST_F(AnimatorControllerLinksTest, AControllerWithoutACompiledControllerBuildsNoLayout)
{
    // Produced without reading any data, so the object has no compiled controller when it awakes.
    AnimatorController* controller = static_cast<AnimatorController*>(
        Object::Produce(&TypeOf::AnimatorController, 0, kMemTest, kCreateObjectDefault));
    controller->AwakeFromLoad(0);
    EXPECT_EQ(nullptr, controller->GetAnimationSet());
    DestroyAndFreeObject(controller);
}

TEST_F(AnimatorControllerLinksTest, DestroyingAControllerTellsEveryUserAfterItsDataWent)
{
    LoadedController controller(Description());
    const Object& first = Use(*controller);
    const Object& second = Use(*controller);
    // Lets the callback look at the controller while it is being destroyed. It is cleared right
    // after, before the pointer can be used on an object that is gone.
    s_Played = &*controller;
    controller.Destroy();
    s_Played = nullptr;
    ASSERT_EQ(2u, s_Heard.size());
    EXPECT_EQ(first.GetInstanceID(), s_Heard[0].receiver);
    EXPECT_EQ(second.GetInstanceID(), s_Heard[1].receiver);
    EXPECT_FALSE(s_Heard[0].controllerStillThere) << "a user rebinding then finds no controller";
    // A link left behind would let the clip send messages to a destroyed controller.
    EXPECT_EQ(0u, m_Clip->GetUserList().GetSize()) << "the clip links went with the controller";
}

TEST_F(AnimatorControllerLinksTest, AChangedOrDeletedClipReachesTheUsersOfEveryControllerPlayingIt)
{
    LoadedController walking(Description());
    LoadedController running(Description());
    const int32_t walker = Use(*walking).GetInstanceID();
    const int32_t runner = Use(*running).GetInstanceID();
    // Two controllers with four links each and one user apiece give 2 x 4 x 1 = 8 messages.
    m_Clip->SetName("Renamed");
    // Each controller links the clip once per use, and forwards each link's message.
    ASSERT_EQ(8u, s_Heard.size());
    EXPECT_EQ(4, std::count_if(s_Heard.begin(), s_Heard.end(), [&](const Heard& h) { return h.receiver == walker; }));
    EXPECT_EQ(4, std::count_if(s_Heard.begin(), s_Heard.end(), [&](const Heard& h) { return h.receiver == runner; }));

    // Emptied so that the count below covers the destruction alone.
    s_Heard.clear();
    DestroyAndFreeObject(m_Clip);
    // Keeps TearDown from freeing the clip a second time.
    m_Clip = nullptr;
    EXPECT_EQ(8u, s_Heard.size()) << "the clip's end is told the same way";
}
} // namespace
