/*
 * Checks what components hear from their game object and how game objects stored in older layouts
 * are read back. The fixture sets up the shared message handler, a probe component writes what it
 * hears into the fixture's log, and the tests compare that log entry by entry. Objects are tracked
 * by instance ID, so TearDown can tell which ones a test has already destroyed. A derived fixture
 * builds an old type tree and a byte buffer by hand; the two have to agree field by field, because
 * the reader interprets the bytes through the tree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Testing/LogCapture.h"

// Supported-message masks, the "OnDidRemoveComponent" message, hide flags reaching components, the
// multiple-Transform repair of persistent game objects, and game objects stored by older class versions.
namespace
{
// A component with a chosen supported-message mask that records the masks it is told about and the
// components whose removal its game object announces. It poses as a class no test otherwise creates, so a
// message callback can be registered for it.
class MessageProbe : public Vanto::Component
{
public:
    MessageProbe(MemLabelIdentifier label, std::string name, int32_t supported, std::vector<std::string>& log)
        : Component(label), m_Name(std::move(name)), m_Supported(supported), m_Log(log)
    {
    }
    // Claiming this class is what ties a probe to the callback SetUp registers for it. It is also
    // the name a probe reports once it is detached from its game object.
    const TypeRecord* GetType() const override { return &TypeOf::FlareLayer; }

    int32_t GetSupportedMessages() override { return m_Supported; }
    // Receives the combined mask of the whole game object, not this probe's own, so an entry can
    // hold bits that other components contributed.
    void SupportedMessagesDidChange(int32_t supported) override
    {
        m_Log.push_back(m_Name + ":mask" + std::to_string(supported));
    }

    // Static, because the handler is given a plain function and passes the receiver separately.
    // The cast is unchecked and relies on probes being the only objects here of the class the
    // callback is registered for.
    static void OnDidRemoveComponent(Object* receiver, int, const MessageData& data)
    {
        MessageProbe& probe = *static_cast<MessageProbe*>(receiver);
        const Object* removed = data.GetData<Object*>();
        const char* name = removed == nullptr ? "null" : removed->GetName();
        // The type carried with the message goes into the log as well, so a removal sent under
        // another type than the registered one would fail the comparison.
        probe.m_Log.push_back(probe.m_Name + ":removed " + name +
                              (data.type == &TypeOf::Component ? " (Component)" : " (other type)"));
    }

    // The probe gets its instance ID before it is attached, and attaching may already write mask
    // entries to the log before this returns. From then on the game object owns the probe; a test
    // that removes it has to put its ID in m_Loose. The log is held by reference and must outlive
    // the probe.
    static MessageProbe& Attach(GameObject& gameObject, const char* name, int32_t supported,
                                std::vector<std::string>& log)
    {
        MessageProbe* probe = VANTO_NEW(MessageProbe, kMemBaseObject)(kMemBaseObject, name, supported, log);
        Object::AssignNewInstanceID(probe);
        gameObject.AttachComponent(*probe);
        return *probe;
    }

private:
    std::string m_Name;
    int32_t m_Supported;
    std::vector<std::string>& m_Log;
};

class GameObjectMessagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // The handler is shared by the process, so it is set up afresh for each test. The callback
        // is registered between Initialize and ResolveCallbacks.
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        handler.RegisterMessageCallback(&TypeOf::FlareLayer, kOnDidRemoveComponent, &MessageProbe::OnDidRemoveComponent,
                                        &TypeOf::Component);
        handler.ResolveCallbacks();
    }

    void TearDown() override
    {
        for (size_t i = 0; i < m_Created.size(); ++i)
        {
            // The stored pointer may dangle if the test destroyed the object, so it is only
            // compared, and dereferenced once the registry confirms that the ID still belongs to
            // it.
            if (FindObjectInRegistry(m_CreatedIDs[i]) == m_Created[i])
                DestroyGameObjectHierarchy(*m_Created[i]);
        }
        // Runs after the game objects are gone: components still attached died with them and are
        // no longer found by ID, which leaves only the detached ones to free here.
        for (int32_t instanceID : m_Loose)
        {
            if (Object* object = FindObjectInRegistry(instanceID))
                DestroyAndFreeObject(object);
        }
        // Drops the probe callback, so it does not carry over into tests that expect a handler
        // without it.
        GetMessageHandler().Cleanup();
    }

    GameObject& Make(const char* name)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        m_Created.push_back(&gameObject);
        m_CreatedIDs.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    // As a loader leaves it: nothing awoken, no components.
    GameObject& MakeUnawakened(const char* name)
    {
        GameObject* gameObject = VANTO_NEW(GameObject, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(gameObject);
        gameObject->SetName(name);
        m_Created.push_back(gameObject);
        m_CreatedIDs.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    // T has to match the type record, since the cast is unchecked. The ID is recorded at once, so
    // the object is freed whether or not a test ever attaches it.
    template <class T> T& Produce(const TypeRecord& type)
    {
        Object* object = Object::Produce(&type, 0, kMemBaseObject, kCreateObjectDefault);
        m_Loose.push_back(object->GetInstanceID());
        return *static_cast<T*>(object);
    }

    // Runs parallel to m_CreatedIDs: the same index names the same game object in both, so the two
    // must be appended to together.
    std::vector<GameObject*> m_Created;
    std::vector<int32_t> m_CreatedIDs;
    // IDs of components that may end up without an owner. An ID whose object is already gone does
    // no harm, because it is looked up before use.
    std::vector<int32_t> m_Loose;
    std::vector<std::string> m_Log;
};

TEST_F(GameObjectMessagesTest, EveryComponentHearsOfAChangedMaskInListOrderAndOnlyThen)
{
    GameObject& gameObject = Make("Listener");
    MessageProbe::Attach(gameObject, "a", kHasCollisionStay, m_Log);
    // The entry is there as soon as Attach returns. The Transform at index 0 adds no bit, so the
    // mask is a's alone.
    EXPECT_EQ((std::vector<std::string>{"a:mask1"}), m_Log);
    EXPECT_EQ(kHasCollisionStay, gameObject.GetSupportedMessages());

    m_Log.clear();
    MessageProbe& b = MessageProbe::Attach(gameObject, "b", kHasOnTriggerStay, m_Log);
    // 513 is 1 | 512, a's bit joined with b's. The newcomer is told along with the component that
    // was there before it.
    EXPECT_EQ((std::vector<std::string>{"a:mask513", "b:mask513"}), m_Log);

    // A component that adds no bit changes nothing, so nobody is told.
    m_Log.clear();
    MessageProbe& quiet = MessageProbe::Attach(gameObject, "c", kHasCollisionStay, m_Log);
    EXPECT_TRUE(m_Log.empty());

    // Removing b takes its bit away; the removed component is no longer told.
    m_Log.clear();
    // The list is Transform, a, b, c, so index 2 is b. Removing detaches b without freeing it,
    // which is why its ID goes to the loose list next.
    gameObject.RemoveComponentAtIndex(2);
    m_Loose.push_back(b.GetInstanceID());
    // Detached before the message goes out, b names itself by its class.
    EXPECT_EQ((std::vector<std::string>{"a:removed FlareLayer (Component)", "c:removed FlareLayer (Component)",
                                        "a:mask1", "c:mask1"}),
              m_Log);
    // The mask is worked out from the components that remain: 512 goes with b, while 1 stays
    // because a and c both still supply it.
    EXPECT_EQ(kHasCollisionStay, gameObject.GetSupportedMessages());
    // c closed the gap, moving from index 3 to 2.
    EXPECT_EQ(2, gameObject.GetComponentIndex(&quiet));
}

TEST_F(GameObjectMessagesTest, RemovalIsAnnouncedWithTheRemovedComponentAfterItLeft)
{
    GameObject& gameObject = Make("Holder");
    // With a mask of 0 the probes never change the combined mask, so the log holds removals only.
    // It also shows that this message reaches a component whatever its mask says.
    MessageProbe::Attach(gameObject, "stays", 0, m_Log);
    Vanto::Component& leaving = Produce<Vanto::Component>(TypeOf::Component);
    gameObject.AttachComponent(leaving);
    MessageProbe& other = MessageProbe::Attach(gameObject, "other", 0, m_Log);
    m_Log.clear();

    // The index is looked up by address; with Transform, stays, leaving and other in the list it
    // is 2.
    gameObject.RemoveComponentAtIndex(static_cast<size_t>(gameObject.GetComponentIndex(&leaving)));
    // The component is detached before the message goes out, so its name is its class name.
    EXPECT_EQ((std::vector<std::string>{"stays:removed Component (Component)", "other:removed Component (Component)"}),
              m_Log);
    EXPECT_EQ(nullptr, leaving.GetGameObjectPtr());
    EXPECT_EQ(-1, gameObject.GetComponentIndex(&leaving));

    // A removed listener does not hear of its own removal.
    m_Log.clear();
    gameObject.RemoveComponentAtIndex(static_cast<size_t>(gameObject.GetComponentIndex(&other)));
    EXPECT_EQ((std::vector<std::string>{"stays:removed FlareLayer (Component)"}), m_Log);
    // Attach does not record the probe, and after the removal no game object owns it, so TearDown
    // has to be told.
    m_Loose.push_back(other.GetInstanceID());
}

TEST_F(GameObjectMessagesTest, HideFlagsReachEveryComponentAndNewOnesTakeThem)
{
    GameObject& gameObject = Make("Hidden");
    Vanto::Component& component = Produce<Vanto::Component>(TypeOf::Component);
    gameObject.AttachComponent(component);
    // 0x85 is binary 1000 0101. Keeping the low seven bits drops the top one and leaves 101, which
    // is 5.
    gameObject.SetHideFlags(0x85);
    // Only the seven flag bits are kept, on the game object and on each component.
    EXPECT_EQ(5u, gameObject.GetHideFlags());
    EXPECT_EQ(5u, gameObject.QueryTransform()->GetHideFlags());
    EXPECT_EQ(5u, component.GetHideFlags());

    Vanto::Component& late = Produce<Vanto::Component>(TypeOf::Component);
    gameObject.AttachComponent(late);
    // The flags were set before this component existed on the game object, so it can only have
    // taken them while being attached.
    EXPECT_EQ(5u, late.GetHideFlags());

    gameObject.SetHideFlags(0);
    EXPECT_EQ(0u, component.GetHideFlags());
    EXPECT_EQ(0u, late.GetHideFlags());
}

TEST_F(GameObjectMessagesTest, PersistentGameObjectKeepsItsSecondTransformUnlessAllowed)
{
    GameObject& gameObject = MakeUnawakened("Prefab");
    Transform& first = Produce<Transform>(TypeOf::Transform);
    Transform& second = Produce<Transform>(TypeOf::Transform);
    // This way of adding skips the checks and messages of a normal attach, which is how two
    // Transforms can get into one list.
    gameObject.AppendComponentNoNotify(first);
    gameObject.AppendComponentNoNotify(second);
    // Has to be set before the check: a game object that is not persistent would have its second
    // Transform merged instead of reported.
    gameObject.SetIsPersistent(true);

    LogCapture capture;
    gameObject.CheckConsistency();
    ASSERT_EQ(1u, capture.Count());
    EXPECT_EQ("Prefab has multiple Transform components! Removing them automatically would not be safe.",
              capture.Messages()[0].text);
    EXPECT_EQ(gameObject.GetInstanceID(), capture.Messages()[0].instanceID);
    EXPECT_EQ(kLogModeError, capture.Messages()[0].mode);
    ASSERT_EQ(2u, gameObject.GetComponentCount());
    EXPECT_EQ(&first, &gameObject.GetComponentAtIndex(0));
    EXPECT_EQ(&second, &gameObject.GetComponentAtIndex(1));

    // Allowed, the second is merged into the first; the answer still says two were found.
    const int32_t secondID = second.GetInstanceID();
    // The second argument is the permission to merge. The return value tells what was found rather
    // than what is left, so it is false although the list is repaired by the time the call
    // returns.
    EXPECT_FALSE(gameObject.CheckComponentsConsistency(false, true));
    ASSERT_EQ(1u, gameObject.GetComponentCount());
    EXPECT_EQ(&first, &gameObject.GetComponentAtIndex(0));
    // The merge destroys the second Transform. Its ID is still in m_Loose, where TearDown finds
    // nothing for it.
    EXPECT_EQ(nullptr, FindObjectInRegistry(secondID));
    // With one Transform left there is nothing to report, so the answer is true even without the
    // permission.
    EXPECT_TRUE(gameObject.CheckComponentsConsistency(false, false));
    gameObject.SetIsPersistent(false);
}

// Stored game objects of class versions 4 and below keep their component list as (class ID, component)
// pairs, and those of 3 and below had no active flag of their own.
class OldGameObjectLayoutTest : public GameObjectMessagesTest
{
protected:
    // The running layout's tree with "m_Component" replaced by the old pair form, under the given version.
    static void BuildOldTree(TypeTree& tree, int16_t version)
    {
        // A throwaway instance is enough, because only its layout is wanted; it can go as soon as
        // the tree is generated.
        GameObject* current = VANTO_NEW(GameObject, kMemBaseObject)(kMemBaseObject);
        TypeTree generated(kMemTest);
        GenerateTypeTree(*current, generated, 0);
        DestroyAndFreeObject(current);

        // Appends one node under the given parent and returns its position, not a reference,
        // because adding more nodes may move the node array.
        auto add = [&tree](size_t parent, const char* name, const char* type, int32_t size, uint32_t flags)
        {
            const size_t position = tree.AddChild(TypeTreeIterator(&tree, parent)).GetPosition();
            TypeTreeNode& node = tree.GetNodes()[position];
            tree.SetString(node.m_NameStrOffset, name);
            tree.SetString(node.m_TypeStrOffset, type);
            node.m_ByteSize = size;
            node.m_MetaFlag = flags;
            return position;
        };
        TypeTreeNode& root = tree.GetNodes()[0];
        tree.SetString(root.m_NameStrOffset, "Base");
        tree.SetString(root.m_TypeStrOffset, "GameObject");
        // The version on the root is what tells the reader that the stored data is old. The root
        // reference is not used after this line, since the next add may move the nodes.
        root.m_Version = version;
        const size_t components = add(0, "m_Component", "vector", -1, 0x41);
        const size_t array = add(components, "Array", "Array", -1, 0x41);
        tree.GetNodes()[array].m_IsArray = 1;
        add(array, "size", "int", 4, 0);
        // The pair's 16 bytes are 4 for the class ID and 12 for the reference, itself 4 plus 8
        // with no padding between.
        const size_t pair = add(array, "data", "pair", 16, 0x41);
        add(pair, "first", "int", 4, 0);
        const size_t reference = add(pair, "second", "PPtr<Component>", 12, 0x41);
        add(reference, "m_FileID", "int", 4, 1);
        add(reference, "m_PathID", "SInt64", 8, 1);

        // Every field after "m_Component" as the running layout stores it.
        const size_t rest = TypeTreeIterator(&generated, 1).Next().GetPosition();
        // Nodes lie in depth-first order, so starting at the sibling after node 1 skips the
        // current m_Component with everything below it.
        for (size_t i = rest; i < generated.GetNodes().size(); ++i)
        {
            // The copied node still carries string offsets into the generated tree, so name and
            // type are set again to point into this tree's own strings.
            TypeTreeNode node = generated.GetNodes()[i];
            tree.SetString(node.m_NameStrOffset, TypeTreeIterator(&generated, i).GetName());
            tree.SetString(node.m_TypeStrOffset, TypeTreeIterator(&generated, i).GetType());
            tree.GetNodes().push_back(node);
        }
    }

    template <class T> static void Put(dynamic_array<uint8_t>& bytes, T value)
    {
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes.push_back(raw[i]);
    }

    // References are stored as instance identifiers: the read carries no file-identifier flag.
    static dynamic_array<uint8_t> OldData(const std::vector<std::pair<int32_t, int32_t>>& pairs, bool active)
    {
        // Writes the fields in the order BuildOldTree lists them. An empty pair list gives 4 + 4 +
        // 8 + 2 + 1 = 19 bytes, and each pair adds 16.
        dynamic_array<uint8_t> bytes(kMemTest);
        Put<int32_t>(bytes, static_cast<int32_t>(pairs.size()));
        for (const auto& [classID, instanceID] : pairs)
        {
            Put<int32_t>(bytes, classID);
            Put<int32_t>(bytes, instanceID);
            Put<int64_t>(bytes, 0);
        }
        Put<uint32_t>(bytes, 9);
        Put<int32_t>(bytes, 3);
        for (char c : std::string("Old"))
            bytes.push_back(static_cast<uint8_t>(c));
        // The three letters are followed by one zero byte, which pads the name to a multiple of 4
        // before the tag.
        bytes.push_back(0);
        Put<uint16_t>(bytes, 0);
        bytes.push_back(active ? 1 : 0);
        return bytes;
    }

    static void Read(GameObject& gameObject, const TypeTree& tree, const dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader cache(bytes);
        TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
        EXPECT_TRUE(reader.ReadObject(gameObject));
    }
};

TEST_F(OldGameObjectLayoutTest, Version4PairsRebuildTheListFromTheNonNullComponents)
{
    Transform& transform = Produce<Transform>(TypeOf::Transform);
    Vanto::Component& component = Produce<Vanto::Component>(TypeOf::Component);
    TypeTree tree(kMemTest);
    BuildOldTree(tree, 4);
    // The stored class identifiers are ignored: the list takes each component's own class.
    const dynamic_array<uint8_t> bytes =
        OldData({{114, transform.GetInstanceID()}, {4, 0}, {7, component.GetInstanceID()}}, false);

    GameObject& gameObject = MakeUnawakened("Fresh");
    // Persistent on purpose: the rule that turns older persistent game objects active must not
    // apply to version 4, so the stored false has to survive the read.
    gameObject.SetIsPersistent(true);
    Read(gameObject, tree, bytes);
    gameObject.SetIsPersistent(false);
    // Three pairs were stored, but the middle one refers to instance ID 0 and is dropped without
    // leaving a gap.
    ASSERT_EQ(2u, gameObject.GetComponentCount());
    EXPECT_EQ(&transform, &gameObject.GetComponentAtIndex(0));
    EXPECT_EQ(&component, &gameObject.GetComponentAtIndex(1));
    EXPECT_EQ(&TypeOf::Transform, gameObject.GetComponentAtIndex(0).GetType());
    EXPECT_EQ(&transform, gameObject.QueryTransform());
    EXPECT_STREQ("Old", gameObject.GetName());
    EXPECT_EQ(9u, gameObject.GetLayer());
    // Version 4 stores its own active flag.
    EXPECT_FALSE(gameObject.IsSelfActive());
    // Components are owned by the game object only once the load repairs ran.
    transform.SetGameObjectInternal(nullptr);
    component.SetGameObjectInternal(nullptr);
    // Empties the list so that destroying the game object does not take the components along; they
    // are freed through m_Loose instead.
    while (gameObject.GetComponentCount() != 0)
        gameObject.RemoveComponentAtIndex(0);
}

TEST_F(OldGameObjectLayoutTest, Version3PersistentGameObjectsAreActive)
{
    struct Case
    {
        int16_t version;
        bool persistent;
        bool active;
    };
    // The stored active byte is false in all four cases, so a true result can only come from the
    // version rule, which needs both a version below 4 and a persistent game object.
    const Case cases[] = {{3, true, true}, {2, true, true}, {3, false, false}, {4, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.persistent ? " persistent" : ""));
        TypeTree tree(kMemTest);
        BuildOldTree(tree, c.version);
        GameObject& gameObject = MakeUnawakened("Old");
        // Set before the read, because the rule depends on it while the fields are being read.
        gameObject.SetIsPersistent(c.persistent);
        Read(gameObject, tree, OldData({}, false));
        gameObject.SetIsPersistent(false);
        EXPECT_EQ(c.active, gameObject.IsSelfActive());
        EXPECT_EQ(0u, gameObject.GetComponentCount());
    }
}
} // namespace
