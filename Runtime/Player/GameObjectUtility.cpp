/*
 * Adds components to game objects and destroys objects, under the rules that keep a game object
 * consistent. An addition is planned completely before anything is attached: the plan gathers the
 * missing requirements, and the types are then created one by one, requirements first. Destruction
 * of a game object deactivates the hierarchy, notifies it from the top down, detaches it and frees
 * it in one batch from the bottom up. Notifications can run handlers that destroy objects, so code
 * following them looks the object up by its identifier before touching it again.
 */
#include "Runtime/Player/GameObjectUtility.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BatchDelete.h"
#include "Runtime/Player/ComponentRules.h"
#include "Runtime/Player/DelayedCallManager.h"

using Vanto::Component;

namespace
{
// Blocks additions only in combination with a persistent game object; see Collect.
constexpr uint32_t kHideFlagNotEditable = 8;
// Makes CheckDestroyAllowed refuse and log an error.
constexpr uint32_t kHideFlagDontDestroyNow = 64;
// Set while physics contact and trigger, animation event and validation callbacks run.
constexpr int32_t kPhysicsOrAnimationCallbacks = 1;
// Set while the scripted behaviours of freshly loaded data awake.
constexpr int32_t kAwakeningBehaviours = 8;
const char* const kDestroyedTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char* const kDefaultGameObjectName = "New Game Object";
const char* const kScriptingNamespacePrefix = "VantoEngine.";

// Callers that don't want the text pass null. Messages are appended, so text already in the string
// is kept.
void Append(EngineString* error, const EngineString& text)
{
    if (error != nullptr)
        error->append(text);
}

bool HoldsDerived(const GameObject& gameObject, const TypeRecord* type)
{
    return gameObject.QueryComponentByType(type) != nullptr;
}

// Types already planned count as present although they are not attached yet. This also ends
// circular requirements: if A needs B and B needs A, A is already in the list when B is examined.
bool PendingHoldsDerived(const dynamic_array<const TypeRecord*>& pending, const TypeRecord* type)
{
    for (const TypeRecord* item : pending)
    {
        if (item->IsDerivedFrom(type))
            return true;
    }
    return false;
}

// "'A' or 'B'": every class derived from an abstract one that can be added.
EngineString ConcreteAlternatives(const TypeRecord* type)
{
    dynamic_array<const TypeRecord*> derived(kMemTempAlloc);
    FindAllDerivedClasses(type, derived, true);
    EngineString list;
    for (const TypeRecord* each : derived)
    {
        if (!list.empty())
            list += " or ";
        list += Format("'%s'", each->className);
    }
    return list;
}

// Plans the addition of `type` and, first, of what it requires. False ends the whole request.
bool Collect(GameObject& gameObject, const TypeRecord* type, dynamic_array<const TypeRecord*>& pending,
             dynamic_array<const TypeRecord*>& final, EngineString* error)
{
    // All checks run before the type enters a list, and nothing is attached during planning, so a
    // refusal at any depth leaves the game object unchanged.
    const char* name = type->className;
    const char* gameObjectName = gameObject.GetName();
    if (gameObject.IsDestroying())
    {
        Append(error, "Can't add component to object that is being destroyed.");
        return false;
    }
    if (!type->IsDerivedFrom(&TypeOf::Component))
    {
        Append(error, Format("Can't add component because '%s' is not derived from Component.", name));
        return false;
    }
    if (const Component* existing = gameObject.FindComponentInClassList(type->persistentTypeID))
    {
        Append(error, Format("Can't add component '%s' to %s because it conflicts with the existing '%s' derived "
                             "component!",
                             name, gameObjectName, existing->GetType()->className));
        return false;
    }
    // The check above sees only attached components. This one compares the type with those planned
    // in the same request, which would otherwise clash once they are attached. Class identifiers
    // without a registered type are skipped.
    for (const TypeRecord* item : pending)
    {
        for (int32_t conflictID : GetConflictingClasses(type->persistentTypeID))
        {
            const TypeRecord* conflict = GetTypeByClassID(conflictID);
            if (conflict != nullptr && item->IsDerivedFrom(conflict))
            {
                Append(error, Format("Can't add component '%s' to %s because it conflicts with the '%s' derived "
                                     "component!",
                                     name, gameObjectName, conflict->className));
                return false;
            }
        }
    }
    // A second component of a kind is refused unless its class allows several on one game object.
    if (HoldsDerived(gameObject, type) && !IsMultipleComponentAllowed(type->persistentTypeID))
    {
        Append(error, Format("Can't add component '%s' to %s because such a component is already added to the game "
                             "object!",
                             name, gameObjectName));
        return false;
    }
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kHideFlagNotEditable) != 0)
    {
        Append(error, Format("Can't add component '%s' to %s because the game object is a generated prefab and can "
                             "only be modified through an AssetPostprocessor.",
                             name, gameObjectName));
        return false;
    }
    // Covers the type asked for directly. An abstract requirement is caught in the loop below,
    // where the message can list the concrete classes to choose from.
    if (type->isAbstract)
    {
        Append(error, Format("Cannot add component of type '%s' because it is abstract. Add component of type that is "
                             "derived from '%s' instead.",
                             name, name));
        return false;
    }

    // The type enters pending before its requirements and final after them. If A needs B and B
    // needs C, pending becomes A, B, C and final becomes C, B, A, so each component finds what it
    // needs already attached.
    pending.push_back(type);
    for (int32_t requiredID : GetRequiredClasses(type->persistentTypeID))
    {
        const TypeRecord* required = GetTypeByClassID(requiredID);
        // A requirement is passed over when its class is not registered, or when the game object
        // or the plan already meets it.
        if (required == nullptr || HoldsDerived(gameObject, required) || PendingHoldsDerived(pending, required))
            continue;
        if (required->isAbstract)
        {
            Append(error, Format("Adding component failed. Add required component of type %s to the game object '%s' "
                                 "first.",
                                 ConcreteAlternatives(required).c_str(), gameObjectName));
            return false;
        }
        if (!Collect(gameObject, required, pending, final, error))
            return false;
    }
    final.push_back(type);
    return true;
}

