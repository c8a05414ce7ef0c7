/*
 * Tests the searches on a small world of their own: managed classes registered here, some bound to
 * native types, and native components that report whatever type a test gives them. The fixture
 * builds game objects, attaches such components, connects script instances to them and destroys
 * the roots afterwards. Results are turned back into native pointers, so a comparison covers both
 * which objects were found and their order. The tests cover the kinds of search type, walks up and
 * down with inactive objects, refilled result lists, and the modes of the search over loaded
 * objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

// Managed classes of this test's own assembly: engine classes bound to native ones, an interface,
// and script classes.
namespace queries
{
using scriptrt::ManagedObject;

// Root of the engine and script classes below. Plain stays outside it, which is why a search over
// loaded objects refuses Plain.
class EngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
};

// For classes that add nothing to a single base. Those that also implement IClickable are written
// out by hand. The macro ends without a semicolon, so each use supplies one.
#define QUERIES_CLASS(Type, BaseType)                                                                                  \
    class Type : public BaseType                                                                                       \
    {                                                                                                                  \
        SCRIPTRT_MANAGED_CLASS(Type)                                                                                   \
    }

struct IClickable
{
    SCRIPTRT_MANAGED_CLASS(IClickable)
};

QUERIES_CLASS(EngineComponent, EngineObject);
QUERIES_CLASS(EngineCamera, EngineComponent);
// Gives the interface search a native component to find: the match comes through this managed
// class, not through a script.
class EngineCollider : public EngineComponent, public IClickable
{
    SCRIPTRT_MANAGED_CLASS(EngineCollider)
};
QUERIES_CLASS(EngineNovaBehaviour, EngineComponent);
QUERIES_CLASS(EngineTexture, EngineObject);
class Clicker : public EngineNovaBehaviour, public IClickable
{
    SCRIPTRT_MANAGED_CLASS(Clicker)
};
// Names no interface itself, so a search for Clicker or IClickable finds it only through its base
// class.
QUERIES_CLASS(FancyClicker, Clicker);
QUERIES_CLASS(Mover, EngineNovaBehaviour);
QUERIES_CLASS(Plain, ManagedObject);

namespace
{
// Used by the class registrations and by the fixture, which have to agree on it.
constexpr const char* kAssembly = "ScriptingObjectQueriesTests.dll";
}

SCRIPTRT_CLASS(EngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_INTERFACE(IClickable, kAssembly, "Game", "IClickable") {}
SCRIPTRT_CLASS(EngineComponent, kAssembly, "VantoEngine", "Component", EngineObject) {}
SCRIPTRT_CLASS(EngineCamera, kAssembly, "VantoEngine", "Camera", EngineComponent) {}
SCRIPTRT_CLASS(EngineCollider, kAssembly, "VantoEngine", "Collider", EngineComponent)
{
    // Lists the interface on the runtime class, which is what the subclass test with interfaces
    // looks at.
    c.Interface(IClickable::StaticClass());
}
SCRIPTRT_CLASS(EngineNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", EngineComponent) {}
SCRIPTRT_CLASS(EngineTexture, kAssembly, "VantoEngine", "Texture", EngineObject) {}
SCRIPTRT_CLASS(Clicker, kAssembly, "Game", "Clicker", EngineNovaBehaviour)
{
    c.Interface(IClickable::StaticClass());
}
SCRIPTRT_CLASS(FancyClicker, kAssembly, "Game", "FancyClicker", Clicker) {}
SCRIPTRT_CLASS(Mover, kAssembly, "Game", "Mover", EngineNovaBehaviour) {}
SCRIPTRT_CLASS(Plain, kAssembly, "Game", "Plain", ManagedObject) {}

namespace
{
// A native component posing as a class; a script behaviour when it poses as NovaBehaviour.
class Posing : public Vanto::Component
{
public:
    Posing(MemLabelIdentifier label, const TypeRecord* type) : Component(label), m_Type(type) {}
    // The searches tell native classes apart by this record alone, so one C++ class can stand in
    // for a camera, a collider or a script behaviour.
    const TypeRecord* GetType() const override { return m_Type; }

private:
    // Not owned; the tests pass addresses of TypeOf records.
    const TypeRecord* m_Type;
};

// An object that is neither a game object nor a component, so the scene mode can sort it only by
// persistence and hide flags. It reports Texture2D and is found by a search for the class bound to
// Texture.
class LooseAsset : public EditorExtension
{
public:
    explicit LooseAsset(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::Texture2D; }
};

// Takes a class to the System.Type object that the queries expect, the reverse of the step they
// begin with.
ScriptingObject* TypeOf_(scriptrt::Class* klass)
{
    return scriptrt::TypeGetSystemType(scriptrt::ClassGetType(klass));
}

class ScriptingObjectQueriesTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    // BoxCollider and Texture2D are left out of these bindings on purpose of the lookups: objects
    // of those types are reached through the bindings of Collider and Texture.
    ScriptingObjectQueriesTest()
        : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldBare,
                             {{&TypeOf::Object, &EngineObject::StaticClass},
                              {&TypeOf::Component, &EngineComponent::StaticClass},
                              {&TypeOf::Camera, &EngineCamera::StaticClass},
                              {&TypeOf::Collider, &EngineCollider::StaticClass},
                              {&TypeOf::Texture, &EngineTexture::StaticClass}})
    {
    }

    // Roots may be loose components and assets as well as game objects.
    void TearDown() override
    {
        for (int32_t id : m_Roots)
        {
            // Looked up by identifier, so a root that is already gone is skipped instead of being
            // freed twice.
            Object* object = FindObjectInRegistry(id);
            if (object == nullptr)
                continue;
            // A game object takes its children and components with it, so those need no entry of
            // their own. Other roots are freed one by one.
            if (object->GetType() == &TypeOf::GameObject)
                DestroyGameObjectHierarchy(static_cast<GameObject&>(*object));
            else
                DestroyAndFreeObject(object);
        }
        // Comes last, so the objects are destroyed while the base fixture's world is still there.
        BehaviourWorldTest::TearDown();
    }

    // Only objects without a parent are recorded for teardown; a child goes when its root does.
    GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        if (parent != nullptr)
            EXPECT_TRUE(gameObject.QueryTransform()->SetParent(parent->QueryTransform()));
        else
            m_Roots.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    // Without a game object the component stays loose and is recorded as a root. With the
    // NovaBehaviour type that makes it what the object search treats as a scriptable object.
    Posing& Attach(GameObject* gameObject, const TypeRecord& type, scriptrt::Class* scriptClass = nullptr)
    {
        Posing* component = VANTO_NEW(Posing, kMemBaseObject)(kMemBaseObject, &type);
        // Has to happen before the identifier is recorded as a root below.
        Object::AssignNewInstanceID(component);
        if (gameObject != nullptr)
            gameObject->AttachComponent(*component);
        else
            m_Roots.push_back(component->GetInstanceID());
        // A script behaviour's managed instance is its script class's object.
        if (scriptClass != nullptr)
            ConnectScriptingWrapper(CreateScriptingObject(scriptClass), component);
        return *component;
    }

    // Keeps the order of the array, so comparing with an expected list checks the order of the
    // search as well.
    static std::vector<Object*> Natives(ScriptingArray* array)
    {
        std::vector<Object*> natives;
        for (size_t i = 0; i < GetScriptingArrayLength(array); ++i)
            natives.push_back(ScriptingObjectToNativePtr(GetScriptingArrayElement(array, i)));
        return natives;
    }

    static ScriptingArray* Search(GameObject& from, scriptrt::Class* klass, bool recursive, int32_t direction,
                                  bool includeInactive)
    {
        ScriptingComponentQuery query;
        query.gameObject = &from;
        query.systemType = TypeOf_(klass);
        query.recursive = recursive;
        query.direction = direction;
        query.includeInactive = includeInactive;
        query.useSearchTypeAsArrayType = true;
        // The cast holds because neither first-only nor a result list is set, so the query returns
        // an array.
        return static_cast<ScriptingArray*>(GetComponentsImplementation(query));
    }

    // Identifiers rather than pointers, since an object may be destroyed before teardown.
    std::vector<int32_t> m_Roots;
};

using ObjectList = std::vector<Object*>;

// One game object carries a component for each way of matching, so every case also shows that the
// other components are left out.
TEST_F(ScriptingObjectQueriesTest, KindsOfSearchType)
{
    GameObject& gameObject = Make("Holder");
    Posing& camera = Attach(&gameObject, TypeOf::Camera);
    // The managed classes here have no binding for BoxCollider, so the interface case has to climb
    // to Collider to find IClickable.
    Posing& collider = Attach(&gameObject, TypeOf::BoxCollider);
    Posing& mover = Attach(&gameObject, TypeOf::NovaBehaviour, Mover::StaticClass());
    // The derived script is attached rather than Clicker itself, so the Clicker case proves that
    // subclasses match.
    Posing& clicker = Attach(&gameObject, TypeOf::NovaBehaviour, FancyClicker::StaticClass());

    // Expected objects stand in the order of attachment. The transform leads the EngineComponent
    // case because the game object is created with it.
    const struct
    {
        scriptrt::Class* klass;
        ObjectList expected;
    } cases[] = {
        {EngineCamera::StaticClass(), {&camera}},
        // Engine classes match by native class, derived ones included.
        {EngineCollider::StaticClass(), {&collider}},
        {EngineComponent::StaticClass(), {gameObject.QueryTransform(), &camera, &collider, &mover, &clicker}},
        // Script classes by the script class of script behaviours.
        {Clicker::StaticClass(), {&clicker}},
        {Mover::StaticClass(), {&mover}},
        // Interfaces by the managed class: a native component's and a script's.
        {IClickable::StaticClass(), {&collider, &clicker}},
    };
    for (const auto& c : cases)
    {
        ScriptingArray* found = Search(gameObject, c.klass, false, kSearchTowardsChildren, false);
        ASSERT_NE(nullptr, found);
        // The element class is the class searched for, even for an interface, since Search sets
        // the array type flag.
        EXPECT_EQ(c.klass, scriptrt::ObjectGetClass(found)->elementClass) << c.klass->name;
        EXPECT_EQ(c.expected, Natives(found)) << c.klass->name;
    }

    // The first match on the same object. Camera and Texture take the direct native lookup,
    // Clicker and IClickable the general query. For IClickable the collider wins because it was
    // attached before the clicker, and no component is a texture.
    const struct
    {
        scriptrt::Class* klass;
        Object* expected;
    } firsts[] = {
        {EngineCamera::StaticClass(), &camera},
        {IClickable::StaticClass(), &collider},
        {Clicker::StaticClass(), &clicker},
        {EngineTexture::StaticClass(), nullptr},
    };
    for (const auto& c : firsts)
    {
        EXPECT_EQ(c.expected, ScriptingObjectToNativePtr(FindComponentForScriptingType(gameObject, TypeOf_(c.klass))))
            << c.klass->name;
    }
}

TEST_F(ScriptingObjectQueriesTest, HierarchyWalksAndActivity)
{
    // root (camera) > parent (camera, inactive) > leaf; root > sibling (camera, inactive) > nephew (camera)
    GameObject& root = Make("Root");
    GameObject& parent = Make("Parent", &root);
    GameObject& leaf = Make("Leaf", &parent);
    GameObject& sibling = Make("Sibling", &root);
    // Its own flag stays set while its parent is switched off, which tells the two notions of
    // activity apart.
    GameObject& nephew = Make("Nephew", &sibling);
    Posing& rootCamera = Attach(&root, TypeOf::Camera);
    Posing& parentCamera = Attach(&parent, TypeOf::Camera);
    Posing& siblingCamera = Attach(&sibling, TypeOf::Camera);
    Posing& nephewCamera = Attach(&nephew, TypeOf::Camera);
    parent.Deactivate(kNormalDeactivate);
    sibling.Deactivate(kNormalDeactivate);

    scriptrt::Class* camera = EngineCamera::StaticClass();
    // Going up lists the nearest object first. Going down lists each object before its children,
    // so the sibling's camera comes before the nephew's. Starting from the root without inactive
    // objects, the sibling is skipped and the nephew with it; starting from the sibling, the
    // nephew is found.
    const struct
    {
        GameObject* from;
        int32_t direction;
        bool includeInactive;
        ObjectList expected;
    } cases[] = {
        // The inactive parent (and the leaf, inactive through it) are passed over.
        {&leaf, kSearchTowardsParents, false, {&rootCamera}},
        {&leaf, kSearchTowardsParents, true, {&parentCamera, &rootCamera}},
        // Children by their own active flag; the start whatever its state.
        {&root, kSearchTowardsChildren, false, {&rootCamera}},
        {&root, kSearchTowardsChildren, true, {&rootCamera, &parentCamera, &siblingCamera, &nephewCamera}},
        {&sibling, kSearchTowardsChildren, false, {&siblingCamera, &nephewCamera}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Natives(Search(*c.from, camera, true, c.direction, c.includeInactive)))
            << c.from->GetName() << " " << c.direction << " " << c.includeInactive;

    // Inactive objects are left out by default, so the nearer camera on the parent is passed over
    // and the search stops at the root's.
    ScriptingComponentQuery first;
    first.gameObject = &leaf;
    first.systemType = TypeOf_(camera);
    first.recursive = true;
    first.direction = kSearchTowardsParents;
    first.firstOnly = true;
    EXPECT_EQ(&rootCamera, ScriptingObjectToNativePtr(GetComponentsImplementation(first)));
}

TEST_F(ScriptingObjectQueriesTest, ResultListAndArrayTypes)
{
    GameObject& gameObject = Make("Holder");
    Posing& camera = Attach(&gameObject, TypeOf::Camera);
    Posing& collider = Attach(&gameObject, TypeOf::BoxCollider);

    // Five entries make sure that the item array has room to spare for the single match.
    auto* list = scriptrt::List<EngineComponent*>::New();
    for (int i = 0; i < 5; ++i)
        list->Add(nullptr);
    ScriptingArray* items = list->items;
    const size_t capacity = GetScriptingArrayLength(items);
    list->items = items;
    // Every slot gets an object first, so that a slot the query fails to clear would show.
    for (size_t i = 0; i < capacity; ++i)
        SetScriptingArrayElement(items, i, GetOrCreateScriptingWrapper(&gameObject));
    const int32_t version = list->version;

    ScriptingComponentQuery query;
    query.gameObject = &gameObject;
    query.systemType = TypeOf_(EngineCamera::StaticClass());
    query.resultList = list;
    EXPECT_EQ(nullptr, GetComponentsImplementation(query));
    // The same array must still be in place, as one match fits into it.
    EXPECT_EQ(items, list->items);
    // Down from five: the fill replaces the old contents and does not add to them.
    EXPECT_EQ(1, list->size);
    EXPECT_EQ(version + 1, list->version);
    EXPECT_EQ(&camera, ScriptingObjectToNativePtr(GetScriptingArrayElement(items, 0)));
    for (size_t i = 1; i < capacity; ++i)
        EXPECT_EQ(nullptr, GetScriptingArrayElement(items, i)) << i;

    // A shorter item array is replaced; without the search-type flag the elements are Components.
    scriptrt::List<EngineComponent*>* empty = scriptrt::List<EngineComponent*>::New();
    query.resultList = empty;
    query.systemType = TypeOf_(EngineComponent::StaticClass());
    EXPECT_EQ(nullptr, GetComponentsImplementation(query));
    // The transform, the camera and the collider, in that order, which puts the collider at index
    // 2.
    EXPECT_EQ(3, empty->size);
    // The new array is exactly as long as the number of matches, with no spare room.
    ASSERT_EQ(3u, GetScriptingArrayLength(empty->items));
    EXPECT_EQ(EngineComponent::StaticClass(), scriptrt::ObjectGetClass(empty->items)->elementClass);
    EXPECT_EQ(&collider, ScriptingObjectToNativePtr(GetScriptingArrayElement(empty->items, 2)));

    // No match and no item array yet: the list stays empty.
    scriptrt::List<EngineComponent*>* untouched = scriptrt::List<EngineComponent*>::New();
    query.resultList = untouched;
    query.systemType = TypeOf_(EngineTexture::StaticClass());
    // With no matches the needed length is 0, so no length is too short and no array is created.
    EXPECT_EQ(nullptr, GetComponentsImplementation(query));
    EXPECT_EQ(0, untouched->size);

    query.resultList = nullptr;
    query.systemType = nullptr;
    try
    {
        GetComponentsImplementation(query);
        // Reached only if the call returns normally; the exception skips it.
        ADD_FAILURE() << "nothing raised";
    }
    catch (const scriptrt::ManagedException& exception)
    {
        const scriptrt::Class* klass = scriptrt::ObjectGetClass(exception.Object());
        EXPECT_EQ("ArgumentException", klass->name);
        EXPECT_EQ("Type cannot be null.",
                  scriptrt::StringToUTF8(static_cast<scriptrt::Exception*>(exception.Object())->message));
    }
}

// The counts follow from the set-up: three objects carry Clicker or a class derived from it, a
// fourth carries Mover, and of the two textures one is persistent and one hidden.
TEST_F(ScriptingObjectQueriesTest, FindObjectsOfTypeByMode)
{
    GameObject& active = Make("Active");
    GameObject& inactive = Make("Inactive");
    inactive.Deactivate(kNormalDeactivate);
    Posing& activeClicker = Attach(&active, TypeOf::NovaBehaviour, Clicker::StaticClass());
    Attach(&inactive, TypeOf::NovaBehaviour, Clicker::StaticClass());
    // Has no game object, so the scene mode keeps it where a camera without one would be dropped.
    Posing& scriptable = Attach(nullptr, TypeOf::NovaBehaviour, FancyClicker::StaticClass());
    // Shares the native type of the clickers and so is among the candidates; only the check on the
    // managed class keeps it out of the counts.
    Attach(&active, TypeOf::NovaBehaviour, Mover::StaticClass());
    LooseAsset* texture = VANTO_NEW(LooseAsset, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(texture);
    // Persistence marks it as an asset: it counts among loaded objects but not among scene
    // objects.
    texture->SetIsPersistent(true);
    m_Roots.push_back(texture->GetInstanceID());
    LooseAsset* hidden = VANTO_NEW(LooseAsset, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(hidden);
    // The bit that the search tests for. It hides this texture from every mode but the one that
    // includes hidden objects.
    hidden->SetHideFlags(4);
    m_Roots.push_back(hidden->GetInstanceID());

    // Clicker drops from 3 to 2 in the scene mode because the behaviour on the inactive object
    // goes. Textures give 1 with the hidden one held back, 0 when the persistent one goes too, and
    // 2 when both are let in.
    const struct
    {
        scriptrt::Class* klass;
        FindObjectsMode mode;
        size_t expected;
    } cases[] = {
        {Clicker::StaticClass(), kFindLoadedObjectsAndAssets, 3},
        // Scriptable objects count as scene objects; behaviours on inactive game objects do not.
        {Clicker::StaticClass(), kFindSceneObjectsOnly, 2},
        {EngineTexture::StaticClass(), kFindLoadedObjectsAndAssets, 1},
        {EngineTexture::StaticClass(), kFindSceneObjectsOnly, 0},
        {EngineTexture::StaticClass(), kFindEverythingIncludingHidden, 2},
    };
    for (const auto& c : cases)
    {
        ScriptingArray* found = FindAllObjectsOfType(TypeOf_(c.klass), c.mode);
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(c.klass, scriptrt::ObjectGetClass(found)->elementClass);
        EXPECT_EQ(c.expected, GetScriptingArrayLength(found)) << c.klass->name << " " << c.mode;
    }
    // In instance identifier order; objects made at run time count downwards.
    const ObjectList scene = Natives(FindAllObjectsOfType(TypeOf_(Clicker::StaticClass()), kFindSceneObjectsOnly));
    // Checks the premise of the next line: the scriptable object was made later, so its identifier
    // is lower and it must come first.
    ASSERT_LT(scriptable.GetInstanceID(), activeClicker.GetInstanceID());
    EXPECT_EQ((ObjectList{&scriptable, &activeClicker}), scene);

    // Starts only now, so that the count below covers just the two refused searches.
    LogCapture capture;
    EXPECT_EQ(nullptr, FindAllObjectsOfType(nullptr, kFindLoadedObjectsAndAssets));
    // Plain is a valid managed class but does not derive from the engine's object class. The
    // message gives its bare name, without the namespace.
    EXPECT_EQ(nullptr, FindAllObjectsOfType(TypeOf_(Plain::StaticClass()), kFindLoadedObjectsAndAssets));
    const auto messages = capture.Messages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("FindAllObjectsOfType: Invalid Type", messages[0].text);
    EXPECT_EQ("FindAllObjectsOfType: The type has to be derived from VantoEngine.Object. Type is Plain.",
              messages[1].text);
}
} // namespace
} // namespace queries
