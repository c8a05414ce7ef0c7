// Game objects and components over fake natives: what each scripting-side method hands the engine,
// and the checks it makes before any engine call.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace gameobjectfaketests
{
using scriptingapifakes::s_FakeEngine;
using scriptingapitests::Raised;
using scriptrt::ManagedObject;
using scriptrt::StringNew;
using VantoEngine::Behaviour;
using VantoEngine::Component;
using VantoEngine::GameObject;
using VantoEngine::SendMessageOptions;
using VantoEngine::SystemTypeOf;
using VantoEngine::Transform;

// Adds nothing to the shared fixture and just gives this suite its name. The fake engine is one
// shared object that records calls and supplies results, so tests clear the parts they compare
// between steps.
class GameObjectFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
};

// The whole text of the error as Raised reports it: class name, colon, message. Two tests below
// compare against it.
constexpr const char* kGameObjectFakeNullReference =
    "System.NullReferenceException: Object reference not set to an instance of an object";

// A component whose game object the engine does not give raises before any lookup reaches the engine.
TEST_F(GameObjectFakeTest, ComponentWithoutGameObjectRaisesBeforeAnyEngineCall)
{
    // Nothing assigns a game object to the fake in this test, so the component's request for one
    // comes back empty.
    auto* component = Handle<Behaviour>(&s_FakeEngine);
    ManagedObject* type = SystemTypeOf<Transform>();
    // Storing the calls as functions without a result lets lookups, tag access and generic forms
    // with different return types share one loop.
    const std::vector<std::function<void()>> forwards = {
        [&] { component->GetComponent(type); },
        [&] { component->GetComponentInChildren(type); },
        [&] { component->GetComponentInChildren(type, true); },
        [&] { component->GetComponentInParent(type); },
        [&] { component->GetComponents(type); },
        [&] { component->GetComponentsInChildren(type); },
        [&] { component->GetComponentsInChildren(type, true); },
        [&] { component->GetComponentsInParent(type); },
        [&] { component->GetComponentsInParent(type, true); },
        [&] { component->get_tag(); },
        [&] { component->set_tag(StringNew("Player")); },
        [&] { component->GetComponents<Transform>(); },
        [&] { component->GetComponentsInChildren<Transform>(); },
        [&] { component->GetComponentInParent<Transform>(); },
    };
    for (size_t i = 0; i < forwards.size(); ++i)
    {
        // Cleared on every pass, so the recorded list holds the calls of this forward alone.
        s_FakeEngine.calls.clear();
        EXPECT_EQ(kGameObjectFakeNullReference, Raised(forwards[i])) << "forward " << i;
        // The single entry is the request for the game object. If a lookup had gone on despite the
        // null, a second native name would follow it.
        EXPECT_EQ(std::vector<std::string>{"VantoEngine.Component::get_gameObject"}, s_FakeEngine.calls)
            << "forward " << i;
    }
}

