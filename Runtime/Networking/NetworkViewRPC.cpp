/*
 * Turns remote calls arriving at a peer into calls of script methods. Method names collected from
 * script classes are registered on the peer with one shared handler, which reads a call's header
 * and then either passes the call on to its target player or finds the view, checks the sender's
 * groups, lets the manager route the call and runs it here. Running walks the object's scripts and
 * reads the payload by the types the found method declares, so sender and receiver have to agree
 * on that declaration. The set of names outlives any single peer.
 */
#include "Runtime/Networking/NetworkViewRPC.h"

#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/RPCArguments.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/NetKit/Peer.h"
#include "Shims/NetKit/RemoteCalls.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace
{
// Built on first use, so a name can be registered at any point of start-up. Being a set, it holds
// a name once however many classes declare a method called that.
std::set<std::string>& KnownRPCNames()
{
    static std::set<std::string> names;
    return names;
}

// Relayed payloads up to this size are composed on the stack.
constexpr uint32_t kRelayStackBytes = 2000;

// Bytes that one element takes in a managed array, or 0 for a type an array argument can't hold.
// The engine's own value types are matched by class before the type code is asked, since the code
// doesn't tell one struct from another. A view ID, for example, takes 12 bytes for its three
// 32-bit fields.
uint32_t ElementSize(const ScriptingClass* elementClass)
{
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    if (elementClass == nullptr || common == nullptr)
        return 0;
    if (elementClass == common->networkPlayer)
        return sizeof(int32_t);
    if (elementClass == common->networkViewID)
        return sizeof(NetworkViewID);
    if (elementClass == common->vector3)
        return sizeof(Vector3f);
    if (elementClass == common->quaternion)
        return sizeof(Quaternionf);
    ScriptingClass* klass = const_cast<ScriptingClass*>(elementClass);
    switch (ScriptingTypeGetTypeCode(ScriptingClassGetType(klass)))
    {
    case scriptrt::kTypeBoolean:
    case scriptrt::kTypeU1:
        return 1;
    case scriptrt::kTypeI4:
    case scriptrt::kTypeR4:
        return 4;
    // Strings, nested arrays and other structs end here, so a parameter such as an array of
    // strings is unsupported.
    default:
        return 0;
    }
}

// Translates a declared parameter type into the kind the argument reader works with. A type that
// matches nothing keeps the default kind, and the reader then refuses the whole call, as happens
// for a double.
RPCParameter ClassifyParameter(ScriptingType* type)
{
    RPCParameter parameter;
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    if (type == nullptr || common == nullptr)
        return parameter;
    switch (ScriptingTypeGetTypeCode(type))
    {
    case scriptrt::kTypeBoolean:
        parameter.kind = RPCArgumentKind::kBool;
        return parameter;
    case scriptrt::kTypeI4:
        parameter.kind = RPCArgumentKind::kInt;
        return parameter;
    case scriptrt::kTypeR4:
        parameter.kind = RPCArgumentKind::kFloat;
        return parameter;
    case scriptrt::kTypeString:
        parameter.kind = RPCArgumentKind::kString;
        return parameter;
    case scriptrt::kTypeSZArray:
    {
        // The parameter becomes an array only if its element size is known; a float array gives
        // kArray with 4 bytes per element. Otherwise it stays at the default kind, like any other
        // unsupported type.
        const ScriptingClass* element = ScriptingTypeGetClassOrElementClass(type);
        if (IsSupportedArrayElement(element))
        {
            parameter.kind = RPCArgumentKind::kArray;
            parameter.elementSize = ElementSize(element);
            parameter.elementClass = element;
        }
        return parameter;
    }
    case scriptrt::kTypeValueType:
    {
        // All these structs share one type code, so the class itself has to be compared. The
        // message info is also recognised here, although its value comes from the delivery and
        // takes nothing from the payload.
        const ScriptingClass* klass = ScriptingTypeGetClass(type);
        if (klass == nullptr)
            return parameter;
        if (klass == common->networkPlayer)
            parameter.kind = RPCArgumentKind::kPlayer;
        else if (klass == common->networkViewID)
            parameter.kind = RPCArgumentKind::kViewID;
        else if (klass == common->vector3)
            parameter.kind = RPCArgumentKind::kVector3;
        else if (klass == common->quaternion)
            parameter.kind = RPCArgumentKind::kQuaternion;
        else if (klass == common->networkMessageInfo)
            parameter.kind = RPCArgumentKind::kMessageInfo;
        return parameter;
    }
    default:
        return parameter;
    }
}

// Strings and arrays as managed objects.
class ManagedArgumentSink final : public RPCArgumentSink
{
public:
    void* MakeString(const std::string* text) override
    {
        // A null text becomes a null reference, which the script can tell from an empty string.
        return text != nullptr ? ScriptingStringNewLen(text->data(), text->size()) : nullptr;
    }
    void* MakeArray(const RPCParameter& parameter, uint32_t count, uint8_t** elements) override
    {
        // Returns the array object and also gives out the address of its first element, so the
        // elements can be written straight into managed memory. If the array can't be created,
        // both are null.
        auto* elementClass = const_cast<ScriptingClass*>(static_cast<const ScriptingClass*>(parameter.elementClass));
        ScriptingArray* array = CreateScriptingArray(elementClass, parameter.elementSize, count);
        *elements = array != nullptr ? static_cast<uint8_t*>(GetScriptingArrayElementPtr(array, 0, 0)) : nullptr;
        return array;
    }
};

// Hands the call to its target player without running it here: the header again with no target, then
// what is left of the payload unchanged.
void RelayToTarget(NetworkManager& manager, const char* name, NetworkBitStream& stream, const RPCHeader& header)
{
    // The payload is counted in bits and may end inside a byte, so the buffer size is rounded up:
    // 13 unread bits need (13 + 7) / 8 = 2 bytes. The exact bit count is used again for writing,
    // so no padding is added to the arguments.
    const uint32_t remaining = stream.GetNumberOfUnreadBits();
    const uint32_t bytes = (remaining + 7) / 8;
    uint8_t onStack[kRelayStackBytes];
    std::vector<uint8_t> onHeap;
    uint8_t* buffer = onStack;
    if (bytes > kRelayStackBytes)
    {
        // The vector is declared outside this block because the buffer has to stay valid until the
        // bits are written out again below.
        onHeap.resize(bytes);
        buffer = onHeap.data();
    }
    stream.ReadBits(buffer, remaining);
    NetworkBitStream relayed;
    WriteViewIDBits(relayed, header.viewID);
    relayed.WriteRightAligned(static_cast<uint32_t>(header.mode), 3);
    // The cleared flag says that no target follows. The receiving player therefore runs the call
    // instead of trying to relay it once more.
    relayed.WriteBit(false);
    relayed.WriteBits(buffer, remaining);
    manager.SendCallToPlayer(name, relayed, header.targetPlayer);
}
} // namespace

