/*
 * Keeps one observed component in step across the network, serialising its state into packets and
 * applying received ones. BroadcastState sorts players by scope and by whether they already hold a
 * first state, has PackState fill the manager's work stream, then sends it. ApplyStateMessage is
 * the receiving side. Both go through ClassifyObserved and SerializeObserved, where one sequence
 * of packer calls serves writing and reading. Delta mode relies on the bytes last sent or received
 * as its reference. Observed scripts can destroy the view in mid-call, so both paths look it up
 * again by instance ID before touching members.
 */
#include "Runtime/Networking/NetworkView.h"

#include <algorithm>

#include "Runtime/Core/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkViewRPC.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/NovaScriptCache.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingMethodCache.h"
#include "Runtime/Serialize/PPtr.h"
#include "Shims/NetKit/Peer.h"

namespace
{
// Marks the view identifier's node; the remapper finds no reference inside it.
constexpr uint32_t kViewIDMetaFlag = 16;
// Also used for scale, velocity and angular velocity, not just position.
constexpr float kPositionDelta = 0.00001f;
constexpr float kRotationDelta = 0.0001f;
constexpr float kAnimationDelta = 0.01f;

// Grows the vector on demand and fills the gap with false: setting slot 5 in a vector of 2 gives
// size 6, with slots 2 to 4 false. The slot must not be negative, because the cast to size_t would
// turn it into a huge index; callers check that first.
void SetBit(std::vector<bool>& bits, int32_t slot, bool value)
{
    if (static_cast<size_t>(slot) >= bits.size())
        bits.resize(static_cast<size_t>(slot) + 1, false);
    bits[static_cast<size_t>(slot)] = value;
}
} // namespace

NetworkView::NetworkView(MemLabelIdentifier label) : Behaviour(label) {}

const TypeRecord* NetworkView::GetType() const
{
    return &TypeOf::NetworkView;
}

// Prefers the manager this view registered with and falls back to the global one without caching
// it. The result can be null, so callers test it.
NetworkManager* NetworkView::Manager() const
{
    return m_Manager != nullptr ? m_Manager : GetNetworkManagerPtr();
}

void NetworkView::AwakeFromLoad(int32_t awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    // Awake can run more than once on the same view; the flag keeps it from being added a second
    // time. If there is no manager yet, the flag stays false and a later awake tries again.
    if (!m_InEveryView)
    {
        if (NetworkManager* manager = Manager())
        {
            m_Manager = manager;
            manager->AddToEveryView(*this);
            m_InEveryView = true;
        }
    }
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive())
        SetupSceneViewID();
    // Runs after SetupSceneViewID because that call may replace the whole ID, which would discard
    // a prefix stamped earlier.
    if ((awakeMode & 1) != 0 && m_ViewID.IsScene())
    {
        if (const NetworkManager* manager = Manager())
            m_ViewID.levelPrefix = manager->GetLevelPrefix();
    }
}

void NetworkView::Reset()
{
    Behaviour::Reset();
    // An observed reference that still resolves is kept. Otherwise the view falls back to its own
    // object's Transform, or to 0 if that object has none.
    if (FindObjectInRegistry(m_Observed) != nullptr)
        return;
    if (GameObject* gameObject = GetGameObjectPtr())
    {
        Transform* transform = gameObject->QueryTransform();
        m_Observed = transform != nullptr ? transform->GetInstanceID() : 0;
    }
}

void NetworkView::CleanupBeforeDestroy()
{
    // Both removals need m_Manager, so they come before it is cleared, and the base cleanup runs
    // last. Once the pointer and flags are reset, a later RemoveFromManager does nothing.
    if (m_Manager != nullptr)
    {
        m_Manager->RemoveView(*this);
        m_Manager->RemoveFromEveryView(*this);
    }
    m_InViewList = false;
    m_InEveryView = false;
    m_Manager = nullptr;
    Behaviour::CleanupBeforeDestroy();
}