// Creates the component and attaches it, but does not wake it. The caller has to complete the
// set-up with the resets and AwakeFromLoad, as AddSingle and AddComponentInternal do.
Component* ProduceAndAttach(GameObject& gameObject, const TypeRecord* type, EngineString* error)
{
    Object* produced = Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefault);
    if (produced == nullptr)
    {
        Append(error, Format("Failure to create component of type '%s' (0x%08X)", type->className,
                             static_cast<uint32_t>(type->persistentTypeID)));
        return nullptr;
    }
    Component* component = static_cast<Component*>(produced);
    component->Reset();
    gameObject.AttachComponent(*component);
    return component;
}

// Carries out one planned addition. A null result means that this type was not attached;
// components added earlier for the same request stay.
Component* AddSingle(GameObject& gameObject, const TypeRecord* type, EngineString* error)
{
    const bool isTransform = type->IsDerivedFrom(&TypeOf::Transform);
    if (isTransform)
    {
        const Transform* existing = gameObject.QueryTransform();
        // While freshly loaded behaviours awake, a game object that has a transform can't get
        // another of any transform type. This error goes straight to the log, not into the
        // caller's string.
        if ((GetDisableImmediateDestruction() & kAwakeningBehaviours) != 0 && existing != nullptr)
        {
            const EngineString message =
                Format("Can't add a '%s' to the \"%s\" game object during Awake when a '%s' is already attached.\nYou "
                       "probably need to add a '%s' to the \"%s\" game object in the editor.",
                       type->className, gameObject.GetName(), existing->GetType()->className, type->className,
                       gameObject.GetName());
            ErrorStringObject(message.c_str(), gameObject.GetInstanceID());
            return nullptr;
        }
        // Only the exact Transform type is refused here. A type derived from it goes on to be
        // attached, and the consistency check below then runs for the game object.
        if (type == &TypeOf::Transform && gameObject.QueryComponentExactType(type) != nullptr)
        {
            Append(error, Format("Can't add a %s component because one is already added.", type->className));
            return nullptr;
        }
    }

    Component* component = ProduceAndAttach(gameObject, type, error);
    if (component == nullptr)
        return nullptr;
    // ProduceAndAttach reset the component before it belonged to a game object. It is reset again
    // now that it is attached, followed by the reset that works with its context.
    component->Reset();
    component->ResetWithContext();
    if (isTransform)
        static_cast<void>(gameObject.CheckComponentsConsistency(true, true));
    // Sent before AwakeFromLoad, so whoever receives the message meets a component that is
    // attached but not yet awake.
    gameObject.SendMessageAny(kOnDidAddComponent, MessageData(component, &TypeOf::Component));
    component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

// One hook for the whole process, null when unset. It is called for each game object of a dying
// hierarchy, just before WillDestroyGameObject.
WillDestroyGameObjectHook s_WillDestroyGameObjectHook = nullptr;

// True means refused, with the error already logged, so callers simply stop.
bool RefuseWhileActivating(const GameObject& gameObject)
{
    if (!gameObject.IsActivating())
        return false;
    ErrorStringObject("Cannot destroy GameObject while it is being activated or deactivated.",
                      gameObject.GetInstanceID());
    return true;
}

// Parents before children: marks each game object as being destroyed and tells its components.
// Handlers may destroy objects of the hierarchy, so children are reached through their
// identifiers, looked up again after each call. Returns the number of objects marked.
uint32_t MarkHierarchyForDestruction(GameObject& gameObject)
{
    if (RefuseWhileActivating(gameObject))
        return 0;
    // Taken before the first handler runs, because the reference may be dead afterwards. The
    // checks below compare only the address with what the registry holds and don't read the
    // object.
    const int32_t instanceID = gameObject.GetInstanceID();
    if (s_WillDestroyGameObjectHook != nullptr)
    {
        s_WillDestroyGameObjectHook(gameObject);
        if (FindObjectInRegistry(instanceID) != &gameObject)
            return 0;
    }
    gameObject.WillDestroyGameObject();
    if (FindObjectInRegistry(instanceID) != &gameObject)
        return 0;
    // The game object itself plus its components, counted after the handlers ran: three components
    // give 4. The caller sizes the batch with the sum over the hierarchy.
    uint32_t count = static_cast<uint32_t>(gameObject.GetComponentCount()) + 1;

    const Transform* transform = gameObject.QueryTransform();
    if (transform == nullptr || transform->GetChildrenCount() == 0)
        return count;
    // The identifiers are copied before any child is visited, since a child's handlers may change
    // the list of children and break a loop running over it.
    dynamic_array<int32_t> children(kMemTempAlloc);
    children.reserve(transform->GetChildrenCount());
    for (const Transform* child : transform->GetChildren())
    {
        if (const GameObject* childObject = child->GetGameObjectPtr())
            children.push_back(childObject->GetInstanceID());
    }
    for (int32_t childID : children)
    {
        Object* child = FindObjectInRegistry(childID);
        // A child destroyed by a sibling's handler is no longer in the registry and adds nothing
        // to the count.
        if (child != nullptr)
            count += MarkHierarchyForDestruction(*static_cast<GameObject*>(child));
    }
    return count;
}

// Children before their parent, each game object after its components. Nothing runs handlers
// here, so the hierarchy holds still.
void AddHierarchyToBatch(GameObject& gameObject, BatchDelete& batch)
{
    if (RefuseWhileActivating(gameObject))
        return;
    if (const Transform* transform = gameObject.QueryTransform())
    {
        // For a parent P with one child C, the batch receives C's components, C, P's components
        // and then P.
        for (Transform* child : transform->GetChildren())
        {
            if (GameObject* childObject = child->GetGameObjectPtr())
                AddHierarchyToBatch(*childObject, batch);
        }
    }
    for (const GameObject::ComponentPair& pair : gameObject.GetComponentContainer())
    {
        if (pair.component == nullptr)
            continue;
        // Called for its logged error only. The component joins the batch whatever the answer,
        // because its game object is going away as well.
        static_cast<void>(CheckDestroyAllowed(*pair.component));
        AddToBatchDelete(pair.component, batch);
    }
    static_cast<void>(CheckDestroyAllowed(gameObject));
    AddToBatchDelete(&gameObject, batch);
}

// The checks run when the delay has passed, against the object's state at that time and with the
// dependency check on. A null object is ignored by DestroyObjectWithChecks.
bool DestroyWhenDue(Object* object, void*)
{
    DestroyObjectWithChecks(object, false);
    return true;
}

// Destroys one component at once. Each refusal logs or returns before any change is made; after
// that the order is deactivate, notify, take out of the game object, free.
void DestroyComponentWithChecks(Component& component, bool skipDependencyCheck)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    // With no game object there is no list to leave and no other component that could depend on
    // this one, so it is notified and freed directly.
    if (gameObject == nullptr)
    {
        component.WillDestroyComponent();
        DestroyAndFreeObject(&component);
        return;
    }
    if ((GetDisableImmediateDestruction() & kPhysicsOrAnimationCallbacks) != 0)
    {
        ErrorStringObject("Destroying components immediately is not permitted during physics trigger/contact, "
                          "animation event callbacks or OnValidate. You must use Destroy instead.",
                          component.GetInstanceID());
        return;
    }
    // A game object being destroyed has its components freed with its batch, so freeing one here
    // would free it twice.
    if (gameObject->IsDestroying())
    {
        ErrorString(kDestroyedTwice);
        return;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringObject("Cannot destroy Component while GameObject is being activated or deactivated.",
                          gameObject->GetInstanceID());
        return;
    }
    if (!skipDependencyCheck)
    {
        EngineString error;
        if (!CanRemoveComponent(component, error))
        {
            // The text is empty when the component is not in its game object's list; the request
            // then ends without a message.
            if (!error.empty())
                ErrorStringObject(error.c_str(), component.GetInstanceID());
            return;
        }
    }
    // CanRemoveComponent refuses only the exact Transform type and is not called when the
    // dependency check is skipped. This test covers both gaps: derived transform types and skipped
    // checks.
    if (component.GetType()->IsDerivedFrom(&TypeOf::Transform))
    {
        const char* className = component.GetType()->className;
        const EngineString message =
            Format("Can't destroy %s component of '%s'. If you want to destroy the game object, please call 'Destroy' "
                   "on the game object instead. Destroying the %s component is not allowed.",
                   className, gameObject->GetName(), className);
        ErrorStringObject(message.c_str(), component.GetInstanceID());
        return;
    }

    // Handlers may destroy the component themselves; its identifier tells whether it still exists.
    const int32_t instanceID = component.GetInstanceID();
    if (gameObject->IsActive())
    {
        component.Deactivate(kWillDestroySingleComponentDeactivate);
        if (FindObjectInRegistry(instanceID) != &component)
            return;
    }
    component.WillDestroyComponent();
    if (FindObjectInRegistry(instanceID) != &component)
        return;
    // Looked up only now, because the handlers above may have added or removed components and
    // shifted the positions. If it is not found, the error is logged and the component is still
    // freed below.
    const int index = gameObject->GetComponentIndex(&component);
    if (index == -1)
        ErrorString("Component Removing internal failure");
    else
        gameObject->RemoveComponentAtIndex(static_cast<size_t>(index));
    if (FindObjectInRegistry(instanceID) == &component)
        DestroyAndFreeObject(&component);
}

