/*
 * Runs the scripting destroy and unload calls on real objects, with a delayed call manager owned
 * by the fixture. A scheduled destroy is checked in two steps: right after the call, when
 * behaviours are disabled but the object is still registered, and after the test itself runs
 * `m_Calls.Update`, when the object is gone. Objects are looked up again by instance ID, because a
 * pointer or reference taken earlier may dangle by then. Refusals are recognised by the captured
 * log messages and by the object staying registered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptingDestruction.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Testing/LogCapture.h"

namespace
{
// The empty manager hooks let it be enabled and disabled without any subsystem behind it, so the
// tests can watch the enabled flag alone.
class PlainBehaviour : public Behaviour
{
public:
    explicit PlainBehaviour(MemLabelIdentifier label) : Behaviour(label) {}

protected:
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// A behaviour whose disable handler runs the test's code once.
class DisableHandlerBehaviour : public Behaviour
{
public:
    explicit DisableHandlerBehaviour(MemLabelIdentifier label) : Behaviour(label) {}
    std::function<void(DisableHandlerBehaviour&)> onDisable;

protected:
    void AddToManager() override {}
    void RemoveFromManager() override
    {
        // The handler is moved into a local before it runs: it may destroy this behaviour, and a
        // function still held in the member would be destroyed during its own call.
        if (auto handler = std::move(onDisable))
            handler(*this);
    }
};

// Reports whatever type record it is given, so one class can play a texture, a material or an
// asset bundle. The record is borrowed and must outlive the asset.
class LooseAsset : public EditorExtension
{
public:
    LooseAsset(MemLabelIdentifier label, const TypeRecord* type) : EditorExtension(label), m_Type(type) {}
    const TypeRecord* GetType() const override { return m_Type; }

private:
    const TypeRecord* m_Type;
};

class ScriptingDestructionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // The table receives the address of a fixture member, so TearDown has to clear the entry
        // before the fixture goes away.
        SetManagerByIndex(ManagerContext::kDelayedCallManager, &m_Calls);
    }

    void TearDown() override
    {
        // Calls can still be pending here, such as the five-second destroy in BehavioursAndDelays.
        // They are dropped before the objects are freed.
        m_Calls.ClearAll();
        for (int32_t id : m_Objects)
        {
            // Tests destroy many of these objects themselves; their IDs then resolve to null and
            // are skipped, so nothing is freed twice.
            Object* object = FindObjectInRegistry(id);
            if (object == nullptr)
                continue;
            object->SetIsPersistent(false);
            if (object->GetType() == &TypeOf::GameObject)
                DestroyGameObjectHierarchy(static_cast<GameObject&>(*object));
            else
                DestroyAndFreeObject(object);
        }
        SetManagerByIndex(ManagerContext::kDelayedCallManager, nullptr);
    }

    // Only roots are recorded for TearDown. A child goes away with its root in
    // DestroyGameObjectHierarchy, so recording it too would be redundant.
    GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        if (parent != nullptr)
            EXPECT_TRUE(gameObject.QueryTransform()->SetParent(parent->QueryTransform()));
        else
            m_Objects.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    // The behaviour is not recorded in `m_Objects`: once attached it belongs to the game object
    // and is destroyed with it. It gets its instance ID before it is attached.
    static Behaviour& AttachBehaviour(GameObject& gameObject)
    {
        PlainBehaviour* behaviour = VANTO_NEW(PlainBehaviour, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(behaviour);
        gameObject.AttachComponent(*behaviour);
        return *behaviour;
    }

    Object& MakeAsset(const TypeRecord& type, bool persistent)
    {
        LooseAsset* asset = VANTO_NEW(LooseAsset, kMemBaseObject)(kMemBaseObject, &type);
        Object::AssignNewInstanceID(asset);
        asset->SetIsPersistent(persistent);
        m_Objects.push_back(asset->GetInstanceID());
        return *asset;
    }

    DelayedCallManager m_Calls{kMemTest};
    std::vector<int32_t> m_Objects;
};

// Three levels are needed to show the limit: the root and its direct child are disabled, while the
// grandchild, two levels down, stays enabled until the whole hierarchy is destroyed.
TEST_F(ScriptingDestructionTest, ImmediateDestroyDisablesOneLevelOfChildrenFirst)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    GameObject& grandchild = Make("Grandchild", &child);
    Behaviour& rootBehaviour = AttachBehaviour(root);
    Behaviour& childBehaviour = AttachBehaviour(child);
    Behaviour& grandchildBehaviour = AttachBehaviour(grandchild);
    const int32_t rootID = root.GetInstanceID();

    DestroyObjectFromScripting(rootID, 0.0f);
    EXPECT_FALSE(rootBehaviour.GetEnabled());
    EXPECT_FALSE(childBehaviour.GetEnabled());
    EXPECT_TRUE(grandchildBehaviour.GetEnabled());
    // A delay of 0 still does not destroy inside the call; the root remains until the next update
    // of the delayed calls.
    EXPECT_EQ(&root, FindObjectInRegistry(rootID));

    m_Calls.Update(kRunDynamicFrameRate);
    EXPECT_EQ(nullptr, FindObjectInRegistry(rootID));
}

TEST_F(ScriptingDestructionTest, BehavioursAndDelays)
{
    GameObject& gameObject = Make("Holder");
    Behaviour& doomed = AttachBehaviour(gameObject);
    Behaviour& later = AttachBehaviour(gameObject);
    const int32_t doomedID = doomed.GetInstanceID();
    const int32_t laterID = later.GetInstanceID();

    DestroyObjectFromScripting(doomedID, 0.0f);
    DestroyObjectFromScripting(laterID, 5.0f);
    // An ID that no object here has. It must add no call, which is why the count below is 2 and
    // not 3.
    DestroyObjectFromScripting(0x7FFFFFF0, 0.0f);
    EXPECT_FALSE(doomed.GetEnabled());
    EXPECT_TRUE(later.GetEnabled());
    EXPECT_EQ(2u, m_Calls.GetCallCount());

    // The other tests update with the dynamic mask; this one uses the fixed mask, so a destroy
    // with delay 0 has to run in either kind of update. The call with a delay of 5 seconds is not
    // due yet and its behaviour survives.
    m_Calls.Update(kRunFixedFrameRate);
    EXPECT_EQ(nullptr, FindObjectInRegistry(doomedID));
    EXPECT_EQ(&later, FindObjectInRegistry(laterID));
}

TEST_F(ScriptingDestructionTest, DestroyImmediateKeepsTheChecks)
{
    GameObject& gameObject = Make("Holder");
    LogCapture capture;
    // The transform is refused even with the flag set to true: one message is logged and the
    // component count stays 1. The behaviour below, with the flag false, is gone without any
    // update.
    DestroyImmediateFromScripting(gameObject.QueryTransform(), true);
    EXPECT_EQ(1u, capture.Count());
    EXPECT_EQ(1u, gameObject.GetComponentCount());

    Behaviour& behaviour = AttachBehaviour(gameObject);
    const int32_t behaviourID = behaviour.GetInstanceID();
    DestroyImmediateFromScripting(&behaviour, false);
    EXPECT_EQ(nullptr, FindObjectInRegistry(behaviourID));
}

TEST_F(ScriptingDestructionTest, UnloadAssetRefusals)
{
    const char* const kNotAnAsset = "UnloadAsset can only be used on assets;";
    const char* const kNotIndividual = "UnloadAsset may only be used on individual assets and can not be used on "
                                       "GameObject's / Components or AssetBundles";
    GameObject& prefab = Make("Prefab");
    prefab.SetIsPersistent(true);
    // Both the game object and its transform are marked persistent, so they pass the "only on
    // assets" refusal and reach the second one, which is about their type.
    prefab.QueryTransform()->SetIsPersistent(true);
    Object& texture = MakeAsset(TypeOf::Texture2D, true);
    const int32_t textureID = texture.GetInstanceID();
    const struct
    {
        Object* object;
        const char* expected; // null: unloaded
    } cases[] = {
        {&MakeAsset(TypeOf::Material, false), kNotAnAsset},
        {&prefab, kNotIndividual},
        {prefab.QueryTransform(), kNotIndividual},
        {&MakeAsset(TypeOf::AssetBundle, true), kNotIndividual},
        {&texture, nullptr},
    };
    for (const auto& c : cases)
    {
        // Read before the call, because a successful unload frees the object and `c.object` then
        // dangles.
        const int32_t id = c.object->GetInstanceID();
        // A new capture for each case keeps the message counts separate.
        LogCapture capture;
        UnloadAssetFromScripting(c.object);
        if (c.expected == nullptr)
        {
            EXPECT_EQ(0u, capture.Count());
            EXPECT_EQ(nullptr, FindObjectInRegistry(id));
            continue;
        }
        const auto messages = capture.Messages();
        ASSERT_EQ(1u, messages.size()) << c.expected;
        EXPECT_EQ(c.expected, messages[0].text);
        EXPECT_EQ(id, messages[0].instanceID);
        EXPECT_EQ(c.object, FindObjectInRegistry(id));
    }
    EXPECT_EQ(nullptr, FindObjectInRegistry(textureID));
    // Null has to be accepted; the test only requires the call to return.
    UnloadAssetFromScripting(nullptr);
}
// Disable handlers run while Destroy with delay 0 disables the game object's behaviours: one adds
// enough components to move the component list, one destroys the game object itself.
TEST_F(ScriptingDestructionTest, DisableHandlersThatChangeTheGameObjectDuringDestroyAreSafe)
{
    const struct
    {
        const char* name;
        std::function<void(DisableHandlerBehaviour&)> handler;
    } cases[] = {
        {"adds components",
         [](DisableHandlerBehaviour& behaviour)
         {
             // With the transform and the two behaviours the list grows from 3 to 67 components
             // while it is being walked. A walk that held on to the old storage would read freed
             // memory or miss `last`.
             for (int i = 0; i < 64; ++i)
                 AttachBehaviour(behaviour.GetGameObject());
         }},
        {"destroys its game object",
         [](DisableHandlerBehaviour& behaviour) { DestroyObjectWithChecks(&behaviour.GetGameObject()); }},
        {"destroys the next behaviour",
         [](DisableHandlerBehaviour& behaviour)
         {
             GameObject& gameObject = behaviour.GetGameObject();
             // The components are the transform, `first` and `last`, so index 3 - 1 = 2 is `last`,
             // the one the disabling walk would visit next.
             DestroyObjectWithChecks(&gameObject.GetComponentAtIndex(gameObject.GetComponentCount() - 1));
         }},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        GameObject& gameObject = Make("Holder");
        const int32_t gameObjectID = gameObject.GetInstanceID();
        auto* first = VANTO_NEW(DisableHandlerBehaviour, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(first);
        gameObject.AttachComponent(*first);
        first->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // Set only after the awake call, so nothing that happens during awakening can use up the
        // one run of the handler.
        first->onDisable = each.handler;
        Behaviour& last = AttachBehaviour(gameObject);
        const int32_t lastID = last.GetInstanceID();

        DestroyObjectFromScripting(gameObjectID, 0.0f);
        // `last` may have been destroyed by the handler, so the reference is not used. If the ID
        // still resolves, as when components were only added, the behaviour must have been
        // disabled despite the change to the list.
        if (Object* survivor = FindObjectInRegistry(lastID))
        {
            EXPECT_FALSE(static_cast<Behaviour*>(survivor)->GetEnabled());
        }
        // The handler may already have destroyed the game object; the scheduled call must then
        // cope with an ID that resolves to nothing.
        m_Calls.Update(kRunDynamicFrameRate);
        EXPECT_EQ(nullptr, FindObjectInRegistry(gameObjectID));
    }
}
} // namespace
