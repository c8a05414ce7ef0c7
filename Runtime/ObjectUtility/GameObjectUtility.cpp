/*
 * Adds components to game objects, creates game objects, and destroys both, with the checks that
 * script code relies on. An addition is planned completely before anything is attached: Collect
 * orders the requested component after what it requires, and AddSingle then carries the plan out
 * item by item. Destroying a hierarchy runs in phases: deactivate, mark and notify, unlink from
 * the parent, then free everything in one batch. Callbacks run during these steps may destroy the
 * very objects being worked on, so the code takes an instance ID beforehand and looks it up again
 * afterwards. The state kept here between calls is a single hook that is told of game objects
 * about to be destroyed.
 */
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/ObjectUtility/HierarchyWalk.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/ObjectUtility/BatchDelete.h"
#include "Runtime/ObjectUtility/ComponentRules.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/ResetAndAwakeNewObject.h"
#include "Runtime/Scripting/ScriptTypes.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Time/DelayedCallManager.h"

using Vanto::Component;

namespace
{
// A single bit, tested together with IsPersistent: a game object that is not persistent still
// accepts components with this bit set.
constexpr uint32_t kHideFlagNotEditable = 8;
// Shared by the component and the game object paths, which report the same mistake: a handler asks
// for the destruction that is already running.
const char* const kDestroyedTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char* const kDefaultGameObjectName = "New Game Object";
const char* const kScriptingNamespacePrefix = "VantoEngine.";

// Error text is optional for callers, so a null target drops the message. Text is appended and not
// assigned, so whatever the caller's string already holds is kept.
void Append(EngineString* error, const EngineString& text)
{
    if (error != nullptr)
        error->append(text);
}

bool HoldsDerived(const GameObject& gameObject, const TypeRecord* type)
{
    return gameObject.QueryComponentByType(type) != nullptr;
}

// One component of an add request: a native class, or class 114 (NovaBehaviour) with the script's
// managed class.
struct AddItem
{
    const TypeRecord* type;
    // Null for native classes, and also for a script component asked for without a class; the
    // checks on script attributes are then skipped.
    ScriptingClass* scriptClass;
};
using AddItems = dynamic_array<AddItem>;

// Compares with the exact type record, not with derived ones. The casts to NovaBehaviour in this
// code are made only behind this test, so loosening it would affect them all.
bool IsScriptComponentClass(const TypeRecord* type)
{
    return type == &TypeOf::NovaBehaviour;
}

// A planned subclass satisfies a requirement for its base class, so the base is not added a second
// time beside it.
bool PendingHoldsDerived(const AddItems& pending, const TypeRecord* type)
{
    for (const AddItem& item : pending)
    {
        if (item.type->IsDerivedFrom(type))
            return true;
    }
    return false;
}

// The script asset of a managed class in the scripting manager's list; null without a manager.
NovaScript* FindScriptAssetOfClass(const ScriptingClass* klass)
{
    const NovaManager* manager = GetNovaManagerPtr();
    return manager != nullptr && klass != nullptr ? FindScriptWithClass(manager->GetScripts(), klass) : nullptr;
}

// The managed class a component stands for: a script component's class (null without one), else
// the class the engine maps to its native class.
ScriptingClass* ManagedClassOfComponent(const Component& component)
{
    const TypeRecord* type = component.GetType();
    if (IsScriptComponentClass(type))
        return static_cast<const NovaBehaviour&>(component).GetClass();
    return GetScriptingClassForNativeType(*type);
}

// A class has to count as its own subclass here: the branch for `existing == single` in
// RefuseSecondOfAKind can be reached only that way.
bool ManagedClassProvides(const ScriptingClass* klass, const ScriptingClass* required)
{
    return klass != nullptr && ScriptingClassIsSubclassOf(klass, required);
}

// Compares managed classes, unlike PendingHoldsDerived, which compares native ones. A planned
// native component is translated to the managed class mapped to it, so that a script attribute
// naming an engine class finds it.
bool PendingProvides(const AddItems& pending, const ScriptingClass* required)
{
    for (const AddItem& item : pending)
    {
        const ScriptingClass* klass =
            item.scriptClass != nullptr ? item.scriptClass : GetScriptingClassForNativeType(*item.type);
        if (ManagedClassProvides(klass, required))
            return true;
    }
    return false;
}

// Looks at what is already attached, while PendingProvides looks at what is planned. A requirement
// must be missing from both before it is added.
bool GameObjectProvides(const GameObject& gameObject, const ScriptingClass* required)
{
    for (const GameObject::ComponentPair& pair : gameObject.GetComponentContainer())
    {
        if (pair.component != nullptr && ManagedClassProvides(ManagedClassOfComponent(*pair.component), required))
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
        // The separator goes before each entry but the first, so three classes read "'A' or 'B' or
        // 'C'".
        if (!list.empty())
            list += " or ";
        list += Format("'%s'", each->className);
    }
    return list;
}

// An abstract requirement cannot be produced, and choosing one of its subclasses is up to the
// user, so the message lists the choices and the callers end the plan.
void AppendAbstractRequirement(const GameObject& gameObject, const TypeRecord* required, EngineString* error)
{
    Append(error, Format("Adding component failed. Add required component of type %s to the game object '%s' first.",
                         ConcreteAlternatives(required).c_str(), gameObject.GetName()));
}

// The refusal for a script asset that cannot be added as a component; empty when it can.
EngineString ScriptAssetProblem(const NovaScript& script)
{
    const int32_t scriptType = script.GetScriptType();
    if (scriptType == kScriptTypeNovaBehaviourDerived && !script.IsEditorScript())
        return EngineString();
    // Records made at run time for a class carry no name of their own.
    const char* name = script.GetName()[0] != '\0' ? script.GetName() : script.GetScriptClassName().c_str();
    // The order of these tests decides which message wins when several apply. A class that was not
    // found is reported first; an abstract class in an editor script is reported as an editor
    // script.
    if (scriptType == kScriptTypeClassNotFound)
        return Format("Can't add script behaviour %s. The scripts file name does not match the name of the class "
                      "defined in the script!",
                      name);
    if (script.IsEditorScript())
        return Format("Can't add script behaviour %s because it is an editor script. To attach a script it needs to "
                      "be outside the 'Editor' folder.",
                      name);
    if (scriptType == kScriptTypeClassIsInterface)
        return Format("Can't add script behaviour %s. The script can't be an interface!", name);
    if (scriptType == kScriptTypeClassIsAbstract)
        return Format("Can't add script behaviour %s. The script class can't be abstract!", name);
    if (scriptType == kScriptTypeNotInitialized)
        return Format("Script %s has not finished compilation yet. Please wait until compilation of the script has "
                      "finished and try again.",
                      name);
    if (scriptType == kScriptTypeClassIsGeneric)
        return Format("Can't add script behaviour %s. Generic NovaBehaviours are not supported!", name);
    // Reached by each remaining script type, which makes this the answer for classes that are not
    // behaviours at all.
    return Format("Can't add script behaviour %s. The script needs to derive from NovaBehaviour!", name);
}

// Only one of a kind: a script component whose class derives from the class the attribute names
// refuses another one.
bool RefuseSecondOfAKind(const GameObject& gameObject, ScriptingClass* scriptClass, EngineString* error)
{
    // The class returned may be a base of the one being added. It is the base that is limited to
    // one, so the search below looks for anything derived from it.
    const ScriptingClass* single = ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(scriptClass);
    if (single == nullptr)
        return false;
    for (const GameObject::ComponentPair& pair : gameObject.GetComponentContainer())
    {
        if (pair.component == nullptr || !IsScriptComponentClass(pair.component->GetType()))
            continue;
        const ScriptingClass* existing = static_cast<const NovaBehaviour*>(pair.component)->GetClass();
        if (!ManagedClassProvides(existing, single))
            continue;
        const char* name = ScriptingClassGetName(scriptClass);
        const char* existingName = ScriptingClassGetName(existing);
        // Suppose Weapon carries the limit and Sword is being added. If a Weapon is present,
        // existing equals single and the short message says enough. If an Axe derived from Weapon
        // is present, the longer text also names Weapon, because otherwise the conflict between
        // Axe and Sword would be puzzling.
        if (existing == single)
            Append(error, Format("Can't add '%s' to %s because a '%s' is already added to the game object!", name,
                                 gameObject.GetName(), existingName));
        else
            Append(error, Format("Can't add '%s' to %s because a '%s' is already added to the game object!\nA "
                                 "GameObject can only contain one '%s' component.",
                                 name, gameObject.GetName(), existingName, ScriptingClassGetName(single)));
        return true;
    }
    return false;
}

// The dot in the prefix matters: it accepts nested namespaces such as VantoEngine.UI but not an
// unrelated VantoEngineTools.
bool IsEngineNamespace(const char* nameSpace)
{
    return StrICmp(nameSpace, kEngineNamespace) == 0 || BeginsWith(nameSpace, "VantoEngine.");
}

// What to add for a type a script requires: an engine component class of that name, else the type's
// script asset as a script. False when it is neither.
bool ChooseRequiredItem(ScriptingClass* required, AddItem& chosen)
{
    if (IsEngineNamespace(ScriptingClassGetNamespace(required)))
    {
        // A class in an engine namespace without a native component of that name is not a failure
        // yet; it falls through to the search for a script asset.
        const TypeRecord* native = GetTypeRegistry().FindTypeByName(ScriptingClassGetName(required));
        if (native != nullptr && native->IsDerivedFrom(&TypeOf::Component))
        {
            chosen = AddItem{native, nullptr};
            return true;
        }
    }
    // False here makes the caller pass over the requirement and carry on, so a type that is
    // neither kind does not block the addition.
    if (FindScriptAssetOfClass(required) == nullptr)
        return false;
    chosen = AddItem{&TypeOf::NovaBehaviour, required};
    return true;
}

// Declared ahead because Collect and CollectRequiredByAttribute call each other. Both lists are
// shared by the whole recursion: an item enters pending when its planning begins and final when
// everything it requires has been planned.
bool Collect(GameObject& gameObject, const AddItem& item, AddItems& pending, AddItems& final, EngineString* error);

// The components a script class requires through its attribute, planned before it.
bool CollectRequiredByAttribute(GameObject& gameObject, ScriptingClass* scriptClass, AddItems& pending, AddItems& final,
                                EngineString* error)
{
    ScriptingArray* requiredTypes = ManagedAttributeManager::GetRequiredComponents(scriptClass);
    const size_t count = GetScriptingArrayLength(requiredTypes);
    for (size_t i = 0; i < count; ++i)
    {
        ScriptingClass* required = ScriptingClassFromSystemType(GetScriptingArrayElement(requiredTypes, i));
        // Looking in pending as well as on the game object is what ends a cycle. If two scripts
        // require each other, the first is already pending when the requirements of the second are
        // read, and it is skipped.
        if (required == nullptr || PendingProvides(pending, required) || GameObjectProvides(gameObject, required))
            continue;
        AddItem chosen{};
        if (!ChooseRequiredItem(required, chosen))
            continue;
        // Checked before Collect is called, whose own refusal of abstract types would not list the
        // concrete classes to choose from.
        if (chosen.type->isAbstract)
        {
            AppendAbstractRequirement(gameObject, chosen.type, error);
            return false;
        }
        // Nothing has been attached at this stage, so giving up leaves the game object as it was.
        if (!Collect(gameObject, chosen, pending, final, error))
            return false;
    }
    return true;
}

// Plans the addition of `item` and, first, of what it requires. False ends the whole request.
bool Collect(GameObject& gameObject, const AddItem& item, AddItems& pending, AddItems& final, EngineString* error)
{
    const TypeRecord* type = item.type;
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
    // The message names the type of the component found, which may differ from the class listed as
    // conflicting when that one is a base class.
    if (const Component* existing = gameObject.FindComponentInClassList(type->persistentTypeID))
    {
        Append(error, Format("Can't add component '%s' to %s because it conflicts with the existing '%s' derived "
                             "component!",
                             name, gameObjectName, existing->GetType()->className));
        return false;
    }
    // The components planned so far are not on the game object yet, so the check above cannot see
    // them. Each one is held against the conflict list of the new type, subclasses included.
    for (const AddItem& planned : pending)
    {
        for (int32_t conflictID : GetConflictingClasses(type->persistentTypeID))
        {
            const TypeRecord* conflict = GetTypeByClassID(conflictID);
            if (conflict != nullptr && planned.type->IsDerivedFrom(conflict))
            {
                Append(error, Format("Can't add component '%s' to %s because it conflicts with the '%s' derived "
                                     "component!",
                                     name, gameObjectName, conflict->className));
                return false;
            }
        }
    }
    // A component of the type stands in the way only if the type does not allow several; otherwise
    // the addition continues.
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
    // Requirements that are abstract have been turned away by the callers before they get here, so
    // this message is for a type that was asked for directly.
    if (type->isAbstract)
    {
        Append(error, Format("Cannot add component of type '%s' because it is abstract. Add component of type that is "
                             "derived from '%s' instead.",
                             name, name));
        return false;
    }

    // Entered before the requirements are read. Classes that require each other would otherwise
    // recurse without end, as neither would see the other as planned.
    pending.push_back(item);
    for (int32_t requiredID : GetRequiredClasses(type->persistentTypeID))
    {
        const TypeRecord* required = GetTypeByClassID(requiredID);
        // An identifier without a registered type is passed over, as is a requirement already met
        // by an attached or planned component.
        if (required == nullptr || HoldsDerived(gameObject, required) || PendingHoldsDerived(pending, required))
            continue;
        if (required->isAbstract)
        {
            AppendAbstractRequirement(gameObject, required, error);
            return false;
        }
        if (!Collect(gameObject, AddItem{required, nullptr}, pending, final, error))
            return false;
    }
    if (IsScriptComponentClass(type))
    {
        // These checks apply only to a class with a script asset in the manager's list; a class
        // without one is accepted here and set directly in AddSingle.
        if (const NovaScript* script = FindScriptAssetOfClass(item.scriptClass))
        {
            const EngineString problem = ScriptAssetProblem(*script);
            if (!problem.empty())
            {
                Append(error, problem);
                return false;
            }
        }
        if (item.scriptClass != nullptr)
        {
            // The two calls signal refusal in opposite ways, true from the first and false from
            // the second, hence the negation. The limit of one is tested first, so a refused
            // script does not have its requirements planned.
            if (RefuseSecondOfAKind(gameObject, item.scriptClass, error) ||
                !CollectRequiredByAttribute(gameObject, item.scriptClass, pending, final, error))
                return false;
        }
    }
    // Entered last, which puts requirements ahead of what needs them. If A requires B and B
    // requires C, pending reads A, B, C while final reads C, B, A, the order in which they are
    // attached.
    final.push_back(item);
    return true;
}

// Script code (Awake, Reset, message handlers) may destroy what is being added, or its game object.
bool StillExists(const Object& object, int32_t instanceID)
{
    // Only the address is compared and the object itself is not read, since it may already be
    // gone. For the same reason the identifier has to be fetched before the call that might
    // destroy the object.
    return FindObjectInRegistry(instanceID) == &object;
}

// Null, too, when the component's awakening on attachment destroyed it.
Component* ProduceAndAttach(GameObject& gameObject, const TypeRecord* type, EngineString* error)
{
    Object* produced = Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefault);
    if (produced == nullptr)
    {
        // The type identifier is printed as eight hexadecimal digits, so 114 appears as
        // 0x00000072.
        Append(error, Format("Failure to create component of type '%s' (0x%08X)", type->className,
                             static_cast<uint32_t>(type->persistentTypeID)));
        return nullptr;
    }
    Component* component = static_cast<Component*>(produced);
    // Read before attaching, because attaching can already awaken and destroy the component.
    const int32_t instanceID = component->GetInstanceID();
    // Default values must be in place before the attachment, which may awaken the component and
    // let other code see it.
    component->Reset();
    gameObject.AttachComponent(*component);
    return StillExists(*component, instanceID) ? component : nullptr;
}

