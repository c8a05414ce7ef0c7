/*
 * Serves the receiving end of two remote calls: one clones a prefab, the other destroys the object
 * that owns a view. An instantiate call is first checked against the groups open to its sender,
 * then decoded, cloned, given its view IDs, awakened and announced to its scripts, and at last
 * routed from a rewound stream. The IDs go onto the clone before Awake runs, and the scripts are
 * notified after it. Awake and script handlers can destroy objects, so pointers held across them
 * are checked again through the registry by instance ID.
 */
#include "Runtime/Networking/NetworkInstantiate.h"

#include <cstddef>
#include <vector>

#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectUtility/ObjectCloning.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingDestruction.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingMethodCache.h"
#include "Runtime/Serialize/PPtr.h"
#include "Shims/NetKit/RemoteCalls.h"

namespace
{
// Received view IDs up to this many bytes stay on the stack.
constexpr size_t kStackViewIDBytes = 2000;
constexpr size_t kStackViewIDs = kStackViewIDBytes / sizeof(NetworkViewID);

// Answers null unless the current global manager owns the peer that received the call. Both
// handlers then drop the call, so one manager never acts on traffic meant for another.
NetworkManager* ManagerFor(const netkit::RemoteCallParameters* parameters)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr || parameters == nullptr || manager->GetPeer() != parameters->recipient)
        return nullptr;
    return manager;
}
} // namespace

void AssignReceivedViewIDs(Transform& transform, const NetworkViewID*& viewIDs, int32_t& remaining)
{
    GameObject& gameObject = transform.GetGameObject();
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Vanto::Component& component = gameObject.GetComponentAtIndex(i);
        if (!component.IsDerivedFrom(&TypeOf::NetworkView))
            continue;
        // Tested before the pointer is read, so the walk stays inside the array. With 2 IDs for 3
        // views, the third view gets here with 0 left and turns it into -1; it keeps the ID it was
        // cloned with.
        if (remaining <= 0)
        {
            remaining = -1;
            return;
        }
        static_cast<NetworkView&>(component).SetViewID(*viewIDs);
        // Pointer and counter are references, so a child's walk moves them for the caller too and
        // the next sibling goes on where that subtree stopped.
        ++viewIDs;
        --remaining;
    }
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        AssignReceivedViewIDs(transform.GetChild(i), viewIDs, remaining);
}

void NotifySpawnedScripts(Transform& transform, const netkit::SystemAddress& sender, uint64_t timestamp)
{
    // A handler may destroy what the walk has yet to reach: objects go by identifier.
    GameObject& gameObject = transform.GetGameObject();
    const int32_t gameObjectID = gameObject.GetInstanceID();
    std::vector<int32_t> components;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentAtIndex(i).IsDerivedFrom(&TypeOf::NovaBehaviour))
            components.push_back(gameObject.GetComponentAtIndex(i).GetInstanceID());
    }
    // Collected before the handlers run, so a child that a handler adds to this transform is not
    // visited.
    std::vector<int32_t> children;
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        children.push_back(transform.GetChild(i).GetInstanceID());

    NetworkManager* manager = GetNetworkManagerPtr();
    const int32_t level = manager != nullptr ? manager->GetDebugLevel() : 0;
    NetworkMessageInfo info;
    // The stamp arrives in milliseconds and scripts get seconds: 2500 becomes 2.5.
    info.timestamp = static_cast<double>(timestamp) / 1000.0;
    info.sender = manager != nullptr ? manager->PlayerIndexOf(sender) : -1;
    for (const int32_t id : components)
    {
        auto* behaviour = static_cast<NovaBehaviour*>(FindObjectInRegistry(id));
        // Null when an earlier handler destroyed this script; the others still get their call.
        if (behaviour == nullptr)
            continue;
        ScriptingObject* instance = behaviour->GetInstance();
        if (instance == nullptr)
        {
            GameObject* owner = behaviour->GetGameObjectPtr();
            NetLogErrorFor(level, owner != nullptr ? owner->GetInstanceID() : 0,
                           "Network instantiated object, %s, has a missing script component attached",
                           owner != nullptr ? owner->GetName() : "");
            continue;
        }
        // Looked up by name on the script's own class; a script without this method is skipped
        // silently.
        const ScriptingMethod method = FindMethodCached(behaviour->GetClass(), "OnNetworkInstantiate");
        if (method.IsNull())
            continue;
        // A fresh copy for each script, because the invocation takes its address: a change made
        // through it cannot reach the next script.
        NetworkMessageInfo scriptInfo = info;
        ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(instance, method);
        invocation.instanceID = id;
        invocation.arguments.AddStruct(&scriptInfo);
        ScriptingObject* exception = nullptr;
        invocation.Invoke(&exception);
    }
    // The handlers above may have destroyed this object. The reference is compared by address
    // only, without touching the object, and the walk ends before its children.
    if (FindObjectInRegistry(gameObjectID) != &gameObject)
        return;
    for (const int32_t id : children)
    {
        Object* child = FindObjectInRegistry(id);
        if (child != nullptr && child->IsDerivedFrom(&TypeOf::Transform))
            NotifySpawnedScripts(static_cast<Transform&>(*child), sender, timestamp);
    }
}

