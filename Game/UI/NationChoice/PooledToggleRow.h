#pragma once

// The pooled rows of the nation choice's toggle lists (objective sets, briefing entries): a row taken
// again while the pool holds an inactive one, else a copy of the prefab under the parent at scale one,
// added to the pool and to the toggle group (when there is one). The row comes back active. Main thread
// only.

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Controls/ToggleGroup.h"

namespace Game
{
template <class Row>
Row* TakePooledToggleRow(scriptrt::List<Row*>* pool, Row* prefab, VantoEngine::Transform* parent,
                         VantoEngine::UI::ToggleGroup* group)
{
    for (int32_t i = 0; i < pool->Count(); ++i)
        if (Row* pooled = (*pool)[i]; !pooled->get_gameObject()->get_activeSelf())
        {
            pooled->get_gameObject()->SetActive(true);
            return pooled;
        }
    auto* made = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(prefab->get_gameObject(), parent);
    made->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    made->SetActive(true);
    auto* added = made->template GetComponent<Row>();
    pool->Add(added);
    if (VantoEngine::IsAlive(group))
        added->toggle->set_group(group);
    return added;
}
} // namespace Game