// Runs one planned item through its stages: attach, give it its script, awaken, announce, finish
// loading. Each stage may run code that destroys the component, so null means that it was refused
// or that it did not survive.
Component* AddSingle(GameObject& gameObject, const AddItem& item, EngineString* error)
{
    const TypeRecord* type = item.type;
    const bool isTransform = type->IsDerivedFrom(&TypeOf::Transform);
    if (isTransform)
    {
        const Transform* existing = gameObject.QueryTransform();
        // Logged straight against the game object instead of through `error`, so the caller's
        // string stays unchanged by this refusal.
        if ((GetDisableImmediateDestruction() & kDisableImmediateDestructionWhileBehavioursAwake) != 0 &&
            existing != nullptr)
        {
            const EngineString message =
                Format("Can't add a '%s' to the \"%s\" game object during Awake when a '%s' is already attached.\nYou "
                       "probably need to add a '%s' to the \"%s\" game object in the editor.",
                       type->className, gameObject.GetName(), existing->GetType()->className, type->className,
                       gameObject.GetName());
            ErrorStringObject(message.c_str(), gameObject.GetInstanceID());
            return nullptr;
        }
        // Applies to the plain Transform class alone. A class derived from it goes on to be
        // attached even when a transform is present, and the consistency check further down deals
        // with the result.
        if (type == &TypeOf::Transform && gameObject.QueryComponentExactType(type) != nullptr)
        {
            Append(error, Format("Can't add a %s component because one is already added.", type->className));
            return nullptr;
        }
    }

    Component* component = ProduceAndAttach(gameObject, type, error);
    if (component == nullptr)
        return nullptr;
    // Taken again here, since ProduceAndAttach hands back only the pointer; the checks below all
    // compare against it.
    const int32_t instanceID = component->GetInstanceID();
    if (IsScriptComponentClass(type))
    {
        auto* behaviour = static_cast<NovaBehaviour*>(component);
        // A known asset is set by identifier, which links the behaviour to that asset. Without one
        // the class is set directly, and that class may be null.
        if (const NovaScript* script = FindScriptAssetOfClass(item.scriptClass))
            behaviour->SetScript(script->GetInstanceID());
        else
            behaviour->SetScriptClass(item.scriptClass);
        if (!StillExists(*component, instanceID))
            return nullptr;
    }
    // Awoken only once the game object's component list is consistent and has told of the addition.
    if (!ResetAndAwakeNewObject(*component, false))
        return nullptr;
    // Needed only after a transform was attached; other components cannot upset which transform
    // the game object uses.
    if (isTransform)
        static_cast<void>(gameObject.CheckComponentsConsistency(true, true));
    // Announced as a Component whatever its concrete class, so a receiver has to read the data
    // under that type.
    gameObject.SendMessageAny(kOnDidAddComponent, MessageData(component, &TypeOf::Component));
    if (!StillExists(*component, instanceID))
        return nullptr;
    // Comes last, so that receivers of the message above have seen the component first. It can run
    // script code as well, hence one more look at the registry before the pointer is returned.
    component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return StillExists(*component, instanceID) ? component : nullptr;
}

