#pragma once

// A panel whose labels take the session's font when it wakes, for panels made outside a nation-bound
// window (whose pieces get the font from their own set-up). Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class FontAwarePanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(FontAwarePanel)
public:
    // Every label below the panel; nothing without a session.
    void Awake();
};
} // namespace Game
