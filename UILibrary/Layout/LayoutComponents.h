#pragma once

// What the layout asks of a rectangle's components: the ones of a layout interface, enabled or not, in
// component order, in a scratch list from the list recycler that goes back when the scope ends (on
// every path, errors included); and which of them count, a behaviour only while it is active and
// enabled, any other component always.

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::UI
{
using LayoutComponentList = scriptrt::List<Component*>;

// A scratch list of the rectangle's components of the interface I (empty for no rectangle).
class LayoutComponents
{
public:
    template <class I> static LayoutComponents Of(RectTransform* rect)
    {
        LayoutComponents components;
        if (IsAlive(rect))
            rect->GetComponents(SystemTypeOf<I>(), components.m_List);
        return components;
    }
    ~LayoutComponents();
    LayoutComponents(LayoutComponents&& other) noexcept : m_List(other.m_List) { other.m_List = nullptr; }
    LayoutComponents(const LayoutComponents&) = delete;
    LayoutComponents& operator=(const LayoutComponents&) = delete;
    LayoutComponents& operator=(LayoutComponents&&) = delete;

    int32_t Count() const { return m_List->Count(); }
    Component* operator[](int32_t index) const { return (*m_List)[index]; }
    // Takes out the behaviours that do not count, keeping the others' order.
    void RemoveDisabledBehaviours();

private:
    LayoutComponents();
    LayoutComponentList* m_List;
};

// A behaviour that is not active and enabled; no other component ever is.
bool IsDisabledLayoutBehaviour(Component* component);

// The rectangle carries a component of the interface I that counts.
template <class I> bool HasEnabledLayoutComponent(RectTransform* rect)
{
    if (!IsAlive(rect))
        return false;
    LayoutComponents components = LayoutComponents::Of<I>(rect);
    components.RemoveDisabledBehaviours();
    return components.Count() > 0;
}
} // namespace VantoEngine::UI
