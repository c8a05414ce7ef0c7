// The engine-object handle: the dead-object rule, instance identifiers, names, copies and destruction,
// against the engine's own natives.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Objects/GameObject.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace objectapitests
{
using scriptingapitests::Raised;
using scriptrt::StringNew;
using VantoEngine::Object;

// Base of the tests that need live engine objects; the layout tests use plain TEST and start only
// the script runtime. Make returns the handle a script would get and registers the native object
// behind it, so a test has to call Track itself only for objects made in another way, such as
// copies.
class ObjectApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    ObjectApiTest() : ScriptingApiEngineTest("ObjectApiTests.dll") {}

    // A new game object made through the API, destroyed after the test.
    VantoEngine::GameObject* Make(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(StringNew(name));
        // Track takes the native object by reference, so both pointers are checked before the
        // dereference. A handle that fails the check is still returned, untracked, and it is up to
        // the test to assert on it.
        if (made != nullptr && made->GetNativePtr() != nullptr)
            Track(*static_cast<::GameObject*>(made->GetNativePtr()));
        return made;
    }
};

// The engine reads the native address and the coroutine record right after the object header.
TEST(ObjectApiLayoutTest, EngineReadsItsFieldsRightAfterTheHeader)
{
    // There is no fixture here, so the runtime is started before any class metadata is looked up.
    scriptrt::Initialize();
    // The offset is checked from both sides: the registered metadata, looked up by field name, and
    // the C++ member itself. The two have to agree, and both put the first field at byte 16, where
    // the header ends.
    EXPECT_EQ(16u, scriptrt::ClassGetFieldFromName(Object::StaticClass(), "m_NativePtr")->offset);
    EXPECT_EQ(16u, scriptrt::OffsetOf(&Object::m_NativePtr));
    // Sitting at the same offset as m_NativePtr means that no inherited field comes before these
    // two.
    EXPECT_EQ(16u, scriptrt::OffsetOf(&VantoEngine::Coroutine::m_Ptr));
    EXPECT_EQ(16u, scriptrt::OffsetOf(&VantoEngine::WaitForSeconds::m_Seconds));
    // Game classes add their fields after the API's, which adds none below Object.
    EXPECT_EQ(sizeof(Object), sizeof(VantoEngine::Behaviour));
}

// Unbound handles (made by script code, never given a native object) follow the dead-object rule
// without any engine.
TEST(ObjectApiLayoutTest, DeadHandlesCompareEqualToNullButNotToEachOther)
{
    scriptrt::Initialize();
    // ObjectNew allocates the managed object alone. Nothing native is created behind it, so the
    // handle is dead from the start although the reference is not null.
    auto* first = static_cast<Object*>(scriptrt::ObjectNew(Object::StaticClass()));
    auto* second = static_cast<Object*>(scriptrt::ObjectNew(Object::StaticClass()));
    ASSERT_NE(nullptr, first);
    // Null is tried on both sides, since the operators take either operand as the dead one.
    EXPECT_TRUE(Object::op_Equality(first, nullptr));
    EXPECT_TRUE(Object::op_Equality(nullptr, first));
    EXPECT_FALSE(Object::op_Inequality(first, nullptr));
    EXPECT_FALSE(Object::op_Implicit(first));
    EXPECT_FALSE(Object::op_Implicit(nullptr));
    EXPECT_TRUE(Object::op_Equality(nullptr, nullptr));
    EXPECT_TRUE(first->Equals(nullptr));
    // A dead handle answers 0 instead of raising; an identifier of 0 therefore means no object.
    EXPECT_EQ(0, first->GetInstanceID());
    EXPECT_NE(nullptr, first); // still a valid reference
    // Equality is not transitive here: first equals null and second equals null, yet first does
    // not equal second. Two different dead references stay different, and each still equals
    // itself.
    EXPECT_FALSE(Object::op_Equality(first, second));
    EXPECT_TRUE(Object::op_Equality(first, first));
    EXPECT_FALSE(first->Equals(second));
    EXPECT_FALSE(first->Equals(StringNew("text")));
    // The boxed value is 0 on purpose: it matches the identifier that a dead handle reports, and
    // must still not compare equal, because a boxed number is not an engine object.
    const int32_t number = 0;
    EXPECT_FALSE(first->Equals(scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &number)));
    // Just the stability of the hash between two calls is required, not a particular value.
    EXPECT_EQ(first->GetHashCode(), first->GetHashCode());
}