void NetworkView::AddToManager()
{
    NetworkManager* manager = Manager();
    if (manager == nullptr)
        return;
    // A view that is already listed is taken out and added again, so the manager receives the
    // current synchronization setting and the view isn't listed twice. m_InViewList is set here
    // together with m_Manager, which is why the pointer can be used without a test.
    if (m_InViewList)
        m_Manager->RemoveView(*this);
    m_Manager = manager;
    manager->AddView(*this, m_StateSynchronization != kSynchronizationOff);
    m_InViewList = true;
}

// Leaves m_Manager and the every-view registration in place, so the view can be added again later.
// Calling it twice is harmless, since the flag is already false the second time.
void NetworkView::RemoveFromManager()
{
    if (m_InViewList && m_Manager != nullptr)
        m_Manager->RemoveView(*this);
    m_InViewList = false;
}

void NetworkView::SetupSceneViewID()
{
    NetworkManager* manager = Manager();
    // Scene IDs are handed out or repaired only while the world is not playing; during play the ID
    // is left as it is.
    if (IsWorldPlaying() || manager == nullptr)
        return;
    // An ID that is already assigned goes through the manager's repair, and whatever comes back
    // replaces it. Only an unassigned view takes the next scene ID.
    if (!m_ViewID.IsUnassigned())
    {
        m_ViewID = manager->RepairSceneViewID(*this, m_ViewID);
        return;
    }
    NetLogInfo(manager->GetDebugLevel(), "Allocating scene view ID to new object");
    m_ViewID = manager->NextSceneViewID();
}

// Stores the ID and derives the owner's address from it. For an ID owned by this player the
// address is the local peer's own; a server looks the owner up in its player list; a client that
// isn't the owner just zeroes the binary address. With no manager, only the ID changes.
void NetworkView::SetViewID(const NetworkViewID& viewID)
{
    NetworkManager* manager = Manager();
    if (manager == nullptr)
    {
        m_ViewID = viewID;
        return;
    }
    NetLogFull(manager->GetDebugLevel(), "Assigning a view ID: old view ID '%s', new view ID '%s'\n",
               m_ViewID.Describe().c_str(), viewID.Describe().c_str());
    const int32_t owner = manager->GetBatchPool().OwnerOf(viewID);
    if (owner == manager->OwnPlayerIndex())
    {
        const netkit::Peer* peer = manager->GetPeer();
        m_OwnerAddress = peer != nullptr ? peer->GetInternalId() : netkit::kUnassignedSystemAddress;
    }
    else if (manager->IsServer())
    {
        // Stays unassigned if no listed player has the owner's index.
        m_OwnerAddress = netkit::kUnassignedSystemAddress;
        for (const PlayerEntry& entry : manager->GetPlayers())
        {
            if (entry.playerIndex == owner)
                m_OwnerAddress = entry.address;
        }
    }
    else
        m_OwnerAddress.binaryAddress = 0;
    // New slots start in scope.
    m_Scope.resize(manager->GetSlotCount(), true);
    m_ViewID = viewID;
}

// Not const, because asking about a slot beyond the stored range records it as in scope. Negative
// slots are reported as out of scope and store nothing.
bool NetworkView::CheckScope(int32_t slot)
{
    if (slot < 0)
        return false;
    if (static_cast<size_t>(slot) >= m_Scope.size())
    {
        SetPlayerScope(slot, true);
        return true;
    }
    return m_Scope[static_cast<size_t>(slot)];
}

void NetworkView::SetPlayerScope(int32_t slot, bool inScope)
{
    if (slot < 0)
        return;
    // Must be worked out before SetBit, which enlarges the vector and would make the test false.
    // It only selects the log text.
    const bool grows = static_cast<size_t>(slot) >= m_Scope.size();
    SetBit(m_Scope, slot, inScope);
    if (const NetworkManager* manager = Manager())
        NetLogInfo(manager->GetDebugLevel(),
                   grows ? "New scope index %d is now %s scope for %s" : "Scope index %d is now %s scope for %s", slot,
                   inScope ? "in" : "out of", m_ViewID.Describe().c_str());
}

bool NetworkView::WasInitialStateSent(int32_t slot) const
{
    // A slot past the end counts as not sent, so a newly seen player is given a full initial state
    // first.
    return slot >= 0 && static_cast<size_t>(slot) < m_InitialStateSent.size() &&
           m_InitialStateSent[static_cast<size_t>(slot)];
}

