/*
 * Answers searches that managed code makes by System.Type or by class name. A component query
 * turns the type into a class, settles once how that class is matched, then walks one game object,
 * its parents or its children and tests the components it meets. Matches stay native until the
 * walk ends and only then become one managed object, a new array or a refilled list. The search
 * over loaded objects works differently: a native type picks the candidates, the mode thins them
 * out, and the managed class of each wrapper has the last word. The lookup by name tries native
 * types before scripts.
 */
#include "Runtime/Scripting/ScriptingObjectQueries.h"

#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingNativeTypes.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

using Vanto::Component;

namespace
{
// Tested as a bit, so an object with other flags beside it is caught too: 5 & 4 is still nonzero.
constexpr uint32_t kHideFlagDontSave = 4;

enum SearchKind
{
    kSearchNative = 0,
    kSearchScript = 1,
    kSearchInterface = 2,
};

// Worked out once per search and then read for each component tested. The native record is null
// for the script and interface kinds.
struct SearchType
{
    ScriptingClass* klass;
    const TypeRecord* native; // for kSearchNative
    SearchKind kind;
};

// The engine class the managed class stands for, when it stands for one.
const TypeRecord* FindNativeTypeOfEngineClass(const ScriptingClass* klass)
{
    return FindNativeTypeOfScriptingClass(klass);
}

// The native lookup comes first, so a class bound to an engine type is matched by native type and
// its flags are not looked at. Only an unbound class is split into interface or script by its
// flags. The class must not be null.
SearchType DecideSearchType(ScriptingClass* klass)
{
    if (const TypeRecord* native = FindNativeTypeOfEngineClass(klass))
        return {klass, native, kSearchNative};
    const bool isInterface = (klass->flags & scriptrt::kTypeInterface) != 0;
    return {klass, nullptr, isInterface ? kSearchInterface : kSearchScript};
}

// The managed class its wrapper gets: that of the class or of its nearest base that has one.
const ScriptingClass* ManagedClassOfNativeType(const TypeRecord* type)
{
    // Starts at the type itself and climbs. If BoxCollider has no managed class but its base
    // Collider has one, a box collider answers with Collider's class. Null means that nothing on
    // the whole chain has one.
    for (; type != nullptr; type = type->base)
    {
        if (const ScriptingClass* klass = GetScriptingClassForNativeType(*type))
            return klass;
    }
    return nullptr;
}

// A script component's managed instance; its class is the script class.
ScriptingClass* ScriptClassOf(const Component& component)
{
    // Reads only the cached instance and creates none, so a component without one has no script
    // class; callers treat that null as no match.
    const ScriptingObject* instance = component.GetCachedScriptingObject();
    return instance != nullptr ? ScriptingObjectGetClass(instance) : nullptr;
}

bool Matches(const Component& component, const SearchType& search)
{
    const TypeRecord* type = component.GetType();
    switch (search.kind)
    {
    case kSearchNative:
        return type->IsDerivedFrom(search.native);
    case kSearchScript:
    {
        // The native type is the same for all script components, so it only tells that this is
        // one. Which script it is comes from the managed instance below.
        if (type != &TypeOf::NovaBehaviour)
            return false;
        const ScriptingClass* scriptClass = ScriptClassOf(component);
        return scriptClass != nullptr && scriptrt::ClassIsSubclassOf(scriptClass, search.klass, false);
    }
    case kSearchInterface:
    {
        // A behaviour's native type cannot tell which interfaces its script implements, so the
        // script's own class is asked. Other components are judged by the managed class bound to
        // their native type. The last argument of the subclass test lets interfaces count, which
        // the script case above leaves off.
        const ScriptingClass* managed =
            type->IsDerivedFrom(&TypeOf::NovaBehaviour) ? ScriptClassOf(component) : ManagedClassOfNativeType(type);
        return managed != nullptr && scriptrt::ClassIsSubclassOf(managed, search.klass, true);
    }
    }
    return false;
}

// Null at the top of the hierarchy, which is what ends the walk towards the parents.
const GameObject* ParentGameObject(const GameObject& gameObject)
{
    const Transform* transform = gameObject.QueryTransform();
    const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}

// Carries the result across several visits. The bool results mean "keep going", so a false has to
// be passed up through every level of the recursion. A first-only search fills m_First and leaves
// the list empty; a full search does the reverse.
class ComponentSearch
{
public:
    ComponentSearch(const SearchType& search, bool firstOnly) : m_Search(search), m_FirstOnly(firstOnly) {}

    // False once the first match is found in a first-only search.
    bool Visit(const GameObject& gameObject)
    {
        for (const GameObject::ComponentPair& pair : gameObject.GetComponentContainer())
        {
            if (pair.component == nullptr || !Matches(*pair.component, m_Search))
                continue;
            // A first-only search, the common GetComponent, needs no list.
            if (m_FirstOnly)
            {
                m_First = pair.component;
                return false;
            }
            // Space is reserved at the first match, so a search that finds nothing reserves none.
            if (m_Matches.empty())
                m_Matches.reserve(10);
            m_Matches.push_back(pair.component);
        }
        return true;
    }