bool IsSupportedArrayElement(const ScriptingClass* elementClass)
{
    return ElementSize(elementClass) != 0;
}

void RegisterRPCName(const char* methodName)
{
    // The name is stored whether or not a peer exists, so that RegisterKnownRPCNames can give it
    // to a later one. A repeated name leaves the set as it is, but a peer that is already there is
    // told again.
    KnownRPCNames().emplace(methodName);
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager != nullptr && manager->GetPeer() != nullptr)
        manager->GetPeer()->RegisterRemoteCall(methodName, &ReceiveViewRPC);
}

void RegisterKnownRPCNames(netkit::Peer& peer)
{
    for (const std::string& name : KnownRPCNames())
        peer.RegisterRemoteCall(name.c_str(), &ReceiveViewRPC);
}

void ReceiveViewRPC(const netkit::RemoteCallParameters* parameters)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr || parameters == nullptr)
        return;
    const int32_t level = manager->GetDebugLevel();
    const char* name = parameters->functionName;
    NetworkBitStream stream(parameters->input, parameters->numberOfBitsOfData);
    RPCHeader header;
    // Reading the header leaves the stream at the first argument bit, which is where both the
    // relay and the local run go on.
    if (!ReadRPCHeader(stream, header))
    {
        NetLogError(level, "Couldn't read the header of RPC '%s'", name);
        return;
    }
    NetLogFull(level, "Received RPC '%s'- mode %d - sender %s", name, header.mode & 3,
               parameters->sender.ToString().c_str());
    // A targeted call leaves before the view is looked up, so the relay works even when this peer
    // has no such view.
    if (header.hasTarget)
    {
        NetLogFull(level, "Relaying RPC to player %d", header.targetPlayer);
        RelayToTarget(*manager, name, stream, header);
        return;
    }
    NetworkView* view = manager->LookupView(header.viewID);
    if (view == nullptr)
    {
        NetLogError(level, "Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name,
                    header.viewID.Describe().c_str());
        return;
    }
    // The sender's entry holds one bit per group: a view in group 5 needs bit 1 << 5, which is 32.
    // A sender without an entry is treated as if the group were disabled. The mask by 31 keeps the
    // shift within the width of the word.
    const PlayerEntry* entry = manager->PlayerEntryOf(parameters->sender);
    if (entry == nullptr || (entry->receivingGroups & (1u << (view->GetGroup() & 31))) == 0)
    {
        NetLogInfo(level, "RPC %s is ignored since the group of the network view is disabled.", name);
        return;
    }
    // Taken before routing, because a view that is gone can't be asked for its ID afterwards.
    const int32_t viewInstance = view->GetInstanceID();
    manager->RouteIncomingCall(name, header.mode, header.viewID, view->GetGroup(), parameters->remoteTimestamp,
                               parameters->sender, stream);
    // Routing sends only; the view is still the one looked up, but a handler may have gone since.
    if (FindObjectInRegistry(viewInstance) != view)
        return;
    InvokeRPCOnScripts(view->GetGameObject(), name, stream, parameters->sender, header.viewID,
                       parameters->remoteTimestamp, *view);
}