bool ReadInstantiateMessage(NetworkBitStream& stream, InstantiateMessage& message)
{
    // `true` makes the packer read. The calls below must keep the order in which the sender wrote
    // the fields.
    StatePacker packer(stream, true);
    packer.SerializeInt(message.group);
    // GUID words travel as signed integers: 0x80000001 comes in as -2147483647 and the cast
    // restores its bits.
    for (uint32_t& word : message.prefab.data)
    {
        int32_t value = 0;
        packer.SerializeInt(value);
        word = static_cast<uint32_t>(value);
    }
    packer.SerializeByte(message.componentIndex);
    packer.SerializeVector3(message.position, 0.0f);
    packer.SerializeQuaternion(message.rotation, 0.0f);
    packer.SerializeInt(message.viewIDCount);
    // The count comes from the sender: it must fit the payload (a packed ID takes 16 bits or more) before
    // anything is allocated for it.
    return packer.IsOk() && message.viewIDCount >= 0 &&
           static_cast<uint64_t>(message.viewIDCount) * 16 <= stream.GetNumberOfUnreadBits();
}

bool ReadInstantiateViewIDs(NetworkBitStream& stream, NetworkViewID* viewIDs, int32_t count)
{
    // A new packer on the same stream goes on at the read position that ReadInstantiateMessage
    // left, which is the first view ID.
    StatePacker packer(stream, true);
    for (int32_t i = 0; i < count && packer.IsOk(); ++i)
        packer.SerializeViewID(viewIDs[i]);
    return packer.IsOk();
}

