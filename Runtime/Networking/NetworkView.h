#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Objects/Behaviour.h"
#include "Shims/NetKit/Types.h"

class NetworkBitStream;
class NetworkManager;
class NovaBehaviour;
class StatePacker;
class Transform;

// What a script hears about the state it serialises; laid out as the scripting API's record, which it
// is handed as. A peer packing its own state says {-1, -1, the view's ID}.
struct NetworkMessageInfo
{
    double timestamp = -1.0; // seconds, -1 without a time stamp
    int32_t sender = -1;     // player index
    NetworkViewID viewID;
};
static_assert(sizeof(NetworkMessageInfo) == 24);

// The component that gives a game object a network identity and names the component whose state the
// legacy networking synchronises. It keeps, per player slot, whether the initial state went to that player
// and whether the player is in scope, and the states last sent and received for delta compression.
class NetworkView final : public Behaviour
{
public:
    // How the observed state is sent.
    enum StateSynchronization : int32_t
    {
        kSynchronizationOff = 0,
        kReliableDeltaCompressed = 1,
        kUnreliable = 2,
    };
    // Whom BroadcastState sends to, given its target.
    enum Recipients : bool
    {
        kOnlyTarget = false,
        kAllButTarget = true,
    };

    explicit NetworkView(MemLabelIdentifier label);

    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    // A view without a live observed component observes its game object's transform.
    void Reset() override;
    void CleanupBeforeDestroy() override;
    VANTO_DECLARE_TRANSFERS;

    int32_t GetStateSynchronization() const { return m_StateSynchronization; }
    // Takes effect at the next activation, which picks the view's list.
    void SetStateSynchronization(int32_t mode) { m_StateSynchronization = mode; }
    // The observed component's instance identifier; 0 for none.
    int32_t GetObserved() const { return m_Observed; }
    void SetObserved(int32_t instanceID) { m_Observed = instanceID; }
    const NetworkViewID& GetViewID() const { return m_ViewID; }
    // Assigns the ID and its owner: this peer's own address for an ID it owns, on a server the owning
    // player's, on a client none; the scope array takes the manager's slot count.
    void SetViewID(const NetworkViewID& viewID);
    int32_t GetGroup() const { return m_Group; }
    void SetGroup(int32_t group) { m_Group = group & 31; }
    const netkit::SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    bool HasReceivedInitialState() const { return m_HasReceivedInitialState; }

    // Gives a view of an edited scene a usable scene ID; nothing while the world plays.
    void SetupSceneViewID();

    // Whether the player in `slot` is in scope; a slot past the array is recorded in scope.
    bool CheckScope(int32_t slot);
    void SetPlayerScope(int32_t slot, bool inScope);
    bool WasInitialStateSent(int32_t slot) const;
    void MarkInitialStateSent(int32_t slot, bool sent);
    size_t GetScopeCount() const { return m_Scope.size(); }

    // Composes a state message of `messageType` (127 update, 128 initial state) into `stream`. With
    // `recordedState` the values are delta-compressed against the reference. True when something changed.
    bool PackState(NetworkBitStream& stream, std::vector<uint8_t>* recordedState, const uint8_t* referenceData,
                   int32_t referenceSize, uint8_t messageType);
    // Sends the state to every player in scope but `target`, or to `target` only.
    void BroadcastState(const netkit::SystemAddress& target, Recipients recipients);
    // Applies a received state message standing in `stream` behind its view ID.
    void ApplyStateMessage(NetworkBitStream& stream, const NetworkMessageInfo& info, int identifier);

    // Called by the manager.
    void ClaimSlot(int32_t slot, bool reused);
    void ForgetSession();
    // The manager is going away: the view belongs to no list any more.
    void DetachFromManager()
    {
        m_Manager = nullptr;
        m_InViewList = false;
        m_InEveryView = false;
    }
    NetworkManager* GetLinkedManager() const { return m_Manager; }

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    enum class ObservedKind
    {
        kNone,
        kRigidbody,
        kTransform,
        kAnimation,
        kScript,
        kUnsupported,
    };
    ObservedKind ClassifyObserved(Object*& observed) const;
    // Both directions through the packer; the changed flag.
    bool SerializeObserved(ObservedKind kind, Object& observed, StatePacker& packer, const NetworkMessageInfo& info);
    // The script's OnSerializeNetworkView with a scripting stream over the packer, detached after.
    static bool SerializeScriptState(NovaBehaviour& behaviour, StatePacker& packer, const NetworkMessageInfo& info);
    static bool SerializeAnimationState(Object& animation, StatePacker& packer);
    NetworkManager* Manager() const;

    NetworkViewID m_ViewID;
    int32_t m_Observed = 0;
    netkit::SystemAddress m_OwnerAddress{0, 0xFFFF, 0xFFFF};
    int32_t m_Group = 0;
    int32_t m_StateSynchronization = kReliableDeltaCompressed;
    std::vector<uint8_t> m_LastSentState;
    std::vector<uint8_t> m_LastReceivedState;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    NetworkManager* m_Manager = nullptr; // the manager whose lists hold the view
    bool m_InEveryView = false;
    bool m_InViewList = false;
    bool m_HasReceivedInitialState = false;
};
