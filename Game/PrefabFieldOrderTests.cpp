// A game class whose fields are registered out of their declaration order, copied by the engine's
// instantiate as a scene's prefabs are: each field keeps its own value, and only the references into
// the copied hierarchy are redirected to the copies, also those to behaviours copied after the holder.
#include <gtest/gtest.h>

#include "Game/GameTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"

namespace
{
class PrefabFieldOrderHolder final : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PrefabFieldOrderHolder)
public:
    VantoEngine::GameObject* first = nullptr;
    bool flag = false;
    VantoEngine::GameObject* middle = nullptr;
    VantoEngine::GameObject* last = nullptr;
    int32_t count = 0;
    PrefabFieldOrderHolder* partner = nullptr;
};
} // namespace

SCRIPTRT_CLASS(PrefabFieldOrderHolder, "Game.dll", "GameTests", "PrefabFieldOrderHolder", VantoEngine::NovaBehaviour)
{
    c.AddField("count", &PrefabFieldOrderHolder::count);
    c.AddField("first", &PrefabFieldOrderHolder::first);
    c.AddField("last", &PrefabFieldOrderHolder::last);
    c.AddField("flag", &PrefabFieldOrderHolder::flag);
    c.AddField("middle", &PrefabFieldOrderHolder::middle);
    c.AddField("partner", &PrefabFieldOrderHolder::partner);
}

namespace
{
class PrefabFieldOrderTest : public gametestsupport::GameEngineTest
{
protected:
    PrefabFieldOrderHolder* MakeHolder(const char* name, bool active = true)
    {
        return static_cast<PrefabFieldOrderHolder*>(
            MakePrefab(PrefabFieldOrderHolder::StaticClass(), name, active).GetInstance());
    }
};

TEST_F(PrefabFieldOrderTest, InstantiatedCopyKeepsEachFieldRegisteredOutOfDeclarationOrder)
{
    VantoEngine::GameObject* outsideA = MakeHolder("Outside A")->get_gameObject();
    VantoEngine::GameObject* outsideB = MakeHolder("Outside B")->get_gameObject();
    PrefabFieldOrderHolder* prefab = MakeHolder("Prefab", false);
    VantoEngine::GameObject* self = prefab->get_gameObject();
    prefab->first = outsideA;
    prefab->flag = true;
    prefab->middle = self;
    prefab->last = outsideB;
    prefab->count = 42;

    VantoEngine::GameObject* copy = VantoEngine::Object::Instantiate(self);
    ASSERT_NE(nullptr, copy);
    auto* copied = copy->GetComponent<PrefabFieldOrderHolder>();
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(outsideA, copied->first);
    EXPECT_EQ(copy, copied->middle) << "the reference to the copied object leads to the copy";
    EXPECT_EQ(outsideB, copied->last);
    EXPECT_TRUE(copied->flag);
    EXPECT_EQ(42, copied->count);
    VantoEngine::Object::DestroyImmediate(copy);
}

// The holder names a behaviour further down its prefab, on a child and on its own object after it:
// both are copied after the holder, and the copy's references still lead to their copies.
TEST_F(PrefabFieldOrderTest, ReferencesToBehavioursCopiedAfterTheHolderLeadToTheirCopies)
{
    NovaBehaviour& native = MakePrefab(PrefabFieldOrderHolder::StaticClass(), "Root", false);
    auto* root = static_cast<PrefabFieldOrderHolder*>(native.GetInstance());
    PrefabFieldOrderHolder* child = MakeHolder("Child");
    child->get_transform()->set_parent(root->get_transform());
    auto* beside = static_cast<PrefabFieldOrderHolder*>(
        AddPrefabBehaviour(native.GetGameObject(), PrefabFieldOrderHolder::StaticClass()).GetInstance());
    root->partner = child;
    child->partner = beside;
    beside->partner = root;

    VantoEngine::GameObject* copy = VantoEngine::Object::Instantiate(root->get_gameObject());
    ASSERT_NE(nullptr, copy);
    auto* copiedRoot = copy->GetComponent<PrefabFieldOrderHolder>();
    ASSERT_NE(nullptr, copiedRoot);
    ASSERT_NE(nullptr, copiedRoot->partner) << "the child's copy";
    PrefabFieldOrderHolder* copiedChild = copiedRoot->partner;
    EXPECT_NE(child, copiedChild);
    EXPECT_EQ(copy->get_transform(), copiedChild->get_transform()->get_parent());
    ASSERT_NE(nullptr, copiedChild->partner);
    EXPECT_EQ(copy, copiedChild->partner->get_gameObject()) << "the copy of the behaviour beside the root";
    EXPECT_NE(copiedRoot, copiedChild->partner);
    EXPECT_EQ(copiedRoot, copiedChild->partner->partner);
    VantoEngine::Object::DestroyImmediate(copy);
}
} // namespace