void NetworkView::MarkInitialStateSent(int32_t slot, bool sent)
{
    if (slot < 0)
        return;
    if (static_cast<size_t>(slot) < m_InitialStateSent.size())
    {
        m_InitialStateSent[static_cast<size_t>(slot)] = sent;
        if (const NetworkManager* manager = Manager())
            NetLogInfo(manager->GetDebugLevel(), "Initial state being sent to index %d", slot);
    }
    else if (sent)
        SetBit(m_InitialStateSent, slot, true);
}

void NetworkView::ClaimSlot(int32_t slot, bool reused)
{
    // A reused slot still carries the flag of its previous player. Clearing it makes
    // BroadcastState send the new player an initial state instead of an update based on data they
    // never received.
    if (reused)
        MarkInitialStateSent(slot, false);
    SetPlayerScope(slot, true);
}

void NetworkView::ForgetSession()
{
    // With the vector empty, WasInitialStateSent returns false for every slot, so the next
    // broadcast starts with initial states again.
    m_InitialStateSent.clear();
    m_OwnerAddress.binaryAddress = 0;
}

// Lets the script read or write through its OnSerializeNetworkView method, with a scripting stream
// object wrapped around the packer. If the object is inactive, or the instance, method or stream
// class is missing, the script isn't called and the packer's change flag is returned as it stands.
bool NetworkView::SerializeScriptState(NovaBehaviour& behaviour, StatePacker& packer, const NetworkMessageInfo& info)
{
    GameObject* gameObject = behaviour.GetGameObjectPtr();
    ScriptingObject* instance = behaviour.GetInstance();
    if (gameObject == nullptr || !gameObject->IsActive() || instance == nullptr)
        return packer.HasChanged();
    const ScriptingMethod method = FindMethodCached(behaviour.GetClass(), "OnSerializeNetworkView");
    ScriptingClass* streamClass = GetCommonScriptingClasses()->bitStream;
    if (method.IsNull() || streamClass == nullptr)
        return packer.HasChanged();
    ScriptingObject* stream = CreateScriptingObject(streamClass);
    if (stream == nullptr)
        return packer.HasChanged();
    SetScriptingWrapperPointer(stream, &packer);
    // The invocation takes a pointer to a struct, so it gets a local copy and the caller's const
    // info isn't exposed to the script.
    NetworkMessageInfo scriptInfo = info;
    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(instance, method);
    invocation.instanceID = behaviour.GetInstanceID();
    invocation.arguments.AddObject(stream);
    invocation.arguments.AddStruct(&scriptInfo);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
    // A stream the script kept must not reach the packer, which lives on the caller's stack.
    SetScriptingWrapperPointer(stream, nullptr);
    // From the invocation onwards only the stream and packer are used, not the behaviour, which
    // the script may have destroyed.
    return packer.HasChanged();
}

// Resolves the stored instance ID on each call, so a component that has since been destroyed
// yields kNone instead of a stale pointer. For kUnsupported the out parameter is still set, and
// PackState uses it to name the class in its error.
NetworkView::ObservedKind NetworkView::ClassifyObserved(Object*& observed) const
{
    observed = FindObjectInRegistry(m_Observed);
    if (observed == nullptr)
        return ObservedKind::kNone;
    if (observed->IsDerivedFrom(&TypeOf::Rigidbody))
        return ObservedKind::kRigidbody;
    if (observed->IsDerivedFrom(&TypeOf::Transform))
        return ObservedKind::kTransform;
    if (observed->IsDerivedFrom(&TypeOf::Animation))
        return ObservedKind::kAnimation;
    if (observed->IsDerivedFrom(&TypeOf::NovaBehaviour))
        return ObservedKind::kScript;
    return ObservedKind::kUnsupported;
}

