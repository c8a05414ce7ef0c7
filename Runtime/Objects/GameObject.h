#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Strings/ConstantString.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TransferMacros.h"

class AwakeFromLoadQueue;
class GenerateIDFunctor;
class Transform;

// The scene object: a named, ordered list of components whose first entry is its Transform, with
// a layer, a tag and its own active flag. Main thread only; loading threads just fill the record
// through the transfer functions.
class GameObject : public EditorExtension
{
public:
    // One entry of the component list. The runtime type index caches the component's class, so
    // type queries and message dispatch need not touch the component.
    struct ComponentPair
    {
        int32_t typeIndex = 0;
        Vanto::Component* component = nullptr;

        static const char* GetTypeString() { return "ComponentPair"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    using Container = dynamic_array<ComponentPair>;

    enum ActivationState : int32_t
    {
        kIdle = 0,
        kActivatingChildren = 1,
        kActivatingComponents = 2,
        kDeactivatingChildren = 4,
        kDeactivatingComponents = 8,
        kBeingDestroyed = 16,
        kActivatingOrDeactivating =
            kActivatingChildren | kActivatingComponents | kDeactivatingChildren | kDeactivatingComponents,
    };

    static constexpr uint32_t kMaxLayers = 32;
    static constexpr int32_t kClassVersion = 5;

    explicit GameObject(MemLabelIdentifier label);
    ~GameObject() override;

    static const char* GetClassStringStatic() { return "GameObject"; }
    // Type registry callbacks: create and destroy the lists of active game objects.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(int32_t awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    // Leaves the active lists on the main thread: the destructor may run on the delete thread.
    void CleanupBeforeDestroy() override;
    const TypeRecord* GetType() const override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    // Sets the same flags on every component.
    void SetHideFlags(uint32_t flags) override;
    VANTO_DECLARE_TRANSFERS;

    // Component list.
    const Container& GetComponentContainer() const { return m_Component; }
    size_t GetComponentCount() const { return m_Component.size(); }
    Vanto::Component& GetComponentAtIndex(size_t index) const { return *m_Component[index].component; }
    int32_t GetComponentTypeIndexAtIndex(size_t index) const { return m_Component[index].typeIndex; }
    // Marks every component for the unused-asset collector (which receives identifiers as a
    // reference functor).
    void MarkReferencesForCollection(GenerateIDFunctor& collector) const;
    // Appends, sets the hide flags and the supported messages, then awakes the component.
    void AttachComponent(Vanto::Component& component);
    // Appends and links only.
    void AppendComponentNoNotify(Vanto::Component& component);
    // For builders that know the final count (cloning).
    void ReserveComponents(size_t count) { m_Component.reserve(count); }
    void RemoveComponentAtIndex(size_t index);
    int GetComponentIndex(const Vanto::Component* component) const;
    Transform* QueryTransform() const;
    Vanto::Component* QueryComponentByType(const TypeRecord* type) const;
    Vanto::Component* QueryComponentExactType(const TypeRecord* type) const;
    int CountDerivedComponents(int32_t persistentTypeID) const;
    // The first component of a class the component rules say the given class conflicts with.
    Vanto::Component* FindComponentInClassList(int32_t persistentTypeID) const;
    // Keeps exactly one transform, first in the list: extra ones are merged and destroyed, a missing
    // one is added. True when exactly one was found.
    bool CheckComponentsConsistency(bool transformReplaces, bool allowPersistent);

    // Activation.
    bool IsActive() const;
    bool IsActiveUncached() const;
    bool IsSelfActive() const { return m_IsActive; }
    // Only the stored flag, for writers of scene files: nothing is activated or deactivated.
    void SetSelfActiveFlag(bool active)
    {
        m_IsActive = active;
        m_IsActiveCached = kActiveNotComputed;
    }
    void Activate();
    void Deactivate(DeactivateOperation operation);
    void SetActive(bool active, DeactivateOperation operation = kNormalDeactivate);
    void ActivateAwakeRecursively(DeactivateOperation operation);
    void UpdateActiveAfterReparent();
    void WillDestroyGameObject();
    int32_t GetActivationState() const { return m_ActivationState; }
    bool IsDestroying() const { return (m_ActivationState & kBeingDestroyed) != 0; }
    bool IsActivating() const { return (m_ActivationState & kActivatingOrDeactivating) != 0; }

    uint32_t GetLayer() const { return m_Layer; }
    void SetLayer(uint32_t layer);
    uint16_t GetTag() const { return m_Tag; }
    void SetTag(uint16_t tag);

    int32_t GetSupportedMessages() const { return m_SupportedMessages; }
    void UpdateSupportedMessages();
    void SendMessageAny(const MessageIdentifier& identifier, const MessageData& data);
    bool WillHandleMessage(const MessageIdentifier& identifier) const;

    static void CopyBasicState(const GameObject& source, GameObject& destination);
    // The scripting AddComponent(Type): a component of the engine class the type names, or a script
    // component of a class derived from NovaBehaviour, added under the adding rules. The new
    // component's managed object; null after logging why not.
    static ScriptingObject* AddComponentFromScript(GameObject& gameObject, ScriptingObject* systemType);
    // The first repair after loading: drops duplicate, missing and foreign component entries and
    // adopts components that name no game object. Loading runs it on every game object before any
    // consistency check may destroy a component.
    void RemoveDuplicateAndForeignEntries();
    // CheckConsistency after that first repair, for a load's batch that ran it on every game object:
    // nothing since can have left an entry to drop, since every change to a list or to a component's
    // game object keeps each entry a live component of this game object, listed once.
    void CheckTransformsAreUnique();
    // Drops every entry that names `component` without touching it: a component that a load's check
    // destroys may still be listed by a game object of the same load that is not checked yet.
    void ForgetComponentEntries(const Object* component);
    bool IsStatic() const { return false; }
    bool IsInActiveList() const { return m_ActiveListNode.IsInList(); }

private:
    struct ActivationStep;
    void ActivateAwakeRecursivelyInternal(DeactivateOperation operation, AwakeFromLoadQueue& queue);
    // The walk's work on one game object before its children (false when it is refused) and after.
    bool EnterActivationStep(ActivationStep& step);
    void LeaveActivationStep(const ActivationStep& step, DeactivateOperation operation, AwakeFromLoadQueue& queue);
    void UpdateActiveList();
    // The number of transforms found (see CheckComponentsConsistency).
    int MakeTransformUnique(bool transformReplaces, bool allowPersistent);

    Container m_Component;
    uint32_t m_Layer = 0;
    uint16_t m_Tag = 0;
    bool m_IsActive = false;
    static constexpr uint8_t kActiveNotComputed = 255;
    mutable uint8_t m_IsActiveCached = kActiveNotComputed;
    int32_t m_ActivationState = kIdle;
    // How far WillDestroyGameObject has come through the component list.
    size_t m_ComponentsToldOfDestruction = 0;
    int32_t m_SupportedMessages = 0;
    ConstantString m_Name;
    ListNode<GameObject> m_ActiveListNode;
};

// The two lists of game objects active in the hierarchy: tagged (tag not 0) and untagged. The
// searches by tag and path walk them, tagged first. Exists between the GameObject class's
// initialisation and cleanup.
struct ActiveGameObjectLists
{
    List<GameObject> tagged;
    List<GameObject> untagged;
};
ActiveGameObjectLists* GetActiveGameObjectLists();
