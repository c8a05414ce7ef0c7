#pragma once

// One list a scene fills and code reads, created empty.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ListHolder : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ListHolder)
public:
    // Scene data.
    scriptrt::List<scriptrt::ManagedObject*>* items = nullptr;

    void Construct();
};
} // namespace Game
