/*
 * Keeps a game object's component list, answers type queries from it, sends messages through it
 * and reads or writes its stored form. Each list entry pairs a component with a cached runtime
 * type index, and the queries trust that index, so code that fills or repairs the list has to set
 * it. Changes to the list are followed by a new supported-message mask where components must learn
 * of it. After loading, the list is repaired in two steps: bad entries go first, then the
 * transforms are reduced to one at the front. Message handlers may destroy the game object, so
 * code that continues after sending checks for that.
 */
#include "Runtime/Objects/GameObject.h"

#include <type_traits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/ObjectUtility/ComponentRules.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/ScriptTypes.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReferenceRemapper.h"

using Vanto::Component;

namespace
{
// A strong reference (0x40), hidden from inspection (0x1).
constexpr uint32_t kComponentLinkMetaFlags = 0x41;
constexpr int32_t kTransformClassID = 4;

// A class and its descendants hold consecutive runtime type indices, so one unsigned comparison
// tests for derivation. With a base index of 10 and 3 descendants counted, 10 to 12 pass; 9 wraps
// round to 4294967295 and fails, as 13 does with 3.
bool InTypeRange(int32_t typeIndex, const TypeRecord* type)
{
    return static_cast<uint32_t>(typeIndex) - type->runtimeTypeIndex < type->descendantCount;
}

int32_t TypeIndexOf(const Component* component)
{
    return component != nullptr ? static_cast<int32_t>(component->GetType()->runtimeTypeIndex) : 0;
}

// Whether message handlers left the game object alive. One that was never registered (identifier 0)
// cannot be found, and so not destroyed, by them.
bool StillRegistered(const GameObject& gameObject, int32_t instanceID)
{
    // Only the address is compared and no member is read, so the test works even when the game
    // object has been freed. The caller must therefore save the identifier before it sends the
    // message.
    return instanceID == 0 || FindObjectInRegistry(instanceID) == &gameObject;
}

const char* ClassNameOfTypeIndex(int32_t typeIndex)
{
    const TypeRecord* type = GetTypeRegistry().GetTypeByRuntimeTypeIndex(static_cast<uint32_t>(typeIndex));
    return type != nullptr ? type->className : "";
}

// The stored entry of versions 4 and below: a class identifier (ignored) and the component.
struct OldComponentPair
{
    int32_t first = 0;
    Component* second = nullptr;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        TransferDirectReference(transfer, second, "second");
    }
};
} // namespace

template <class TransferFunction> void GameObject::ComponentPair::Transfer(TransferFunction& transfer)
{
    TransferDirectReference(transfer, component, "component");
    // The index is not stored, so it is derived again whenever the pointer may have changed: after
    // a read, or after a remapper pass that writes references back. Other transfers leave the
    // entry as it was.
    bool resolved = kIsReadingTransfer<TransferFunction>;
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        resolved = transfer.IsWriteBack();
    if (resolved)
        typeIndex = TypeIndexOf(component);
}

GameObject::GameObject(MemLabelIdentifier label) : EditorExtension(label), m_Component(label), m_ActiveListNode(this) {}

GameObject::~GameObject() = default;

const TypeRecord* GameObject::GetType() const
{
    return &TypeOf::GameObject;
}

void GameObject::Reset()
{
    // The name, the active flag and the component list keep their values.
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::MarkReferencesForCollection(GenerateIDFunctor& collector) const
{
    for (const ComponentPair& pair : m_Component)
        collector.GenerateInstanceID(pair.component->GetInstanceID(), 0);
}

void GameObject::CleanupBeforeDestroy()
{
    m_ActiveListNode.RemoveFromList();
}

void GameObject::SetName(const char* name)
{
    m_Name.Assign(name, GetMemoryLabel());
}

void GameObject::SetHideFlags(uint32_t flags)
{
    Object::SetHideFlags(flags);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component != nullptr)
            m_Component[i].component->SetHideFlags(flags);
    }
}

void GameObject::AwakeFromLoad(int32_t awakeMode)
{
    // The load may have replaced the stored active flag, so the cached answer is dropped before
    // anything below can use it. Other awake modes keep the cache.
    if (awakeMode == kDidLoadFromDisk)
        m_IsActiveCached = kActiveNotComputed;
    UpdateSupportedMessages();
    UpdateActiveList();
}