// Legacy animation states through the animation module's network provider; without one nothing is sent.
bool NetworkView::SerializeAnimationState(Object& animation, StatePacker& packer)
{
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    if (provider == nullptr)
        return false;
    // The count comes from the local component and isn't part of the stream, so a reader consumes
    // as many records as it has states itself. Negative counts become zero.
    const int32_t count = std::max(0, provider->GetStateCount(animation));
    // On the stack up to 166 states (under 2000 bytes), in a temporary allocation beyond.
    constexpr int32_t kStackStates = 166;
    AnimationStateNetworkRecord onStack[kStackStates];
    std::vector<AnimationStateNetworkRecord> onHeap;
    AnimationStateNetworkRecord* records = onStack;
    if (count > kStackStates)
    {
        onHeap.resize(static_cast<size_t>(count));
        records = onHeap.data();
    }
    if (!packer.IsReading())
        provider->GetStates(animation, records, count);
    for (int32_t i = 0; i < count; ++i)
    {
        // The record's field isn't passed to the packer directly: it goes through a bool and is
        // stored back as 0 or 1.
        bool enabled = records[i].enabled != 0;
        packer.SerializeBool(enabled);
        records[i].enabled = enabled ? 1 : 0;
        packer.SerializeFloat(records[i].weight, kAnimationDelta);
        packer.SerializeFloat(records[i].time, kAnimationDelta);
    }
    // Applied in a single call once the loop has filled the records.
    if (packer.IsReading())
        provider->SetStates(animation, records, count);
    return packer.HasChanged();
}

// Each case runs the same packer calls in both directions, so their order and types are the wire
// format: a change here must reach sender and receiver together. State is fetched before the calls
// when writing and applied after them when reading.
bool NetworkView::SerializeObserved(ObservedKind kind, Object& observed, StatePacker& packer,
                                    const NetworkMessageInfo& info)
{
    switch (kind)
    {
    case ObservedKind::kRigidbody:
    {
        IPhysics* physics = GetIPhysics();
        // Without a physics module a writer sends this value-initialised state, while a reader
        // still consumes the four values from the stream but applies none.
        IPhysics::BodyState state{};
        if (!packer.IsReading() && physics != nullptr)
            physics->GetBodyState(observed, state);
        packer.SerializeVector3(state.position, kPositionDelta);
        packer.SerializeQuaternion(state.rotation, kRotationDelta);
        packer.SerializeVector3(state.velocity, kPositionDelta);
        packer.SerializeVector3(state.angularVelocity, kPositionDelta);
        if (packer.IsReading() && physics != nullptr)
            physics->SetBodyState(observed, state);
        break;
    }
    case ObservedKind::kTransform:
    {
        auto& transform = static_cast<Transform&>(observed);
        // When reading, these are only placeholders for the packer to overwrite; the transform
        // isn't changed until all three values are in.
        Vector3f position = packer.IsReading() ? Vector3f::zero : transform.GetLocalPosition();
        Quaternionf rotation = packer.IsReading() ? Quaternionf() : transform.GetLocalRotation();
        Vector3f scale = packer.IsReading() ? Vector3f::zero : transform.GetLocalScale();
        packer.SerializeVector3(position, kPositionDelta);
        packer.SerializeQuaternion(rotation, kRotationDelta);
        packer.SerializeVector3(scale, kPositionDelta);
        if (packer.IsReading())
            transform.SetLocalTRS(position, rotation, scale);
        break;
    }
    case ObservedKind::kScript:
        return SerializeScriptState(static_cast<NovaBehaviour&>(observed), packer, info);
    case ObservedKind::kAnimation:
        return SerializeAnimationState(observed, packer);
    case ObservedKind::kNone:
    case ObservedKind::kUnsupported:
        break;
    }
    return packer.HasChanged();
}

// Writes the header (timestamp marker, time, message type, view ID) and then the observed state.
// Returns whether the packer saw a change against the reference, and false if there is nothing it
// can serialise. The header is written before that check, so the stream isn't empty even then.
bool NetworkView::PackState(NetworkBitStream& stream, std::vector<uint8_t>* recordedState, const uint8_t* referenceData,
                            int32_t referenceSize, uint8_t messageType)
{
    Object* observed = nullptr;
    const ObservedKind kind = ClassifyObserved(observed);
    stream.Reset();
    stream.WriteUInt8(netkit::kMessageTimestamp);
    stream.WriteUInt64(netkit::GetTimeMs());
    stream.WriteUInt8(messageType);
    WriteViewIDBits(stream, m_ViewID);
    if (kind == ObservedKind::kNone)
        return false;
    if (kind == ObservedKind::kUnsupported)
    {
        ErrorStringObject(("Network View synchronization of  " + std::string(observed->GetType()->className) +
                           " is not supported. Pack the state manually from a script.")
                              .c_str(),
                          GetInstanceID());
        return false;
    }
    StatePacker packer(stream, false, referenceData, referenceSize, recordedState);
    const NetworkMessageInfo info{-1.0, -1, m_ViewID};
    return SerializeObserved(kind, *observed, packer, info);
}