// Every refusal comes before the clone is made, so a refused message leaves nothing to undo. The
// stream is left wherever reading stopped, and the caller has to rewind it before using it again.
Object* NetworkManager::SpawnFromMessage(NetworkBitStream& stream, const netkit::SystemAddress& sender,
                                         uint64_t timestamp)
{
    InstantiateMessage message;
    if (!ReadInstantiateMessage(stream, message))
    {
        NetLogError(m_DebugLevel, "Network.Instantiate received a message it could not read");
        return nullptr;
    }
    // Not negative, since ReadInstantiateMessage refused that; the casts to size_t below rely on
    // it.
    const int32_t count = message.viewIDCount;
    NetworkViewID onStack[kStackViewIDs];
    // Declared out here because `viewIDs` may point into it until the clone's views have been
    // filled.
    std::vector<NetworkViewID> onHeap;
    NetworkViewID* viewIDs = onStack;
    if (static_cast<size_t>(count) > kStackViewIDs)
    {
        onHeap.resize(static_cast<size_t>(count));
        viewIDs = onHeap.data();
    }
    if (!ReadInstantiateViewIDs(stream, viewIDs, count))
    {
        NetLogError(m_DebugLevel, "Network.Instantiate received a message it could not read");
        return nullptr;
    }

    const auto found = m_AssetToPrefab.find(message.prefab);
    if (found == m_AssetToPrefab.end())
    {
        NetLogError(m_DebugLevel,
                    "Network.Instantiate on the receiving client failed because the asset couldn't be found in the "
                    "project");
        return nullptr;
    }
    // The map holds an instance ID, which can outlive its object; PPtr then yields null.
    GameObject* prefab = PPtr<GameObject>(found->second);
    if (prefab == nullptr)
    {
        NetLogError(m_DebugLevel, "Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    if (message.componentIndex != InstantiateMessage::kWholeGameObject)
    {
        // With 4 components, index 3 is the last one accepted and 4 is refused.
        if (message.componentIndex >= prefab->GetComponentCount())
        {
            NetLogError(m_DebugLevel, "Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = &prefab->GetComponentAtIndex(message.componentIndex);
    }

    // The table carries the new objects from cloning to AwakeClonedObjects. In between, the views
    // get their IDs, so Awake already sees them.
    CloneTable table(kMemTempAlloc);
    Object* clone = InstantiateWithTable(*source, nullptr, message.position, message.rotation, table);
    if (clone == nullptr)
        return nullptr;
    // Cloning a component yields the new component, so its game object has to be fetched to reach
    // the transform.
    GameObject* cloneObject = clone->IsDerivedFrom(&TypeOf::GameObject)
                                  ? static_cast<GameObject*>(clone)
                                  : static_cast<Vanto::Component*>(clone)->GetGameObjectPtr();
    Transform* transform = cloneObject != nullptr ? cloneObject->QueryTransform() : nullptr;
    if (transform != nullptr)
    {
        const NetworkViewID* next = viewIDs;
        int32_t remaining = count;
        AssignReceivedViewIDs(*transform, next, remaining);
        // 4 IDs for 3 views leave 1, and 2 IDs leave -1. Either is logged, and the clone is kept.
        if (remaining != 0)
            NetLogError(m_DebugLevel,
                        "Network.Instantiate received non-matching number of view id's as contained in prefab");
    }
    // Taken while both objects surely exist; after Awake the pointers may only be compared until
    // the registry confirms them.
    const int32_t cloneID = clone->GetInstanceID();
    const int32_t transformID = transform != nullptr ? transform->GetInstanceID() : 0;
    AwakeClonedObjects(table);
    // Awake may have destroyed the clone.
    if (FindObjectInRegistry(cloneID) != clone)
        return nullptr;
    if (transform != nullptr && FindObjectInRegistry(transformID) == transform)
        NotifySpawnedScripts(*transform, sender, timestamp);
    // Checked once more, because a script handler can destroy the clone just as Awake can.
    return FindObjectInRegistry(cloneID) == clone ? clone : nullptr;
}

void ReceiveNetworkInstantiate(const netkit::RemoteCallParameters* parameters)
{
    NetworkManager* manager = ManagerFor(parameters);
    if (manager == nullptr)
        return;
    NetworkBitStream stream(parameters->input, parameters->numberOfBitsOfData);
    uint32_t group = 0;
    const PlayerEntry* entry = manager->PlayerEntryOf(parameters->sender);
    // Masking keeps the shift below 32: group 5 tests bit 5, and so does group 37. A sender
    // without a player entry is turned away here as well.
    if (!stream.ReadUInt32(group) || entry == nullptr || (entry->receivingGroups & (1u << (group & 31))) == 0)
    {
        NetLogInfo(manager->GetDebugLevel(),
                   "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    // The group is the message's first field and was read only for the test; SpawnFromMessage
    // reads it again from the start.
    stream.ResetReadPointer();
    manager->SpawnFromMessage(stream, parameters->sender, parameters->remoteTimestamp);
    // Routing needs the payload from its first bit. It goes ahead whatever the spawn returned.
    stream.ResetReadPointer();
    manager->RouteIncomingCall(parameters->functionName, kCallAll | kCallBuffered, NetworkViewID{},
                               static_cast<int32_t>(group), parameters->remoteTimestamp, parameters->sender, stream);
}

void ReceiveNetworkDestroy(const netkit::RemoteCallParameters* parameters)
{
    NetworkManager* manager = ManagerFor(parameters);
    if (manager == nullptr)
        return;
    const int32_t level = manager->GetDebugLevel();
    NetworkBitStream stream(parameters->input, parameters->numberOfBitsOfData);
    NetworkViewID viewID;
    {
        StatePacker packer(stream, true);
        packer.SerializeViewID(viewID);
        if (!packer.IsOk())
        {
            NetLogError(level, "Network.Destroy received a message it could not read");
            return;
        }
    }
    NetLogFull(level, "Network destroying view ID '%s'", viewID.Describe().c_str());
    // Stays 0 when the view is not found, and the relay below then uses that group.
    int32_t group = 0;
    if (NetworkView* view = manager->LookupView(viewID))
    {
        group = view->GetGroup();
        // Destroys the whole game object that carries the view, not just the view component.
        DestroyObjectFromScripting(view->GetGameObject().GetInstanceID(), 0.0f);
    }
    else
        NetLogError(level,
                    "Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                    viewID.Describe().c_str());
    stream.ResetReadPointer();
    // The packer moved the read position, hence the rewind above. Only a server passes the call
    // on, and the original sender's address goes along so that it does not get its own call back.
    if (manager->IsServer())
        manager->SendCallToOthers(parameters->functionName, stream, netkit::kPriorityHigh, parameters->sender, 0, group,
                                  false);
}