void GameObject::AttachComponent(Component& component)
{
    // The component needs its owner, flags and message mask in place before it awakes, because its
    // awake code may query the game object. Awaking therefore comes last, in the mode that matches
    // the current activity.
    AppendComponentNoNotify(component);
    component.SetHideFlags(GetHideFlags());
    UpdateSupportedMessages();
    component.AwakeFromLoad(IsActive() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);
}

void GameObject::AppendComponentNoNotify(Component& component)
{
    m_Component.push_back(ComponentPair{TypeIndexOf(&component), &component});
    component.SetGameObjectInternal(this);
}

void GameObject::RemoveComponentAtIndex(size_t index)
{
    // The pointer is taken before the erase, which moves later entries down. The component is only
    // unlinked here; destroying it is left to the caller, as MakeTransformUnique does.
    Component* component = m_Component[index].component;
    m_Component.erase(m_Component.begin() + index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    const int32_t instanceID = GetInstanceID();
    // Handlers see the list without the component, and the component without an owner. One of them
    // may destroy this game object, in which case the message mask must not be touched afterwards.
    SendMessageAny(kOnDidRemoveComponent, MessageData(component, &TypeOf::Component));
    if (StillRegistered(*this, instanceID))
        UpdateSupportedMessages();
}

int GameObject::GetComponentIndex(const Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component == component)
            return static_cast<int>(i);
    }
    return -1;
}

Transform* GameObject::QueryTransform() const
{
    // The cast holds because the query returns only entries within Transform's type range, which
    // includes derived transforms such as RectTransform.
    return static_cast<Transform*>(QueryComponentByType(&TypeOf::Transform));
}

Component* GameObject::QueryComponentByType(const TypeRecord* type) const
{
    for (const ComponentPair& entry : m_Component)
    {
        // The first match in list order wins, and a derived class counts as a match. Only the
        // cached index is read, so a stale index would give a wrong answer.
        if (InTypeRange(entry.typeIndex, type))
            return entry.component;
    }
    return nullptr;
}

Component* GameObject::QueryComponentExactType(const TypeRecord* type) const
{
    for (const ComponentPair& entry : m_Component)
    {
        // Derived classes do not match here, unlike in QueryComponentByType.
        if (static_cast<uint32_t>(entry.typeIndex) == type->runtimeTypeIndex)
            return entry.component;
    }
    return nullptr;
}

int GameObject::CountDerivedComponents(int32_t persistentTypeID) const
{
    // An unknown class identifier counts as no components rather than as an error.
    const TypeRecord* type = GetTypeByClassID(persistentTypeID);
    if (type == nullptr)
        return 0;
    int count = 0;
    for (const ComponentPair& entry : m_Component)
        count += InTypeRange(entry.typeIndex, type) ? 1 : 0;
    return count;
}

Component* GameObject::FindComponentInClassList(int32_t persistentTypeID) const
{
    const dynamic_array<int32_t>& classes = GetConflictingClasses(persistentTypeID);
    // Components form the outer loop, so the result is the earliest conflicting component in the
    // list, whatever the order of the class list. Class identifiers without a type record are
    // passed over.
    for (const ComponentPair& entry : m_Component)
    {
        for (int32_t classID : classes)
        {
            const TypeRecord* type = GetTypeByClassID(classID);
            if (type != nullptr && InTypeRange(entry.typeIndex, type))
                return entry.component;
        }
    }
    return nullptr;
}

void GameObject::SetLayer(uint32_t layer)
{
    // The layer is unsigned, so a negative number converted by a caller arrives as a huge value
    // and is refused too. A refused call changes nothing and sends no message.
    if (layer >= kMaxLayers)
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = layer;
    SendMessageAny(kOnLayersChanged, MessageData());
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    // Tagged and untagged game objects stand in separate active lists, so going from tag 0 to
    // another tag, or back, has to move this one. That happens before handlers hear of the change.
    UpdateActiveList();
    SendMessageAny(kOnLayersChanged, MessageData());
}

void GameObject::UpdateSupportedMessages()
{
    const int32_t old = m_SupportedMessages;
    // The mask is the union of what the components handle: masks 1 and 4 give 5, and when the
    // second component goes the mask falls to 1. During destruction it stays 0 and no component is
    // told.
    m_SupportedMessages = 0;
    if (IsDestroying())
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component != nullptr)
            m_SupportedMessages |= m_Component[i].component->GetSupportedMessages();
    }
    // Components are notified only when the union really changed; adding a second component with
    // the same mask as the first stays silent.
    if (m_SupportedMessages == old)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component != nullptr)
            m_Component[i].component->SupportedMessagesDidChange(m_SupportedMessages);
    }
}

