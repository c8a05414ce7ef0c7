#pragma once

// Three objects a scene hands to whoever reads them later, each set in the scene data or by code.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ThreeReferenceHolder : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ThreeReferenceHolder)
public:
    // Scene data.
    VantoEngine::Object* first = nullptr;
    VantoEngine::Object* second = nullptr;
    VantoEngine::Object* third = nullptr;

    VantoEngine::Object* GetFirst() const { return first; }
    void SetFirst(VantoEngine::Object* value) { first = value; }
    VantoEngine::Object* GetSecond() const { return second; }
    void SetSecond(VantoEngine::Object* value) { second = value; }
    VantoEngine::Object* GetThird() const { return third; }
    void SetThird(VantoEngine::Object* value) { third = value; }
};
} // namespace Game
