#pragma once

// A tooltip's text given in the scene: at start the configured text (a key, or plain text) becomes the
// text table's text for it, the same look-up a nation component gives its tooltip key. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class TooltipTextSource : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TooltipTextSource)
public:
    scriptrt::String* text = nullptr;

    void Start();
    scriptrt::String* GetText() const { return text; }
};
} // namespace Game
