/*
 * Loads one hand-written scene that holds intact and broken game objects, then checks the repaired
 * result. Log messages are counted as strictly as the object graph, so an unreported repair fails
 * the test, and so does an extra message.
 */
#include <gtest/gtest.h>

#include "Runtime/Loading/SceneLoadTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using namespace SceneLoadTestSupport;

TEST_F(SceneLoadTest, LoadsAHierarchyAndRepairsBrokenGameObjects)
{
    LogCapture capture;
    // Each entry gives an ID, a type number and the stored data; Loaded finds the object by that
    // ID later. The capture has to exist before this call to see what the load logs.
    WriteAndLoad({
        {1, 1, StoredGameObject({2, 3}, "Root")},
        {2, 4, StoredTransform(1, {5}, 0)},
        {3, 2, StoredComponent(1)},
        {4, 1, StoredGameObject({5}, "Child")},
        {5, 4, StoredTransform(4, {}, 2)},
        // A duplicate entry and no transform.
        {6, 1, StoredGameObject({7, 7}, "Broken")},
        {7, 2, StoredComponent(6)},
        // Lists a component of Root, and its own transform after a plain component.
        {8, 1, StoredGameObject({3, 10, 9}, "Thief")},
        {9, 4, StoredTransform(8, {}, 0)},
        {10, 2, StoredComponent(8)},
    });

    GameObject* root = Loaded<GameObject>(1);
    GameObject* child = Loaded<GameObject>(4);
    ASSERT_NE(nullptr, root);
    ASSERT_NE(nullptr, child);
    EXPECT_STREQ("Root", root->GetName());
    EXPECT_TRUE(root->IsActive());
    EXPECT_TRUE(child->IsActive());
    EXPECT_TRUE(root->IsInActiveList());
    ASSERT_EQ(2u, root->GetComponentCount());
    EXPECT_EQ(Loaded<Transform>(2), root->QueryTransform());
    EXPECT_EQ(root, Loaded<Vanto::Component>(3)->GetGameObjectPtr());
    EXPECT_EQ(root->QueryTransform(), child->QueryTransform()->GetParent());
    EXPECT_EQ(m_Scene, root->QueryTransform()->GetScene());
    EXPECT_EQ(m_Scene, child->QueryTransform()->GetScene());
    EXPECT_EQ(2.0f, root->QueryTransform()->GetLocalPosition().y);

    GameObject* broken = Loaded<GameObject>(6);
    // The two entries of 7 shrink to one, and the added transform, placed first, makes two again.
    ASSERT_EQ(2u, broken->GetComponentCount());
    EXPECT_EQ(&TypeOf::Transform, broken->GetComponentAtIndex(0).GetType());
    EXPECT_EQ(Loaded<Vanto::Component>(7), &broken->GetComponentAtIndex(1));
    EXPECT_EQ(1u, capture.CountOf("Object GameObject (named 'Broken') has multiple entries of the same Component "
                                  "component. Removing it!"));
    EXPECT_EQ(1u, capture.CountOf("Transform component could not be found on game object. Adding one!"));

    GameObject* thief = Loaded<GameObject>(8);
    EXPECT_EQ(1u, capture.CountOf("Failed to load component (Component)! Removing it!"));
    // Of 3, 10 and 9, component 3 is refused because it belongs to Root, and transform 9 moves
    // ahead of 10.
    ASSERT_EQ(2u, thief->GetComponentCount());
    EXPECT_EQ(Loaded<Transform>(9), &thief->GetComponentAtIndex(0));
    EXPECT_EQ(Loaded<Vanto::Component>(10), &thief->GetComponentAtIndex(1));
    // One message each for the duplicate, the missing transform and the refused component; moving
    // a transform to the front logs nothing.
    EXPECT_EQ(3u, capture.Count());

    // Three roots joined the scene being integrated; the child did not.
    EXPECT_EQ(3u, m_Scene->GetRootCount());
}
} // namespace