// Refuses in the states where immediate destruction would disturb work in progress, and otherwise
// passes the whole hierarchy on. DestroyGameObjectHierarchy does not repeat the callback, double
// destruction and parent checks, so direct callers of it have to see to them.
void DestroyGameObjectWithChecks(GameObject& gameObject)
{
    if ((GetDisableImmediateDestruction() & kPhysicsOrAnimationCallbacks) != 0)
    {
        ErrorStringObject("Destroying GameObjects immediately is not permitted during physics trigger/contact, "
                          "animation event callbacks or OnValidate. You must use Destroy instead.",
                          gameObject.GetInstanceID());
        return;
    }
    if (gameObject.IsDestroying())
    {
        ErrorString(kDestroyedTwice);
        return;
    }
    if (gameObject.IsActivating())
    {
        ErrorStringObject("Cannot destroy GameObject while it is being activated or deactivated.",
                          gameObject.GetInstanceID());
        return;
    }
    const Transform* transform = gameObject.QueryTransform();
    // The destruction takes the object out of its parent's children, which must not happen while
    // the parent is switching those children on or off.
    const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    const GameObject* parentGameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    if (parentGameObject != nullptr && (parentGameObject->GetActivationState() &
                                        (GameObject::kActivatingChildren | GameObject::kDeactivatingChildren)) != 0)
    {
        ErrorStringObject("Cannot destroy GameObject while it's parent is being activated or deactivated.",
                          gameObject.GetInstanceID());
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}
} // namespace