// One slot for the whole process; null means that nobody is told.
WillDestroyGameObjectHook s_WillDestroyGameObjectHook = nullptr;

// Null for a root object and for a game object without a transform, so callers treat both as
// having no parent.
GameObject* ParentGameObjectOf(const GameObject& gameObject)
{
    const Transform* transform = gameObject.QueryTransform();
    const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}

// Whether the game object behind `id` is still there and still a child of `parentID` (0 for the
// root of the walk, which may sit anywhere).
GameObject* ResolveStillInHierarchy(int32_t id, int32_t parentID)
{
    auto* gameObject = static_cast<GameObject*>(FindObjectInRegistry(id));
    if (gameObject == nullptr || parentID == 0)
        return gameObject;
    const GameObject* parent = ParentGameObjectOf(*gameObject);
    // If an object was found below parent 10 and a handler has since moved it under 30, the
    // identifiers differ and null is returned, so the object survives the destruction of its old
    // parent.
    return parent != nullptr && parent->GetInstanceID() == parentID ? gameObject : nullptr;
}

// A game object of the hierarchy that is being activated or deactivated means this destruction was
// asked for from inside that walk's callbacks. Destroying its ancestors would leave it linked to
// freed parents, so the whole destruction is refused (reported for that game object).
bool RefuseWhileAnyActivating(GameObject& root)
{
    const GameObject* activating = nullptr;
    // The walk covers the whole hierarchy, and the test for null keeps the first match, the one
    // named in the report.
    ForEachInHierarchy(root,
                       [&](const GameObject& gameObject)
                       {
                           if (activating == nullptr && gameObject.IsActivating())
                               activating = &gameObject;
                       });
    if (activating == nullptr)
        return false;
    ErrorStringObject("Cannot destroy GameObject while it is being activated or deactivated.",
                      activating->GetInstanceID());
    return true;
}

