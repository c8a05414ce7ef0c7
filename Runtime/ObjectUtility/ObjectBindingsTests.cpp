/*
 * Calls the object natives through their registered names and checks both the value handed back
 * and the state left in the native objects. A test makes a native object, passes its managed
 * wrapper to the native, and turns a returned wrapper back into a native pointer to inspect it.
 * Missing arguments come in two forms, a null wrapper and the wrapper of a destroyed object, and
 * the natives differ in whether they raise, answer or ignore them. Some tests change state that
 * outlives them, such as a type's factory or the scene manager's list, and put it back before they
 * end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Loading/SceneManager.h"
#include "Runtime/ObjectUtility/ObjectBindingsTestSupport.h"

namespace
{
using namespace objbindtests;

using CloneCall = ScriptingObject*(ScriptingObject*);
using CloneWithParentCall = ScriptingObject*(ScriptingObject*, ScriptingObject*, bool);
using InstantiateCall = ScriptingObject*(ScriptingObject*, const Vector3f*, const Quaternionf*);
using InstantiateWithParentCall = ScriptingObject*(ScriptingObject*, ScriptingObject*, const Vector3f*,
                                                   const Quaternionf*);
using StringGetter = ScriptingString*(ScriptingObject*);

class ObjectBindingsTest : public ObjectBindingsTestBase
{
protected:
    // The game object of a returned clone, destroyed after the test.
    GameObject& KeepClone(ScriptingObject* wrapper)
    {
        // The cast checks nothing, so only the wrapper of a game object may come in here; the
        // clone of a component has to be cast to its own class, as the first clone of the test
        // below is.
        auto* gameObject = static_cast<GameObject*>(ScriptingObjectToNativePtr(wrapper));
        EXPECT_NE(nullptr, gameObject);
        Track(*gameObject);
        return *gameObject;
    }
};

TEST_F(ObjectBindingsTest, CloneBindingsReturnTheNamedCopysWrapper)
{
    Transform& source = Make("Enemy");
    // The offsets of source and parent differ on y, so a world position and a local one cannot be
    // confused in the checks below.
    source.SetLocalPosition(Vector3f(1, 2, 3));
    Transform& parent = Make("Parent");
    parent.SetLocalPosition(Vector3f(0, 10, 0));
    const Vector3f position(4, 5, 6);
    const Quaternionf identity(0, 0, 0, 1);

    // A component source answers the clone of that component.
    ScriptingObject* copied = Native<CloneCall>("VantoEngine.Object::Internal_CloneSingle")(WrapperOf(source));
    auto* copiedTransform = static_cast<Transform*>(ScriptingObjectToNativePtr(copied));
    ASSERT_NE(nullptr, copiedTransform);
    // Confirms that the cast above fits: the answer is the transform of the copy, not its game
    // object.
    ASSERT_EQ(&TypeOf::Transform, copiedTransform->GetType());
    // Cloning a component copies its whole game object, so it is the game object that has to be
    // tracked for cleanup.
    Track(copiedTransform->GetGameObject());
    EXPECT_NE(&source, copiedTransform);
    // The suffix is set through the cloned transform, and a component goes by the name of its game
    // object.
    EXPECT_STREQ("Enemy(Clone)", copiedTransform->GetName());

    // With true the copy keeps the world pose of the source: its y stays 2 under a parent at y 10,
    // which makes its local y -8. Keeping the local pose instead would put it at world y 12.
    ScriptingObject* under = Native<CloneWithParentCall>("VantoEngine.Object::Internal_CloneSingleWithParent")(
        WrapperOf(source.GetGameObject()), WrapperOf(parent), true);
    auto* underObject = static_cast<GameObject*>(ScriptingObjectToNativePtr(under));
    ASSERT_NE(nullptr, underObject);
    EXPECT_EQ(&parent, underObject->QueryTransform()->GetParent());
    EXPECT_FLOAT_EQ(2.0f, underObject->QueryTransform()->GetPosition().y);

    // The given pose replaces that of the source, so z is 6 and not 3.
    GameObject& placed =
        KeepClone(Native<InstantiateCall>("VantoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle")(
            WrapperOf(source.GetGameObject()), &position, &identity));
    EXPECT_FLOAT_EQ(6.0f, placed.QueryTransform()->GetPosition().z);

    ScriptingObject* placedUnder =
        Native<InstantiateWithParentCall>("VantoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingleWithParent")(
            WrapperOf(source.GetGameObject()), WrapperOf(parent), &position, &identity);
    auto* placedUnderObject = static_cast<GameObject*>(ScriptingObjectToNativePtr(placedUnder));
    ASSERT_NE(nullptr, placedUnderObject);
    // The given position is in world space even under a parent: world y 5 below a parent at y 10
    // gives local y 5 - 10 = -5.
    EXPECT_FLOAT_EQ(-5.0f, placedUnderObject->QueryTransform()->GetLocalPosition().y);

    // A missing source or parent raises before anything is copied.
    const size_t children = parent.GetChildrenCount();
    ScriptingObject* gone = DestroyedGameObjectWrapper();
    EXPECT_EQ(kNullSelf, Raised([&] { Native<CloneCall>("VantoEngine.Object::Internal_CloneSingle")(gone); }));
    // Here the source is alive and only the parent is missing; the next call has it the other way
    // round, so each argument is shown to raise by itself.
    EXPECT_EQ(kNullSelf, Raised(
                             [&]
                             {
                                 Native<CloneWithParentCall>("VantoEngine.Object::Internal_CloneSingleWithParent")(
                                     WrapperOf(source), nullptr, false);
                             }));
    EXPECT_EQ(kNullSelf, Raised(
                             [&]
                             {
                                 Native<InstantiateWithParentCall>(
                                     "VantoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingleWithParent")(
                                     gone, WrapperOf(parent), &position, &identity);
                             }));
    // The count was taken after two copies had joined the parent, so it must still be 2; a copy
    // made before the raise would show up as a further child.
    EXPECT_EQ(children, parent.GetChildrenCount());
}

// A component whose Awake destroys its own game object; it poses as a light with a factory of its own.
class AwakeDestroysItsGameObject : public Behaviour
{
public:
    explicit AwakeDestroysItsGameObject(MemLabelIdentifier label) : Behaviour(label) {}
    // Cloning produces the new object from the type record of its source. Answering the light's
    // record sends that through the factory the test swaps in, so the copy is of this class too.
    const TypeRecord* GetType() const override { return &TypeOf::Light; }
    static Object* Produce(MemLabelIdentifier label, ObjectCreationMode)
    {
        return VANTO_NEW(AwakeDestroysItsGameObject, label)(label);
    }
    // Off while the source is made.
    static inline bool armed = false;

protected:
    void AddToManager() override {}
    void RemoveFromManager() override {}
    void AwakeFromLoad(int32_t awakeMode) override
    {
        // The base class finishes first, because destroying the game object takes this component
        // with it and no member may be touched afterwards.
        Behaviour::AwakeFromLoad(awakeMode);
        if (armed)
            DestroyObjectWithChecks(GetGameObjectPtr());
    }
};

TEST_F(ObjectBindingsTest, CloneBindingsAnswerNullWhenTheCopysAwakeDestroyedIt)
{
    const ObjectFactoryFunction previousFactory = TypeOf::Light.factory;
    // Needed for the copies only: the source component is constructed directly below, without the
    // factory.
    TypeOf::Light.factory = &AwakeDestroysItsGameObject::Produce;
    Transform& source = Make("Doomed");
    auto* destroyer = static_cast<Vanto::Component*>(
        Object::AssignNewInstanceID(VANTO_NEW(AwakeDestroysItsGameObject, kMemBaseObject)(kMemBaseObject)));
    source.GetGameObject().AttachComponent(*destroyer);
    // Armed once the source is attached, so that from here on the awakening of a copy destroys
    // that copy while the source lives on for all four calls.
    AwakeDestroysItsGameObject::armed = true;
    Transform& parent = Make("Parent");
    const Vector3f position(4, 5, 6);
    const Quaternionf identity(0, 0, 0, 1);
    ScriptingObject* sourceWrapper = WrapperOf(source.GetGameObject());

    // The clone is made, named and awoken as usual; the null comes from looking its identifier up
    // again after the awakening, when the registry no longer has it.
    EXPECT_EQ(nullptr, Native<CloneCall>("VantoEngine.Object::Internal_CloneSingle")(sourceWrapper));
    EXPECT_EQ(nullptr, Native<CloneWithParentCall>("VantoEngine.Object::Internal_CloneSingleWithParent")(
                           sourceWrapper, WrapperOf(parent), true));
    EXPECT_EQ(nullptr, Native<InstantiateCall>("VantoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle")(
                           sourceWrapper, &position, &identity));
    EXPECT_EQ(nullptr, Native<InstantiateWithParentCall>(
                           "VantoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingleWithParent")(
                           sourceWrapper, WrapperOf(parent), &position, &identity));
    // Two of the calls cloned under this parent, so zero shows that the destroyed copies were also
    // unlinked from it.
    EXPECT_EQ(0u, parent.GetChildrenCount());
    // The flag and the factory are static and would carry over into later tests. The checks above
    // are EXPECTs, which go on after a failure, so a failed one does not skip this reset.
    AwakeDestroysItsGameObject::armed = false;
    TypeOf::Light.factory = previousFactory;
}

TEST_F(ObjectBindingsTest, NamesDescriptionsAndHideFlags)
{
    GameObject& gameObject = MakeObject("Enemy");
    ScriptingObject* self = WrapperOf(gameObject);
    Native<void(ScriptingObject*, ICallString)>("VantoEngine.Object::set_name")(self, Text("Boss"));
    EXPECT_STREQ("Boss", ScriptingStringToUTF8(Native<StringGetter>("VantoEngine.Object::get_name")(self)).c_str());
    EXPECT_STREQ("Boss (VantoEngine.GameObject)",
                 ScriptingStringToUTF8(Native<StringGetter>("VantoEngine.Object::ToString")(self)).c_str());
    // A component is described by the name of its game object and its own class.
    EXPECT_STREQ("Boss (VantoEngine.Transform)",
                 ScriptingStringToUTF8(
                     Native<StringGetter>("VantoEngine.Object::ToString")(WrapperOf(gameObject.QueryTransform())))
                     .c_str());
    // A destroyed object describes itself as null instead of raising.
    EXPECT_STREQ("null", ScriptingStringToUTF8(
                             Native<StringGetter>("VantoEngine.Object::ToString")(DestroyedGameObjectWrapper()))
                             .c_str());
    EXPECT_EQ(kNullSelf,
              Raised([&] { Native<StringGetter>("VantoEngine.Object::get_name")(DestroyedGameObjectWrapper()); }));

    // Only the 7 hide-flag bits, whatever else the bit field holds.
    gameObject.SetIsPersistent(true);
    // 0x1FF sets nine bits; the getter must answer the low seven, 0x7F = 127, with the persistent
    // flag set as well.
    Native<void(ScriptingObject*, int32_t)>("VantoEngine.Object::set_hideFlags")(self, 0x1FF);
    EXPECT_EQ(127, Native<int32_t(ScriptingObject*)>("VantoEngine.Object::get_hideFlags")(self));
    gameObject.SetIsPersistent(false);
    Native<void(ScriptingObject*, int32_t)>("VantoEngine.Object::set_hideFlags")(self, 0);
}

TEST_F(ObjectBindingsTest, ObjectExistenceByInstanceID)
{
    GameObject& gameObject = MakeObject("Here");
    GameObject& doomed = CreateGameObject("Doomed", {"Transform"});
    // Read before the destruction, after which the reference must not be used.
    const int32_t doomedID = doomed.GetInstanceID();
    DestroyGameObjectHierarchy(doomed);

    auto* exists = Native<bool(int32_t)>("VantoEngine.Object::DoesObjectWithInstanceIDExist");
    EXPECT_FALSE(exists(0));
    EXPECT_TRUE(exists(gameObject.GetInstanceID()));
    // Identifiers are not reused, so that of a destroyed object cannot come to name a newer one.
    EXPECT_FALSE(exists(doomedID));
}

TEST_F(ObjectBindingsTest, TheInstanceIDOffsetMatchesTheNativeLayout)
{
    GameObject& gameObject = MakeObject("Here");
    const int32_t offset = Native<int32_t()>("VantoEngine.Object::GetOffsetOfInstanceIDInCPlusPlusObject")();
    int32_t read = 0;
    // The offset counts from the Object part, hence the cast to Object before the one to bytes.
    // Copying the bytes reads the field without going through a pointer of another type.
    std::memcpy(&read, reinterpret_cast<const uint8_t*>(static_cast<Object*>(&gameObject)) + offset, sizeof(read));
    EXPECT_EQ(gameObject.GetInstanceID(), read);
}

TEST_F(ObjectBindingsTest, DontDestroyOnLoadKeepsRootsAndIgnoresMissingObjects)
{
    RuntimeSceneManager& scenes = GetRuntimeSceneManager();
    // The list belongs to the scene manager and not to the fixture; it is emptied first so that
    // the counts below start from zero, and again at the end so that no identifier stays behind.
    scenes.ClearDontDestroyOnLoadObjects();
    auto* keep = Native<void(ScriptingObject*)>("VantoEngine.Object::DontDestroyOnLoad");
    EXPECT_EQ("nothing raised", Raised([&] { keep(nullptr); }));
    EXPECT_EQ("nothing raised", Raised([&] { keep(DestroyedGameObjectWrapper()); }));
    EXPECT_TRUE(scenes.GetDontDestroyOnLoadObjects().empty());

    GameObject& survivor = MakeObject("Survivor");
    // The wrapper passed is that of the transform, yet the entry recorded must be the identifier
    // of its game object.
    keep(WrapperOf(survivor.QueryTransform()));
    ASSERT_EQ(1u, scenes.GetDontDestroyOnLoadObjects().size());
    EXPECT_EQ(survivor.GetInstanceID(), scenes.GetDontDestroyOnLoadObjects()[0]);
    scenes.ClearDontDestroyOnLoadObjects();
}

TEST_F(ObjectBindingsTest, DestroyImmediateAcceptsMissingObjects)
{
    auto* destroy = Native<void(ScriptingObject*, bool)>("VantoEngine.Object::DestroyImmediate");
    EXPECT_EQ("nothing raised", Raised([&] { destroy(nullptr, false); }));
    // The flag differs between the two calls, and a missing object is ignored with either value.
    EXPECT_EQ("nothing raised", Raised([&] { destroy(DestroyedGameObjectWrapper(), true); }));

    GameObject& gameObject = CreateGameObject("Doomed", {"Transform"});
    const int32_t id = gameObject.GetInstanceID();
    destroy(WrapperOf(gameObject), false);
    // Looked up right after the call, with no frame or cleanup step between, so the object must be
    // gone by the time the native returns.
    EXPECT_EQ(nullptr, FindObjectInRegistry(id));
}
} // namespace