void GameObject::SendMessageAny(const MessageIdentifier& identifier, const MessageData& data)
{
    // A receiver may destroy this game object.
    const int32_t instanceID = GetInstanceID();
    GetMessageHandler().SendMessageToComponents(m_Component, identifier, data,
                                                [&] { return StillRegistered(*this, instanceID); });
}

bool GameObject::WillHandleMessage(const MessageIdentifier& identifier) const
{
    return GetMessageHandler().WillComponentsHandleMessage(m_Component, identifier);
}

void GameObject::CopyBasicState(const GameObject& source, GameObject& destination)
{
    destination.m_Layer = source.m_Layer;
    destination.m_Tag = source.m_Tag;
    destination.m_IsActive = source.m_IsActive;
    destination.m_Name.AssignFrom(source.m_Name);
    // Activity in the hierarchy depends on more than the copied flag, so the destination must work
    // out its own answer. Components are not copied here.
    destination.m_IsActiveCached = kActiveNotComputed;
}

ScriptingObject* GameObject::AddComponentFromScript(GameObject& gameObject, ScriptingObject* systemType)
{
    ScriptingClass* klass = ScriptingClassFromSystemType(systemType);
    if (klass == nullptr)
    {
        WarningStringObject("AddComponent asking for invalid type", gameObject.GetInstanceID());
        return nullptr;
    }
    const ScriptingClass* behaviourClass = GetCommonScriptingClasses()->novaBehaviour;
    // Only the base class itself is refused; classes derived from it pass on to the script branch
    // below.
    if (klass == behaviourClass)
    {
        ErrorString("AddComponent with NovaBehaviour is not allowed. Create a class that derives from NovaBehaviour "
                    "and add it instead.");
        return nullptr;
    }

    // Two routes meet at AddComponent: a script class keeps this class identifier and passes its
    // own class along, while an engine class is looked up by name and leaves scriptClass null.
    int32_t classID = TypeOf::NovaBehaviour.persistentTypeID;
    ScriptingClass* scriptClass = nullptr;
    if (behaviourClass != nullptr && ScriptingClassHasParent(klass, behaviourClass))
    {
        // Script classes live in script components; each class has its script record.
        scriptClass = klass;
        NovaManager* manager = GetNovaManagerPtr();
        // A class without a script record gets one before the component that needs it is added; an
        // existing record is reused.
        if (manager != nullptr && FindScriptWithClass(manager->GetScripts(), klass) == nullptr)
            CreateNovaScriptForClass(klass);
    }
    else
    {
        classID = FindClassIDByName(ScriptingClassGetName(klass));
        if (classID == kUndefinedPersistentTypeID)
        {
            const EngineString message = Format("AddComponent asking for \"%s\" which is not a Vanto engine type.",
                                                ScriptingClassGetName(klass));
            WarningStringObject(message.c_str(), gameObject.GetInstanceID());
            return nullptr;
        }
    }

    // AddComponent explains a refusal in this text. It is logged against the game object, and a
    // refusal with no text returns null without a log line.
    EngineString error;
    if (Component* component = AddComponent(gameObject, classID, scriptClass, &error))
        return GetOrCreateScriptingWrapper(component);
    if (!error.empty())
        ReportLogMessage(error.c_str(), 0, "", 0, kLogModeLog, gameObject.GetInstanceID(), 0, 0);
    return nullptr;
}

void GameObject::CheckConsistency()
{
    // This repair must come first: it leaves entries that name live components of this game object
    // with fresh type indices, and the transform check selects by those indices.
    RemoveDuplicateAndForeignEntries();
    CheckTransformsAreUnique();
}

void GameObject::CheckTransformsAreUnique()
{
    // With both arguments false, a persistent object is only counted, up to the second transform,
    // and left unchanged, while a scene object is merged. Both give a result above 1, so the
    // message is chosen by persistence. A missing transform is reported inside the call.
    if (MakeTransformUnique(false, false) > 1)
    {
        ErrorStringObject(IsPersistent() ? "Prefab has multiple Transform components! Removing them automatically "
                                           "would not be safe."
                                         : "GameObject has multiple Transform components! Merged into single one.",
                          GetInstanceID());
    }
}