// The collector's flags for each plural lookup, and its result unchanged: null stays null.
TEST_F(GameObjectFakeTest, PluralLookupsPassTheirFormToTheCollectorAndItsNullThrough)
{
    auto* gameObject = Handle<GameObject>(&s_FakeEngine);
    ManagedObject* type = SystemTypeOf<Transform>();
    // One row of the table: the call to make and the four flags it should produce, listed in the
    // collector's own argument order.
    struct Form
    {
        const char* name;
        // Arrays of Component and arrays of Transform both convert to the base Array pointer, so
        // the untyped and the generic forms fit in one table.
        std::function<scriptrt::Array*()> call;
        bool typedResult, recursive, includeInactive, towardParents;
    };
    // The first flag is true in the generic rows alone. For the last row,
    // GetComponentsInParent<T>() calls the one-argument form with false, which calls Collect with
    // true, false, true; Collect puts true in front, giving true, true, false, true.
    const std::vector<Form> forms = {
        {"GetComponents", [&] { return gameObject->GetComponents(type); }, false, false, true, false},
        {"GetComponentsInChildren", [&] { return gameObject->GetComponentsInChildren(type); }, false, true, false,
         false},
        {"GetComponentsInChildren(true)", [&] { return gameObject->GetComponentsInChildren(type, true); }, false, true,
         true, false},
        {"GetComponentsInParent", [&] { return gameObject->GetComponentsInParent(type); }, false, true, false, true},
        {"GetComponentsInParent(true)", [&] { return gameObject->GetComponentsInParent(type, true); }, false, true,
         true, true},
        {"GetComponents<T>", [&] { return gameObject->GetComponents<Transform>(); }, true, false, true, false},
        {"GetComponentsInChildren<T>(true)", [&] { return gameObject->GetComponentsInChildren<Transform>(true); }, true,
         true, true, false},
        {"GetComponentsInParent<T>", [&] { return gameObject->GetComponentsInParent<Transform>(); }, true, true, false,
         true},
    };
    for (const Form& form : forms)
    {
        // A fresh record, so flags left by the previous row cannot satisfy this one.
        s_FakeEngine.collector = {};
        // No collector result has been set yet, so the fake returns null, and neither the untyped
        // nor the generic cast may turn that into an error.
        EXPECT_EQ(nullptr, form.call()) << form.name;
        const scriptingapifakes::FakeCollectorCall& seen = s_FakeEngine.collector;
        EXPECT_EQ(type, seen.type) << form.name;
        // Comparing the flags as two vectors checks all four at once and prints both sets when one
        // differs.
        EXPECT_EQ((std::vector<bool>{form.typedResult, form.recursive, form.includeInactive, form.towardParents}),
                  (std::vector<bool>{seen.typedResult, seen.recursive, seen.includeInactive, seen.towardParents}))
            << form.name;
        // The array forms hand over no list, which is what sets them apart from the list forms in
        // the next test.
        EXPECT_EQ(nullptr, seen.resultList) << form.name;
    }

    // An array is returned as it came; one of another element type is an invalid cast.
    auto* components = scriptrt::NewArray<Component*>(2);
    // The check looks at the class of the array and not at what it contains: an array of Component
    // satisfies the untyped lookup but fails the generic one, which needs an array of Transform.
    s_FakeEngine.collectorResult = components;
    EXPECT_EQ(components, gameObject->GetComponents(type));
    EXPECT_EQ("System.InvalidCastException: Specified cast is not valid: VantoEngine.Component[] to "
              "VantoEngine.Transform[]",
              Raised([&] { gameObject->GetComponents<Transform>(); }));
    s_FakeEngine.collectorResult = StringNew("not an array");
    // Position 0 means the error text starts with this class name; the rest of the message is left
    // open.
    EXPECT_EQ(0u, Raised([&] { gameObject->GetComponents(type); }).find("System.InvalidCastException: "));
}

