#pragma once

// One object a scene hands to whoever reads it later: set in the scene data or by code.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ReferenceHolder : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ReferenceHolder)
public:
    // Scene data.
    VantoEngine::Object* reference = nullptr;

    VantoEngine::Object* GetReference() const { return reference; }
    void SetReference(VantoEngine::Object* value) { reference = value; }
};
} // namespace Game