// Follows one object through its whole life: the handle and the native object must agree while it
// lives, and the same handle must turn into a dead one once it is destroyed.
TEST_F(ObjectApiTest, LiveHandleKnowsItsNativeObjectUntilItIsDestroyed)
{
    VantoEngine::GameObject* made = Make("Made");
    ASSERT_NE(nullptr, made);
    auto* native = static_cast<::GameObject*>(made->GetNativePtr());
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(native->GetInstanceID(), made->GetInstanceID());
    EXPECT_EQ(Object::s_InstanceIDOffset, static_cast<int32_t>(::Object::GetInstanceIDOffset()));
    EXPECT_EQ("Made", scriptrt::StringToUTF8(made->get_name()));
    // Written through the handle and read back from the native object, which shows that the name
    // reaches the engine and is not just kept on the managed side.
    made->set_name(StringNew("Renamed"));
    EXPECT_STREQ("Renamed", native->GetName());
    EXPECT_TRUE(Object::op_Implicit(made));
    EXPECT_FALSE(made->Equals(nullptr));
    EXPECT_TRUE(made->Equals(made));
    // This compares pointers: asking the engine for the game object has to give back the existing
    // wrapper, not a second one for the same native object.
    EXPECT_EQ(made, made->get_gameObject());

    // The wrapper the engine hands out for the transform is a Transform of the API.
    VantoEngine::Transform* transform = made->get_transform();
    ASSERT_NE(nullptr, transform);
    EXPECT_EQ(VantoEngine::Transform::StaticClass(), scriptrt::ObjectGetClass(transform));
    EXPECT_EQ(made, transform->get_gameObject());
    // The object has no parent, and 1, 2 and 3 are exact as floats, so the position can be
    // compared without a tolerance.
    transform->set_position({1.0f, 2.0f, 3.0f});
    const VantoEngine::Vector3 position = transform->get_position();
    EXPECT_EQ((std::vector<float>{1.0f, 2.0f, 3.0f}), (std::vector<float>{position.x, position.y, position.z}));
    EXPECT_EQ(transform, made->GetComponent<VantoEngine::Transform>());

    // The native side goes away within this call, so the handle can be checked at once. The
    // managed object itself remains, which is why members can still be called through `made`.
    Object::DestroyImmediate(made);
    EXPECT_FALSE(Object::op_Implicit(made));
    EXPECT_TRUE(Object::op_Equality(made, nullptr));
    EXPECT_TRUE(made->Equals(nullptr));
    EXPECT_EQ(0, made->GetInstanceID());
    // The search uses the new name; the old one would find nothing even if the object were still
    // alive.
    EXPECT_EQ(nullptr, VantoEngine::GameObject::Find(StringNew("Renamed")));
}

// Raised turns an exception into its type, a colon and its message, so these comparisons tell
// apart which layer refused the null source: the API with its own text, or the engine with an
// empty message.
TEST_F(ObjectApiTest, InstantiateChecksItsSourceOnlyWhereThePartSays)
{
    const std::string nullSource = "System.ArgumentException: The Object you want to instantiate is null.";
    EXPECT_EQ(nullSource, Raised([] { Object::Instantiate(nullptr); }));
    EXPECT_EQ(nullSource,
              Raised([] { Object::Instantiate(nullptr, VantoEngine::Vector3{}, VantoEngine::Quaternion{}); }));
    // With a null parent the check is not made: the engine receives the null source and refuses it.
    EXPECT_EQ("System.NullReferenceException: ",
              Raised([] { Object::Instantiate(nullptr, VantoEngine::Vector3{}, VantoEngine::Quaternion{}, nullptr); }));
    EXPECT_EQ("System.NullReferenceException: ", Raised([] { Object::Instantiate(nullptr, nullptr, true); }));

    VantoEngine::GameObject* source = Make("Source");
    VantoEngine::GameObject* parent = Make("Parent");
    // Instantiate returns a plain Object here; the copy has the class of its source, so the cast
    // to GameObject holds.
    auto* copy = static_cast<VantoEngine::GameObject*>(Object::Instantiate(source, parent->get_transform()));
    ASSERT_NE(nullptr, copy);
    // The copy did not come from Make, so it has to be tracked by hand.
    Track(*static_cast<::GameObject*>(copy->GetNativePtr()));
    // Different identifiers show that a new object was made and the source was not simply handed
    // back.
    EXPECT_NE(source->GetInstanceID(), copy->GetInstanceID());
    EXPECT_EQ(parent->get_transform(), copy->get_transform()->get_parent());

    // A destroyed parent counts as none: a plain copy.
    VantoEngine::GameObject* gone = Make("Gone");
    // The transform's handle has to be fetched while the object lives. After the destruction it is
    // a non-null pointer to a dead handle, so a plain pointer check would take it for a real
    // parent.
    VantoEngine::Transform* goneTransform = gone->get_transform();
    Object::DestroyImmediate(gone);
    auto* loose = static_cast<VantoEngine::GameObject*>(Object::Instantiate(source, goneTransform));
    ASSERT_NE(nullptr, loose);
    Track(*static_cast<::GameObject*>(loose->GetNativePtr()));
    EXPECT_EQ(nullptr, loose->get_transform()->get_parent());
}

