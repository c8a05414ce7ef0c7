#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

// Visits the game object and its descendants depth first, each before its children, siblings in child
// order. The pending game objects wait in temporary memory rather than on the call stack: a hierarchy
// from a file can be any number of levels deep. `GameObjectT` is `GameObject` or `const GameObject`.
template <class GameObjectT, class Visit> void ForEachInHierarchy(GameObjectT& root, const Visit& visit)
{
    dynamic_array<GameObjectT*> pending(kMemTempAlloc);
    pending.push_back(&root);
    while (!pending.empty())
    {
        GameObjectT& gameObject = *pending.back();
        pending.pop_back();
        visit(gameObject);
        const Transform* transform = gameObject.QueryTransform();
        if (transform == nullptr)
            continue;
        const dynamic_array<Transform*>& children = transform->GetChildren();
        for (size_t i = children.size(); i-- > 0;)
        {
            if (GameObjectT* child = children[i]->GetGameObjectPtr())
                pending.push_back(child);
        }
    }
}