// Returns the component of the requested type, not one of its requirements: that type is last in
// final, so the last pass of the loop sets the result. An unknown type identifier gives null
// without any error text.
Component* AddComponent(GameObject& gameObject, int32_t persistentTypeID, EngineString* error)
{
    const TypeRecord* type = GetTypeByClassID(persistentTypeID);
    if (type == nullptr)
        return nullptr;
    dynamic_array<const TypeRecord*> pending(kMemTempAlloc);
    dynamic_array<const TypeRecord*> final(kMemTempAlloc);
    if (!Collect(gameObject, type, pending, final, error))
        return nullptr;
    Component* result = nullptr;
    for (const TypeRecord* item : final)
        result = AddSingle(gameObject, item, error);
    return result;
}

// The name must not be null. A leading scripting namespace is cut off before the lookup, so
// "VantoEngine.Transform" and "Transform" find the same type.
Component* AddComponentByClassName(GameObject& gameObject, const char* className, EngineString* error)
{
    const size_t prefixLength = std::strlen(kScriptingNamespacePrefix);
    if (std::strncmp(className, kScriptingNamespacePrefix, prefixLength) == 0)
        className += prefixLength;
    const TypeRecord* type = GetTypeRegistry().FindTypeByName(className);
    if (type == nullptr)
    {
        Append(error, Format("Can't add component because class '%s' doesn't exist!", className));
        return nullptr;
    }
    if (!type->IsDerivedFrom(&TypeOf::Component))
    {
        Append(error, Format("Can't add component because '%s' is not derived from Component.", className));
        return nullptr;
    }
    return AddComponent(gameObject, type->persistentTypeID, error);
}