TEST_F(ObjectApiTest, GameObjectsSwitchOnAndOffAndAreFoundByName)
{
    VantoEngine::GameObject* made = Make("Findable");
    EXPECT_TRUE(made->get_activeSelf());
    // Finding the object first gives the later null its meaning: the name is right, and only the
    // active state has changed.
    EXPECT_EQ(made, VantoEngine::GameObject::Find(StringNew("Findable")));
    made->SetActive(false);
    EXPECT_FALSE(made->get_activeSelf());
    // With no parent above it, the object's own switch alone decides the state in the hierarchy.
    EXPECT_FALSE(made->get_activeInHierarchy());
    EXPECT_EQ(nullptr, VantoEngine::GameObject::Find(StringNew("Findable"))); // only active ones
}

// The members that complete the handles reach the engine's natives with the arguments they expect:
// lookups in every form, properties, searches and existence by identifier.
TEST_F(ObjectApiTest, LookupsAndPropertiesReachTheEnginesNatives)
{
    using VantoEngine::Transform;
    // Two objects with one transform each, the child below the parent, give the counts expected
    // below: 1 on the parent itself, 2 from the parent downwards and 2 from the child upwards. The
    // searches in children and parents include the object they start from.
    VantoEngine::GameObject* parent = Make("LookupParent");
    VantoEngine::GameObject* child = Make("LookupChild");
    child->get_transform()->SetParent(parent->get_transform());
    scriptrt::ManagedObject* transformType = VantoEngine::SystemTypeOf<Transform>();

    scriptrt::TypedArray<VantoEngine::Component*>* own = parent->GetComponents(transformType);
    ASSERT_NE(nullptr, own);
    ASSERT_EQ(1u, own->Length());
    EXPECT_EQ(parent->get_transform(), (*own)[0]);
    scriptrt::TypedArray<Transform*>* below = parent->GetComponentsInChildren<Transform>();
    ASSERT_NE(nullptr, below);
    EXPECT_EQ(2u, below->Length());
    // The generic form must return an array whose element class is Transform, not an array of the
    // base Component.
    EXPECT_EQ(Transform::StaticClass(), scriptrt::ObjectGetClass(below)->elementClass);
    scriptrt::TypedArray<VantoEngine::Component*>* above = child->get_transform()->GetComponentsInParent(transformType);
    ASSERT_NE(nullptr, above);
    EXPECT_EQ(2u, above->Length());
    // The list form fills the caller's list instead of returning an array, and has to find the
    // same two transforms.
    auto* list = scriptrt::List<Transform*>::New();
    parent->GetComponentsInChildren<Transform>(false, list);
    EXPECT_EQ(2, list->Count());
    EXPECT_EQ(parent->get_transform(), parent->GetComponentInChildren<Transform>()); // itself first
    // The parent has a transform as well, so this shows that the upward search starts with the
    // child itself.
    EXPECT_EQ(child->get_transform(), child->GetComponentInParent<Transform>());

    parent->set_layer(7);
    EXPECT_EQ(7, parent->get_layer());
    EXPECT_FALSE(parent->get_isStatic());
    parent->set_hideFlags(VantoEngine::HideFlags::DontUnloadUnusedAsset);
    EXPECT_EQ(VantoEngine::HideFlags::DontUnloadUnusedAsset, parent->get_hideFlags());
    // Cleared again so that the steps that follow work on an object without flags.
    parent->set_hideFlags(VantoEngine::HideFlags::None);

    scriptrt::TypedArray<Object*>* found =
        Object::FindObjectsOfType(VantoEngine::SystemTypeOf<VantoEngine::GameObject>());
    ASSERT_NE(nullptr, found);
    // The search may also return game objects that this test did not make, so it looks for the
    // parent among the results and does not expect a certain count.
    bool foundParent = false;
    for (size_t i = 0; i < found->Length(); ++i)
        foundParent = foundParent || (*found)[i] == parent;
    EXPECT_TRUE(foundParent);
    EXPECT_NE(nullptr, Object::FindObjectOfType<VantoEngine::GameObject>());
    // Raised gives this text when the call completes, so the thread running the tests must count
    // as the main thread.
    EXPECT_EQ("nothing raised", Raised([] { Object::EnsureRunningOnMainThread(); }));

    VantoEngine::GameObject* copy = Object::Instantiate(child);
    ASSERT_NE(nullptr, copy);
    Track(*static_cast<::GameObject*>(copy->GetNativePtr()));
    // Saved before the destruction, because a dead handle reports 0; asking the handle afterwards
    // would test the identifier 0 and not that of the copy.
    const int32_t copyID = copy->GetInstanceID();
    EXPECT_TRUE(Object::DoesObjectWithInstanceIDExist(copyID));
    Object::DestroyImmediate(copy);
    EXPECT_FALSE(Object::DoesObjectWithInstanceIDExist(copyID));
}
// Every member the handles gained, called on a destroyed game object or with a null type, reaches the
// engine, which reports it as a managed error; nothing crashes and nothing is returned as if alive.
TEST_F(ObjectApiTest, DeadHandlesAndNullTypesAreReportedByTheEngine)
{
    using VantoEngine::Transform;
    VantoEngine::GameObject* gone = Make("ProbeGone");
    // Taken while the object is alive. Destroying the game object takes its transform along, so
    // the component calls below run on a dead handle too.
    VantoEngine::Transform* goneTransform = gone->get_transform();
    Object::DestroyImmediate(gone);
    scriptrt::ManagedObject* transformType = VantoEngine::SystemTypeOf<Transform>();
    // Each row pairs a label with a call. The lambdas capture by reference and run in the loop
    // below, while the handles are still in scope. A new member that needs the engine gets its own
    // row.
    const std::vector<std::pair<const char*, std::function<void()>>> deadCalls = {
        {"get_hideFlags", [&] { gone->get_hideFlags(); }},
        {"set_hideFlags", [&] { gone->set_hideFlags(VantoEngine::HideFlags::DontSave); }},
        {"get_layer", [&] { gone->get_layer(); }},
        {"set_layer", [&] { gone->set_layer(3); }},
        {"get_isStatic", [&] { gone->get_isStatic(); }},
        {"get_tag", [&] { gone->get_tag(); }},
        {"CompareTag", [&] { gone->CompareTag(StringNew("Untagged")); }},
        {"GetComponents", [&] { gone->GetComponents(transformType); }},
        {"GetComponents<T>", [&] { gone->GetComponents<Transform>(); }},
        {"GetComponents list", [&] { gone->GetComponents<Transform>(scriptrt::List<Transform*>::New()); }},
        {"GetComponentsInChildren", [&] { gone->GetComponentsInChildren(transformType); }},
        {"GetComponentsInParent", [&] { gone->GetComponentsInParent(transformType); }},
        {"GetComponentInChildren", [&] { gone->GetComponentInChildren(transformType); }},
        {"GetComponentInParent", [&] { gone->GetComponentInParent(transformType); }},
        {"component CompareTag", [&] { goneTransform->CompareTag(StringNew("Untagged")); }},
        {"component GetComponents list",
         [&] { goneTransform->GetComponents<Transform>(scriptrt::List<Transform*>::New()); }},
        {"component tag", [&] { goneTransform->get_tag(); }},
    };
    // Any error will do, as the type and text are not compared; the label tells which member
    // failed to raise.
    for (const auto& [member, call] : deadCalls)
        EXPECT_NE("nothing raised", Raised(call)) << member;

    // A live object, so that an error can come only from the null type.
    VantoEngine::GameObject* live = Make("ProbeLive");
    EXPECT_NE("nothing raised", Raised([&] { live->GetComponents(nullptr); }));
    EXPECT_NE("nothing raised", Raised([&] { live->GetComponentInChildren(nullptr); }));
    // The engine logs a null type and gives no array, which the single search turns into its error.
    EXPECT_EQ(nullptr, Object::FindObjectsOfType(nullptr));
    EXPECT_EQ("System.NullReferenceException: Object reference not set to an instance of an object",
              Raised([] { Object::FindObjectOfType(nullptr); }));
    // 0 is what dead handles report, so it must not name an existing object.
    EXPECT_FALSE(Object::DoesObjectWithInstanceIDExist(0));

    // A game object with nothing but its transform: an empty array, not null.
    scriptrt::TypedArray<VantoEngine::Behaviour*>* none = live->GetComponents<VantoEngine::Behaviour>();
    // A transform is not a Behaviour, so nothing matches. The array form then gives length 0 and
    // the single lookups give null; finding nothing is not an error, unlike a null type.
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0u, none->Length());
    EXPECT_EQ(nullptr, live->GetComponent<VantoEngine::Behaviour>());
    EXPECT_EQ(nullptr, live->GetComponentInChildren<VantoEngine::Behaviour>());
}
} // namespace objectapitests
