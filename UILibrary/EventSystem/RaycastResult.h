#pragma once

// VantoEngine.UI.RaycastResult: one hit of a raycaster, a value record copied everywhere and held
// inline in result lists, so that a raycast pass allocates nothing per hit. The event system sorts
// every raycaster's hits together by its fixed ordering.

#include <cstdint>

#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class GameObject;
}

namespace VantoEngine::UI
{
class RaycasterBase;

struct RaycastResult
{
    SCRIPTRT_MANAGED_CLASS(RaycastResult)

    GameObject* m_GameObject = nullptr;
    RaycasterBase* raycaster = nullptr;
    float distance = 0.0f;
    // How many results the list held when this one was appended.
    float index = 0.0f;
    int32_t depth = 0;
    int32_t sortingLayer = 0; // the sorting layer id
    int32_t sortingOrder = 0;
    Vector3 worldPosition{};
    Vector3 worldNormal{};
    Vector2 screenPosition{};

    GameObject* get_gameObject() const { return m_GameObject; }
    void set_gameObject(GameObject* value) { m_GameObject = value; }
    // Both the raycaster and the object are alive.
    bool get_isValid() const;
    // Every field none or zero, the normal up.
    void Clear();
    scriptrt::String* ToString() const;
};
} // namespace VantoEngine::UI
