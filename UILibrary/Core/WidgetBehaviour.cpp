/*
 * Answers the two state queries of the UI behaviour base and registers its hooks with the runtime
 * as public virtual methods. The hook bodies are empty and live in the header.
 */
#include "UILibrary/Core/WidgetBehaviour.h"

#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
bool WidgetBehaviour::IsActive()
{
    return get_isActiveAndEnabled();
}

bool WidgetBehaviour::IsDestroyed()
{
    // The engine's equality also counts an object as null once its native half is destroyed, so
    // this can be true although `this` still points to a live wrapper.
    return Object::op_Equality(this, nullptr);
}

SCRIPTRT_CLASS(WidgetBehaviour, kUIAssembly, kUINamespace, "WidgetBehaviour", NovaBehaviour)
{
    using Self = WidgetBehaviour;
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // A pointer to a virtual member calls the final override, so this one entry also serves
    // derived classes.
    c.AddMethod<&Self::Awake>("Awake", kHook);
    c.AddMethod<&Self::OnEnable>("OnEnable", kHook);
    c.AddMethod<&Self::Start>("Start", kHook);
    c.AddMethod<&Self::OnDisable>("OnDisable", kHook);
    c.AddMethod<&Self::OnDestroy>("OnDestroy", kHook);
    c.AddMethod<&Self::IsActive>("IsActive", kHook);
    c.AddMethod<&Self::OnRectTransformDimensionsChange>("OnRectTransformDimensionsChange", kHook);
    c.AddMethod<&Self::OnBeforeTransformParentChanged>("OnBeforeTransformParentChanged", kHook);
    c.AddMethod<&Self::OnTransformParentChanged>("OnTransformParentChanged", kHook);
    c.AddMethod<&Self::OnDidApplyAnimationProperties>("OnDidApplyAnimationProperties", kHook);
    c.AddMethod<&Self::OnCanvasGroupChanged>("OnCanvasGroupChanged", kHook);
    c.AddMethod<&Self::OnCanvasHierarchyChanged>("OnCanvasHierarchyChanged", kHook);
    c.AddMethod<&Self::IsDestroyed>("IsDestroyed", kHook);
}
} // namespace VantoEngine::UI