void GameObject::ForgetComponentEntries(const Object* component)
{
    // Walking backwards means an erase only moves entries already visited. With 3 entries the body
    // sees 2, 1, 0, and an empty list never enters it, although the index is unsigned.
    for (size_t i = m_Component.size(); i-- > 0;)
    {
        if (m_Component[i].component == component)
            m_Component.erase(m_Component.begin() + i);
    }
}

void GameObject::RemoveDuplicateAndForeignEntries()
{
    const auto instanceIDOf = [](const ComponentPair& entry)
    { return entry.component != nullptr ? entry.component->GetInstanceID() : 0; };
    // The first of several equal entries stays, so A, B, A becomes A, B. After an erase, j already
    // names the next entry and must not advance. Null components compare as 0, so repeated empty
    // entries shrink to one, which is left to the next pass.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        for (size_t j = i + 1; j < m_Component.size();)
        {
            if (instanceIDOf(m_Component[i]) != instanceIDOf(m_Component[j]))
            {
                ++j;
                continue;
            }
            const EngineString message =
                Format("Object %s (named '%s') has multiple entries of the same %s component. Removing it!",
                       GetClassName(), GetName(), ClassNameOfTypeIndex(m_Component[i].typeIndex));
            ErrorStringObject(message.c_str(), GetInstanceID());
            m_Component.erase(m_Component.begin() + j);
        }
    }

    for (size_t i = 0; i < m_Component.size();)
    {
        // The loops that follow rely on this pass, since the last one dereferences the component
        // without a null test.
        if (IsObjectAvailable(instanceIDOf(m_Component[i])))
        {
            ++i;
            continue;
        }
        ErrorStringObject("Component could not be loaded when loading game object. Cleaning up!", GetInstanceID());
        m_Component.erase(m_Component.begin() + i);
    }

    // The class of the object actually loaded decides the index, replacing whatever the entry
    // held.
    for (ComponentPair& entry : m_Component)
        entry.typeIndex = TypeIndexOf(entry.component);

    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].component;
        // An entry stays when the component names this game object, or names none and is adopted.
        // If it names another owner, the entry goes but the component is not destroyed.
        GameObject* owner = component->GetGameObjectPtr();
        if (owner == this)
        {
            ++i;
            continue;
        }
        if (owner == nullptr)
        {
            component->SetGameObjectInternal(this);
            const EngineString message =
                Format("Component (%s) has a broken GameObject reference. Fixing!", component->GetClassName());
            ErrorStringObject(message.c_str(), GetInstanceID());
            ++i;
            continue;
        }
        // The component belongs to its own game object; only this list lets go of it.
        const EngineString message = Format("Failed to load component (%s)! Removing it!", component->GetClassName());
        ErrorStringObject(message.c_str(), GetInstanceID());
        component->SetHideFlags(61);
        m_Component.erase(m_Component.begin() + i);
    }
}

bool GameObject::CheckComponentsConsistency(bool transformReplaces, bool allowPersistent)
{
    // The answer describes the list as it was found, not as it was left: finding 0 or 2 transforms
    // gives false even after a successful repair.
    return MakeTransformUnique(transformReplaces, allowPersistent) == 1;
}

