// Dependency links between a controller, its clips and its users, whichever side goes first.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
// A controller over a list of clips, each listed as often as it is used.
class ListedController final : public RuntimeAnimatorController
{
public:
    explicit ListedController(MemLabelIdentifier label) : RuntimeAnimatorController(label) {}
    const kinetra::ControllerConstant* GetControllerConstant() const override { return nullptr; }
    EngineString GetStringFromHash(uint32_t) const override { return EngineString(); }
    void GetClipInstanceIDs(dynamic_array<int32_t>& instanceIDs) const override
    {
        for (const int32_t clip : clips)
            instanceIDs.push_back(clip);
    }
    std::vector<int32_t> clips;
};

struct ControllerMessageHeard
{
    int32_t receiver;
    size_t usersLinked; // the controller's user links when the message arrived
};
std::vector<ControllerMessageHeard> s_ControllerMessagesHeard;
const ListedController* s_Controller = nullptr;
void RecordControllerMessage(Object* receiver, int, const MessageData&)
{
    s_ControllerMessagesHeard.push_back(ControllerMessageHeard{
        receiver->GetInstanceID(),
        s_Controller != nullptr ? const_cast<ListedController*>(s_Controller)->GetUserList().GetSize() : 0u});
}

class ControllerLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        MessageHandler& handler = GetMessageHandler();
        handler.Cleanup();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        handler.RegisterMessageCallback(&TypeOf::TextAsset, kOnDidModifyAnimatorController, &RecordControllerMessage,
                                        nullptr);
        handler.ResolveCallbacks();
        s_ControllerMessagesHeard.clear();
    }
    void TearDown() override
    {
        s_Controller = nullptr;
        ResetMessageHandlerForTests();
    }
    template <typename T> T& New()
    {
        T* object = VANTO_NEW(T, kMemTest)(kMemTest);
        Object::AssignNewInstanceID(object);
        return *object;
    }
};

TEST_F(ControllerLinksTest, AClipUsedTwiceLinksTwiceAndItsDestructionUnlinksBothSides)
{
    AnimationClip& walk = New<AnimationClip>();
    AnimationClip& run = New<AnimationClip>();
    ListedController& controller = New<ListedController>();
    controller.clips = {walk.GetInstanceID(), run.GetInstanceID(), walk.GetInstanceID(), 0, -12345};
    controller.RebuildClipDependencies();
    EXPECT_EQ(3u, controller.GetDependencyList().GetSize()) << "missing clips link nothing";
    EXPECT_EQ(2u, walk.GetUserList().GetSize());
    EXPECT_EQ(1u, run.GetUserList().GetSize());

    controller.RebuildClipDependencies();
    EXPECT_EQ(3u, controller.GetDependencyList().GetSize()) << "a rebuild replaces the links";
    EXPECT_EQ(2u, walk.GetUserList().GetSize());

    DestroyAndFreeObject(&walk);
    EXPECT_EQ(1u, controller.GetDependencyList().GetSize()) << "the controller's side went with the clip";
    EXPECT_EQ(&run, controller.GetDependencyList().GetLinkedOwner(0));
    DestroyAndFreeObject(&controller);
    EXPECT_EQ(0u, run.GetUserList().GetSize());
    DestroyAndFreeObject(&run);
}

TEST_F(ControllerLinksTest, ADestroyedControllerTellsItsUsersBeforeUnlinking)
{
    ListedController& controller = New<ListedController>();
    Object& first = New<TextAsset>();
    Object& second = New<TextAsset>();
    UserList firstNode(&first);
    UserList secondNode(&second);
    firstNode.AddUser(controller.GetUserList());
    secondNode.AddUser(controller.GetUserList());
    s_Controller = &controller;
    DestroyAndFreeObject(&controller);
    s_Controller = nullptr;
    ASSERT_EQ(2u, s_ControllerMessagesHeard.size());
    EXPECT_EQ(first.GetInstanceID(), s_ControllerMessagesHeard[0].receiver);
    EXPECT_EQ(2u, s_ControllerMessagesHeard[0].usersLinked) << "still linked while told";
    EXPECT_EQ(second.GetInstanceID(), s_ControllerMessagesHeard[1].receiver);
    EXPECT_EQ(0u, firstNode.GetSize());
    EXPECT_EQ(0u, secondNode.GetSize());
    DestroyAndFreeObject(&first);
    DestroyAndFreeObject(&second);
}

TEST(UserListLinks, RemovingFromTheMiddleKeepsEveryTwinInStep)
{
    // Three nodes all linked to a hub, then the middle one goes: the hub's moved link must still find its twin.
    UserList hub(nullptr);
    std::vector<std::unique_ptr<UserList>> users;
    for (int i = 0; i < 3; ++i)
    {
        users.push_back(std::make_unique<UserList>(nullptr));
        hub.AddUser(*users.back());
    }
    users[1].reset();
    EXPECT_EQ(2u, hub.GetSize());
    users[2].reset();
    EXPECT_EQ(1u, hub.GetSize());
    EXPECT_EQ(1u, users[0]->GetSize());
    hub.Clear();
    EXPECT_EQ(0u, users[0]->GetSize());
}
} // namespace