void NetworkView::BroadcastState(const netkit::SystemAddress& target, Recipients recipients)
{
    NetworkManager* manager = Manager();
    if (manager == nullptr || manager->GetPeer() == nullptr)
        return;
    const int32_t level = manager->GetDebugLevel();
    std::vector<netkit::SystemAddress> updates;
    std::vector<netkit::SystemAddress> initials;
    const std::vector<PlayerEntry> players = manager->GetPlayers();
    for (const PlayerEntry& player : players)
    {
        if (!CheckScope(player.slot))
            continue;
        // A client sends to each in-scope entry in its list; the group and target filters apply
        // only when this peer isn't a client.
        if (!manager->IsClient())
        {
            // The shift binds tighter than the mask, so this tests the bit for the view's group.
            // With group 3, sendingGroups 8 gives 8 >> 3 & 1 = 1 and passes, while 4 gives 0 and
            // is skipped.
            if (player.left || (player.sendingGroups >> m_Group & 1u) == 0)
                continue;
            // Skips when the two tests differ. Under kAllButTarget the target gives false != true
            // and is skipped, while others give true != true and stay. In the other mode the
            // target gives false != false and stays, and the rest are skipped.
            if ((player.address != target) != (recipients == kAllButTarget))
                continue;
        }
        if (WasInitialStateSent(player.slot))
            updates.push_back(player.address);
        else
        {
            initials.push_back(player.address);
            MarkInitialStateSent(player.slot, true);
        }
    }
    // Both passes below share this stream and PackState resets it, so the updates must be sent
    // before the initial state is packed.
    NetworkBitStream& stream = manager->GetWorkStream();
    const char* broadcast = recipients == kAllButTarget ? "on" : "off";
    // An observed script may destroy its own object while it serialises; after that nothing of the view
    // is touched, and the reference it reads lives outside the view meanwhile.
    const int32_t self = GetInstanceID();
    const auto destroyed = [this, self] { return FindObjectInRegistry(self) != this; };
    if (!updates.empty())
    {
        const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
        // Moved out, not copied, which leaves the member empty while packing runs. Each path that
        // continues past the destroyed check in delta mode puts a reference back: the old one if
        // nothing changed, the new recording otherwise.
        std::vector<uint8_t> reference = delta ? std::move(m_LastSentState) : std::vector<uint8_t>();
        std::vector<uint8_t> recorded;
        const bool changed = PackState(stream, &recorded, delta ? reference.data() : nullptr,
                                       static_cast<int32_t>(reference.size()), kMessageStateUpdate);
        if (destroyed())
            return;
        // With no change nothing is sent, so the old reference returns and the next delta is
        // measured against the same bytes.
        if (!changed)
        {
            if (delta)
                m_LastSentState = std::move(reference);
        }
        else
        {
            // A delta makes sense only on top of the state before it, so it must arrive and in
            // order. Without deltas each update stands alone, and a lost one is made up for by the
            // next.
            const netkit::Reliability reliability = delta ? netkit::kReliableOrdered : netkit::kUnreliableSequenced;
            for (const netkit::SystemAddress& address : updates)
            {
                if (!manager->SendTo(stream.GetData(), stream.GetNumberOfBytesUsed(), reliability, address, true))
                    NetLogErrorFor(level, self, "Failed to send state update");
            }
            NetLogFull(level, "Sending generic state update, broadcast %s, view ID '%s'\n", broadcast,
                       m_ViewID.Describe().c_str());
            m_LastSentState = std::move(recorded);
        }
    }
    if (!initials.empty())
    {
        std::vector<uint8_t> recorded;
        // Packed without a reference, since these players have nothing to apply a delta to. The
        // result is ignored: a first state is sent whether or not a change is reported.
        PackState(stream, &recorded, nullptr, 0, kMessageInitialState);
        if (destroyed())
            return;
        for (const netkit::SystemAddress& address : initials)
        {
            if (!manager->SendTo(stream.GetData(), stream.GetNumberOfBytesUsed(), netkit::kReliableOrdered, address,
                                 true))
                NetLogErrorFor(level, self, "Failed to send initial update");
        }
        NetLogFull(level, "Sending generic initial state update, broadcast %s, view ID '%s'\n", broadcast,
                   m_ViewID.Describe().c_str());
        // The recording becomes the base for the next delta, matching what the receivers store in
        // m_LastReceivedState.
        m_LastSentState = std::move(recorded);
    }
}

