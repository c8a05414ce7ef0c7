/*
 * Borrows a recycled list for one scope and filters it in place.
 */
#include "UILibrary/Layout/LayoutComponents.h"

#include "ScriptingAPI/Core/Behaviour.h"
#include "UILibrary/Core/ListRecycler.h"

namespace VantoEngine::UI
{
LayoutComponents::LayoutComponents() : m_List(ListRecycler<Component*>::Acquire()) {}

LayoutComponents::~LayoutComponents()
{
    // Null after a move: the new owner gives the list back.
    if (m_List != nullptr)
        ListRecycler<Component*>::Recycle(m_List);
}

void LayoutComponents::RemoveDisabledBehaviours()
{
    int32_t kept = 0;
    for (int32_t i = 0; i < m_List->Count(); ++i)
    {
        Component* component = (*m_List)[i];
        if (!IsDisabledLayoutBehaviour(component))
            (*m_List)[kept++] = component;
    }
    // Trims the leftover tail. With B disabled, A B C becomes A C C with kept at 2, so one entry
    // goes.
    while (m_List->Count() > kept)
        m_List->RemoveAt(m_List->Count() - 1);
}

bool IsDisabledLayoutBehaviour(Component* component)
{
    auto* behaviour = TryCast<Behaviour>(component);
    return behaviour != nullptr && !behaviour->get_isActiveAndEnabled();
}
} // namespace VantoEngine::UI