// Marks each game object as being destroyed and tells its components, parents before children,
// depth first. Handlers may destroy objects of the hierarchy or move them out of it, so every game
// object is reached by identifier and only while it is still below the parent it was found under;
// one that left is not destroyed. A game object whose destruction began earlier (a handler of its
// own destruction destroys an ancestor) goes with this hierarchy, which frees its parent: only its
// components not yet told are told. Returns the number of objects to delete.
uint32_t MarkHierarchyForDestruction(GameObject& root)
{
    // Identifiers are kept in place of pointers, because an entry can wait on the stack while
    // handlers free the object it stands for.
    struct Pending
    {
        int32_t id;
        int32_t parentID;
    };
    dynamic_array<Pending> stack(kMemTempAlloc);
    // Zero marks the root, whose parent is not checked.
    stack.push_back(Pending{root.GetInstanceID(), 0});
    uint32_t count = 0;
    while (!stack.empty())
    {
        const Pending next = stack.back();
        stack.pop_back();
        GameObject* gameObject = ResolveStillInHierarchy(next.id, next.parentID);
        if (gameObject == nullptr)
            continue;
        // An object whose destruction began earlier was offered to the hook at that time, so it is
        // not announced twice.
        if (!gameObject->IsDestroying() && s_WillDestroyGameObjectHook != nullptr)
        {
            s_WillDestroyGameObjectHook(*gameObject);
            if (!StillExists(*gameObject, next.id))
                continue;
        }
        // A game object already being destroyed is one whose component handler destroyed this
        // ancestor: its components not told yet are told now, before the batch frees them.
        gameObject->WillDestroyGameObject();
        if (!StillExists(*gameObject, next.id))
            continue;
        // Counted after the handlers have run, so components they removed are left out. A root
        // with two components and a child with one give 3 + 2 = 5.
        count += static_cast<uint32_t>(gameObject->GetComponentCount()) + 1;

        // Reversed, so that the first child comes off the stack first.
        const Transform* transform = gameObject->QueryTransform();
        if (transform == nullptr)
            continue;
        // Read only now, so that children added or moved by the handlers above are seen as they
        // are at this moment.
        const dynamic_array<Transform*>& children = transform->GetChildren();
        // The test compares before it decrements, so the unsigned index does not wrap in the body
        // and an empty list is passed over. With children A and B, B is pushed first and A is
        // popped first.
        for (size_t i = children.size(); i-- > 0;)
        {
            if (const GameObject* child = children[i]->GetGameObjectPtr())
                stack.push_back(Pending{child->GetInstanceID(), next.id});
        }
    }
    return count;
}

