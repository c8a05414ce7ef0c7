#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// A component posing as a class whose own unit does not exist yet, with its own enabled flag.
class Posing : public Vanto::Component
{
public:
    Posing(MemLabelIdentifier label, const TypeRecord* type, std::string name)
        : Component(label), m_Type(type), m_Label(std::move(name))
    {
    }
    // The queries judge a component by this record alone, so a Posing given the BoxCollider record
    // is found as a box collider and as a collider.
    const TypeRecord* GetType() const override { return m_Type; }
    bool GetEnabled() const override { return m_Enabled; }

    const std::string& GetLabel() const { return m_Label; }
    // Public so that a test can switch a camera off directly, without going through any enabling
    // logic.
    bool m_Enabled = true;

private:
    const TypeRecord* m_Type;
    std::string m_Label;
};

// A loose object that is neither a game object nor a component.
class LooseAsset : public EditorExtension
{
public:
    explicit LooseAsset(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::Material; }
};

// Names of the game objects whose callback ran, in order of receipt.
std::vector<std::string> s_Received;

class ComponentQueriesTest : public testing::Test
{
protected:
    void SetUp() override { EnsureGameObjectClassesInitialized(); }

    void TearDown() override
    {
        // Identifiers instead of pointers, because the message test destroys one of its roots
        // itself. Children are not listed; they go with their root's hierarchy.
        for (int32_t id : m_Roots)
        {
            if (Object* object = FindObjectInRegistry(id))
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
        }
    }

    // Creates a game object with just a transform. One given a parent is not recorded for
    // teardown, since destroying the parent's hierarchy takes it along.
    GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        if (parent != nullptr)
            EXPECT_TRUE(gameObject.QueryTransform()->SetParent(parent->QueryTransform()));
        else
            m_Roots.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    // The label is what the tests compare. The component gets its instance ID before it is
    // attached, and it is not tracked here: it leaves with its game object.
    static Posing& Attach(GameObject& gameObject, const TypeRecord& type, const char* label)
    {
        Posing* component = VANTO_NEW(Posing, kMemBaseObject)(kMemBaseObject, &type, label);
        Object::AssignNewInstanceID(component);
        gameObject.AttachComponent(*component);
        return *component;
    }

    static std::vector<std::string> Labels(const dynamic_array<Vanto::Component*>& components)
    {
        std::vector<std::string> labels;
        for (Vanto::Component* component : components)
        {
            // Transforms are real ones made by CreateGameObject and not Posing objects, so they
            // must be told apart before the cast below. They are written as T: and the game
            // object's name.
            if (component->GetType() == &TypeOf::Transform)
                labels.push_back(std::string("T:") + component->GetGameObject().GetName());
            else
                labels.push_back(static_cast<Posing*>(component)->GetLabel());
        }
        return labels;
    }

    // The cast holds only for Posing components, so this must not be given the result of a
    // transform lookup.
    static std::string Label(const Vanto::Component* component)
    {
        return component == nullptr ? "null" : static_cast<const Posing*>(component)->GetLabel();
    }

    std::vector<int32_t> m_Roots;
};

using Names = std::vector<std::string>;

