// A game class whose fields are registered out of their declaration order, copied by the engine's
// instantiate as a scene's prefabs are: each field keeps its own value, and only the reference to the
// copied hierarchy itself is redirected to the copy.
#include <gtest/gtest.h>

#include "Game/GameTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"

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
};
} // namespace

SCRIPTRT_CLASS(PrefabFieldOrderHolder, "Game.dll", "GameTests", "PrefabFieldOrderHolder", VantoEngine::NovaBehaviour)
{
    c.AddField("count", &PrefabFieldOrderHolder::count);
    c.AddField("first", &PrefabFieldOrderHolder::first);
    c.AddField("last", &PrefabFieldOrderHolder::last);
    c.AddField("flag", &PrefabFieldOrderHolder::flag);
    c.AddField("middle", &PrefabFieldOrderHolder::middle);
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
} // namespace