// Walks the list once, keeping one transform as the survivor and merging others into it or it into
// them, then moves the survivor to the front. Type indices must be up to date. Returns the number
// met, not counting one that had to be added.
int GameObject::MakeTransformUnique(bool transformReplaces, bool allowPersistent)
{
    Transform* kept = nullptr;
    int found = 0;
    bool classChanged = false;
    for (size_t i = 0; i < m_Component.size();)
    {
        if (m_Component[i].component == nullptr || !InTypeRange(m_Component[i].typeIndex, &TypeOf::Transform))
        {
            ++i;
            continue;
        }
        Transform* transform = static_cast<Transform*>(m_Component[i].component);
        ++found;
        if (kept == nullptr)
        {
            kept = transform;
            ++i;
            continue;
        }
        // This return comes before any merge, removal or reordering, so the persistent object
        // stays exactly as stored. The count is then 2, even if more transforms follow.
        if (IsPersistent() && !allowPersistent)
            return found;

        // Same-class extras always merge into the kept transform. So do later ones once a class
        // conflict has been settled, so the surviving class is decided at most once per call.
        if (transform->GetType() == kept->GetType() || classChanged)
        {
            // The merge needs both transforms alive, and the entry must leave the list before its
            // component is freed. The index does not advance, because the removal brings the next
            // entry to it.
            MergeTransformHierarchy(*transform, *kept, false);
            RemoveComponentAtIndex(i);
            DestroyAndFreeObject(transform);
            continue;
        }
        classChanged = true;
        // For a RectTransform followed by a Transform, the first stays unless transformReplaces is
        // set. For a Transform followed by a RectTransform, the later one takes over whatever the
        // argument says.
        if (kept->GetType()->IsDerivedFrom(&TypeOf::RectTransform) && !transformReplaces)
        {
            MergeTransformHierarchy(*transform, *kept, true);
            RemoveComponentAtIndex(i);
            DestroyAndFreeObject(transform);
            continue;
        }
        MergeTransformHierarchy(*kept, *transform, true);
        // The old survivor may stand anywhere before i, so its place is looked up. With it at 0
        // and the new one at i = 2, the removal puts the new one at 1, and i already names the
        // next unseen entry.
        RemoveComponentAtIndex(static_cast<size_t>(GetComponentIndex(kept)));
        DestroyAndFreeObject(kept);
        kept = transform;
        // The removal moved the current entry one place down.
    }

    // Adding can fail, and then the list has no transform to move. The result is 0 in either case,
    // because found counts only what was there.
    if (kept == nullptr)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", GetInstanceID());
        kept = static_cast<Transform*>(AddComponentInternal(*this, kTransformClassID));
        if (kept == nullptr)
            return found;
    }

    const int index = GetComponentIndex(kept);
    if (index > 0)
    {
        // The entry is copied by value, since the erase overwrites or drops its place. The other
        // components keep their order: A, B, T becomes T, A, B.
        const ComponentPair entry = m_Component[static_cast<size_t>(index)];
        m_Component.erase(m_Component.begin() + static_cast<size_t>(index));
        m_Component.insert(m_Component.begin(), entry);
    }
    return found;
}

template <class TransferFunction> void GameObject::Transfer(TransferFunction& transfer)
{
    // The order of the calls below is the stored layout, so a field moved or added here changes
    // the format.
    transfer.SetVersion(kClassVersion);
    if (!transfer.IsFlagSet(TransferFlags::IgnoreGameObjectLink))
    {
        // Only TypeTreeSafeReader can meet an older layout, so for other transfers the old branch
        // is compiled out and the current form is used.
        bool readOldForm = false;
        if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
            readOldForm = transfer.IsVersionAtMost(4);
        if (readOldForm)
        {
            if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
            {
                dynamic_array<OldComponentPair> oldComponents(kMemTempAlloc);
                transfer.TransferSTLStyleArray(oldComponents, "m_Component", kComponentLinkMetaFlags);
                m_Component.clear();
                // The old pairs hold no usable type index, so it is derived from each component.
                // References that came back null are dropped here rather than left for the repair.
                for (const OldComponentPair& old : oldComponents)
                {
                    if (old.second != nullptr)
                        m_Component.push_back(ComponentPair{TypeIndexOf(old.second), old.second});
                }
            }
        }
        else
            transfer.TransferSTLStyleArray(m_Component, "m_Component", kComponentLinkMetaFlags);
    }

    transfer.Transfer(m_Layer, "m_Layer");
    // The name passes through a temporary string, and only a reading transfer copies it back into
    // m_Name; writers leave the member alone.
    EngineString name(m_Name.c_str());
    transfer.TransferString(name, "m_Name");
    // The string can end at any byte, so padding follows it before the tag is stored.
    transfer.Align();
    if constexpr (kIsReadingTransfer<TransferFunction>)
        m_Name.Assign(name.c_str(), kMemString);
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");

    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // For persistent objects of version 3 or lower the stored flag is overruled: one read as
        // inactive becomes active. From version 4 on, the stored value stands.
        if (transfer.IsVersionAtMost(3) && IsPersistent())
            m_IsActive = true;
    }
}

VANTO_IMPLEMENT_TRANSFERS(GameObject);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(GameObject, GameObject, &GameObject::InitializeClass, &GameObject::CleanupClass);