// The list forms let the engine fill the caller's list: the game object's through the collector with
// its form's flags (a component's through its game object), the component's own list through its
// own native.
TEST_F(GameObjectFakeTest, ListFormsHandTheCallersListToTheEngine)
{
    auto* gameObject = Handle<GameObject>(&s_FakeEngine);
    auto* component = Handle<Behaviour>(&s_FakeEngine);
    // With a game object available, the component's forwards get past their null check and reach
    // the collector.
    s_FakeEngine.gameObject = gameObject;
    auto* list = scriptrt::List<Transform*>::New();
    struct Form
    {
        const char* name;
        std::function<void()> call;
        bool typedResult, recursive, includeInactive, towardParents;
    };
    // The plain GetComponents list form asks for an untyped result, while the children and parents
    // forms ask for a typed one. In the component rows, the form without a flag is expected to
    // behave as if false had been passed for inactive ones.
    const std::vector<Form> forms = {
        {"GetComponents<T>(list)", [&] { gameObject->GetComponents<Transform>(list); }, false, false, true, false},
        {"GetComponentsInChildren<T>(true, list)", [&] { gameObject->GetComponentsInChildren<Transform>(true, list); },
         true, true, true, false},
        {"GetComponentsInParent<T>(false, list)", [&] { gameObject->GetComponentsInParent<Transform>(false, list); },
         true, true, false, true},
        {"component GetComponentsInChildren<T>(list)", [&] { component->GetComponentsInChildren<Transform>(list); },
         true, true, false, false},
        {"component GetComponentsInChildren<T>(true, list)",
         [&] { component->GetComponentsInChildren<Transform>(true, list); }, true, true, true, false},
        {"component GetComponentsInParent<T>(true, list)",
         [&] { component->GetComponentsInParent<Transform>(true, list); }, true, true, true, true},
    };
    for (const Form& form : forms)
    {
        s_FakeEngine.collector = {};
        form.call();
        const scriptingapifakes::FakeCollectorCall& seen = s_FakeEngine.collector;
        // The caller's own list has to arrive, not a copy, so the pointers are compared.
        EXPECT_EQ(list, seen.resultList) << form.name;
        EXPECT_EQ(SystemTypeOf<Transform>(), seen.type) << form.name;
        EXPECT_EQ((std::vector<bool>{form.typedResult, form.recursive, form.includeInactive, form.towardParents}),
                  (std::vector<bool>{seen.typedResult, seen.recursive, seen.includeInactive, seen.towardParents}))
            << form.name;
    }

    // Drops the calls recorded by the table above, so the next comparison sees one lookup.
    s_FakeEngine.calls.clear();
    component->GetComponents<Transform>(list);
    // The one recorded call shows that this form does not ask for the game object first, unlike
    // the component rows above.
    EXPECT_EQ(std::vector<std::string>{"VantoEngine.Component::GetComponentsForListInternal"}, s_FakeEngine.calls);
    EXPECT_EQ(list, s_FakeEngine.collector.resultList);
    EXPECT_EQ(SystemTypeOf<Transform>(), s_FakeEngine.collector.type);
}

// What the engine added comes back typed when it is a T and as none otherwise, never as an error.
TEST_F(GameObjectFakeTest, AddComponentGivesNoneForNothingAddedAndForAnotherClass)
{
    auto* gameObject = Handle<GameObject>(&s_FakeEngine);
    auto* transform = Handle<Transform>(&s_FakeEngine);
    // The fake hands back this same object whatever type is requested, which lets the generic cast
    // be tested apart from the request.
    s_FakeEngine.addedComponent = transform;
    EXPECT_EQ(transform, gameObject->AddComponent<Transform>());
    EXPECT_EQ(transform, gameObject->AddComponent<Component>()) << "a derived class is a T";
    // A Transform is not a Behaviour, so the cast yields null where the checked cast of the
    // lookups would raise.
    EXPECT_EQ(nullptr, gameObject->AddComponent<Behaviour>());
    s_FakeEngine.addedComponent = nullptr;
    EXPECT_EQ(nullptr, gameObject->AddComponent<Transform>());
    // All four requests reached the engine with the type of their T, including the two whose
    // result was null.
    EXPECT_EQ((std::vector<ManagedObject*>{SystemTypeOf<Transform>(), SystemTypeOf<Component>(),
                                           SystemTypeOf<Behaviour>(), SystemTypeOf<Transform>()}),
              s_FakeEngine.addedTypes);
}