// Skips the planning step: requirements, conflicts and duplicates are not checked and no
// kOnDidAddComponent message is sent. The caller has to know that the type fits and is a
// component, since the created object is cast without a test.
Component* AddComponentInternal(GameObject& gameObject, int32_t persistentTypeID, EngineString* error)
{
    const TypeRecord* type = GetTypeByClassID(persistentTypeID);
    if (type == nullptr)
        return nullptr;
    Component* component = ProduceAndAttach(gameObject, type, error);
    if (component == nullptr)
        return nullptr;
    component->Reset();
    component->ResetWithContext();
    component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

GameObject& CreateGameObject(const char* name, std::initializer_list<const char*> componentClassNames)
{
    return CreateGameObjectWithHideFlags(name, true, 0, componentClassNames);
}

// The hide flags are set before Reset and AwakeFromLoad, so both run with them in place.
// Activation comes before the components, which are therefore added to a game object that is
// already active when activate is true.
GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, uint32_t hideFlags,
                                          std::initializer_list<const char*> componentClassNames)
{
    GameObject* gameObject = VANTO_NEW(GameObject, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(gameObject);
    if (hideFlags != 0)
        gameObject->SetHideFlags(hideFlags);
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (activate)
        gameObject->Activate();
    for (const char* className : componentClassNames)
    {
        // A fresh string for each class keeps the messages apart. A class that fails is logged and
        // the next one is still tried, so the returned game object may lack some of the
        // components.
        EngineString error;
        if (AddComponentByClassName(*gameObject, className, &error) == nullptr)
            ErrorStringObject(error.c_str(), gameObject->GetInstanceID());
    }
    return *gameObject;
}

// Null gets the default name, while an empty string is passed on as it is.
GameObject& CreateGameObjectFromScript(const char* name)
{
    return CreateGameObject(name != nullptr ? name : kDefaultGameObjectName, {"Transform"});
}

bool CheckDestroyAllowed(const Object& object)
{
    if ((object.GetHideFlags() & kHideFlagDontDestroyNow) == 0)
        return true;
    const EngineString message = Format("Destroying object \"%s\" is not allowed at this time.", object.GetName());
    ErrorStringObject(message.c_str(), object.GetInstanceID());
    return false;
}

// Tells whether removal would leave another component without its requirement. False with an empty
// error means the component does not belong to a game object's list.
bool CanRemoveComponent(const Component& component, EngineString& error)
{
    error.clear();
    const GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) == -1)
        return false;
    const TypeRecord* type = component.GetType();
    if (type == &TypeOf::Transform)
    {
        error = Format("Can't destroy Transform component of '%s'. If you want to destroy the game object, please "
                       "call 'Destroy' on the game object instead. Destroying the transform component is not allowed.",
                       gameObject->GetName());
        return false;
    }

    EngineString dependants;
    int sameKind = 0;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const TypeRecord* other = gameObject->GetComponentAtIndex(i).GetType();
        // The loop also passes the component itself, so the count is at least 1. With one B and an
        // A that requires B, removal is refused; with two Bs the count is 2 and one may go, as the
        // other still serves A.
        if (other == type)
            ++sameKind;
        for (int32_t requiredID : GetRequiredClasses(other->persistentTypeID))
        {
            if (requiredID != type->persistentTypeID)
                continue;
            if (!dependants.empty())
                dependants += ", ";
            dependants += other->className;
            // One match is enough, so a dependent component is named once.
            break;
        }
    }
    if (!dependants.empty() && sameKind < 2)
    {
        error = Format("Can't remove %s because %s depends on it", type->className, dependants.c_str());
        return false;
    }
    return true;
}

