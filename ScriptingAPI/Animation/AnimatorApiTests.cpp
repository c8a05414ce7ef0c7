// The animator through the API against the engine's natives: name hashing, triggers, the state record that
// comes back by value, the controller getter, the manual update and a destroyed animator.

#include <gtest/gtest.h>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorControllerPlayable.h"
#include "Runtime/Animation/ControllerFixtureTestSupport.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"

namespace animatorapitests
{
using scriptingapitests::Raised;
using scriptrt::StringNew;

// Runs the script-side Animator against real engine natives. Where the script API has no way in,
// such as assigning a controller or reading a parameter back, the tests go through GetNativePtr to
// the engine's own ::Animator.
class AnimatorApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    AnimatorApiTest() : ScriptingApiEngineTest("AnimatorApiTests.dll") {}

    // Builds the game object through the script API and passes its native side to Track before the
    // component is added. The caller gets the script-side animator, still without a controller.
    VantoEngine::Animator* MakeAnimator()
    {
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(StringNew("Holder"));
        Track(*static_cast<::GameObject*>(holder->GetNativePtr()));
        return holder->AddComponent<VantoEngine::Animator>();
    }
};

TEST_F(AnimatorApiTest, NamesHashToTheControllersIdentifiersAndNoneToZero)
{
    // Null and empty text share the hash 0, so StringToHash accepts null without raising.
    EXPECT_EQ(0, VantoEngine::Animator::StringToHash(nullptr));
    EXPECT_EQ(0, VantoEngine::Animator::StringToHash(StringNew("")));
    // A fixed number pins the algorithm itself: if StringToHash and AnimatorNameHash changed
    // together, the comparison below would still pass but this one would not.
    EXPECT_EQ(static_cast<int32_t>(0x352441C2u), VantoEngine::Animator::StringToHash(StringNew("abc")));
    // The engine's hash is unsigned and the script's is int32_t, so the cast keeps the bits and a
    // hash above 0x7FFFFFFF shows as negative on both sides.
    EXPECT_EQ(static_cast<int32_t>(AnimatorNameHash("Base Layer.Idle")),
              VantoEngine::Animator::StringToHash(StringNew("Base Layer.Idle")));
}

TEST_F(AnimatorApiTest, TheStateRecordComesBackWholeAndTriggersReachTheController)
{
    VantoEngine::Animator* animator = MakeAnimator();
    ASSERT_NE(nullptr, animator);
    EXPECT_EQ(nullptr, animator->get_runtimeAnimatorController());
    // Without a controller, the query still returns a record, with a path hash of 0 and loop off,
    // instead of raising.
    const VantoEngine::AnimatorStateInfo none = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(0, none.get_fullPathHash());
    EXPECT_FALSE(none.get_loop());
    animator->SetTrigger(StringNew("Go")); // no graph: nothing happens

    LoadedController controller(ThreeStateController({{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    auto& native = *static_cast<::Animator*>(animator->GetNativePtr());
    // The controller is assigned on the native by instance ID, since the script class offers only
    // the getter.
    native.SetController(PPtr<RuntimeAnimatorController>(controller->GetInstanceID()));
    EXPECT_NE(nullptr, animator->get_runtimeAnimatorController());
    const VantoEngine::AnimatorStateInfo idle = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(static_cast<int32_t>(AnimatorNameHash("Base Layer.Idle")), idle.get_fullPathHash());
    EXPECT_EQ(static_cast<int32_t>(AnimatorNameHash("Idle")), idle.get_shortNameHash());
    EXPECT_TRUE(idle.get_loop()) << "the last field of the record arrives too";
    EXPECT_TRUE(idle.IsName(StringNew("Base Layer.Idle")));

    animator->SetTrigger(StringNew("Go"));
    // Starts false so that the first check passes only if GetBool writes true; the later check
    // needs it to write false over that true.
    bool go = false;
    // An ASSERT, because the next lines index element 0.
    ASSERT_EQ(1u, native.CollectControllerPlayables().size());
    native.CollectControllerPlayables()[0]->GetBool(AnimatorNameHash("Go"), go);
    EXPECT_TRUE(go);
    animator->ResetTrigger(StringNew("Go"));
    native.CollectControllerPlayables()[0]->GetBool(AnimatorNameHash("Go"), go);
    EXPECT_FALSE(go);
    // Same trigger through the hash overload, which takes the signed form of the engine's hash.
    animator->SetTrigger(static_cast<int32_t>(AnimatorNameHash("Go")));
    // The update starts the transition; the current state stays Idle while it blends.
    animator->Update(0.1f);
    EXPECT_EQ(static_cast<int32_t>(AnimatorNameHash("Base Layer.Idle")),
              animator->GetCurrentAnimatorStateInfo(0).get_fullPathHash());
    // The short name is enough for Play, while the state read after the update reports the full
    // path, "Base Layer.Stop".
    animator->Play(StringNew("Stop"), 0, 0.0f);
    animator->Update(0.1f);
    EXPECT_EQ(static_cast<int32_t>(AnimatorNameHash("Base Layer.Stop")),
              animator->GetCurrentAnimatorStateInfo(0).get_fullPathHash());
    // Clears the animator's reference while the local controller is still in scope.
    native.SetController(PPtr<RuntimeAnimatorController>());
}

TEST_F(AnimatorApiTest, ADestroyedAnimatorRaisesTheNullReferenceError)
{
    VantoEngine::Animator* animator = MakeAnimator();
    VantoEngine::Object::DestroyImmediate(animator);
    // The unary plus turns each lambda into a plain function pointer; without it the three
    // closures have different types and the braced list cannot be deduced.
    for (const auto& call : {+[](VantoEngine::Animator* a) { a->SetTrigger(1); },
                             +[](VantoEngine::Animator* a) { a->GetCurrentAnimatorStateInfo(0); },
                             +[](VantoEngine::Animator* a) { a->Update(0.1f); }})
    {
        const std::string raised = Raised([&] { call(animator); });
        // A find result of 0 means the text starts with the exception's name; whatever message
        // follows is left open.
        EXPECT_EQ(0u, raised.find("System.NullReferenceException")) << raised;
    }
}
} // namespace animatorapitests
