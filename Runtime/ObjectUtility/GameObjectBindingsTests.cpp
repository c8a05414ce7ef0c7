/*
 * Exercises the native bindings behind the managed GameObject, Component and Behaviour classes by
 * calling them directly by name. A test builds native objects through the shared fixture, fetches
 * a binding with Native using its exact signature, and passes it the managed wrapper as self.
 * Results are then compared with the native object's state or with the wrapper of the expected
 * object, and Raised turns a managed exception into text so that its type and message are checked
 * together. The bindings are looked up by string and cast to the stated signature, so the function
 * types written here have to match the registered ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Runtime/ObjectUtility/ObjectBindingsTestSupport.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Testing/LogCapture.h"

using objbindtests::ManagedBehaviour;
using objbindtests::ManagedComponent;
using objbindtests::ManagedEngineObject;
using objbindtests::ManagedGameObject;
using objbindtests::ManagedTransform;
using objbindtests::ManagedVantoException;

// The managed mirror of the class tree: Component and GameObject derive from Object, Transform and
// Behaviour from Component, while the exception hangs off the runtime's own exception class.
SCRIPTRT_CLASS(ManagedEngineObject, "ObjectBindingsTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    // The C++ member cachedPtr is registered under the managed field name m_CachedPtr, as a
    // private field.
    c.AddField("m_CachedPtr", &ManagedEngineObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(ManagedGameObject, "ObjectBindingsTests.dll", "VantoEngine", "GameObject", ManagedEngineObject) {}
SCRIPTRT_CLASS(ManagedComponent, "ObjectBindingsTests.dll", "VantoEngine", "Component", ManagedEngineObject) {}
SCRIPTRT_CLASS(ManagedTransform, "ObjectBindingsTests.dll", "VantoEngine", "Transform", ManagedComponent) {}
SCRIPTRT_CLASS(ManagedBehaviour, "ObjectBindingsTests.dll", "VantoEngine", "Behaviour", ManagedComponent) {}
SCRIPTRT_CLASS(ManagedVantoException, "ObjectBindingsTests.dll", "VantoEngine", "VantoException", ::scriptrt::Exception)
{
}

namespace
{
using namespace objbindtests;

using Getter = ScriptingObject*(ScriptingObject*);
using FastPathCall = ScriptingObject*(ScriptingObject*, ScriptingObject*, void*);
using TypeSearch = ScriptingObject*(ScriptingObject*, ScriptingObject*);
using TagCompare = bool(ScriptingObject*, ICallString);

// The full text Raised gives for this exception, type name first and then the message, so a change
// in either one fails the comparison.
constexpr const char* kNotAttached = "VantoEngine.VantoException: The component is not attached to any game object!";

class GameObjectBindingsTest : public ObjectBindingsTestBase
{
};

// Asking the game object and asking one of its components must lead to one and the same managed
// wrapper, not to two wrappers of one native transform.
TEST_F(GameObjectBindingsTest, GameObjectAndComponentReachTheSameTransformWrapper)
{
    GameObject& gameObject = MakeObject("Hero");
    PlainBehaviour& behaviour = PlainBehaviour::Make();
    gameObject.AttachComponent(behaviour);

    ScriptingObject* fromGameObject = Native<Getter>("VantoEngine.GameObject::get_transform")(WrapperOf(gameObject));
    ScriptingObject* fromComponent = Native<Getter>("VantoEngine.Component::get_transform")(WrapperOf(behaviour));
    ASSERT_NE(nullptr, fromGameObject);
    // Pointer equality is the point here: managed code compares references, so a second wrapper
    // for the same transform would look like a different object.
    EXPECT_EQ(fromGameObject, fromComponent);
    EXPECT_EQ(gameObject.QueryTransform(), ScriptingObjectToNativePtr(fromGameObject));
    EXPECT_EQ(WrapperOf(gameObject), Native<Getter>("VantoEngine.Component::get_gameObject")(WrapperOf(behaviour)));

    // Detached: the transform raises, the game object is null.
    ScriptingObject* detached = WrapperOf(MakeDetachedBehaviour());
    EXPECT_EQ(kNotAttached, Raised([&] { Native<Getter>("VantoEngine.Component::get_transform")(detached); }));
    // Called without Raised, because a detached component is a normal null answer for this getter,
    // unlike the transform getter above.
    EXPECT_EQ(nullptr, Native<Getter>("VantoEngine.Component::get_gameObject")(detached));
}

// The fast path takes the address just after the cell it has to fill. Given the address of
// cells[1] it writes cells[0], and it also returns the same object, so both ways of delivery are
// checked for the two receivers.
TEST_F(GameObjectBindingsTest, FastPathStoresItsResultOnePointerBeforeTheGivenAddress)
{
    GameObject& gameObject = MakeObject("Hero");
    PlainBehaviour& behaviour = PlainBehaviour::Make();
    gameObject.AttachComponent(behaviour);
    ScriptingObject* transformType = SystemTypeOf(ManagedTransform::StaticClass());
    ScriptingObject* marker = WrapperOf(behaviour);

    for (const char* name :
         {"VantoEngine.GameObject::GetComponentFastPath", "VantoEngine.Component::GetComponentFastPath"})
    {
        // The binding's name decides the receiver: only the first of the two names contains
        // "GameObject", so the second one gets the behaviour's wrapper.
        ScriptingObject* self =
            std::string(name).find("GameObject") != std::string::npos ? WrapperOf(gameObject) : WrapperOf(behaviour);
        // Each cell starts with a known non-null object, which lets the checks tell a written cell
        // from an untouched one.
        ScriptingObject* cells[3] = {marker, marker, marker};
        ScriptingObject* result = Native<FastPathCall>(name)(self, transformType, &cells[1]);
        EXPECT_EQ(WrapperOf(gameObject.QueryTransform()), result) << name;
        EXPECT_EQ(result, cells[0]) << name;
        // The cell whose address was passed must keep its marker; a write there would mean the
        // one-pointer offset was lost.
        EXPECT_EQ(marker, cells[1]) << name;
    }

    // A destroyed game object or a detached component: null in the cell, then the empty null reference.
    struct Case
    {
        const char* name;
        ScriptingObject* self;
    };
    // Three ways to have no usable game object: a wrapper whose native object is gone, a null
    // self, and a living component that is attached to nothing.
    const Case cases[] = {
        {"VantoEngine.GameObject::GetComponentFastPath", DestroyedGameObjectWrapper()},
        {"VantoEngine.GameObject::GetComponentFastPath", nullptr},
        {"VantoEngine.Component::GetComponentFastPath", WrapperOf(MakeDetachedBehaviour())},
    };
    for (const Case& c : cases)
    {
        // The marker is non-null, so finding null in cells[0] afterwards proves that the binding
        // cleared the cell before it raised.
        ScriptingObject* cells[2] = {marker, marker};
        EXPECT_EQ(kNullSelf, Raised([&] { Native<FastPathCall>(c.name)(c.self, transformType, &cells[1]); })) << c.name;
        EXPECT_EQ(nullptr, cells[0]) << c.name;
    }
}

// The same inactive parent is visible to a direct lookup and hidden from the upward search, so the
// two searches must not share one activity rule.
TEST_F(GameObjectBindingsTest, GetComponentSeesInactiveObjectsButInParentDoesNot)
{
    Transform& parent = Make("Parent");
    PlainBehaviour& behaviour = PlainBehaviour::Make();
    parent.GetGameObject().AttachComponent(behaviour);
    Transform& child = Make("Child", &parent);
    // Deactivating the parent comes after the child is made, and it makes the child inactive in
    // the hierarchy as well.
    parent.GetGameObject().SetActive(false);
    ScriptingObject* behaviourType = SystemTypeOf(ManagedBehaviour::StaticClass());

    EXPECT_EQ(WrapperOf(behaviour), Native<TypeSearch>("VantoEngine.GameObject::GetComponent")(
                                        WrapperOf(parent.GetGameObject()), behaviourType));
    EXPECT_EQ(nullptr, Native<TypeSearch>("VantoEngine.GameObject::GetComponentInParent")(
                           WrapperOf(child.GetGameObject()), behaviourType));
    // Repeating the search after reactivation shows that the earlier null came from the inactive
    // state and not from a missing component or a wrong type.
    parent.GetGameObject().SetActive(true);
    EXPECT_EQ(WrapperOf(behaviour), Native<TypeSearch>("VantoEngine.GameObject::GetComponentInParent")(
                                        WrapperOf(child.GetGameObject()), behaviourType));
    EXPECT_EQ("System.ArgumentException: Type cannot be null.",
              Raised(
                  [&] {
                      Native<TypeSearch>("VantoEngine.GameObject::GetComponent")(WrapperOf(parent.GetGameObject()),
                                                                                 nullptr);
                  }));
}

// The binding has two ways to deliver: with no list it returns a new array, with a list it fills
// that list and returns null. The first flag selects the array's element type.
TEST_F(GameObjectBindingsTest, GetComponentsInternalFillsTheListOrMakesAnArrayOfTheAskedElementType)
{
    using ComponentsCall =
        ScriptingObject*(ScriptingObject*, ScriptingObject*, bool, bool, bool, bool, ScriptingObject*);
    auto* call = Native<ComponentsCall>("VantoEngine.GameObject::GetComponentsInternal");
    Transform& root = Make("Root");
    Make("Child", &root);
    ScriptingObject* self = WrapperOf(root.GetGameObject());
    ScriptingObject* transformType = SystemTypeOf(ManagedTransform::StaticClass());

    for (bool typed : {false, true})
    {
        // With the second flag true the child is searched too, so the two transforms of Root and
        // Child give a length of 2. The list call below passes false there and gets 1.
        auto* array = static_cast<ScriptingArray*>(call(self, transformType, typed, true, true, false, nullptr));
        ASSERT_NE(nullptr, array);
        EXPECT_EQ(2u, GetScriptingArrayLength(array));
        const scriptrt::Class* element = scriptrt::ObjectGetClass(array)->elementClass;
        // Untyped arrays have Component as their element type even though a Transform was asked
        // for; only the typed call gives an array of the asked class.
        EXPECT_EQ(typed ? ManagedTransform::StaticClass() : ManagedComponent::StaticClass(), element);
    }
    auto* list = scriptrt::List<ManagedComponent*>::New();
    EXPECT_EQ(nullptr, call(self, transformType, false, false, true, false, list));
    EXPECT_EQ(1, list->Count());
}

// Covers three ways of failing that must stay apart: the setter logs a bad name, the getter raises
// on an undefined tag, and CompareTag raises with a different exception type for an unknown name
// than for a null one.
TEST_F(GameObjectBindingsTest, TagsReadWriteAndCompareWithTheirExactErrors)
{
    GameObject& gameObject = MakeObject("Hero");
    PlainBehaviour& behaviour = PlainBehaviour::Make();
    gameObject.AttachComponent(behaviour);
    ScriptingObject* self = WrapperOf(gameObject);
    using TagGetter = ScriptingString*(ScriptingObject*);
    using TagSetter = void(ScriptingObject*, ICallString);
    auto* getTag = Native<TagGetter>("VantoEngine.GameObject::get_tag");
    auto* setTag = Native<TagSetter>("VantoEngine.GameObject::set_tag");

    EXPECT_STREQ("Untagged", ScriptingStringToUTF8(getTag(self)).c_str());
    setTag(self, Text("Player"));
    // The tag is stored as a number, and "Player" is stored as 6, the value the later steps check
    // and restore.
    EXPECT_EQ(6, gameObject.GetTag());
    EXPECT_STREQ("Player", ScriptingStringToUTF8(getTag(self)).c_str());
    {
        // Bad names are logged with the game object's identifier, never raised, and change nothing.
        LogCapture log;
        setTag(self, Text("Nope"));
        setTag(self, ICallString());
        // Both arguments are bad here, which pins the order of checks: the null name is noticed
        // first and logged with identifier 0, and self is not resolved at all. With a valid name
        // the same receiver raises, as checked further down.
        setTag(DestroyedGameObjectWrapper(), ICallString());
        const std::vector<LogCapture::Message> messages = log.Messages();
        // This has to be an ASSERT, because the lines below index three messages and must not run
        // when there are fewer.
        ASSERT_EQ(3u, messages.size());
        EXPECT_EQ("Tag: Nope is not defined.", messages[0].text);
        EXPECT_EQ(gameObject.GetInstanceID(), messages[0].instanceID);
        EXPECT_EQ("Tag: tag name is null.", messages[1].text);
        EXPECT_EQ(gameObject.GetInstanceID(), messages[1].instanceID);
        EXPECT_EQ("Tag: tag name is null.", messages[2].text);
        EXPECT_EQ(0, messages[2].instanceID);
    }
    EXPECT_EQ(6, gameObject.GetTag());
    EXPECT_EQ(kNullSelf, Raised([&] { setTag(DestroyedGameObjectWrapper(), Text("Player")); }));

    // A number with no tag name behind it can only be set from the native side; reading it back as
    // a string raises instead of returning an empty name.
    gameObject.SetTag(12345);
    EXPECT_EQ("VantoEngine.VantoException: GameObject has undefined tag!", Raised([&] { getTag(self); }));
    // Puts the "Player" tag back, which the comparison cases below count on for their true and
    // false results.
    gameObject.SetTag(6);

    struct Case
    {
        const char* name; // null for a null string
        // Holds no value when the call raises, since it then returns nothing to store.
        std::optional<bool> result;
        const char* raised;
    };
    const Case cases[] = {
        {"Player", true, "nothing raised"},
        {"Respawn", false, "nothing raised"},
        {"Nope", std::nullopt, "VantoEngine.VantoException: Tag: Nope is not defined."},
        {nullptr, std::nullopt, "System.NullReferenceException: Tag: tag name is null."},
    };
    for (const char* binding : {"VantoEngine.GameObject::CompareTag", "VantoEngine.Component::CompareTag"})
    {
        ScriptingObject* receiver = std::string(binding).find("GameObject") != std::string::npos
                                        ? self
                                        : WrapperOf(static_cast<Object&>(behaviour));
        for (const Case& c : cases)
        {
            // Made anew for each case, and assigned inside the callback only if the call returns.
            // That separates "returned false" from "raised", which a plain bool could not.
            std::optional<bool> result;
            EXPECT_EQ(c.raised, Raised([&] { result = Native<TagCompare>(binding)(receiver, Text(c.name)); }))
                << binding << " " << (c.name ? c.name : "null");
            EXPECT_EQ(c.result, result) << binding;
        }
    }
}

// Here the managed object exists first and the native one is made for it, the reverse of the usual
// wrapper. Both links are checked: managed to native through the cached pointer, and native to
// managed through the cached scripting object. A null name gives the default name, and a transform
// is present from the start.
TEST_F(GameObjectBindingsTest, CreateGameObjectBindsTheManagedObjectUnderConstruction)
{
    using CreateCall = void(ScriptingObject*, ICallString);
    for (const char* name : {static_cast<const char*>(nullptr), "Hero"})
    {
        ScriptingObject* managed = CreateScriptingObject(ManagedGameObject::StaticClass());
        Native<CreateCall>("VantoEngine.GameObject::Internal_CreateGameObject")(managed, Text(name));
        auto* gameObject = static_cast<GameObject*>(ScriptingObjectToNativePtr(managed));
        ASSERT_NE(nullptr, gameObject);
        Track(*gameObject);
        EXPECT_STREQ(name != nullptr ? name : "New Game Object", gameObject->GetName());
        EXPECT_NE(nullptr, gameObject->QueryTransform());
        EXPECT_EQ(managed, gameObject->GetCachedScriptingObject());
    }
}

// State changes made through the setters must be seen by the getters, and a wrapper without a
// native object must raise the null reference error instead of yielding a default such as false.
TEST_F(GameObjectBindingsTest, StateGettersResolveSelfFirst)
{
    GameObject& gameObject = MakeObject("Hero");
    ScriptingObject* self = WrapperOf(gameObject);
    using BoolGetter = bool(ScriptingObject*);
    Native<void(ScriptingObject*, int32_t)>("VantoEngine.GameObject::set_layer")(self, 9);
    EXPECT_EQ(9, Native<int32_t(ScriptingObject*)>("VantoEngine.GameObject::get_layer")(self));
    EXPECT_FALSE(Native<BoolGetter>("VantoEngine.GameObject::get_isStatic")(self));
    Native<void(ScriptingObject*, bool)>("VantoEngine.GameObject::SetActive")(self, false);
    EXPECT_FALSE(Native<BoolGetter>("VantoEngine.GameObject::get_activeSelf")(self));
    // An object that is itself inactive is inactive in the hierarchy too, whatever its parents
    // are.
    EXPECT_FALSE(Native<BoolGetter>("VantoEngine.GameObject::get_activeInHierarchy")(self));

    ScriptingObject* gone = DestroyedGameObjectWrapper();
    for (const char* name : {"VantoEngine.GameObject::get_isStatic", "VantoEngine.GameObject::get_activeSelf"})
        EXPECT_EQ(kNullSelf, Raised([&] { Native<BoolGetter>(name)(gone); })) << name;
}

// Lookups by name give null for anything they cannot find, without raising. This holds for an
// unknown path, for a class the object does not carry, and for a component attached to no game
// object.
TEST_F(GameObjectBindingsTest, FindAndGetComponentByNameReachNativeClasses)
{
    Transform& root = Make("Base");
    Make("Tower", &root);
    // The path names each level from the root down, so "/Base/Tower" reaches the child Tower below
    // Base.
    ScriptingObject* found = Native<ScriptingObject*(ICallString)>("VantoEngine.GameObject::Find")(Text("/Base/Tower"));
    ASSERT_NE(nullptr, found);
    EXPECT_STREQ("Tower", static_cast<GameObject*>(ScriptingObjectToNativePtr(found))->GetName());
    EXPECT_EQ(nullptr, Native<ScriptingObject*(ICallString)>("VantoEngine.GameObject::Find")(Text("Nowhere")));

    using ByName = ScriptingObject*(ScriptingObject*, ICallString);
    EXPECT_EQ(WrapperOf(&root), Native<ByName>("VantoEngine.GameObject::GetComponentByName")(
                                    WrapperOf(root.GetGameObject()), Text("Transform")));
    EXPECT_EQ(nullptr, Native<ByName>("VantoEngine.GameObject::GetComponentByName")(WrapperOf(root.GetGameObject()),
                                                                                    Text("Camera")));
    EXPECT_EQ(nullptr, Native<ByName>("VantoEngine.Component::GetComponent")(WrapperOf(MakeDetachedBehaviour()),
                                                                             Text("Transform")));
}

// Separates the stored flag from the effective state: enabled is the component's own setting,
// while active-and-enabled needs the game object to be active as well.
TEST_F(GameObjectBindingsTest, EnabledIsStoredOnceAndActiveAndEnabledFollowsTheManagers)
{
    GameObject& gameObject = MakeObject("Hero");
    PlainBehaviour& behaviour = PlainBehaviour::Make();
    gameObject.AttachComponent(behaviour);
    ScriptingObject* self = WrapperOf(behaviour);
    auto* setEnabled = Native<void(ScriptingObject*, bool)>("VantoEngine.Behaviour::set_enabled");
    auto* getEnabled = Native<bool(ScriptingObject*)>("VantoEngine.Behaviour::get_enabled");
    auto* activeAndEnabled = Native<bool(ScriptingObject*)>("VantoEngine.Behaviour::get_isActiveAndEnabled");

    EXPECT_TRUE(activeAndEnabled(self));
    setEnabled(self, false);
    EXPECT_FALSE(getEnabled(self));
    EXPECT_FALSE(activeAndEnabled(self));
    setEnabled(self, true);
    // The repeated call must change nothing; one enabled flag is stored, however often it is set.
    setEnabled(self, true);
    EXPECT_TRUE(getEnabled(self));
    EXPECT_TRUE(activeAndEnabled(self));
    // Deactivating the game object turns only the combined answer to false; the behaviour's own
    // flag stays true.
    gameObject.SetActive(false);
    EXPECT_TRUE(getEnabled(self));
    EXPECT_FALSE(activeAndEnabled(self));
}
} // namespace
