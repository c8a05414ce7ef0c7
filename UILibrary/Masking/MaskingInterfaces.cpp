/*
 * Lets native code call the two masking interfaces on managed objects whose class it doesn't know.
 * Each Call function goes through a static call site, which is given a lookup of the interface
 * method by name and parameter types and dispatches to the target's own implementation. The
 * registrations at the end declare those same methods, so names and signatures must agree in both
 * places. Targets aren't checked here: the caller must pass an object that implements the
 * interface, as MaskHelpers does by testing the class first.
 */
#include "UILibrary/Masking/MaskingInterfaces.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"
#include "UILibrary/Core/InterfaceMembers.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// Finds a method by its exact name and parameter list. A change to a signature in the IClipTarget
// registration has to be repeated at the call site that looks it up.
const scriptrt::Method* ClipTargetMember(const char* name, std::initializer_list<const scriptrt::Class*> parameters)
{
    return scriptrt::ClassGetMethodFromSignature(IClipTarget::StaticClass(), name, parameters);
}

// The call site receives a function that does the lookup, not a method that has already been
// found.
scriptrt::VirtualCallSite s_MaskableRecalculate(
    [] { return scriptrt::ClassGetMethodFromSignature(IStencilMaskable::StaticClass(), "RecalculateMasking", {}); });
scriptrt::VirtualCallSite s_ClipTargetGameObject([] { return ClipTargetMember("get_gameObject", {}); });
scriptrt::VirtualCallSite s_ClipTargetRecalculate([] { return ClipTargetMember("RecalculateClipping", {}); });
scriptrt::VirtualCallSite s_ClipTargetRect([] { return ClipTargetMember("get_rectTransform", {}); });
scriptrt::VirtualCallSite s_ClipTargetCull(
    [] {
        return ClipTargetMember("Cull", {scriptrt::ClassFor<Rect>(), scriptrt::ClassFor<bool>()});
    });
scriptrt::VirtualCallSite s_ClipTargetSetClipRect(
    [] {
        return ClipTargetMember("SetClipRect", {scriptrt::ClassFor<Rect>(), scriptrt::ClassFor<bool>()});
    });
} // namespace

void IStencilMaskable::CallRecalculateMasking(scriptrt::ManagedObject* target)
{
    s_MaskableRecalculate.Call<void>(target);
}

GameObject* IClipTarget::CallGameObject(scriptrt::ManagedObject* target)
{
    return s_ClipTargetGameObject.Call<GameObject*>(target);
}

void IClipTarget::CallRecalculateClipping(scriptrt::ManagedObject* target)
{
    s_ClipTargetRecalculate.Call<void>(target);
}

RectTransform* IClipTarget::CallRectTransform(scriptrt::ManagedObject* target)
{
    return s_ClipTargetRect.Call<RectTransform*>(target);
}

void IClipTarget::CallCull(scriptrt::ManagedObject* target, Rect clipRect, bool validRect)
{
    // The template arguments spell out the native signature and must match the Rect and bool used
    // in the lookup, since the compiler can't compare them with the managed declaration.
    s_ClipTargetCull.Call<void, Rect, bool>(target, clipRect, validRect);
}

void IClipTarget::CallSetClipRect(scriptrt::ManagedObject* target, Rect clipRect, bool validRect)
{
    s_ClipTargetSetClipRect.Call<void, Rect, bool>(target, clipRect, validRect);
}

SCRIPTRT_INTERFACE(IStencilMaskable, kUIAssembly, kUINamespace, "IStencilMaskable")
{
    DeclareInterfaceMethod(c, "RecalculateMasking", scriptrt::ClassFor<void>(), {});
}

// Declares the members in the order that implementing classes are asked to register them, so a new
// member has to be added at the same place in both.
SCRIPTRT_INTERFACE(IClipTarget, kUIAssembly, kUINamespace, "IClipTarget")
{
    scriptrt::Class* none = scriptrt::ClassFor<void>();
    DeclareInterfaceMethod(c, "get_gameObject", GameObject::StaticClass(), {});
    DeclareInterfaceMethod(c, "RecalculateClipping", none, {});
    DeclareInterfaceMethod(c, "get_rectTransform", RectTransform::StaticClass(), {});
    DeclareInterfaceMethod(c, "Cull", none, {scriptrt::ClassFor<Rect>(), scriptrt::ClassFor<bool>()});
    DeclareInterfaceMethod(c, "SetClipRect", none, {scriptrt::ClassFor<Rect>(), scriptrt::ClassFor<bool>()});
}
} // namespace VantoEngine::UI