// Components go in before the game object that holds them. The two checks are made for their
// report alone: their answer is dropped, and the object joins the batch either way, since its
// hierarchy is going.
void AddGameObjectToBatch(GameObject& gameObject, BatchDelete& batch)
{
    for (const GameObject::ComponentPair& pair : gameObject.GetComponentContainer())
    {
        if (pair.component == nullptr)
            continue;
        static_cast<void>(CheckDestroyAllowed(*pair.component));
        AddToBatchDelete(pair.component, batch);
    }
    static_cast<void>(CheckDestroyAllowed(gameObject));
    AddToBatchDelete(&gameObject, batch);
}

// Children before their parent, each game object after its components, without recursion. Every
// game object reached is being destroyed, which refuses re-parenting, adding and removing components
// and destroying, so the reports made here cannot change the hierarchy.
void AddHierarchyToBatch(GameObject& root, BatchDelete& batch)
{
    struct Visit
    {
        GameObject* gameObject;
        // Remembers where to resume among the children when the walk comes back to this game
        // object.
        size_t nextChild;
    };
    dynamic_array<Visit> stack(kMemTempAlloc);
    stack.push_back(Visit{&root, 0});
    while (!stack.empty())
    {
        // Valid only until the next push, which may move the stack's storage; that is why the loop
        // starts over and fetches the top again after pushing.
        Visit& visit = stack.back();
        const Transform* transform = visit.gameObject->QueryTransform();
        if (transform != nullptr && visit.nextChild < transform->GetChildrenCount())
        {
            // The index moves on before the child is pushed, so the parent resumes with the next
            // child. For a root with children A and B, the batch receives A, then B, then the
            // root.
            if (GameObject* child = transform->GetChild(visit.nextChild++).GetGameObjectPtr())
                stack.push_back(Visit{child, 0});
            continue;
        }
        // Refers to the game object and not to the stack entry, so it stays usable after the pop.
        GameObject& done = *visit.gameObject;
        stack.pop_back();
        AddGameObjectToBatch(done, batch);
    }
}