    // Depth first: the object itself whatever its state, then children whose own active flag is set.
    bool VisitChildren(const GameObject& gameObject, bool includeInactive)
    {
        // The object passed in is not tested here: the caller has visited it already, and the loop
        // below visits each child before going down into it.
        const Transform* transform = gameObject.QueryTransform();
        if (transform == nullptr)
            return true;
        for (const Transform* child : transform->GetChildren())
        {
            const GameObject* childObject = child->GetGameObjectPtr();
            // Skipping a child skips its whole subtree, so an active grandchild under an inactive
            // child is not reached. Only the child's own flag counts, so a walk that starts below
            // an inactive object still finds active children.
            if (childObject == nullptr || (!includeInactive && !childObject->IsSelfActive()))
                continue;
            if (!Visit(*childObject) || !VisitChildren(*childObject, includeInactive))
                return false;
        }
        return true;
    }

    dynamic_array<Component*>& GetMatches() { return m_Matches; }
    Component* GetFirst() const { return m_First; }

private:
    // Held by reference, so the search type must outlive this object.
    const SearchType& m_Search;
    bool m_FirstOnly;
    Component* m_First = nullptr;
    dynamic_array<Component*> m_Matches{kMemTempAlloc};
};

ScriptingObject* CollectResult(const ScriptingComponentQuery& query, const SearchType& search,
                               dynamic_array<Component*>& matches)
{
    // Used only when an array is created; a list whose item array is long enough keeps that array
    // and its element class.
    ScriptingClass* elementClass =
        query.useSearchTypeAsArrayType ? search.klass : GetScriptingClassForNativeType(TypeOf::Component);
    const size_t count = matches.size();
    if (query.resultList == nullptr)
    {
        ScriptingArray* array = CreateScriptingArray(elementClass, sizeof(ScriptingObject*), count);
        for (size_t i = 0; i < count; ++i)
            SetScriptingArrayElement(array, i, GetOrCreateScriptingWrapper(matches[i]));
        return array;
    }

    scriptrt::GenericList& list = *query.resultList;
    // The item array is replaced only when too short. With 3 matches a length of 0 gives a new
    // array of 3, while a length of 8 is kept.
    if (GetScriptingArrayLength(list.items) < count)
        list.items = CreateScriptingArray(elementClass, sizeof(ScriptingObject*), count);
    const size_t capacity = GetScriptingArrayLength(list.items);
    // Runs over the whole capacity, not just the matches: with 1 match and 8 slots, slots 1 to 7
    // are set to null so that they hold on to no objects from an earlier fill.
    for (size_t i = 0; i < capacity; ++i)
        SetScriptingArrayElement(list.items, i, i < count ? GetOrCreateScriptingWrapper(matches[i]) : nullptr);
    list.size = static_cast<int32_t>(count);
    // Goes up on every fill, also when nothing matched.
    ++list.version;
    return nullptr;
}
} // namespace

ScriptingObject* GetComponentsImplementation(const ScriptingComponentQuery& query)
{
    ScriptingClass* klass = scriptrt::ClassFromSystemType(query.systemType);
    // Must come before the search type is decided, since that reads the class's flags.
    if (klass == nullptr)
        RaiseArgumentException("Type cannot be null.");
    const SearchType search = DecideSearchType(klass);

    ComponentSearch walk(search, query.firstOnly);
    const GameObject& start = *query.gameObject;
    if (!query.recursive)
    {
        walk.Visit(start);
    }
    else if (query.direction == kSearchTowardsParents)
    {
        for (const GameObject* each = &start; each != nullptr; each = ParentGameObject(*each))
        {
            // An inactive object is passed over but the climb goes on, so an active ancestor above
            // it is still found. Here activity is that of the hierarchy, not the object's own flag
            // as in the walk down.
            if ((query.includeInactive || each->IsActive()) && !walk.Visit(*each))
                break;
        }
    }
    else if (walk.Visit(start))
    {
        // Reached only if visiting the start did not already end a first-only search. The start is
        // visited without an activity check.
        walk.VisitChildren(start, query.includeInactive);
    }

    // Decided before the result list is looked at, so a first-only query leaves a given list
    // untouched.
    if (query.firstOnly)
        return GetOrCreateScriptingWrapper(walk.GetFirst());
    return CollectResult(query, search, walk.GetMatches());
}

ScriptingObject* FindComponentForScriptingType(GameObject& gameObject, ScriptingObject* systemType)
{
    ScriptingClass* klass = scriptrt::ClassFromSystemType(systemType);
    if (klass != nullptr)
    {
        // A bound engine class goes straight to the game object's own lookup by native type.
        // Script classes, interfaces and a null type fall through to the general query, which
        // raises for null.
        if (const TypeRecord* native = FindNativeTypeOfEngineClass(klass))
            return GetOrCreateScriptingWrapper(gameObject.QueryComponentByType(native));
    }
    // Recursion stays off, so only this game object is visited, whatever its active state.
    ScriptingComponentQuery query;
    query.gameObject = &gameObject;
    query.systemType = systemType;
    query.firstOnly = true;
    query.includeInactive = true;
    query.useSearchTypeAsArrayType = true;
    return GetComponentsImplementation(query);
}

