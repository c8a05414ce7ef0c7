/*
 * Forwards the canvas group's properties to the engine's native functions and registers the class
 * with the script runtime as a raycast filter. Each property method passes its own object to a
 * binding that names the native by its full signature, and nothing is cached here. The raycast
 * answer is built on the blocks-raycasts getter, so it follows the native flag at the moment of
 * the call.
 */
#include "ScriptingAPI/UI/CanvasGroup.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<float(CanvasGroup*)> s_CanvasGroupGetAlpha("VantoEngine.CanvasGroup::get_alpha()");
const Binding::InternalCall<void(CanvasGroup*, float)>
    s_CanvasGroupSetAlpha("VantoEngine.CanvasGroup::set_alpha(System.Single)");
const Binding::InternalCall<bool(CanvasGroup*)>
    s_CanvasGroupGetInteractable("VantoEngine.CanvasGroup::get_interactable()");
const Binding::InternalCall<void(CanvasGroup*, bool)>
    s_CanvasGroupSetInteractable("VantoEngine.CanvasGroup::set_interactable(System.Boolean)");
const Binding::InternalCall<bool(CanvasGroup*)>
    s_CanvasGroupGetBlocksRaycasts("VantoEngine.CanvasGroup::get_blocksRaycasts()");
const Binding::InternalCall<bool(CanvasGroup*)>
    s_CanvasGroupGetIgnoreParentGroups("VantoEngine.CanvasGroup::get_ignoreParentGroups()");
} // namespace

float CanvasGroup::get_alpha()
{
    return s_CanvasGroupGetAlpha(this);
}

void CanvasGroup::set_alpha(float value)
{
    // The value goes to the native as given; no range is enforced here.
    s_CanvasGroupSetAlpha(this, value);
}

bool CanvasGroup::get_interactable()
{
    return s_CanvasGroupGetInteractable(this);
}

void CanvasGroup::set_interactable(bool value)
{
    s_CanvasGroupSetInteractable(this, value);
}

bool CanvasGroup::get_blocksRaycasts()
{
    return s_CanvasGroupGetBlocksRaycasts(this);
}

bool CanvasGroup::get_ignoreParentGroups()
{
    return s_CanvasGroupGetIgnoreParentGroups(this);
}

// The point and camera are left unnamed because the answer doesn't depend on them.
bool CanvasGroup::IsRaycastLocationValid(Vector2, Camera*)
{
    return get_blocksRaycasts();
}

SCRIPTRT_INTERFACE(IRaycastFilter, "VantoEngine.dll", "VantoEngine", "IRaycastFilter")
{
    // The interface member has no function of its own, so its signature is written out by hand. It
    // must stay in step with IsRaycastLocationValid: a Vector2, a Camera, and a bool result.
    scriptrt::Method& method = c.AddMethod(kRaycastFilterMember, nullptr, scriptrt::kMethodPublic);
    method.parameters.push_back(&scriptrt::ClassFor<Vector2>()->byValue);
    method.parameters.push_back(&scriptrt::ClassFor<Camera*>()->byValue);
    method.returnType = &scriptrt::ClassFor<bool>()->byValue;
}

SCRIPTRT_CLASS(CanvasGroup, "VantoEngine.dll", "VantoEngine", "CanvasGroup", Behaviour)
{
    c.Sealed();
    c.Interface(IRaycastFilter::StaticClass());
    c.AddMethod<&CanvasGroup::get_alpha>("get_alpha");
    c.AddMethod<&CanvasGroup::set_alpha>("set_alpha");
    c.AddMethod<&CanvasGroup::get_interactable>("get_interactable");
    c.AddMethod<&CanvasGroup::set_interactable>("set_interactable");
    c.AddMethod<&CanvasGroup::get_blocksRaycasts>("get_blocksRaycasts");
    c.AddMethod<&CanvasGroup::get_ignoreParentGroups>("get_ignoreParentGroups");
    c.AddMethod<&CanvasGroup::IsRaycastLocationValid>("IsRaycastLocationValid",
                                                      scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    // The same function under the shared constant, since interface calls look for that name and
    // not for IsRaycastLocationValid.
    c.AddMethod<&CanvasGroup::IsRaycastLocationValid>(kRaycastFilterMember,
                                                      scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace VantoEngine