TEST_F(ComponentQueriesTest, SingleComponentLookups)
{
    // root (camera) > middle (box collider, inactive) > leaf (sphere collider, camera)
    GameObject& root = Make("Root");
    GameObject& middle = Make("Middle", &root);
    GameObject& leaf = Make("Leaf", &middle);
    Attach(root, TypeOf::Camera, "root camera");
    Attach(middle, TypeOf::BoxCollider, "middle box");
    Attach(leaf, TypeOf::SphereCollider, "leaf sphere");
    Attach(leaf, TypeOf::Camera, "leaf camera");
    // This makes the leaf inactive in the hierarchy too, yet the single lookups below still find
    // components on both.
    middle.Deactivate(kNormalDeactivate);

    // No class is registered under 9999, so it exercises the path where the ID resolves to no
    // type.
    const int32_t kCamera = 20, kCollider = 56, kBoxCollider = 65, kUnknown = 9999;
    const struct
    {
        // The four lookups share one signature, so one table can drive them all.
        Vanto::Component* (*query)(const GameObject&, int32_t);
        const GameObject* from;
        int32_t classID;
        const char* expected;
    } cases[] = {
        {&GetComponentByClassID, &leaf, kCollider, "leaf sphere"},
        {&GetComponentByClassID, &root, kCollider, "null"},
        {&GetComponentByClassID, &root, kUnknown, "null"},
        {&GetComponentExact, &leaf, kCollider, "null"},
        {&GetComponentExact, &middle, kBoxCollider, "middle box"},
        {&GetComponentExact, &middle, kUnknown, "null"},
        // The object itself comes before its parents; inactive ancestors count.
        {&GetComponentInParent, &leaf, kCamera, "leaf camera"},
        {&GetComponentInParent, &middle, kCamera, "root camera"},
        {&GetComponentInParent, &leaf, kCollider, "leaf sphere"},
        {&GetComponentInParent, &leaf, kBoxCollider, "middle box"},
        {&GetComponentInParentExact, &leaf, kCollider, "null"},
        {&GetComponentInParentExact, &leaf, kBoxCollider, "middle box"},
        {&GetComponentInParent, &leaf, kUnknown, "null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Label(c.query(*c.from, c.classID))) << c.from->GetName() << " " << c.classID;
}

TEST_F(ComponentQueriesTest, HierarchySearchesAndActivity)
{
    // root > [a (inactive) > a1, b > b1]
    GameObject& root = Make("Root");
    GameObject& a = Make("A", &root);
    GameObject& a1 = Make("A1", &a);
    GameObject& b = Make("B", &root);
    GameObject& b1 = Make("B1", &b);
    Attach(root, TypeOf::BoxCollider, "root");
    Attach(a, TypeOf::BoxCollider, "a");
    Attach(a1, TypeOf::SphereCollider, "a1");
    Attach(b, TypeOf::Camera, "b camera");
    Attach(b1, TypeOf::MeshCollider, "b1");
    // Turns off a1 as well, since activity is judged in the hierarchy. From the root, only the
    // colliders of root and b1 remain when inactive objects are left out.
    a.Deactivate(kNormalDeactivate);

    const struct
    {
        const GameObject* from;
        bool includeInactive;
        const TypeRecord* type;
        Names expected;
    } cases[] = {
        {&root, false, &TypeOf::Collider, {"root", "b1"}},
        {&root, true, &TypeOf::Collider, {"root", "a", "a1", "b1"}},
        // Started on an inactive object: nothing without inactive objects, everything with.
        {&a, false, &TypeOf::Collider, {}},
        {&a, true, &TypeOf::Collider, {"a", "a1"}},
        {&root, false, &TypeOf::Transform, {"T:Root", "T:B", "T:B1"}},
    };
    for (const auto& c : cases)
    {
        dynamic_array<Vanto::Component*> found(kMemTempAlloc);
        GetComponentsInChildren(*c.from, c.includeInactive, c.type, found);
        EXPECT_EQ(c.expected, Labels(found)) << c.from->GetName() << " " << c.includeInactive;
    }

    dynamic_array<Vanto::Component*> all(kMemTempAlloc);
    // Class 2 matches transforms, colliders and the camera alike, and this search ignores
    // activity, so A and A1 appear although A is deactivated. Within one object the transform
    // comes first because it was there before anything was attached.
    GetComponentsOfClassInHierarchy(root, 2, all);
    EXPECT_EQ((Names{"T:Root", "root", "T:A", "a", "T:A1", "a1", "T:B", "b camera", "T:B1", "b1"}), Labels(all));
}

TEST_F(ComponentQueriesTest, TransformOfObject)
{
    GameObject& gameObject = Make("Holder");
    Posing& camera = Attach(gameObject, TypeOf::Camera, "camera");
    EXPECT_EQ(gameObject.QueryTransform(), GetTransformOfObject(gameObject));
    EXPECT_EQ(gameObject.QueryTransform(), GetTransformOfObject(camera));

    // Never attached, so the component branch finds no game object and returns null.
    Posing detached(kMemBaseObject, &TypeOf::Camera, "detached");
    EXPECT_EQ(nullptr, GetTransformOfObject(detached));
    // Reports the Material type, which is neither a component nor a game object, so both type
    // checks fail.
    LooseAsset material(kMemBaseObject);
    EXPECT_EQ(nullptr, GetTransformOfObject(material));
}

TEST_F(ComponentQueriesTest, TagSearchesAndTheMainCamera)
{
    const uint16_t kMainCamera = 5, kPlayer = 6;
    EXPECT_EQ(nullptr, FindMainCamera());

    GameObject& disabled = Make("Disabled");
    Attach(disabled, TypeOf::Camera, "disabled").m_Enabled = false;
    GameObject& noCamera = Make("NoCamera");
    GameObject& enabled = Make("Enabled");
    Attach(enabled, TypeOf::Camera, "enabled");
    GameObject& inactive = Make("Inactive");
    Attach(inactive, TypeOf::Camera, "inactive");
    GameObject& player = Make("Player");
    // The search has to get past a disabled camera and an object without one before it reaches the
    // enabled camera.
    for (GameObject* each : {&inactive, &disabled, &noCamera, &enabled})
        each->SetTag(kMainCamera);
    player.SetTag(kPlayer);
    // Deactivated after it was tagged, so it must leave the list of active tagged objects: neither
    // search may return it.
    inactive.Deactivate(kNormalDeactivate);

    EXPECT_EQ("enabled", Label(FindMainCamera()));

    dynamic_array<GameObject*> tagged(kMemTempAlloc);
    FindGameObjectsWithTag(kMainCamera, tagged);
    std::vector<std::string> names;
    for (GameObject* each : tagged)
        names.push_back(each->GetName());
    EXPECT_EQ((Names{"Disabled", "NoCamera", "Enabled"}), names);
}

// Receives "OnApplicationPause" and destroys the game object named in its label.
void OnPause(Object* receiver, int, const MessageData&)
{
    // The callback is registered for Projector only, and the projectors in this test are all
    // Posing objects.
    Posing& probe = *static_cast<Posing*>(receiver);
    s_Received.push_back(probe.GetGameObject().GetName());
    dynamic_array<int32_t> ids(kMemTempAlloc);
    Object::FindAllObjectInstanceIDsOfType(&TypeOf::GameObject, ids, false);
    for (int32_t id : ids)
    {
        // Looked up for each identifier, because the destruction in this very loop can make a
        // later identifier resolve to nothing.
        auto* gameObject = static_cast<GameObject*>(FindObjectInRegistry(id));
        if (gameObject != nullptr && probe.GetLabel() == gameObject->GetName())
            DestroyObjectWithChecks(gameObject);
    }
}

TEST_F(ComponentQueriesTest, MessageToEverythingSkipsDestroyedAndInactiveReceivers)
{
    MessageHandler& handler = GetMessageHandler();
    // The order matters: the callback is registered on an initialized handler and resolved before
    // the game objects below refresh the messages they support.
    handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
    handler.RegisterMessageCallback(&TypeOf::Projector, kOnApplicationPause, &OnPause, &TypeOf::Bool);
    handler.ResolveCallbacks();

    // Whichever of the two receives first destroys the other.
    GameObject& first = Make("First");
    GameObject& second = Make("Second");
    GameObject& sleeping = Make("Sleeping");
    Attach(first, TypeOf::Projector, "Second");
    Attach(second, TypeOf::Projector, "First");
    Attach(sleeping, TypeOf::Projector, "");
    // Done after the projectors are attached, so that each object's supported messages take its
    // new component into account.
    for (GameObject* each : {&first, &second, &sleeping})
        each->UpdateSupportedMessages();
    sleeping.Deactivate(kNormalDeactivate);

    s_Received.clear();
    SendMessageToEverything(kOnApplicationPause, MessageData(true, &TypeOf::Bool));
    // One receipt whichever of the two comes first: if First receives, Second is destroyed and its
    // identifier no longer resolves, and the other way round. Sleeping is passed over as inactive.
    ASSERT_EQ(1u, s_Received.size());
    EXPECT_TRUE(s_Received[0] == "First" || s_Received[0] == "Second");
    handler.Cleanup();
}
} // namespace