// Each step that can run handlers is followed by a registry lookup, since they may destroy the
// object. The steps can't be swapped: handlers have to finish before the batch collects raw
// pointers.
void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    const int32_t instanceID = gameObject.GetInstanceID();
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
    if (FindObjectInRegistry(instanceID) != &gameObject)
        return;

    const uint32_t count = MarkHierarchyForDestruction(gameObject);
    if (FindObjectInRegistry(instanceID) != &gameObject)
        return;
    // Done after the handlers, which still saw the object under its parent, and before the batch
    // frees it, so that the parent does not keep a pointer to a freed transform.
    if (Transform* transform = gameObject.QueryTransform())
        transform->RemoveFromParent();
    // Zero here means that marking was refused for the root because it is being activated or
    // deactivated.
    if (count == 0)
        return;

    // A root with three components and a child with two give 4 + 3 = 7 entries.
    BatchDelete batch = BeginBatchDelete(count);
    AddHierarchyToBatch(gameObject, batch);
    CommitBatchDelete(batch);
}

// Passes the identifier instead of the pointer, so an object destroyed before the delay ends is
// not reached through a stale address. Null is passed as identifier 0.
void DestroyObjectDelayed(Object* object, float delay)
{
    GetDelayedCallManager().CallDelayed(&DestroyWhenDue, object != nullptr ? object->GetInstanceID() : 0, nullptr,
                                        nullptr, kRunFixedFrameRate | kRunDynamicFrameRate | kRunOnClearAll, delay);
}

// Replaces the hook set before; null turns it off.
void SetWillDestroyGameObjectHook(WillDestroyGameObjectHook hook)
{
    s_WillDestroyGameObjectHook = hook;
}

// Null and objects flagged against destruction end here. Components are matched with their derived
// types, game objects by the exact type, and asset bundles are refused before the last branch
// could free them. Any other object is freed at once. The skipDependencyCheck argument affects
// components only.
void DestroyObjectWithChecks(Object* object, bool skipDependencyCheck)
{
    if (object == nullptr || !CheckDestroyAllowed(*object))
        return;
    const TypeRecord* type = object->GetType();
    if (type->IsDerivedFrom(&TypeOf::Component))
        DestroyComponentWithChecks(*static_cast<Component*>(object), skipDependencyCheck);
    else if (type == &TypeOf::GameObject)
        DestroyGameObjectWithChecks(*static_cast<GameObject*>(object));
    else if (type->IsDerivedFrom(&TypeOf::AssetBundle))
        ErrorStringObject("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy "
                          "an AssetBundle.",
                          object->GetInstanceID());
    else
        DestroyAndFreeObject(object);
}