// The message defaults: a null value and RequireReceiver, each short form filling only what it lacks.
TEST_F(GameObjectFakeTest, ComponentMessagesFillTheirDefaults)
{
    auto* component = Handle<Behaviour>(&s_FakeEngine);
    scriptrt::String* value = StringNew("value");
    // One send, the native it should reach, and the value and options expected there. A null value
    // stands for the default.
    struct Case
    {
        std::function<void()> send;
        const char* native;
        ManagedObject* value;
        SendMessageOptions options;
    };
    // A string in second place counts as the value and an options constant as the options, so the
    // second and third rows exercise different overloads of the same name.
    const std::vector<Case> cases = {
        {[&] { component->SendMessage(StringNew("Hear")); }, "VantoEngine.Component::SendMessage", nullptr,
         SendMessageOptions::RequireReceiver},
        {[&] { component->SendMessage(StringNew("Hear"), value); }, "VantoEngine.Component::SendMessage", value,
         SendMessageOptions::RequireReceiver},
        {[&] { component->SendMessage(StringNew("Hear"), SendMessageOptions::DontRequireReceiver); },
         "VantoEngine.Component::SendMessage", nullptr, SendMessageOptions::DontRequireReceiver},
        {[&] { component->SendMessageUpwards(StringNew("Hear"), value); }, "VantoEngine.Component::SendMessageUpwards",
         value, SendMessageOptions::RequireReceiver},
        {[&] { component->BroadcastMessage(StringNew("Hear"), SendMessageOptions::DontRequireReceiver); },
         "VantoEngine.Component::BroadcastMessage", nullptr, SendMessageOptions::DontRequireReceiver},
    };
    for (const Case& each : cases)
    {
        s_FakeEngine.calls.clear();
        // The message record is reset with the call list, so a send that recorded nothing could
        // not pass on the previous row's data.
        s_FakeEngine.message = {};
        each.send();
        // Exactly one native per send: messages go from the component directly to its own native,
        // without a request for the game object.
        EXPECT_EQ(std::vector<std::string>{each.native}, s_FakeEngine.calls);
        EXPECT_EQ(component, s_FakeEngine.message.self);
        EXPECT_EQ("Hear", s_FakeEngine.message.name);
        // The value is compared by pointer, so the very object the caller passed has to arrive.
        EXPECT_EQ(each.value, s_FakeEngine.message.value);
        EXPECT_EQ(each.options, s_FakeEngine.message.options);
    }
}

// The constructor with component types adds one per element, in order, equal types twice; a null array
// raises after the native object was made.
TEST_F(GameObjectFakeTest, TypeArrayConstructorAddsEachTypeInOrder)
{
    // Transform appears twice, at both ends, so either merging equal types or reordering them
    // would change the recorded list.
    auto* types = scriptrt::NewArray<ManagedObject*>(3);
    (*types)[0] = SystemTypeOf<Transform>();
    (*types)[1] = SystemTypeOf<Behaviour>();
    (*types)[2] = SystemTypeOf<Transform>();
    ASSERT_NE(nullptr, GameObject::New(StringNew("Made"), types));
    EXPECT_EQ((std::vector<ManagedObject*>{(*types)[0], (*types)[1], (*types)[2]}), s_FakeEngine.addedTypes);

    // Assigning a fresh value discards both the added types and the calls of the previous
    // construction.
    s_FakeEngine = {};
    GameObject::New(StringNew("Bare"), scriptrt::NewArray<ManagedObject*>(0));
    // An empty array is valid: the native object is made and the add native is not called.
    EXPECT_EQ(std::vector<std::string>{"VantoEngine.GameObject::Internal_CreateGameObject"}, s_FakeEngine.calls);

    s_FakeEngine = {};
    // The error comes from the check that follows creation, which is why the create call still
    // shows up in the list compared below.
    EXPECT_EQ(kGameObjectFakeNullReference, Raised([] { GameObject::New(StringNew("Null"), nullptr); }));
    EXPECT_EQ(std::vector<std::string>{"VantoEngine.GameObject::Internal_CreateGameObject"}, s_FakeEngine.calls);
}

// A component's tag is its game object's; CompareTag is the component's own native.
TEST_F(GameObjectFakeTest, ComponentTagGoesThroughItsGameObject)
{
    auto* component = Handle<Behaviour>(&s_FakeEngine);
    // Set so that get_tag has a game object to forward to; without one it would raise, as the
    // first test shows.
    s_FakeEngine.gameObject = Handle<GameObject>(&s_FakeEngine);
    EXPECT_EQ("Untagged", scriptrt::StringToUTF8(component->get_tag()));
    EXPECT_TRUE(component->CompareTag(StringNew("Untagged")));
    // Reading the tag accounts for the first two entries, the request for the game object and then
    // that object's own getter. The comparison adds one entry and does not ask for the game object
    // again.
    EXPECT_EQ((std::vector<std::string>{"VantoEngine.Component::get_gameObject", "VantoEngine.GameObject::get_tag",
                                        "VantoEngine.Component::CompareTag"}),
              s_FakeEngine.calls);
}
} // namespace gameobjectfaketests