ScriptingArray* FindAllObjectsOfType(ScriptingObject* systemType, FindObjectsMode mode)
{
    ScriptingClass* klass = scriptrt::ClassFromSystemType(systemType);
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    // Only a coarse filter: a script class yields the native type behind it, which other scripts
    // share. The subclass check on each wrapper further down narrows the result.
    const TypeRecord* native = GetNativeTypeForScriptClass(klass);
    if (native == nullptr)
    {
        const EngineString message =
            Format("FindAllObjectsOfType: The type has to be derived from VantoEngine.Object. Type is %s.",
                   klass->name.c_str());
        ErrorString(message.c_str());
        return nullptr;
    }

    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(native, objects, true);
    dynamic_array<ScriptingObject*> kept(kMemTempAlloc);
    kept.reserve(objects.size());
    for (Object* object : objects)
    {
        // Applies to both modes other than the one that includes hidden objects.
        if (mode != kFindEverythingIncludingHidden && (object->GetHideFlags() & kHideFlagDontSave) != 0)
            continue;
        if (mode == kFindSceneObjectsOnly)
        {
            if (object->IsPersistent())
                continue;
            const TypeRecord* type = object->GetType();
            // The type test has to come before the cast. Objects that are neither game objects nor
            // components have no activity to check and stay in if they are not persistent.
            if (type->IsDerivedFrom(&TypeOf::GameObject) && !static_cast<GameObject*>(object)->IsActive())
                continue;
            if (type->IsDerivedFrom(&TypeOf::Component))
            {
                // Scriptable objects are script behaviours without a game object.
                const GameObject* gameObject = static_cast<Component*>(object)->GetGameObjectPtr();
                const bool scriptable = type->IsDerivedFrom(&TypeOf::NovaBehaviour) && gameObject == nullptr;
                if (!scriptable && (gameObject == nullptr || !gameObject->IsActive()))
                    continue;
            }
        }
        ScriptingObject* wrapper = GetOrCreateScriptingWrapper(object);
        // Drops objects that share the native type but not the class: a search for one script
        // class meets the instances of other scripts here. The order of the candidates is kept.
        if (wrapper != nullptr && scriptrt::ClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass, false))
            kept.push_back(wrapper);
    }

    ScriptingArray* array = CreateScriptingArray(klass, sizeof(ScriptingObject*), kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        SetScriptingArrayElement(array, i, kept[i]);
    return array;
}

ScriptingObject* FindComponentByScriptName(GameObject& gameObject, const char* name)
{
    if (const TypeRecord* native = GetTypeRegistry().FindTypeByName(name))
    {
        // A native name that fails this test does not end the lookup; the scripts are still tried.
        if (native->runtimeTypeIndex != kRuntimeTypeIndexUnset && native->IsDerivedFrom(&TypeOf::Component))
            return GetOrCreateScriptingWrapper(gameObject.QueryComponentByType(native));
    }
    if (name[0] == '\0')
        return nullptr;

    // The script of that class name in the scripting manager's list; else the class comes from the
    // behaviours whose script has that full name, the last one winning.
    const ScriptingManager* manager = GetNovaManagerPtr();
    const NovaScript* script = manager != nullptr ? FindScriptByClassName(manager->GetScripts(), name) : nullptr;
    const ScriptingClass* klass = script != nullptr ? script->GetClass() : nullptr;
    for (const GameObject::ComponentPair& pair : gameObject.GetComponentContainer())
    {
        if (pair.component == nullptr || !pair.component->GetType()->IsDerivedFrom(&TypeOf::NovaBehaviour))
            continue;
        const ScriptingClass* scriptClass = ScriptClassOf(*pair.component);
        if (scriptClass == nullptr)
            continue;
        // A class without a namespace goes by its bare name. One in a namespace needs the full
        // form, so "Clicker" does not equal "Game.Clicker".
        const std::string fullName =
            scriptClass->nameSpace.empty() ? scriptClass->name : scriptClass->nameSpace + "." + scriptClass->name;
        if (script == nullptr && fullName == name)
            klass = scriptClass;
    }
    if (klass == nullptr)
        return nullptr;
    // A second pass, because the component returned need not be the one that supplied the class.
    // If a FancyClicker derived from Clicker comes before a Clicker, asking for Clicker's full
    // name returns the FancyClicker.
    for (const GameObject::ComponentPair& pair : gameObject.GetComponentContainer())
    {
        if (pair.component == nullptr || !pair.component->GetType()->IsDerivedFrom(&TypeOf::NovaBehaviour))
            continue;
        const ScriptingClass* scriptClass = ScriptClassOf(*pair.component);
        if (scriptClass != nullptr && scriptrt::ClassIsSubclassOf(scriptClass, klass, true))
            return pair.component->GetCachedScriptingObject();
    }
    return nullptr;
}