bool InvokeRPCOnScripts(GameObject& gameObject, const char* name, NetworkBitStream& stream,
                        const netkit::SystemAddress& sender, const NetworkViewID& viewID, uint64_t timestamp,
                        NetworkView& view)
{
    // Each script that tries the call must read from the first argument again, so the bit position
    // behind the header is kept for rewinding. The IDs are copied now because the objects may not
    // survive the first script.
    const uint32_t start = stream.GetReadOffset();
    const int32_t gameObjectID = gameObject.GetInstanceID();
    const int32_t viewInstance = view.GetInstanceID();
    // A script that threw may have destroyed its object, the view or other scripts: the walk goes by index
    // and stops once the object or the view is gone.
    auto alive = [&]
    { return FindObjectInRegistry(gameObjectID) == &gameObject && FindObjectInRegistry(viewInstance) == &view; };
    // Separates a call nobody declares from one that was found but failed. The second kind has
    // been reported by then and must not also be logged as missing.
    bool found = false;
    // The liveness test comes first, since counting the components of a destroyed object would
    // touch freed memory. The count is asked again on each pass because a script may have changed
    // it.
    for (size_t i = 0; alive() && i < gameObject.GetComponentCount(); ++i)
    {
        Vanto::Component& component = gameObject.GetComponentAtIndex(i);
        if (!component.IsDerivedFrom(&TypeOf::NovaBehaviour))
            continue;
        ScriptingMethod method;
        const int result = FindRPCMethod(component, name, method, view);
        if (result == 0)
            continue;
        // An error ends the delivery, even if a later script could run the call. A method that
        // throws or whose arguments don't fit only moves the walk on to the next script.
        if (result < 0)
            return false;
        found = true;
        stream.ResetReadPointer();
        stream.SkipBits(start);
        if (InvokeRPCMethod(static_cast<NovaBehaviour&>(component), method, stream, sender, viewID, timestamp, view))
            return true;
    }
    if (!found && alive())
        ErrorStringObject(Format("RPC call failed because the function '%s' does not exist in any script attached "
                                 "to'%s'",
                                 name, gameObject.GetName())
                              .c_str(),
                          view.GetInstanceID());
    return false;
}