// Goes through the full set of checks when the delay has run out, dependency check included,
// because the state of the object may have changed since the request.
bool DestroyWhenDue(Object* object, void*)
{
    DestroyObjectWithChecks(object, false);
    return true;
}

// Refusals are sorted from the cheapest to the most specific, and nothing is changed until all
// have passed. After that the component is deactivated, told, taken off the game object and freed,
// in that order, with a registry lookup after each step that can run handlers.
void DestroyComponentWithChecks(Component& component, bool skipDependencyCheck)
{
    // Script components keep a destroying flag of their own, which catches a script that destroys
    // itself again from its destruction handler while the game object as a whole stays alive.
    if (IsScriptComponentClass(component.GetType()) && static_cast<const NovaBehaviour&>(component).IsDestroying())
    {
        ErrorString(kDestroyedTwice);
        return;
    }
    // Handlers may destroy the component themselves; its identifier tells whether it still exists.
    const int32_t instanceID = component.GetInstanceID();
    GameObject* gameObject = component.GetGameObjectPtr();
    // A detached component has no list to leave and no dependants to consider, so it is told and
    // then freed.
    if (gameObject == nullptr)
    {
        component.WillDestroyComponent();
        if (StillExists(component, instanceID))
            DestroyAndFreeObject(&component);
        return;
    }
    if ((GetDisableImmediateDestruction() & kDisableImmediateDestructionInCallbacks) != 0)
    {
        ErrorStringObject("Destroying components immediately is not permitted during physics trigger/contact, "
                          "animation event callbacks or OnValidate. You must use Destroy instead.",
                          component.GetInstanceID());
        return;
    }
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
            // The reason is empty when the component is not in its game object's list; that
            // refusal is silent.
            if (!error.empty())
                ErrorStringObject(error.c_str(), component.GetInstanceID());
            return;
        }
    }
    // Wider than the test in CanRemoveComponent, which stops the exact Transform class only.
    // Classes derived from it are caught here, and so is a plain Transform when the dependency
    // check is skipped.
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

    // Deactivation is needed only on an active game object, and it can run handlers that destroy
    // the component themselves.
    if (gameObject->IsActive())
    {
        component.Deactivate(kWillDestroySingleComponentDeactivate);
        if (!StillExists(component, instanceID))
            return;
    }
    component.WillDestroyComponent();
    if (!StillExists(component, instanceID))
        return;
    // Looked up only after the handlers have run, since they may have added or removed components
    // and shifted the positions.
    const int index = gameObject->GetComponentIndex(&component);
    if (index == -1)
        ErrorString("Component Removing internal failure");
    else
        gameObject->RemoveComponentAtIndex(static_cast<size_t>(index));
    if (StillExists(component, instanceID))
        DestroyAndFreeObject(&component);
}

