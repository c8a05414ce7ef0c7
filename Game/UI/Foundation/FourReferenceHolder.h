#pragma once

// Four objects a scene hands to whoever reads them later, each set in the scene data or by code.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class FourReferenceHolder : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(FourReferenceHolder)
public:
    // Scene data.
    VantoEngine::Object* first = nullptr;
    VantoEngine::Object* second = nullptr;
    VantoEngine::Object* third = nullptr;
    VantoEngine::Object* fourth = nullptr;

    VantoEngine::Object* GetFirst() const { return first; }
    void SetFirst(VantoEngine::Object* value) { first = value; }
    VantoEngine::Object* GetSecond() const { return second; }
    void SetSecond(VantoEngine::Object* value) { second = value; }
    VantoEngine::Object* GetThird() const { return third; }
    void SetThird(VantoEngine::Object* value) { third = value; }
    VantoEngine::Object* GetFourth() const { return fourth; }
    void SetFourth(VantoEngine::Object* value) { fourth = value; }
};
} // namespace Game