int FindRPCMethod(Vanto::Component& component, const char* name, ScriptingMethod& method, NetworkView& view)
{
    if (!component.IsDerivedFrom(&TypeOf::NovaBehaviour))
    {
        ErrorStringObject("RPC call failed because the observed object is not a script.", view.GetInstanceID());
        return -1;
    }
    auto& behaviour = static_cast<NovaBehaviour&>(component);
    // Clears what the previous script's lookup left in the output, so a script without an instance
    // can't appear to have that method.
    method = ScriptingMethod();
    ScriptingObject* instance = behaviour.GetInstance();
    if (instance != nullptr)
        method = ScriptingClassGetMethodByName(behaviour.GetClass(), name, -1);
    // The lookup goes by name alone; whether the parameters fit is decided later, while the
    // payload is read. A static method fails this test and counts as not declared, so the search
    // continues with the next script.
    if (!method.IsNull() && ScriptingMethodIsInstance(method))
    {
        const CommonScriptingClasses* common = GetCommonScriptingClasses();
        if (common != nullptr && common->rpc != nullptr && ScriptingMethodHasAttribute(method, common->rpc))
            return 1;
        ErrorStringObject(Format("RPC call failed because the function '%s' in '%s' does not have the RPC attribute. "
                                 "You need to add the RPC attribute in front of the function declaration",
                                 name, ScriptingClassGetName(ScriptingMethodGetClass(method)))
                              .c_str(),
                          view.GetInstanceID());
        return -1;
    }
    // A loaded script without the method is an ordinary miss. Without an instance nothing could be
    // looked up, so that case is reported as an error.
    if (instance != nullptr)
        return 0;
    ErrorStringObject(
        Format("RPC call failed because the script couldn't be loaded. The function was '%s'.", name).c_str(),
        view.GetInstanceID());
    return -1;
}

bool InvokeRPCMethod(NovaBehaviour& behaviour, ScriptingMethod method, NetworkBitStream& stream,
                     const netkit::SystemAddress& sender, const NetworkViewID& viewID, uint64_t timestamp,
                     NetworkView& view)
{
    const int count = ScriptingMethodGetArgumentCount(method);
    const char* className = ScriptingClassGetName(ScriptingMethodGetClass(method));
    // Checked before anything is filled in, because the parameter and argument arrays have a fixed
    // size of kMaxArguments.
    if (count > ScriptingArguments::kMaxArguments)
    {
        ErrorStringObject(Format("Failed to invoke arriving RPC method because the parameters didn't match the "
                                 "function declaration. '%s' of '%s'.",
                                 ScriptingMethodGetName(method), className)
                              .c_str(),
                          view.GetInstanceID());
        return false;
    }
    RPCParameter parameters[ScriptingArguments::kMaxArguments];
    for (int i = 0; i < count; ++i)
        parameters[i] = ClassifyParameter(ScriptingMethodGetArgumentType(method, i));
    NetworkManager* manager = GetNetworkManagerPtr();
    NetworkMessageInfo info;
    // The time stamp arrives in milliseconds and scripts get seconds, so 2500 becomes 2.5.
    info.timestamp = static_cast<double>(timestamp) / 1000.0;
    info.sender = manager != nullptr ? manager->PlayerIndexOf(sender) : -1;
    info.viewID = viewID;

    // The arena backs the argument values and must stay alive until the invocation has run.
    RPCArgumentArena arena;
    ManagedArgumentSink sink;
    ScriptingInvocation invocation =
        ScriptingInvocation::ScriptingInvocationWithTarget(behaviour.GetInstance(), method);
    // All arguments are read before the method starts, so a payload that turns out too short at
    // its last field runs nothing.
    if (!ReadRPCArguments(stream, parameters, static_cast<size_t>(count), info, arena, sink,
                          invocation.arguments.arguments))
    {
        ErrorStringObject(Format("Failed to invoke arriving RPC method because the parameters didn't match the "
                                 "function declaration. '%s' of '%s'.",
                                 ScriptingMethodGetName(method), className)
                              .c_str(),
                          view.GetInstanceID());
        return false;
    }
    invocation.arguments.count = count;
    invocation.instanceID = behaviour.GetInstanceID();
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = invocation.Invoke(&exception);
    // An exception counts as not run, which lets the caller offer the call to the next script.
    if (exception != nullptr)
        return false;
    // A method that returns an object may be a coroutine, so the result is handed to the behaviour
    // to start it. A null result leaves nothing to do.
    if (result != nullptr)
        behaviour.StartCoroutineFromResult(method, result);
    return true;
}
