/*
 * Both helpers drop null or dead objects first, then choose between immediate and deferred
 * destruction, Destroy by whether the application is playing and DestroyImmediate by whether it is
 * the editor. While playing in the editor, Destroy therefore defers and DestroyImmediate does not.
 */
#include "UILibrary/Core/DestroyHelpers.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Logging/Application.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void DestroyHelpers::Destroy(Object* object)
{
    if (!IsAlive(object))
        return;
    if (!Application::get_isPlaying())
    {
        Object::DestroyImmediate(object);
        return;
    }
    // The destruction below is deferred, so detaching takes the object out of its parent's
    // children now.
    if (auto* gameObject = TryCast<GameObject>(object))
        gameObject->get_transform()->SetParent(nullptr);
    Object::Destroy(object);
}

void DestroyHelpers::DestroyImmediate(Object* object)
{
    if (!IsAlive(object))
        return;
    if (Application::get_isEditor())
        Object::DestroyImmediate(object);
    else
        Object::Destroy(object);
}

SCRIPTRT_CLASS(DestroyHelpers, kUIAssembly, kUINamespace, "DestroyHelpers", scriptrt::ManagedObject)
{
    using Self = DestroyHelpers;
    c.Abstract().Sealed();
    c.AddMethod<&Self::Destroy>("Destroy");
    c.AddMethod<&Self::DestroyImmediate>("DestroyImmediate");
}
} // namespace VantoEngine::UI
