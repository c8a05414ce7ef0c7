// The natives of VantoEngine.GameObject, Component and Behaviour: what every behaviour calls to reach
// its game object, its transform and its sibling components. The message natives (SendMessage and
// its kin) belong to the scripting invocation and are registered there.

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/ObjectUtility/ScriptingTags.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingMessages.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

using Vanto::Component;

namespace
{
// Takes the component at index 0 as the transform, so every caller relies on the transform holding
// that slot. The count is checked first because a game object with no components has no index 0 to
// read; in that case null is handed to the wrapper lookup instead.
ScriptingObject* WrapperOfTransform(const GameObject& gameObject)
{
    return GetOrCreateScriptingWrapper(gameObject.GetComponentCount() != 0 ? &gameObject.GetComponentAtIndex(0)
                                                                           : nullptr);
}

// One component search with the given flags.
ScriptingObject* Search(GameObject& gameObject, ScriptingObject* systemType, bool recursive, bool firstOnly,
                        bool includeInactive, int32_t direction, bool typedArray, ScriptingObject* resultList)
{
    // Each typed search in this file other than the fast path ends here, so the natives differ
    // only in the flags they pass. All the fields set below are assigned on every call, with
    // nothing carried over from an earlier search.
    ScriptingComponentQuery query;
    query.gameObject = &gameObject;
    query.systemType = systemType;
    // An unchecked downcast: the caller must pass a managed list or null. Null stays null through
    // the cast, and the natives that want a returned value rather than a filled list pass null.
    query.resultList = static_cast<scriptrt::GenericList*>(resultList);
    query.recursive = recursive;
    query.firstOnly = firstOnly;
    query.includeInactive = includeInactive;
    query.direction = direction;
    query.useSearchTypeAsArrayType = typedArray;
    return GetComponentsImplementation(query);
}

// The fast path: the caller's cell lies one pointer before `cellEnd`. A missing game object stores
// null there before raising.
ScriptingObject* FastPath(GameObject* gameObject, ScriptingObject* systemType, void* cellEnd)
{
    if (gameObject == nullptr)
    {
        StoreFastPathResult(cellEnd, nullptr);
        // This call must not return, since the lines below dereference the game object.
        RaiseNullReferenceException();
    }
    // A search that finds nothing is not an error here: whatever comes back, null included, is
    // written to the cell and also returned, so the two agree.
    ScriptingObject* result = FindComponentForScriptingType(*gameObject, systemType);
    StoreFastPathResult(cellEnd, result);
    return result;
}

// The tag is compared as unsigned, so a tag of -1 would be compared as 4294967295. Both CompareTag
// natives come through here and so use the same conversion.
bool CompareTagOf(const GameObject& gameObject, int32_t tag)
{
    return gameObject.GetTag() == static_cast<uint32_t>(tag);
}

// ---- GameObject ----------------------------------------------------------------------------------------
ScriptingObject* GameObject_GetComponent(ScriptingObject* self, ScriptingObject* systemType)
{
    // Stays on this game object (not recursive), stops at the first match and counts inactive
    // objects. The includeInactive flag is fixed to true here, while GetComponentInChildren leaves
    // it to the caller.
    return Search(*RequireNativeObject<GameObject>(self), systemType, false, true, true, kSearchTowardsChildren, true,
                  nullptr);
}

// Resolves the object with ScriptingObjectToNativePtr instead of RequireNativeObject so that a
// null result reaches FastPath, which must clear the caller's cell before it raises. Raising any
// earlier would leave the cell unwritten.
ScriptingObject* GameObject_GetComponentFastPath(ScriptingObject* self, ScriptingObject* systemType, void* cellEnd)
{
    return FastPath(static_cast<GameObject*>(ScriptingObjectToNativePtr(self)), systemType, cellEnd);
}

ScriptingObject* GameObject_GetComponentByName(ScriptingObject* self, ICallString typeName)
{
    GameObject* gameObject = RequireNativeObject<GameObject>(self);
    // The converted name is kept in a local because the search receives a bare pointer into its
    // buffer.
    const EngineString name = typeName.ToUTF8();
    return FindComponentByScriptName(*gameObject, name.c_str());
}

// Same search as GetComponent but recursive, so it walks down from this game object and returns
// the first match.
ScriptingObject* GameObject_GetComponentInChildren(ScriptingObject* self, ScriptingObject* systemType,
                                                   bool includeInactive)
{
    return Search(*RequireNativeObject<GameObject>(self), systemType, true, true, includeInactive,
                  kSearchTowardsChildren, true, nullptr);
}

ScriptingObject* GameObject_GetComponentInParent(ScriptingObject* self, ScriptingObject* systemType)
{
    // Recursive like the children search, with the direction turned towards the parents. Inactive
    // objects are left out, and the caller has no argument to change that.
    return Search(*RequireNativeObject<GameObject>(self), systemType, true, true, false, kSearchTowardsParents, true,
                  nullptr);
}

// The general form, which collects all matches rather than the first. For example, recursive =
// true with reverse = true gives the parent direction, while reverse = false gives the child
// direction. The managed side may supply a list to fill, and the query's own result is returned as
// well.
ScriptingObject* GameObject_GetComponentsInternal(ScriptingObject* self, ScriptingObject* systemType,
                                                  bool useSearchTypeAsArrayType, bool recursive, bool includeInactive,
                                                  bool reverse, ScriptingObject* resultList)
{
    return Search(*RequireNativeObject<GameObject>(self), systemType, recursive, false, includeInactive,
                  reverse ? kSearchTowardsParents : kSearchTowardsChildren, useSearchTypeAsArrayType, resultList);
}

ScriptingObject* GameObject_get_transform(ScriptingObject* self)
{
    return WrapperOfTransform(*RequireNativeObject<GameObject>(self));
}

int32_t GameObject_get_layer(ScriptingObject* self)
{
    return static_cast<int32_t>(RequireNativeObject<GameObject>(self)->GetLayer());
}

void GameObject_set_layer(ScriptingObject* self, int32_t layer)
{
    // The managed int is converted to unsigned without a range test at this point: 8 arrives as 8,
    // and -1 would arrive as 4294967295.
    RequireNativeObject<GameObject>(self)->SetLayer(static_cast<uint32_t>(layer));
}

void GameObject_SetActive(ScriptingObject* self, bool value)
{
    RequireNativeObject<GameObject>(self)->SetActive(value);
}

// Reads IsSelfActive, whereas get_activeInHierarchy reads IsActive. The two answers can differ, so
// the calls are not interchangeable.
bool GameObject_get_activeSelf(ScriptingObject* self)
{
    return RequireNativeObject<GameObject>(self)->IsSelfActive();
}

bool GameObject_get_activeInHierarchy(ScriptingObject* self)
{
    return RequireNativeObject<GameObject>(self)->IsActive();
}

bool GameObject_get_isStatic(ScriptingObject* self)
{
    return RequireNativeObject<GameObject>(self)->IsStatic();
}

// Returns the name of the stored tag. A missing tag manager and a tag whose name is empty both end
// in the same exception, so an empty string is never handed back as a tag name. The function has
// no return after the raise and relies on it not returning.
ScriptingString* GameObject_get_tag(ScriptingObject* self)
{
    const GameObject* gameObject = RequireNativeObject<GameObject>(self);
    const TagManager* tags = GetTagManager();
    if (tags != nullptr)
    {
        const LabelledString& name = tags->TagToString(gameObject->GetTag());
        if (!name.Empty())
            return ScriptingStringNewLen(name.CStr(), name.Size());
    }
    RaiseVantoException("GameObject has undefined tag!");
}

// Bad names are logged, not raised, and the game object is resolved only once the name is good.
void GameObject_set_tag(ScriptingObject* self, ICallString tagName)
{
    // The ID is read from the managed object, so the errors below can point at it without needing
    // its native object.
    const int32_t instanceID = ScriptingObjectToInstanceID(self);
    // Tested before the conversion so that a null name gets its own message instead of being
    // looked up as text.
    if (tagName.IsNull())
    {
        ErrorStringObject("Tag: tag name is null.", instanceID);
        return;
    }
    const EngineString name = tagName.ToUTF8();
    const TagManager* tags = GetTagManager();
    // Without a tag manager the result is -1, the same value the check below treats as an unknown
    // name, so both cases log the same message.
    const int32_t tag = tags != nullptr ? tags->StringToTag(name.c_str()) : -1;
    if (tag == -1)
    {
        const EngineString message = Format("Tag: %s is not defined.", name.c_str());
        ErrorStringObject(message.c_str(), instanceID);
        return;
    }
    // The cast keeps the low 16 bits. The -1 case has to be gone by now, because it would
    // otherwise be stored as 65535.
    RequireNativeObject<GameObject>(self)->SetTag(static_cast<uint16_t>(tag));
}

bool GameObject_CompareTag(ScriptingObject* self, ICallString tagName)
{
    // The name is resolved before the game object, so whatever the lookup reports about the name
    // comes ahead of any complaint about `self`. Component_CompareTag keeps the same order.
    const int32_t tag = ScriptingStringToTag(tagName);
    return CompareTagOf(*RequireNativeObject<GameObject>(self), tag);
}

ScriptingObject* GameObject_Internal_AddComponentWithType(ScriptingObject* self, ScriptingObject* systemType)
{
    return GameObject::AddComponentFromScript(*RequireNativeObject<GameObject>(self), systemType);
}

// `self` is the managed game object under construction: it has no native object yet.
void GameObject_Internal_CreateGameObject(ScriptingObject* self, ICallString name)
{
    const EngineString text = name.ToUTF8();
    // A null name and an empty one stay distinct: null passes nullptr, while "" passes a pointer
    // to an empty string. The test is on the managed argument, since the converted text alone
    // would not tell them apart.
    GameObject& gameObject = CreateGameObjectFromScript(name.IsNull() ? nullptr : text.c_str());
    // Ties the managed object to the new native one. Until this has run, natives that resolve
    // `self` have nothing to find, so it must follow the creation.
    ConnectScriptingWrapper(self, &gameObject);
}

ScriptingObject* GameObject_Find(ICallString path)
{
    const EngineString text = path.ToUTF8();
    const Transform* found = FindGameObjectByPath(text.c_str());
    // The search yields a transform, but the caller expects a game object, hence the extra step. A
    // path that matches nothing gives null and raises nothing.
    return found != nullptr ? GetOrCreateScriptingWrapper(found->GetGameObjectPtr()) : nullptr;
}

// ---- Component -----------------------------------------------------------------------------------------
ScriptingObject* Component_get_transform(ScriptingObject* self)
{
    const GameObject* gameObject = RequireNativeObject<Component>(self)->GetGameObjectPtr();
    // Raises instead of returning null, unlike the by-name search below. The dereference that
    // follows depends on the raise not returning.
    if (gameObject == nullptr)
        RaiseVantoException("The component is not attached to any game object!");
    return WrapperOfTransform(*gameObject);
}

ScriptingObject* Component_get_gameObject(ScriptingObject* self)
{
    // There is no attachment check here: the game object pointer of an unattached component goes
    // to the wrapper lookup as null.
    return GetOrCreateScriptingWrapper(RequireNativeObject<Component>(self)->GetGameObjectPtr());
}

ScriptingObject* Component_GetComponentFastPath(ScriptingObject* self, ScriptingObject* systemType, void* cellEnd)
{
    const auto* component = static_cast<const Component*>(ScriptingObjectToNativePtr(self));
    // A component with no native object and a component attached to nothing both become null here.
    // FastPath then treats them alike: it clears the cell and raises a null reference exception.
    return FastPath(component != nullptr ? component->GetGameObjectPtr() : nullptr, systemType, cellEnd);
}

// A component attached to nothing has no siblings: nothing is found.
ScriptingObject* Component_GetComponent(ScriptingObject* self, ICallString typeName)
{
    GameObject* gameObject = RequireNativeObject<Component>(self)->GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    const EngineString name = typeName.ToUTF8();
    return FindComponentByScriptName(*gameObject, name.c_str());
}

// A component attached to nothing empties the list.
void Component_GetComponentsForListInternal(ScriptingObject* self, ScriptingObject* systemType,
                                            ScriptingObject* resultList)
{
    GameObject* gameObject = RequireNativeObject<Component>(self)->GetGameObjectPtr();
    if (gameObject == nullptr)
    {
        // A null list is tolerated on this path, leaving nothing to empty.
        if (auto* list = static_cast<scriptrt::GenericList*>(resultList))
        {
            list->size = 0;
            // The version is bumped along with the size because a managed list's enumerator
            // compares versions, and so can notice that the list changed while it was being
            // walked.
            ++list->version;
        }
        return;
    }
    // Matches are delivered through the list, so the returned object is ignored. The search covers
    // this game object alone, takes every match and includes inactive objects.
    Search(*gameObject, systemType, false, false, true, kSearchTowardsChildren, false, resultList);
}

// A component attached to nothing has no tag to match.
bool Component_CompareTag(ScriptingObject* self, ICallString tagName)
{
    const int32_t tag = ScriptingStringToTag(tagName);
    const GameObject* gameObject = RequireNativeObject<Component>(self)->GetGameObjectPtr();
    // The null test must come first, as it guards the dereference on its right.
    return gameObject != nullptr && CompareTagOf(*gameObject, tag);
}

// The SendMessage family never reports a missing receiver: the options argument is not used.
void GameObject_SendMessage(ScriptingObject* self, ICallString methodName, ScriptingObject* value, int32_t)
{
    // The converted name is a temporary that lives until the end of this statement, so its pointer
    // is good for the duration of the send and no longer.
    ScriptingSendMessage(*RequireNativeObject<GameObject>(self), methodName.ToUTF8().c_str(), value);
}

void GameObject_BroadcastMessage(ScriptingObject* self, ICallString methodName, ScriptingObject* value, int32_t)
{
    ScriptingBroadcastMessage(*RequireNativeObject<GameObject>(self), methodName.ToUTF8().c_str(), value);
}

// A component attached to nothing has no game object to send to.
template <bool (*Send)(GameObject&, const char*, ScriptingObject*)>
void Component_Send(ScriptingObject* self, ICallString methodName, ScriptingObject* value, int32_t)
{
    // The send function is a template argument, so each instantiation is a separate function whose
    // address can go in the table below. The bool it returns is dropped, which means the script
    // cannot learn whether anything received the message.
    if (GameObject* gameObject = RequireNativeObject<Component>(self)->GetGameObjectPtr())
        Send(*gameObject, methodName.ToUTF8().c_str(), value);
}

// ---- Behaviour -----------------------------------------------------------------------------------------
bool Behaviour_get_enabled(ScriptingObject* self)
{
    return RequireNativeObject<Behaviour>(self)->GetEnabled();
}

void Behaviour_set_enabled(ScriptingObject* self, bool value)
{
    RequireNativeObject<Behaviour>(self)->SetEnabled(value);
}

// Asks whether the behaviour is currently added to its manager, rather than combining the enabled
// flag with the game object's active state.
bool Behaviour_get_isActiveAndEnabled(ScriptingObject* self)
{
    return RequireNativeObject<Behaviour>(self)->IsAddedToManager();
}

// Stores the function as an untyped address, so the compiler no longer checks its signature.
// Parameters and return type must be kept in step with the managed declaration by hand. An
// argument with a bare comma, such as a template with two parameters, would be split by the
// preprocessor.
#define OBJBIND_CALL(name, function)                                                                                   \
    {                                                                                                                  \
        name, reinterpret_cast<const void*>(&function)                                                                 \
    }

// Binds managed method names to the functions above. The strings are the lookup keys, so renaming
// a C++ function is harmless, but changing a string breaks the link to its managed method.
const InternalCallEntry kGameObjectCalls[] = {
    OBJBIND_CALL("GetComponent", GameObject_GetComponent),
    OBJBIND_CALL("GetComponentFastPath", GameObject_GetComponentFastPath),
    OBJBIND_CALL("GetComponentByName", GameObject_GetComponentByName),
    OBJBIND_CALL("GetComponentInChildren", GameObject_GetComponentInChildren),
    OBJBIND_CALL("GetComponentInParent", GameObject_GetComponentInParent),
    OBJBIND_CALL("GetComponentsInternal", GameObject_GetComponentsInternal),
    OBJBIND_CALL("get_transform", GameObject_get_transform),
    OBJBIND_CALL("get_layer", GameObject_get_layer),
    OBJBIND_CALL("set_layer", GameObject_set_layer),
    OBJBIND_CALL("SetActive", GameObject_SetActive),
    OBJBIND_CALL("get_activeSelf", GameObject_get_activeSelf),
    OBJBIND_CALL("get_activeInHierarchy", GameObject_get_activeInHierarchy),
    OBJBIND_CALL("get_isStatic", GameObject_get_isStatic),
    OBJBIND_CALL("get_tag", GameObject_get_tag),
    OBJBIND_CALL("set_tag", GameObject_set_tag),
    OBJBIND_CALL("CompareTag", GameObject_CompareTag),
    OBJBIND_CALL("Internal_AddComponentWithType", GameObject_Internal_AddComponentWithType),
    OBJBIND_CALL("Internal_CreateGameObject", GameObject_Internal_CreateGameObject),
    OBJBIND_CALL("Find", GameObject_Find),
    OBJBIND_CALL("SendMessage", GameObject_SendMessage),
    OBJBIND_CALL("BroadcastMessage", GameObject_BroadcastMessage),
};
// Constructed during static initialisation. Objects in one source file are initialised in order of
// definition, so each table has to stay above the registrar that takes it.
const InternalCallRegistrar s_GameObjectCalls("VantoEngine.GameObject", kGameObjectCalls);

// Some names recur from the game object table with different functions behind them. GetComponent
// takes a type there but a type name here, so entries cannot be copied between the tables. The
// three message entries are instantiations of one template.
const InternalCallEntry kComponentCalls[] = {
    OBJBIND_CALL("get_transform", Component_get_transform),
    OBJBIND_CALL("get_gameObject", Component_get_gameObject),
    OBJBIND_CALL("GetComponentFastPath", Component_GetComponentFastPath),
    OBJBIND_CALL("GetComponent", Component_GetComponent),
    OBJBIND_CALL("GetComponentsForListInternal", Component_GetComponentsForListInternal),
    OBJBIND_CALL("CompareTag", Component_CompareTag),
    OBJBIND_CALL("SendMessageUpwards", Component_Send<&ScriptingSendMessageUpwards>),
    OBJBIND_CALL("SendMessage", Component_Send<&ScriptingSendMessage>),
    OBJBIND_CALL("BroadcastMessage", Component_Send<&ScriptingBroadcastMessage>),
};
const InternalCallRegistrar s_ComponentCalls("VantoEngine.Component", kComponentCalls);

// The setter is the only entry here that changes state; the other two are queries.
const InternalCallEntry kBehaviourCalls[] = {
    OBJBIND_CALL("get_enabled", Behaviour_get_enabled),
    OBJBIND_CALL("set_enabled", Behaviour_set_enabled),
    OBJBIND_CALL("get_isActiveAndEnabled", Behaviour_get_isActiveAndEnabled),
};
const InternalCallRegistrar s_BehaviourCalls("VantoEngine.Behaviour", kBehaviourCalls);
#undef OBJBIND_CALL
} // namespace