// Applies the checks that concern a request made from outside, then leaves the work to
// DestroyGameObjectHierarchy, which also looks at the descendants.
void DestroyGameObjectWithChecks(GameObject& gameObject)
{
    if ((GetDisableImmediateDestruction() & kDisableImmediateDestructionInCallbacks) != 0)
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
    const GameObject* parentGameObject = ParentGameObjectOf(gameObject);
    // Either bit is enough to refuse. While the parent is walking through its children, taking one
    // away would change the list under that walk.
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

// Plans first and attaches afterwards, so a refusal in the plan leaves the game object untouched.
// An unknown type identifier returns null without any error text.
Component* AddComponent(GameObject& gameObject, int32_t persistentTypeID, ScriptingClass* scriptClass,
                        EngineString* error)
{
    const TypeRecord* type = GetTypeByClassID(persistentTypeID);
    if (type == nullptr)
        return nullptr;
    AddItems pending(kMemTempAlloc);
    AddItems final(kMemTempAlloc);
    // A script class passed along with a native type is dropped here, which keeps the rule that
    // only script components carry one.
    if (!Collect(gameObject, AddItem{type, IsScriptComponentClass(type) ? scriptClass : nullptr}, pending, final,
                 error))
        return nullptr;
    const int32_t gameObjectID = gameObject.GetInstanceID();
    Component* result = nullptr;
    for (const AddItem& item : final)
    {
        // A script's Awake may destroy the game object itself: the rest of the plan has nowhere to go.
        if (!StillExists(gameObject, gameObjectID))
            return nullptr;
        // Overwritten on each round. The requested component stands last in the plan, so its
        // result is what remains, not that of a requirement.
        result = AddSingle(gameObject, item, error);
    }
    return result;
}

// Engine classes take precedence over scripts of the same name. The prefix is compared
// case-sensitively and removed once, so "VantoEngine.Camera" is looked up as "Camera".
Component* AddComponentByClassName(GameObject& gameObject, const char* className, EngineString* error)
{
    const size_t prefixLength = std::strlen(kScriptingNamespacePrefix);
    if (std::strncmp(className, kScriptingNamespacePrefix, prefixLength) == 0)
        className += prefixLength;
    const TypeRecord* type = GetTypeRegistry().FindTypeByName(className);
    if (type != nullptr && type->IsDerivedFrom(&TypeOf::Component))
        return AddComponent(gameObject, type->persistentTypeID, nullptr, error);
    // Also reached when the name belongs to an engine type that is not a component, so a script of
    // that name can still be added.
    const NovaManager* manager = GetNovaManagerPtr();
    const NovaScript* script = manager != nullptr ? FindScriptByClassName(manager->GetScripts(), className) : nullptr;
    if (script != nullptr && script->GetClass() != nullptr)
        return AddComponent(gameObject, TypeOf::NovaBehaviour.persistentTypeID, script->GetClass(), error);
    // Tells an unknown name apart from an engine class that exists but cannot be attached.
    if (type == nullptr)
        Append(error, Format("Can't add component because class '%s' doesn't exist!", className));
    else
        Append(error, Format("Can't add component because '%s' is not derived from Component.", className));
    return nullptr;
}

// Attaches one component without planning: no requirements are added, no conflicts are checked and
// no message is sent. The caller must therefore name a component class that can be produced and
// that fits the game object.
Component* AddComponentInternal(GameObject& gameObject, int32_t persistentTypeID, EngineString* error)
{
    const TypeRecord* type = GetTypeByClassID(persistentTypeID);
    if (type == nullptr)
        return nullptr;
    Component* component = ProduceAndAttach(gameObject, type, error);
    if (component == nullptr)
        return nullptr;
    // The flag is true here and false in AddSingle, which makes its own AwakeFromLoad call after
    // announcing the component.
    return ResetAndAwakeNewObject(*component, true) ? component : nullptr;
}

GameObject& CreateGameObject(const char* name, std::initializer_list<const char*> componentClassNames)
{
    return CreateGameObjectWithHideFlags(name, true, 0, componentClassNames);
}

GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, uint32_t hideFlags,
                                          std::initializer_list<const char*> componentClassNames)
{
    GameObject* gameObject = VANTO_NEW(GameObject, kMemBaseObject)(kMemBaseObject);
    // The identifier is assigned first, since the later steps and their error reports refer to the
    // object by it.
    Object::AssignNewInstanceID(gameObject);
    if (hideFlags != 0)
        gameObject->SetHideFlags(hideFlags);
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // Activation comes before the components are added, so with `activate` set they are attached
    // to an object that is already active.
    if (activate)
        gameObject->Activate();
    for (const char* className : componentClassNames)
    {
        EngineString error;
        // A class that cannot be added is logged, and the next one is still tried; the game object
        // is returned either way, possibly with fewer components than asked for.
        if (AddComponentByClassName(*gameObject, className, &error) == nullptr)
            ErrorStringObject(error.c_str(), gameObject->GetInstanceID());
    }
    return *gameObject;
}

// Only null is replaced by the default name; an empty string is passed on as it is. The transform
// is added by name like any other component.
GameObject& CreateGameObjectFromScript(const char* name)
{
    return CreateGameObject(name != nullptr ? name : kDefaultGameObjectName, {"Transform"});
}

