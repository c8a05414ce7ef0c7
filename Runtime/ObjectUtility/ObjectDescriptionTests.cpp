/*
 * Checks object descriptions, hierarchy paths, tag lookup and the reference counts of held assets.
 * Small native classes report whatever engine type a case needs, and registered script classes
 * supply managed instances, so descriptions can be tested without the real components. The storage
 * test uses no fixture: it works on the one shared AssetReferenceStorage, tears it down and
 * creates it anew, and therefore has to put one back at the end if it found one.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/ObjectUtility/ObjectBindingsTestSupport.h"
#include "Runtime/ObjectUtility/ObjectDescription.h"
#include "Runtime/ObjectUtility/ScriptingTags.h"
#include "Runtime/Resources/AssetReference.h"

namespace objdescriptiontests
{
class GamePlayerScript : public objbindtests::ManagedEngineObject
{
    SCRIPTRT_MANAGED_CLASS(GamePlayerScript)
};
class LooseScript : public objbindtests::ManagedEngineObject
{
    SCRIPTRT_MANAGED_CLASS(LooseScript)
};
} // namespace objdescriptiontests
using objdescriptiontests::GamePlayerScript;
using objdescriptiontests::LooseScript;
// The managed namespace and name given here, not the C++ name, appear in descriptions: this class
// reads as "Game.Player".
SCRIPTRT_CLASS(GamePlayerScript, "ObjectBindingsTests.dll", "Game", "Player", objbindtests::ManagedEngineObject) {}
SCRIPTRT_CLASS(LooseScript, "ObjectBindingsTests.dll", "", "Loose", objbindtests::ManagedEngineObject) {}

namespace
{
using namespace objbindtests;

// A component or asset standing in for a class whose code lives elsewhere.
class DescribedComponent : public Vanto::Component
{
public:
    // The type is handed in, so one class can pass for a Camera or a NovaBehaviour, which is what
    // the description code compares.
    DescribedComponent(MemLabelIdentifier label, const TypeRecord* type) : Component(label), m_Type(type) {}
    const TypeRecord* GetType() const override { return m_Type; }

private:
    const TypeRecord* m_Type;
};

class DescribedAsset : public EditorExtension
{
public:
    explicit DescribedAsset(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::Material; }
    const char* GetName() const override { return "Stone"; }
};

class ObjectDescriptionTest : public ObjectBindingsTestBase
{
protected:
    DescribedComponent& Attach(GameObject& gameObject, const TypeRecord& type)
    {
        auto* component = VANTO_NEW(DescribedComponent, kMemBaseObject)(kMemBaseObject, &type);
        Object::AssignNewInstanceID(component);
        gameObject.AttachComponent(*component);
        return *component;
    }
    DescribedComponent& AttachScript(GameObject& gameObject, scriptrt::Class* script)
    {
        DescribedComponent& behaviour = Attach(gameObject, TypeOf::NovaBehaviour);
        // Left without an instance, a behaviour has no script class to name, which gives the "Hero
        // ()" case below.
        if (script != nullptr)
            behaviour.SetCachedScriptingObject(CreateScriptingObject(script));
        return behaviour;
    }
};

TEST_F(ObjectDescriptionTest, DescriptionsNameTheEngineClassOrTheScriptClass)
{
    GameObject& camera = MakeObject("Main");
    // Three behaviours share this object; they take their name from it, so only the part in
    // brackets differs between them.
    GameObject& hero = MakeObject("Hero");
    DescribedAsset asset(kMemBaseObject);

    struct Case
    {
        const Object* object;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "null"},
        {&Attach(camera, TypeOf::Camera), "Main (VantoEngine.Camera)"},
        {&camera, "Main (VantoEngine.GameObject)"},
        {&AttachScript(hero, GamePlayerScript::StaticClass()), "Hero (Game.Player)"},
        {&AttachScript(hero, LooseScript::StaticClass()), "Hero (Loose)"},
        {&AttachScript(hero, nullptr), "Hero ()"},
        {&asset, "Stone (VantoEngine.Material)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, std::string(GetObjectDescription(c.object).c_str()));
}

TEST_F(ObjectDescriptionTest, HierarchyPathsRunFromTheRoot)
{
    Transform& a = Make("A");
    Transform& b = Make("B", &a);
    Transform& c = Make("C", &b);
    DescribedAsset asset(kMemBaseObject);
    // Never attached, so it leads to no game object and its path is empty.
    DescribedComponent detached(kMemBaseObject, &TypeOf::Camera);

    struct Case
    {
        const Object* object;
        const char* path;
        const char* description;
    };
    const Case cases[] = {
        {&c.GetGameObject(), "A/B/C", "Scene hierarchy path \"A/B/C\""},
        {&c, "A/B/C", "Scene hierarchy path \"A/B/C\""},
        {&a.GetGameObject(), "A", "Scene hierarchy path \"A\""},
        {&asset, "", ""},
        {&detached, "", ""},
        {nullptr, "", ""},
    };
    for (const Case& each : cases)
    {
        EXPECT_EQ(each.path, std::string(GetHierarchyPath(each.object).c_str()));
        EXPECT_EQ(each.description, std::string(GetHierarchyPathDescription(each.object).c_str()));
    }
}

TEST_F(ObjectDescriptionTest, ScriptTagNamesBecomeNumbersOrRaise)
{
    EXPECT_EQ(0, ScriptingStringToTag(Text("Untagged")));
    EXPECT_EQ(6, ScriptingStringToTag(Text("Player")));
    EXPECT_EQ("VantoEngine.VantoException: Tag: Enemy is not defined.",
              Raised([] { ScriptingStringToTag(Text("Enemy")); }));
    // A default-constructed string argument counts as null, which raises a different exception
    // from an unknown name.
    EXPECT_EQ("System.NullReferenceException: Tag: tag name is null.",
              Raised([] { ScriptingStringToTag(ICallString()); }));
}

TEST(AssetReferenceStorage, CountsReleasesAndHooksIntoTheUnusedAssetCollection)
{
    const bool existed = AssetReferenceStorage::Get() != nullptr;
    AssetReferenceStorage::Destroy();
    // Compared as a difference, since other code may have registered hooks of its own.
    const uint32_t hooksBefore = GetEngineCallbacks().unusedAssetCollection.GetCount();
    AssetReferenceStorage::Create();
    AssetReferenceStorage::Create(); // once only
    EXPECT_EQ(hooksBefore + 1, GetEngineCallbacks().unusedAssetCollection.GetCount());

    AssetReferenceStorage& storage = *AssetReferenceStorage::Get();
    // Two acquisitions of one ID make one entry with a count of two, so the size below is 1.
    storage.Acquire(42);
    storage.Acquire(42);
    storage.Acquire(0); // the empty reference is never stored
    EXPECT_EQ(1u, storage.GetSize());
    {
        // The handle takes over one of the two references instead of adding a third, and drops it
        // at the end of the scope: the count goes from 2 to 1.
        AssetReference handle(42);
        AssetReference empty;
        EXPECT_EQ(0, empty.GetInstanceID());
    }
    EXPECT_EQ(1, storage.GetCount(42));
    // Takes over the last reference; releasing it brings the count to 0 and removes the entry.
    AssetReference last(42);
    last.Release();
    EXPECT_EQ(0, last.GetInstanceID());
    EXPECT_EQ(0, storage.GetCount(42));
    EXPECT_EQ(0u, storage.GetSize());
    // The first release set the handle's ID to 0, so a second one changes nothing.
    last.Release(); // nothing left to drop
    storage.Release(99);
    EXPECT_EQ(0u, storage.GetSize());

    AssetReferenceStorage::Destroy();
    EXPECT_EQ(nullptr, AssetReferenceStorage::Get());
    EXPECT_EQ(hooksBefore, GetEngineCallbacks().unusedAssetCollection.GetCount());
    if (existed)
        AssetReferenceStorage::Create();
}
} // namespace