// Reads one state message into the observed component. An initial state drops the old reference,
// so it is decoded without one, just as it was packed. Later updates in delta mode are decoded
// against the bytes recorded from the previous message.
void NetworkView::ApplyStateMessage(NetworkBitStream& stream, const NetworkMessageInfo& info, int identifier)
{
    const NetworkManager* manager = Manager();
    const int32_t level = manager != nullptr ? manager->GetDebugLevel() : 0;
    if (identifier == kMessageInitialState)
    {
        m_HasReceivedInitialState = true;
        // Done before the observed object is looked up, so the initial state counts as received
        // even if there is no object left to apply it to.
        m_LastReceivedState.clear();
    }
    else if (!m_HasReceivedInitialState && m_StateSynchronization == kReliableDeltaCompressed)
    {
        NetLogError(level,
                    "Received state update for view ID %s but no initial state has ever been sent. Ignoring "
                    "message.\n",
                    m_ViewID.Describe().c_str());
        // Only delta mode needs the earlier state; in other modes an update is complete and is
        // accepted without one.
        return;
    }
    Object* observed = nullptr;
    const ObservedKind kind = ClassifyObserved(observed);
    if (kind == ObservedKind::kNone)
    {
        WarningStringObject("Receiving state for an object whose network view exists but the observed object no "
                            "longer exists",
                            GetInstanceID());
        return;
    }
    if (kind == ObservedKind::kUnsupported)
    {
        ErrorStringObject("Network View synchronization error. Received packet but the observed class is not "
                          "supported as a synchronization type",
                          GetInstanceID());
        return;
    }
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    // A copy, because the packer keeps reading from it while a script runs, and that script may
    // destroy the view along with its member.
    const std::vector<uint8_t> reference = delta ? m_LastReceivedState : std::vector<uint8_t>();
    std::vector<uint8_t> recorded;
    StatePacker packer(stream, true, reference.data(), static_cast<int32_t>(reference.size()), &recorded);
    const int32_t self = GetInstanceID();
    SerializeObserved(kind, *observed, packer, info);
    if (FindObjectInRegistry(self) != this)
        return; // the observed script destroyed its own object while it read
    NetLogFull(level, "Received state update for view ID %s\n", m_ViewID.Describe().c_str());
    m_LastReceivedState = std::move(recorded);
}

template <class TransferFunction> void NetworkView::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    // The member is a plain instance ID, so it is wrapped in a PPtr for the transfer to handle it
    // as an object reference. Reading the ID back afterwards picks up a loaded value and changes
    // nothing when saving.
    PPtr<Vanto::Component> observed(m_Observed);
    transfer.Transfer(observed, "m_Observed");
    m_Observed = observed.GetInstanceID();
    transfer.Transfer(m_ViewID, "m_ViewID", kViewIDMetaFlag);
}

// Transfer is a template defined in this source file, so its instantiations have to be produced
// here too.
VANTO_IMPLEMENT_TRANSFERS(NetworkView);

namespace
{
// Script classes report their RPC methods as their caches are built.
void InitializeNetworkViewClass()
{
    SetRPCMethodHook(&RegisterRPCName);
}
void CleanupNetworkViewClass()
{
    // Clears the hook set at initialisation, so script caches built afterwards no longer call
    // RegisterRPCName.
    SetRPCMethodHook(nullptr);
}
} // namespace

VANTO_REGISTER_CLASS_WITH_CALLBACKS(NetworkView, NetworkView, &InitializeNetworkViewClass, &CleanupNetworkViewClass);