// True means refused, the opposite sense of CheckDestroyAllowed. Identifier 0 and a missing
// persistent manager cannot refuse anything.
bool RefuseDestroyWhileLoading(int32_t instanceID)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (instanceID == 0 || manager == nullptr || manager->FindInActivationQueue(instanceID, false) == nullptr)
        return false;
    ErrorStringObject("An object cannot be destroyed while it is being loaded (script constructors and field "
                      "initializers run during the load); destroy it in Awake or Start instead.",
                      instanceID);
    return true;
}

// Has the side effect of logging each refusal, which AddGameObjectToBatch relies on when it
// ignores the answer.
bool CheckDestroyAllowed(const Object& object)
{
    if ((object.GetHideFlags() & Object::kHideFlagDontDestroyNow) == 0)
        return true;
    const EngineString message = Format("Destroying object \"%s\" is not allowed at this time.", object.GetName());
    ErrorStringObject(message.c_str(), object.GetInstanceID());
    return false;
}

// Decides whether anything left on the game object would miss this component. On false, `error`
// holds the reason, or stays empty when the component is not attached to a game object that lists
// it.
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

    // Scripts are of one kind when they share their class; other components when they share theirs.
    const bool isScript = IsScriptComponentClass(type);
    const ScriptingClass* scriptClass = isScript ? static_cast<const NovaBehaviour&>(component).GetClass() : nullptr;
    EngineString dependants;
    int sameKind = 0;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const Component& other = gameObject->GetComponentAtIndex(i);
        const TypeRecord* otherType = other.GetType();
        // The component itself is counted too, so a count of 1 means that it is the last of its
        // kind.
        if (otherType == type && (!isScript || static_cast<const NovaBehaviour&>(other).GetClass() == scriptClass))
            ++sameKind;
        for (int32_t requiredID : GetRequiredClasses(otherType->persistentTypeID))
        {
            // Matches the exact type identifier: a requirement stated for a base class does not
            // count as depending on this component.
            if (requiredID != type->persistentTypeID)
                continue;
            if (!dependants.empty())
                dependants += ", ";
            dependants += otherType->className;
            // One entry per dependent component is enough, even if its class lists the requirement
            // more than once.
            break;
        }
    }
    // With two components of the kind and one dependant, sameKind is 2 and either may go, because
    // the other still meets the requirement. With one left, sameKind is 1 and the removal is
    // refused.
    if (!dependants.empty() && sameKind < 2)
    {
        const EngineString name = isScript
                                      ? static_cast<const NovaBehaviour&>(component).GetScriptClassName() + " (Script)"
                                      : EngineString(type->className);
        error = Format("Can't remove %s because %s depends on it", name.c_str(), dependants.c_str());
        return false;
    }
    return true;
}

// The order of the phases matters. Handlers run during deactivation and marking, while all objects
// are still linked; after that the hierarchy is cut from its parent and freed as one batch. The
// object is looked up again after both handler phases, because either may already have destroyed
// it.
void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    if (RefuseWhileAnyActivating(gameObject))
        return;
    const int32_t instanceID = gameObject.GetInstanceID();
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
    if (FindObjectInRegistry(instanceID) != &gameObject)
        return;

    const uint32_t count = MarkHierarchyForDestruction(gameObject);
    if (FindObjectInRegistry(instanceID) != &gameObject)
        return;
    // Done once the handlers are finished, so that they still see the object in its place, and
    // before the batch frees it, so that the parent does not keep a link to a freed child.
    if (Transform* transform = gameObject.QueryTransform())
        transform->RemoveFromParent();
    if (count == 0)
        return;

    // The batch is opened with the number counted while marking, components and game objects
    // together, and is filled by a second walk that puts children before parents.
    BatchDelete batch = BeginBatchDelete(count);
    AddHierarchyToBatch(gameObject, batch);
    CommitBatchDelete(batch);
}

// The request is stored by identifier instead of by pointer, since the object may disappear before
// the delay ends. A null object is registered under identifier 0.
void DestroyObjectDelayed(Object* object, float delay)
{
    GetDelayedCallManager().CallDelayed(&DestroyWhenDue, object != nullptr ? object->GetInstanceID() : 0, nullptr,
                                        nullptr, kRunFixedFrameRate | kRunDynamicFrameRate | kRunOnClearAll, delay);
}

// Replaces the previous hook, as there is a single slot; passing null turns the notification off.
void SetWillDestroyGameObjectHook(WillDestroyGameObjectHook hook)
{
    s_WillDestroyGameObjectHook = hook;
}

// Sends an object down the path that fits its type. The null test must come first, as the two
// checks after it read the object; each of those logs its own refusal, so nothing more is reported
// here. Asset bundles are turned away, and what is neither a component, a game object nor a bundle
// is freed directly.
void DestroyObjectWithChecks(Object* object, bool skipDependencyCheck)
{
    if (object == nullptr || RefuseDestroyWhileLoading(object->GetInstanceID()) || !CheckDestroyAllowed(*object))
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
