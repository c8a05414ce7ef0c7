// The holders of several scene references: a copy of their object carries every reference, each one
// that points inside the copied tree moved to the copy's own object and one outside it kept.

#include <gtest/gtest.h>

#include <vector>

#include "Game/UI/Foundation/FourReferenceHolder.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/ThreeReferenceHolder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace referenceholderstests
{
using VantoEngine::GameObject;
using VantoEngine::Object;

class ReferenceHoldersTest : public screentestsupport::ScreenTest
{
protected:
    GameObject* Child(GameObject* parent, const char* name)
    {
        GameObject* child = GameObject::New(scriptrt::StringNew(name));
        child->get_transform()->SetParent(parent->get_transform());
        return child;
    }

    // Sets the holder's references to the children of its own object and the last to an outside
    // object, copies the object, and checks the copy's references one by one.
    template <class Holder>
    void CheckCopy(std::vector<Object* (Holder::*)() const> getters, std::vector<void (Holder::*)(Object*)> setters)
    {
        GameObject* outside = Keep(GameObject::New(scriptrt::StringNew("Outside")));
        GameObject* root = Keep(GameObject::New(scriptrt::StringNew("Root")));
        auto* holder = root->AddComponent<Holder>();
        std::vector<Object*> children;
        for (size_t i = 0; i + 1 < setters.size(); ++i)
        {
            children.push_back(Child(root, "Part"));
            (holder->*setters[i])(children.back());
        }
        (holder->*setters.back())(outside);
        for (size_t i = 0; i < getters.size(); ++i)
            ASSERT_EQ(i + 1 < getters.size() ? children[i] : outside, (holder->*getters[i])()) << i;

        GameObject* copy = Keep(Object::Instantiate<GameObject>(root));
        auto* copied = copy->GetComponent<Holder>();
        ASSERT_NE(nullptr, copied);
        for (size_t i = 0; i + 1 < getters.size(); ++i)
        {
            Object* reference = (copied->*getters[i])();
            ASSERT_NE(nullptr, reference) << "reference " << i << " lost in the copy";
            EXPECT_NE(children[i], reference) << "reference " << i << " still points into the original";
            EXPECT_EQ(copy->get_transform()->GetChild(static_cast<int32_t>(i))->get_gameObject(), reference) << i;
        }
        EXPECT_EQ(outside, (copied->*getters.back())()) << "an object outside the copy is kept";
    }
};

TEST_F(ReferenceHoldersTest, ACopyCarriesEveryReferenceOfBothHolders)
{
    using Four = Game::FourReferenceHolder;
    CheckCopy<Four>({&Four::GetFirst, &Four::GetSecond, &Four::GetThird, &Four::GetFourth},
                    {&Four::SetFirst, &Four::SetSecond, &Four::SetThird, &Four::SetFourth});
    using Three = Game::ThreeReferenceHolder;
    CheckCopy<Three>({&Three::GetFirst, &Three::GetSecond, &Three::GetThird},
                     {&Three::SetFirst, &Three::SetSecond, &Three::SetThird});
}
} // namespace referenceholderstests
