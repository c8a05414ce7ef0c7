/*
 * Turns an object into text for messages, either its name with its type or its path through its
 * ancestors. Both routes accept null and end in ordinary strings; the path route first reduces a
 * component to its game object, then leaves the walk up the parents to the transform code.
 */
#include "Runtime/ObjectUtility/ObjectDescription.h"

#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// The script class of a scripted behaviour is the class of its managed instance.
EngineString ScriptFullClassName(const Object& behaviour)
{
    const ScriptingObject* instance = behaviour.GetCachedScriptingObject();
    // A behaviour whose managed instance is missing has no class to ask, so its class name stays
    // empty.
    const ScriptingClass* klass = instance != nullptr ? ScriptingObjectGetClass(instance) : nullptr;
    if (klass == nullptr)
        return EngineString();
    if (klass->nameSpace.empty())
        return EngineString(klass->name.c_str());
    return Format("%s.%s", klass->nameSpace.c_str(), klass->name.c_str());
}

const GameObject* GameObjectOf(const Object& object)
{
    if (object.IsDerivedFrom(&TypeOf::GameObject))
        return &static_cast<const GameObject&>(object);
    // This can still yield null, for a component attached to nothing.
    if (object.IsDerivedFrom(&TypeOf::Component))
        return static_cast<const Vanto::Component&>(object).GetGameObjectPtr();
    return nullptr;
}
} // namespace

EngineString GetObjectDescription(const Object* object)
{
    if (object == nullptr)
        return EngineString("null");
    // The type must match exactly; a type derived from NovaBehaviour would get the engine form.
    if (object->GetType() == &TypeOf::NovaBehaviour)
        return Format("%s (%s)", object->GetName(), ScriptFullClassName(*object).c_str());
    return Format("%s (VantoEngine.%s)", object->GetName(), object->GetType()->className);
}

EngineString GetHierarchyPath(const Object* object)
{
    const GameObject* gameObject = object != nullptr ? GameObjectOf(*object) : nullptr;
    if (gameObject == nullptr)
        return EngineString();
    const Transform* transform = gameObject->QueryTransform();
    // Without a transform there is no parent chain to follow.
    if (transform == nullptr)
        return EngineString(gameObject->GetName());
    return CalculateTransformPath(*transform, nullptr);
}

EngineString GetHierarchyPathDescription(const Object* object)
{
    const EngineString path = GetHierarchyPath(object);
    if (path.empty())
        return path;
    return Format("Scene hierarchy path \"%s\"", path.c_str());
}
